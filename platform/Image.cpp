#include "platform/Image.h"

#include "platform/Assets.h"

#include <QPainter>

namespace tl {

Image::Image(Assets &assets, const QString &file, double width, double height,
             QGraphicsItem *parent)
    : DisplayObject(Kind::Image, parent)
    , m_assets(assets)
    , m_size(width, height) {
    setFile(file);
}

void Image::setFile(const QString &file) {
    m_file = file;
    m_pixmap = m_assets.image(file);
    update();
}

void Image::setSize(double width, double height) {
    prepareGeometryChange();
    m_size = QSizeF(width, height);
}

QRectF Image::boundingRect() const {
    return QRectF(-m_size.width() / 2, -m_size.height() / 2, m_size.width(), m_size.height());
}

void Image::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    drawPixmap(painter, boundingRect(), m_pixmap, m_file);
}

void Image::drawPixmap(QPainter *painter, const QRectF &rect, const QPixmap &pixmap,
                       const QString &file) {
    if (!pixmap.isNull()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(rect, pixmap, QRectF(pixmap.rect()));
        return;
    }
    // Placeholder: a hatched magenta frame with the file's name, plainly not art.
    painter->save();
    painter->setPen(QPen(QColor(200, 0, 120), 1));
    painter->setBrush(QBrush(QColor(200, 0, 120, 90), Qt::BDiagPattern));
    painter->drawRect(rect);
    painter->drawLine(rect.topLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomLeft());
    QFont f = painter->font();
    f.setPixelSize(9);
    painter->setFont(f);
    painter->drawText(rect, Qt::AlignCenter | Qt::TextWrapAnywhere, file);
    painter->restore();
}

} // namespace tl
