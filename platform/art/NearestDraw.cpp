#include "platform/art/NearestDraw.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tl {

namespace {

// Source positions step in 32.32 fixed point along a row: exact enough over any row of a
// screen, for pictures up to this many pixels a side.
constexpr int kMaxSide = 1 << 20;
constexpr double kFixedOne = 4294967296.0; // 2^32
// The part of a device pixel over which a picture's edge is blended, either side of it.
constexpr double kEdgeHalf = 0.5;

// A premultiplied pixel times alpha / 255.
inline quint32 timesAlpha(quint32 pixel, quint32 alpha) {
    quint32 rb = (pixel & 0x00ff00ffU) * alpha;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffU) + 0x00800080U) >> 8) & 0x00ff00ffU;
    quint32 ag = ((pixel >> 8) & 0x00ff00ffU) * alpha;
    ag = (ag + ((ag >> 8) & 0x00ff00ffU) + 0x00800080U) & 0xff00ff00U;
    return ag | rb;
}

// A premultiplied pixel drawn over another.
inline quint32 over(quint32 src, quint32 dst) {
    const quint32 alpha = src >> 24;
    if (alpha == 255)
        return src;
    if (alpha == 0)
        return dst;
    return src + timesAlpha(dst, 255 - alpha);
}

// The k (steps along a row from its first pixel) where lo <= f0 + k * df <= hi, as reals:
// [from, to], empty when from > to.
struct Range {
    double from = -std::numeric_limits<double>::infinity();
    double to = std::numeric_limits<double>::infinity();
    void keep(double f0, double df, double lo, double hi) {
        if (df == 0) {
            if (f0 < lo || f0 > hi)
                from = std::numeric_limits<double>::infinity();
            return;
        }
        double a = (lo - f0) / df;
        double b = (hi - f0) / df;
        if (a > b)
            std::swap(a, b);
        from = std::max(from, a);
        to = std::min(to, b);
    }
};

// Where a picture w x h pixels lies on the device: source position of device point (X, Y) is
// u = m11 X + m21 Y + dx, v = m12 X + m22 Y + dy (QTransform's convention).
struct Sampler {
    const uchar *bits;
    qsizetype stride; // bytes
    int w;
    int h;
    bool opaqueFormat; // RGB32: its alpha byte is set here, whatever it holds
    QTransform toSource;
    double uPerPx; // source pixels per device pixel across the edges u = 0 and u = w
    double vPerPx;

    quint32 at(int x, int y) const {
        const quint32 p = reinterpret_cast<const quint32 *>(bits + y * stride)[x];
        return opaqueFormat ? (p | 0xff000000U) : p;
    }
    static int clampTo(double s, int n) { return s < 0 ? 0 : (s >= n ? n - 1 : int(s)); }
    // A pixel on or near an edge: the nearest sample times how much of the pixel the picture
    // covers (each edge's coverage over a device pixel, the two directions multiplied).
    quint32 edgePixel(double u, double v) const {
        const double cu = std::clamp(std::min(u, w - u) / uPerPx + kEdgeHalf, 0.0, 1.0);
        const double cv = std::clamp(std::min(v, h - v) / vPerPx + kEdgeHalf, 0.0, 1.0);
        const auto alpha = quint32(std::lround(cu * cv * 255));
        if (alpha == 0)
            return 0;
        const quint32 p = at(clampTo(u, w), clampTo(v, h));
        return alpha == 255 ? p : timesAlpha(p, alpha);
    }
};

// What one row of the layer holds, in steps from its first pixel: nothing before reachFrom,
// edge pixels up to inFrom, the picture's inside up to inEnd, edge pixels up to reachEnd,
// nothing after. u0, v0: the source position of its first pixel's centre.
struct RowPlan {
    int reachFrom = 0;
    int inFrom = 0;
    int inEnd = 0;
    int reachEnd = 0;
    double u0 = 0;
    double v0 = 0;
};

