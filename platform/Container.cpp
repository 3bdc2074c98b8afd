#include "platform/Container.h"

namespace tl {

Container::Container(double width, double height, QGraphicsItem *parent)
    : DisplayObject(Kind::Container, parent)
    , m_size(width, height) {
    setFlag(ItemClipsChildrenToShape);
}

void Container::setSize(double width, double height) {
    prepareGeometryChange();
    m_size = QSizeF(width, height);
}

QRectF Container::boundingRect() const {
    return QRectF(-m_size.width() / 2, -m_size.height() / 2, m_size.width(), m_size.height());
}

} // namespace tl
