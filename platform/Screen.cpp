#include "platform/Screen.h"

#include "platform/Group.h"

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

void Screen::discardContent() {
    const QList<QGraphicsItem *> children = m_view->childItems();
    for (QGraphicsItem *child : children) {
        if (auto *object = dynamic_cast<DisplayObject *>(child->toGraphicsObject()))
            object->discard();
    }
}

} // namespace tl
