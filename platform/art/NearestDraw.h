#pragma once

#include <QImage>
#include <QRectF>
#include <vector>

class QPainter;
class QRect;
class QPixmap;

namespace tl {

// Draws a picture stretched over a rectangle under any turn and scale of the painter, taking
// for each device pixel the source pixel nearest its centre, with the picture's edges
// blended over a device pixel. It is the fast filtering of a picture that fingers are moving:
// the raster engine's own transformed drawing of a screen-sized picture hands the lines to
// its thread pool and waits for them, which on a busy machine is most of a frame. Here only
// the device pixels that show are computed, on the painting thread, into a layer of device
// pixels that the painter then copies into place (so its clip, opacity and composition apply
// as to any picture); where the device is a plain image painted over at full opacity with
// one rectangle of clip, as the window's backing store is, straight into its pixels. The layer
// and the row of samples are kept by the object between frames (their memory is touched once,
// not in every frame of a gesture): one object for each picture being moved.
class NearestDraw {
public:
    // Draws `pixmap` over `rect` (the painter's coordinates). False, with nothing drawn,
    // where this way does not apply (a perspective transform, a picture of another pixel
    // format or too large for the fixed-point steps): the caller then draws it its own way.
    // With `step` above 1, one sample is taken for each block of step x step device pixels
    // (a quarter of the work at 2), and the block filled with it.
    bool draw(QPainter *painter, const QRectF &rect, const QPixmap &pixmap, int step = 1);
    bool draw(QPainter *painter, const QRectF &rect, const QImage &image, int step = 1);

private:
    // The device's image where the picture can be written into it directly, and the part of
    // `box` (device pixels) that may be written; null where it is drawn through the layer.
    static QImage *directTarget(QPainter *painter, const QRect &box, QRect *into);

    QImage m_layer;
    std::vector<quint32> m_samples;
};

} // namespace tl
