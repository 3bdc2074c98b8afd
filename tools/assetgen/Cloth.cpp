#include "tools/assetgen/Cloth.h"

#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Rng.h"

#include <QImage>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace assetgen {

namespace {

// Below this many device pixels per twill period the weave would alias; it fades in
// over the next few pixels.
constexpr double kTwillVisibleFromPx = 2.5;
constexpr double kTwillFadePx = 3.0;
constexpr double kTwillDepth = 0.075; // brightness swing of the twill lines
constexpr double kMottleDepth = 0.12; // brightness swing of the felted clouds
constexpr double kFeltDepth = 0.06;   // brightness swing of the finer felt
constexpr double kMottleCells = 16;   // twill periods per cloud cell
constexpr double kFeltCells = 2.2;    // twill periods per felt cell

int clampByte(double v) {
    return std::clamp(int(std::lround(v)), 0, 255);
}

// One period of the twill's sine, looked up instead of computed at every pixel.
constexpr int kWaveSteps = 1024;
const std::array<double, kWaveSteps> &wave() {
    static const std::array<double, kWaveSteps> table = [] {
        std::array<double, kWaveSteps> out{};
        for (int i = 0; i < kWaveSteps; ++i)
            out[std::size_t(i)] = std::sin(2 * std::numbers::pi * i / kWaveSteps);
        return out;
    }();
    return table;
}

QRect deviceArea(const QPainter &painter, const QPainterPath &area) {
    const QRectF mapped = painter.combinedTransform().map(area).boundingRect();
    const QRect bounds(0, 0, painter.device()->width(), painter.device()->height());
    return mapped.adjusted(-1, -1, 1, 1).toAlignedRect().intersected(bounds);
}

} // namespace

void Cloth::paintWool(QPainter &painter, const QPainterPath &area, const WoolWeave &weave) {
    const QRect pixels = deviceArea(painter, area);
    if (pixels.isEmpty())
        return;
    const QTransform toDevice = painter.combinedTransform();
    const QTransform toLocal = toDevice.inverted();
    const double pxPerUnit = std::sqrt(std::abs(toDevice.determinant()));
    const double twillFade =
        std::clamp((weave.twill * pxPerUnit - kTwillVisibleFromPx) / kTwillFadePx, 0.0, 1.0);

    const Noise clouds(weave.seed);
    const Noise felt(weave.seed + 1);
    const double r = weave.base.red();
    const double g = weave.base.green();
    const double b = weave.base.blue();

    // The felted clouds change slowly across pixels, so they are sampled on a coarser grid
    // and interpolated; only the twill is computed at every pixel.
    constexpr double kGridPerFeltCell = 8;
    constexpr int kLargestGridStep = 8;
    const int step = std::clamp(int(weave.twill * kFeltCells * pxPerUnit / kGridPerFeltCell), 1,
                                kLargestGridStep);
    const int gridWidth = pixels.width() / step + 2;
    const int gridHeight = pixels.height() / step + 2;
    std::vector<double> felting(std::size_t(gridWidth) * std::size_t(gridHeight));
    const QPointF origin = toLocal.map(QPointF(pixels.left() + 0.5, pixels.top() + 0.5));
    const QPointF stepX = toLocal.map(QPointF(1, 0)) - toLocal.map(QPointF(0, 0));
    const QPointF stepY = toLocal.map(QPointF(0, 1)) - toLocal.map(QPointF(0, 0));
    for (int gy = 0; gy < gridHeight; ++gy) {
        for (int gx = 0; gx < gridWidth; ++gx) {
            const QPointF at = origin + stepX * (gx * step) + stepY * (gy * step);
            const double u = at.x() / weave.twill;
            const double v = at.y() / weave.twill;
            felting[std::size_t(gy) * std::size_t(gridWidth) + std::size_t(gx)] =
                ((clouds.fractal(u / kMottleCells, v / kMottleCells, 3) - 0.5) * kMottleDepth +
                 (felt.fractal(u / kFeltCells, v / kFeltCells, 2) - 0.5) * kFeltDepth) *
                2 * weave.mottle;
        }
    }

    const std::array<double, kWaveSteps> &sine = wave();
    QImage texture(pixels.size(), QImage::Format_RGB32);
    const int width = texture.width();
    for (int y = 0; y < texture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(texture.scanLine(y));
        const int gy = y / step;
        const double ty = double(y % step) / step;
        const double *upper = &felting[std::size_t(gy) * std::size_t(gridWidth)];
        const double *lower = upper + gridWidth;
        QPointF at = origin + stepY * y;
        for (int x = 0; x < width; ++x, at += stepX) {
            const int gx = x / step;
            const double tx = double(x % step) / step;
            const double top = upper[gx] + (upper[gx + 1] - upper[gx]) * tx;
            const double bottom = lower[gx] + (lower[gx + 1] - lower[gx]) * tx;
            double shade = 1 + top + (bottom - top) * ty;
            if (twillFade > 0) {
                // Herringbone: the twill's slant turns over from one band to the next.
                const bool turned = std::int64_t(std::floor(at.x() / weave.band)) % 2 != 0;
                const double u = at.x() / weave.twill;
                const double v = at.y() / weave.twill;
                const double phase = v + (turned ? u : -u);
                const auto index = std::int64_t(std::floor(phase * kWaveSteps)) & (kWaveSteps - 1);
                shade += sine[std::size_t(index)] * kTwillDepth * twillFade;
            }
            line[x] = qRgb(clampByte(r * shade), clampByte(g * shade), clampByte(b * shade));
        }
    }
    QBrush brush(texture);
    brush.setTransform(QTransform::fromTranslate(pixels.left(), pixels.top()) * toLocal);
    painter.fillPath(area, brush);
}

