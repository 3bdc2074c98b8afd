/*
 * Draws a circle around the item's local origin from a stored radius, colours and stroke width,
 * which the bounds and the painting both read.
 */
#include "platform/Circle.h"

#include <QPainter>

namespace tl {

Circle::Circle(double radius, QGraphicsItem *parent)
    : DisplayObject(Kind::Circle, parent)
    , m_radius(radius) {}

void Circle::setFill(const QColor &color) {
    m_fill = color;
    update();
}

void Circle::setStroke(const QColor &color, double width) {
    // Must come before the new width is stored, because the scene still needs the old
    // boundingRect().
    prepareGeometryChange();
    m_stroke = color;
    m_strokeWidth = width;
}

QRectF Circle::boundingRect() const {
    // Half the stroke lies outside the radius: radius 10 with width 4 gives r = 12, a box 24 wide.
    const double r = m_radius + m_strokeWidth / 2;
    return QRectF(-r, -r, 2 * r, 2 * r);
}

QPainterPath Circle::shape() const {
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), m_radius, m_radius);
    return path;
}

void Circle::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(m_fill);
    painter->setPen(m_strokeWidth > 0 ? QPen(m_stroke, m_strokeWidth) : QPen(Qt::NoPen));
    painter->drawEllipse(QPointF(0, 0), m_radius, m_radius);
}

} // namespace tl
