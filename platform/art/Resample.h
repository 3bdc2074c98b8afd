#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>

class QThreadPool;

namespace tl {

// Scales a picture of `from` pixels to `to` pixels, smoothly: each pixel the average of the
// source pixels it covers when it shrinks, a blend of the two nearest when it grows, each way
// apart. Any rectangle of the result is computed alone, exactly as the whole result has it, so
// that a picture made in parts shows no seam. Integer arithmetic: the same on every machine.
class Resample {
public:
    Resample(QSize from, QSize to);

    // The source pixels that the pixels of `part` (in the result) read.
    QRect sourceOf(const QRect &part) const;

    // The pixels of `part` of the result, from `source`, which holds the source pixels of
    // sourceRect (at least sourceOf(part)) in RGB32 or premultiplied ARGB32; the result has
    // the source's format. Rows are shared out with `helpers` when given.
    QImage scale(const QImage &source, const QRect &sourceRect, const QRect &part,
                 QThreadPool *helpers = nullptr) const;

    // The same, the source read one row at a time, top to bottom, each row once: `nextRow`
    // gives the next row's pixels (from.width() of them, in `format`), or null when it
    // cannot (the picture broke off). Null when it did. For a picture too large to hold whole.
    QImage scaleRows(QImage::Format format, const std::function<const uchar *()> &nextRow) const;

private:
    // For one axis: the source pixels each result pixel reads, and their weights.
    struct Taps {
        QList<int> first;       // per result pixel
        QList<int> count;       // per result pixel
        QList<int> offset;      // into weights, per result pixel
        QList<quint16> weights; // summing to kOne per result pixel
        // Where every result pixel reads two source pixels: each one's weights, four times
        // over, side by side (eight a result pixel).
        bool pairs = false;
        QList<quint16> lanes;
    };
    static Taps tapsFor(int from, int to);
    void scaleRowRange(const QImage &source, const QRect &sourceRect, const QRect &part,
                       int rowFrom, int rowTo, QImage *out) const;

    QSize m_from;
    QSize m_to;
    Taps m_across;
    Taps m_down;
};

} // namespace tl