void Cloth::paintFur(QPainter &painter, const QPainterPath &area, const FurPile &fur) {
    painter.fillPath(area, fur.roots);
    Rng rng(fur.seed);
    const QRectF box = area.boundingRect();
    const double tuftArea = fur.tuft * fur.tuft;
    // Enough tufts to cover the area twice over; the count does not depend on the scale.
    const int inside = std::clamp(int(box.width() * box.height() / tuftArea * 0.9), 8, 4000);
    painter.save();
    painter.setPen(Qt::NoPen);
    auto tuftColour = [&](double t) {
        const QColor &from = fur.base;
        const QColor &to = fur.tips;
        return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                                from.greenF() + (to.greenF() - from.greenF()) * t,
                                from.blueF() + (to.blueF() - from.blueF()) * t);
    };
    auto drawTuft = [&](QPointF at, double radius, double angle) {
        const double light = rng.uniform();
        if (fur.curly) {
            painter.setBrush(tuftColour(light * 0.8));
            painter.drawEllipse(at, radius, radius * 0.85);
            painter.setBrush(tuftColour(0.4 + light * 0.6));
            painter.drawEllipse(at - QPointF(radius * 0.25, radius * 0.3), radius * 0.5,
                                radius * 0.4);
        } else {
            painter.save();
            painter.translate(at);
            painter.rotate(angle);
            painter.setBrush(tuftColour(light * 0.6));
            painter.drawEllipse(QPointF(0, 0), radius * 1.25, radius * 0.7);
            painter.setBrush(tuftColour(0.45 + light * 0.4));
            painter.drawEllipse(QPointF(radius * 0.6, 0), radius * 0.65, radius * 0.3);
            painter.restore();
        }
    };
    for (int i = 0; i < inside; ++i) {
        const QPointF at(rng.range(box.left(), box.right()), rng.range(box.top(), box.bottom()));
        const double radius = fur.tuft * rng.range(0.6, 1.15);
        const double angle = rng.range(-40, 40) + 90 * std::floor(rng.range(0, 2));
        if (area.contains(at))
            drawTuft(at, radius, angle);
    }
    // Tufts that break the outline, so the edge reads as fur and not as a cut shape.
    const int edge = std::clamp(int(area.length() / fur.tuft * 1.2), 8, 1500);
    for (int i = 0; i < edge; ++i) {
        const double t = (i + rng.uniform()) / edge;
        const QPointF at = area.pointAtPercent(t);
        const double angle = area.angleAtPercent(t);
        drawTuft(at, fur.tuft * rng.range(0.5, 0.95), -angle + rng.range(-30, 30));
    }
    painter.restore();
}

void Cloth::paintDrape(QPainter &painter, const QPainterPath &area, double strength) {
    const QRectF box = area.boundingRect();
    QLinearGradient side(box.left(), 0, box.right(), 0);
    side.setColorAt(0, QColor(255, 255, 255, int(34 * strength)));
    side.setColorAt(0.42, QColor(255, 255, 255, 0));
    side.setColorAt(0.62, QColor(0, 0, 0, 0));
    side.setColorAt(1, QColor(0, 0, 0, int(90 * strength)));
    painter.fillPath(area, side);
    QLinearGradient foot(0, box.top(), 0, box.bottom());
    foot.setColorAt(0, QColor(0, 0, 0, 0));
    foot.setColorAt(0.75, QColor(0, 0, 0, 0));
    foot.setColorAt(1, QColor(0, 0, 0, int(55 * strength)));
    painter.fillPath(area, foot);
}

} // namespace assetgen
