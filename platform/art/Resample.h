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

    // The pixels of `part` of the result, made as the source rows come: each pushed in turn from
    // the top of sourceOf(part), with its columns from that rectangle's left, in `format`.
    class Rows {
    public:
        Rows(const Resample &resample, const QRect &part, QImage::Format format);
        void push(const uchar *row);
        // Every row of the part made: take() gives it.
        bool done() const { return m_next >= m_part.bottom() + 1; }
        QImage take() { return done() ? std::move(m_out) : QImage(); }

    private:
        const Resample &m_resample;
        QRect m_part;
        QRect m_source;
        QImage m_out;
        QList<QList<quint16>> m_ring; // filtered rows, by source row modulo its size
        int m_pushed;                 // the next source row to come
        int m_next;                   // the next result row to make
    };

private:
    // For one axis: the source pixels each result pixel reads, and their weights.
    struct Taps {
        QList<int> first;       // per result pixel
        QList<int> count;       // per result pixel
        QList<int> offset;      // into weights, per result pixel
        QList<quint16> weights; // summing to kOne per result pixel
        // Where every result pixel reads the same two or three source pixels (`width`): their
        // weights, each four times over, side by side, sixteen a result pixel; 0 otherwise.
        int width = 0;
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
