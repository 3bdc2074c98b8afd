#pragma once

#include "platform/DisplayObject.h"

#include <QPixmap>

namespace tl {

class Assets;

// An image file stretched to a width and height, centred on its position. A file that
// could not be loaded draws a visible placeholder of the same size.
class Image : public DisplayObject {
    Q_OBJECT
public:
    Image(Assets &assets, const QString &file, double width, double height,
          QGraphicsItem *parent = nullptr);

    void setFile(const QString &file);
    QString file() const override { return m_file; }
    double width() const { return m_size.width(); }
    double height() const { return m_size.height(); }
    void setSize(double width, double height);
    bool loaded() const { return !m_pixmap.isNull(); }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

    // Draws a pixmap, or the placeholder where it is null, into a rectangle.
    static void drawPixmap(QPainter *painter, const QRectF &rect, const QPixmap &pixmap,
                           const QString &file);

private:
    Assets &m_assets;
    QString m_file;
    QSizeF m_size;
    QPixmap m_pixmap;
};

} // namespace tl