RowPlan planRow(const Sampler &s, int count, double cx, double cy) {
    const QTransform &m = s.toSource;
    RowPlan r;
    r.u0 = m.m11() * cx + m.m21() * cy + m.dx();
    r.v0 = m.m12() * cx + m.m22() * cy + m.dy();
    const double du = m.m11();
    const double dv = m.m12();
    Range inside;
    inside.keep(r.u0, du, kEdgeHalf * s.uPerPx, s.w - kEdgeHalf * s.uPerPx);
    inside.keep(r.v0, dv, kEdgeHalf * s.vPerPx, s.h - kEdgeHalf * s.vPerPx);
    Range reached;
    reached.keep(r.u0, du, -kEdgeHalf * s.uPerPx, s.w + kEdgeHalf * s.uPerPx);
    reached.keep(r.v0, dv, -kEdgeHalf * s.vPerPx, s.h + kEdgeHalf * s.vPerPx);

    const auto first = [count](double k) {
        return int(std::clamp(std::ceil(k), 0.0, double(count)));
    };
    const auto end = [count](double k) {
        return int(std::clamp(std::floor(k) + 1, 0.0, double(count)));
    };
    if (!(reached.from <= reached.to))
        return r; // nothing of the picture on this row
    // Widened by a pixel either side: an edge pixel computed whole costs little, and one
    // left out would be a hole.
    r.reachFrom = first(reached.from - 1);
    r.reachEnd = std::max(r.reachFrom, end(reached.to + 1));
    r.inFrom = r.inEnd = r.reachEnd;
    if (inside.from <= inside.to) {
        const int from = std::max(first(inside.from), r.reachFrom);
        const int to = std::min(end(inside.to), r.reachEnd);
        if (from < to) {
            r.inFrom = from;
            r.inEnd = to;
        }
    }
    return r;
}

// Pixels [from, to) of a planned row.
void fillSpan(const Sampler &s, const RowPlan &r, quint32 *out, int from, int to) {
    const double du = s.toSource.m11();
    const double dv = s.toSource.m12();
    const auto clip = [from, to](int k) { return std::clamp(k, from, to); };
    const int reachFrom = clip(r.reachFrom);
    const int inFrom = clip(r.inFrom);
    const int inEnd = clip(r.inEnd);
    const int reachEnd = clip(r.reachEnd);
    std::fill(out + from, out + reachFrom, 0U);
    for (int k = reachFrom; k < inFrom; ++k)
        out[k] = s.edgePixel(r.u0 + k * du, r.v0 + k * dv);
    if (inFrom < inEnd) {
        auto U = qint64(std::llround((r.u0 + inFrom * du) * kFixedOne));
        auto V = qint64(std::llround((r.v0 + inFrom * dv) * kFixedOne));
        const auto dU = qint64(std::llround(du * kFixedOne));
        const auto dV = qint64(std::llround(dv * kFixedOne));
        const qint64 maxU = qint64(s.w - 1) << 32;
        const qint64 maxV = qint64(s.h - 1) << 32;
        const quint32 alphaSet = s.opaqueFormat ? 0xff000000U : 0;
        for (int k = inFrom; k < inEnd; ++k) {
            // Inside by half a device pixel already; held to the picture all the same
            // against the last bit of rounding.
            const qint64 uc = std::clamp<qint64>(U, 0, maxU);
            const qint64 vc = std::clamp<qint64>(V, 0, maxV);
            out[k] = reinterpret_cast<const quint32 *>(s.bits + (vc >> 32) * s.stride)[uc >> 32] |
                     alphaSet;
            U += dU;
            V += dV;
        }
    }
    for (int k = inEnd; k < reachEnd; ++k)
        out[k] = s.edgePixel(r.u0 + k * du, r.v0 + k * dv);
    std::fill(out + reachEnd, out + to, 0U);
}

} // namespace

