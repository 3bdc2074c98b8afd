#include "platform/RadioSwitch.h"

#include "platform/TouchRouter.h"

#include <QPainter>

namespace tl {

namespace {
const QColor kRing(50, 50, 50);
const QColor kFace(255, 255, 255);
} // namespace

RadioSwitch::RadioSwitch(TouchRouter &router, const QString &id, QGraphicsItem *parent)
    : DisplayObject(Kind::Switch, parent)
    , m_router(router)
    , m_id(id) {
    setAccessibleChecked(false);
}

void RadioSwitch::setDotColor(const QColor &color) {
    m_dotColor = color;
    update();
}

void RadioSwitch::setOn(bool on) {
    if (on == m_on)
        return;
    m_on = on;
    setAccessibleChecked(on);
    if (on && parentItem()) {
        for (QGraphicsItem *sibling : parentItem()->childItems()) {
            auto *other = dynamic_cast<RadioSwitch *>(sibling->toGraphicsObject());
            if (other && other != this)
                other->setOn(false);
        }
    }
    update();
}

bool RadioSwitch::touch(const TouchEvent &event) {
    if (event.phase != Phase::Pressed)
        return m_router.focus(event.id) == this;
    m_router.setFocus(this, event.id);
    setOn(true);
    if (m_onPress)
        m_onPress(*this);
    return true;
}

QRectF RadioSwitch::boundingRect() const {
    return QRectF(-kSize / 2, -kSize / 2, kSize, kSize);
}

QPainterPath RadioSwitch::shape() const {
    QPainterPath path;
    path.addEllipse(boundingRect());
    return path;
}

void RadioSwitch::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(kRing, 2));
    painter->setBrush(kFace);
    painter->drawEllipse(boundingRect().adjusted(1, 1, -1, -1));
    if (m_on) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_dotColor);
        painter->drawEllipse(QPointF(0, 0), kSize * 0.27, kSize * 0.27);
    }
}

} // namespace tl
