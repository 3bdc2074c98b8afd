#pragma once

#include "platform/DisplayObject.h"

namespace tl {

// A clipping container: what is put into it shows only within its bounds, and its
// contents are placed relative to its centre (its position).
class Container : public DisplayObject {
    Q_OBJECT
public:
    Container(double width, double height, QGraphicsItem *parent = nullptr);

    double width() const { return m_size.width(); }
    double height() const { return m_size.height(); }
    void setSize(double width, double height);

    QRectF boundingRect() const override;

private:
    QSizeF m_size;
};

} // namespace tl
