#include "platform/Screen.h"

#include "platform/Group.h"

#include <QGraphicsOpacityEffect>
#include <QGraphicsScene>

namespace tl {

Screen::Screen(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_view(new Group) {
    m_view->setName(m_name);
}

// The view goes with the screen; still on the display, it takes itself off.
Screen::~Screen() = default;

double Screen::shownOpacity() const {
    const auto *fade = qobject_cast<const QGraphicsOpacityEffect *>(m_view->graphicsEffect());
    return m_view->opacity() * (fade && fade->isEnabled() ? fade->opacity() : 1.0);
}

void Screen::takeOffDisplay() {
    m_view->setParentItem(nullptr);
    if (QGraphicsScene *scene = m_view->scene())
        scene->removeItem(m_view.get());
}

void Screen::discardContent() {
    const QList<QGraphicsItem *> children = m_view->childItems();
    for (QGraphicsItem *child : children) {
        if (auto *object = dynamic_cast<DisplayObject *>(child->toGraphicsObject()))
            object->discard();
    }
}

} // namespace tl
