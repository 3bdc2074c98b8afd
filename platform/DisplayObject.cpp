#include "platform/DisplayObject.h"

#include <QGraphicsScene>
#include <QTransform>

namespace tl {

DisplayObject::DisplayObject(Kind kind, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_kind(kind) {
    ++s_live;
}

DisplayObject::~DisplayObject() {
    --s_live;
}

QString DisplayObject::kindName(Kind kind) {
    switch (kind) {
    case Kind::Image:
        return QStringLiteral("image");
    case Kind::Text:
        return QStringLiteral("text");
    case Kind::Button:
        return QStringLiteral("button");
    case Kind::Group:
        return QStringLiteral("group");
    case Kind::Circle:
        return QStringLiteral("circle");
    case Kind::Scroll:
        return QStringLiteral("scroll");
    case Kind::Switch:
        return QStringLiteral("switch");
    case Kind::Container:
        return QStringLiteral("container");
    }
    return {};
}

void DisplayObject::setXScale(qreal s) {
    m_xScale = s;
    applyScale();
}

void DisplayObject::setYScale(qreal s) {
    m_yScale = s;
    applyScale();
}

void DisplayObject::applyScale() {
    setTransform(QTransform::fromScale(m_xScale, m_yScale));
}

bool DisplayObject::touch(const TouchEvent &event) {
    return m_touchHandler ? m_touchHandler(event) : false;
}

bool DisplayObject::tap(const TapEvent &event) {
    return m_tapHandler ? m_tapHandler(event) : false;
}

void DisplayObject::moveTo(QGraphicsItem *newParent) {
    setParentItem(newParent);
}

void DisplayObject::discard() {
    // The handlers stay: discard() may be called from inside one of them.
    if (scene())
        scene()->removeItem(this);
    deleteLater();
}

} // namespace tl
