#include "platform/Screen.h"

#include "platform/Group.h"

#include <QGraphicsOpacityEffect>

namespace tl {

Screen::Screen(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_view(new Group) {
    m_view->setName(m_name);
}

Screen::~Screen() {
    // Whoever removed the screen already took its view off the display.
    delete m_view.data();
}

double Screen::shownOpacity() const {
    const auto *fade = qobject_cast<const QGraphicsOpacityEffect *>(m_view->graphicsEffect());
    return m_view->opacity() * (fade && fade->isEnabled() ? fade->opacity() : 1.0);
}

void Screen::discardContent() {
    const QList<QGraphicsItem *> children = m_view->childItems();
    for (QGraphicsItem *child : children) {
        if (auto *object = dynamic_cast<DisplayObject *>(child->toGraphicsObject()))
            object->discard();
    }
}

} // namespace tl
