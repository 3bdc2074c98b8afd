/*
 * Declares a scene item whose radius is fixed at construction, while its fill and stroke can
 * change later.
 */
#pragma once

#include "platform/DisplayObject.h"

#include <QColor>

namespace tl {

// A filled circle with an outline, centred on its position.
class Circle : public DisplayObject {
    Q_OBJECT
public:
    Circle(double radius, QGraphicsItem *parent = nullptr);

    double radius() const { return m_radius; }
    void setFill(const QColor &color);
    void setStroke(const QColor &color, double width);
    QColor fill() const { return m_fill; }
    QColor stroke() const { return m_stroke; }
    double strokeWidth() const { return m_strokeWidth; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    double m_radius;
    QColor m_fill = Qt::white;
    QColor m_stroke = Qt::transparent;
    // At 0 paint() picks Qt::NoPen, since a QPen of width 0 would still draw a one-pixel line.
    double m_strokeWidth = 0;
};

} // namespace tl
