#pragma once

#include "platform/DisplayObject.h"

#include <QPixmap>

namespace tl {

class Assets;

// An image file stretched to a width and height, centred on its position. A file that
// could not be loaded draws a visible placeholder of the same size. The file is decoded the
// first time the image is drawn (or asked whether it loaded), so that what is never shown
// costs no decoding.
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
    bool loaded() const { return !pixmap().isNull(); }
    // Whether the pixmap is decoded and held by this image.
    bool decoded() const { return m_decoded; }
    // Whether it loaded and has no transparent pixel: nothing behind it shows through.
    bool opaque() const { return loaded() && !pixmap().hasAlphaChannel(); }
    // Known only once decoded (decoded() and loaded()); until then, as the file's kind says.
    bool opaqueAsFarAsKnown() const;

    // Smooth filtering where the image is scaled or turned (the default); off, a scaled
    // image is drawn faster and coarser, which suits it while fingers move it.
    void setSmooth(bool smooth);
    bool smooth() const { return m_smooth; }

    void prepareToDraw() override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

    // Draws a pixmap, or the placeholder where it is null, into a rectangle.
    static void drawPixmap(QPainter *painter, const QRectF &rect, const QPixmap &pixmap,
                           const QString &file, bool smooth = true);
    // Whether a rectangle, in the painter's coordinates, lies wholly off its device: then
    // nothing of it would show.
    static bool offDevice(const QPainter *painter, const QRectF &rect);

signals:
    // The file turned out not to load, when it was first decoded.
    void failedToLoad();

private:
    const QPixmap &pixmap() const;

    Assets &m_assets;
    QString m_file;
    QSizeF m_size;
    mutable QPixmap m_pixmap;
    mutable bool m_decoded = false;
    bool m_smooth = true;
};

} // namespace tl
