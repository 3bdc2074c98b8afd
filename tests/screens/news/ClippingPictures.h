#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

namespace tl {
class Image;
class Runtime;
} // namespace tl

// How a press clipping looks in the window against the art file that should be drawn: the
// file drawn where the clipping stands (its place, size and turn), smoothly, compared with the
// window's pixels in a part of the screen that shows the clipping alone.
class ClippingPictures {
public:
    ClippingPictures(tl::Runtime &rt, const tl::Image *clipping);

    // The window as it paints itself, in device pixels.
    QImage window() const;
    // The mean difference, in levels, between `window` and art file `file` ("imagens/news/
    // 1@4x.jpg") drawn where the clipping stands, over `area` (content units).
    double differenceFrom(const QImage &window, const QString &file, const QRectF &area) const;
    // The art file among 1x, "@2x" and "@4x" that the window is nearest to there.
    QString nearestFile(const QImage &window, const QRectF &area) const;

    // A part of the screen that shows the clipping alone as it starts on its page: no button,
    // no backdrop.
    static inline const QRectF kClippingOnly{110, 150, 150, 300};

private:
    tl::Runtime &m_rt;
    const tl::Image *m_clipping;
};