QImage *NearestDraw::directTarget(QPainter *painter, const QRect &box, QRect *into) {
    QPaintEngine *engine = painter->paintEngine();
    QPaintDevice *buffer = engine ? engine->paintDevice() : nullptr;
    if (!buffer || buffer->devType() != QInternal::Image)
        return nullptr;
    auto *device = static_cast<QImage *>(buffer);
    if ((device->format() != QImage::Format_RGB32 &&
         device->format() != QImage::Format_ARGB32_Premultiplied) ||
        !device->isDetached())
        return nullptr;
    if (painter->opacity() != 1 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    QRegion shown(device->rect());
    if (const QRegion system = engine->systemClip(); !system.isEmpty())
        shown &= system;
    if (painter->hasClipping()) {
        // Read with the device's own pixels as the painter's coordinates.
        painter->save();
        painter->setWorldTransform(painter->deviceTransform().inverted() *
                                   painter->worldTransform());
        shown &= painter->clipRegion();
        painter->restore();
    }
    if (shown.rectCount() > 1)
        return nullptr;
    *into = shown.boundingRect() & box;
    return device;
}

bool NearestDraw::draw(QPainter *painter, const QRectF &rect, const QPixmap &pixmap, int step) {
    if (pixmap.isNull())
        return false;
    // A raster pixmap hands over its pixels without a copy.
    return draw(painter, rect, pixmap.toImage(), step);
}

bool NearestDraw::draw(QPainter *painter, const QRectF &rect, const QImage &image, int step) {
    if (image.isNull() || !painter || step < 1)
        return false;
    if (image.format() != QImage::Format_RGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (image.width() > kMaxSide || image.height() > kMaxSide)
        return false;
    const QPaintEngine *engine = painter->paintEngine();
    const QPaintDevice *buffer = engine ? engine->paintDevice() : nullptr;
    if (!buffer)
        return false;
    const QTransform toDevice = painter->deviceTransform();
    if (toDevice.type() == QTransform::TxProject)
        return false;
    if (rect.isEmpty() || !toDevice.isInvertible())
        return true;

    // The device pixels that can show any of it, widened to whole blocks of step x step
    // pixels on a grid from the painter's own origin (the window's corner, wherever its
    // pixels lie in the buffer), so that a block stays put from frame to frame and a picture
    // of the window is the window's.
    QRectF shown(0, 0, buffer->width(), buffer->height());
    if (painter->hasClipping())
        shown &= toDevice.mapRect(painter->clipBoundingRect());
    shown &= toDevice.mapRect(rect).adjusted(-1, -1, 1, 1);
    if (shown.isEmpty())
        return true;
    QPointF origin;
    if (painter->worldTransform().isInvertible())
        origin = (painter->worldTransform().inverted() * toDevice).map(QPointF(0, 0));
    const int gx = int(std::lround(origin.x()));
    const int gy = int(std::lround(origin.y()));
    const auto down = [step](double v, int g) {
        return g + int(std::floor((v - g) / step)) * step;
    };
    const auto up = [step](double v, int g) { return g + int(std::ceil((v - g) / step)) * step; };
    const int x0 = down(shown.left(), gx);
    const int y0 = down(shown.top(), gy);
    const int bw = up(shown.right(), gx) - x0;
    const int bh = up(shown.bottom(), gy) - y0;
    if (bw <= 0 || bh <= 0)
        return true;
    const int cols = bw / step;
    const int rows = bh / step;

    const QTransform rectToSource(
        image.width() / rect.width(), 0, 0, image.height() / rect.height(),
        -rect.left() * image.width() / rect.width(), -rect.top() * image.height() / rect.height());
    // Sampled on the grid of blocks: one sample at each block's centre.
    Sampler s{image.constBits(),
              image.bytesPerLine(),
              image.width(),
              image.height(),
              image.format() == QImage::Format_RGB32,
              QTransform::fromScale(step, step) * toDevice.inverted() * rectToSource,
              0,
              0};
    s.uPerPx = std::hypot(s.toSource.m11(), s.toSource.m21());
    s.vPerPx = std::hypot(s.toSource.m12(), s.toSource.m22());
    if (!(s.uPerPx > 0) || !(s.vPerPx > 0) || !std::isfinite(s.uPerPx) || !std::isfinite(s.vPerPx))
        return true;

    std::vector<quint32> &samples = m_samples;
    samples.resize(size_t(cols));
    const double bx0 = double(x0) / step;
    const double by0 = double(y0) / step;
    const QRect box(x0, y0, bw, bh);

    // Straight into the device's own pixels where nothing stands between: an image (the
    // window's backing store) painted over at full opacity, clipped to one rectangle.
    QRect into;
    if (QImage *device = directTarget(painter, box, &into)) {
        if (into.isEmpty())
            return true;
        uchar *bits = device->bits();
        const qsizetype stride = device->bytesPerLine();
        const int jFrom = (into.top() - y0) / step;
        const int jEnd = (into.bottom() + 1 - y0 + step - 1) / step;
        const int xFrom = into.left();
        const int xEnd = into.right() + 1;
        const int iFrom = (xFrom - x0) / step;
        const int iEnd = (xEnd - x0 + step - 1) / step;
        for (int j = jFrom; j < jEnd; ++j) {
            const RowPlan plan = planRow(s, cols, bx0 + 0.5, by0 + j + 0.5);
            fillSpan(s, plan, samples.data(), iFrom, iEnd);
            const int yFrom = std::max(y0 + j * step, into.top());
            const int yEnd = std::min(y0 + (j + 1) * step, into.bottom() + 1);
            for (int y = yFrom; y < yEnd; ++y) {
                auto *row = reinterpret_cast<quint32 *>(bits + qsizetype(y) * stride);
                // Block by block: sample i covers device pixels x0 + i * step on.
                for (int i = iFrom; i < iEnd; ++i) {
                    const quint32 p = samples[size_t(i)];
                    const int from = std::max(x0 + i * step, xFrom);
                    const int to = std::min(x0 + (i + 1) * step, xEnd);
                    if (p >> 24 == 255) {
                        std::fill(row + from, row + to, p);
                    } else if (p != 0) {
                        for (int x = from; x < to; ++x)
                            row[x] = over(p, row[x]);
                    }
                }
            }
        }
        return true;
    }

    QImage &out = m_layer;
    if (out.width() < bw || out.height() < bh) {
        out = QImage(std::max(bw, out.width()), std::max(bh, out.height()),
                     QImage::Format_ARGB32_Premultiplied);
        if (out.isNull())
            return false;
    }
    uchar *bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    for (int j = 0; j < rows; ++j) {
        const RowPlan plan = planRow(s, cols, bx0 + 0.5, by0 + j + 0.5);
        auto *first = reinterpret_cast<quint32 *>(bits + qsizetype(j) * step * stride);
        if (step == 1) {
            fillSpan(s, plan, first, 0, cols);
            continue;
        }
        fillSpan(s, plan, samples.data(), 0, cols);
        for (int i = 0; i < cols; ++i)
            std::fill_n(first + i * step, step, samples[size_t(i)]);
        for (int k = 1; k < step; ++k) {
            std::copy_n(first, bw,
                        reinterpret_cast<quint32 *>(bits + (qsizetype(j) * step + k) * stride));
        }
    }

    // Copied with the device pixels one to one: a world transform that, through the
    // painter's own device transform, is a plain move to (x0, y0).
    painter->save();
    painter->setWorldTransform(QTransform::fromTranslate(x0, y0) * toDevice.inverted() *
                               painter->worldTransform());
    painter->drawImage(QPointF(0, 0), out, QRectF(0, 0, bw, bh));
    painter->restore();
    return true;
}

} // namespace tl
