#include "tools/assetgen/Landscape.h"

#include "tools/assetgen/Brand.h"
#include "tools/assetgen/Catalogue.h"
#include "tools/assetgen/CloakFigure.h"
#include "tools/assetgen/Cloth.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Rng.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <array>
#include <cmath>
#include <vector>

namespace assetgen {

namespace {

enum class Ground { Grass, Snow, Heath, Autumn };

// One figure in a scene; x and feet are fractions of the frame, height too.
struct Walker {
    int model; // model number from the catalogue
    double x;
    double feet;
    double height;
    View view;
    bool mirrored;
    double stride;
};

struct Scene {
    QColor skyTop, skyBottom;
    QPointF sun; // fraction of the frame; y above 1 hides it
    QColor sunGlow;
    std::array<QColor, 3> ridges; // far to near
    bool snowCaps;
    Ground ground;
    bool wall;
    int pines; // trees along the middle distance
    int sheep;
    double fog; // opacity of the valley mist
    bool snowfall;
    std::vector<Walker> walkers;
};

// Eight scenes, one per slide.
const std::array<Scene, Landscape::kSlides> &scenes() {
    static const std::array<Scene, Landscape::kSlides> list = {{
        // 1: frosty dawn over the hills, a stone wall, the long burgundy drovel.
        {QColor(0x8f, 0xa9, 0xc8),
         QColor(0xf2, 0xc6, 0x9d),
         {0.72, 0.36},
         QColor(255, 214, 160),
         {QColor(0x8a, 0x93, 0xad), QColor(0x6f, 0x7a, 0x74), QColor(0x5d, 0x6b, 0x45)},
         false,
         Ground::Grass,
         true,
         0,
         0,
         0.35,
         false,
         {{1, 0.5, 0.83, 0.44, View::Front, false, 0}}},
        // 2: bright snow on the peaks, the navy belted coat walking.
        {QColor(0x3f, 0x77, 0xb8),
         QColor(0xc6, 0xdd, 0xf0),
         {0.2, 0.18},
         QColor(255, 250, 230),
         {QColor(0x9d, 0xae, 0xc9), QColor(0x7d, 0x8f, 0xa6), QColor(0xe9, 0xee, 0xf4)},
         true,
         Ground::Snow,
         false,
         7,
         0,
         0.1,
         false,
         {{4, 0.56, 0.84, 0.42, View::ThreeQuarter, false, 0.7}}},
        // 3: golden heath and granite, the mustard samarra.
        {QColor(0x6f, 0x94, 0xc0),
         QColor(0xf0, 0xd9, 0xa6),
         {0.85, 0.42},
         QColor(255, 226, 170),
         {QColor(0x9a, 0x98, 0xa3), QColor(0x8c, 0x7f, 0x5d), QColor(0x9b, 0x7a, 0x3e)},
         false,
         Ground::Heath,
         false,
         0,
         0,
         0.2,
         false,
         {{2, 0.45, 0.84, 0.42, View::Front, false, 0}}},
        // 4: misty pine wood, the camel drovel.
        {QColor(0xa9, 0xb4, 0xb8),
         QColor(0xe1, 0xe2, 0xd9),
         {0.5, 1.5},
         QColor(255, 255, 255),
         {QColor(0x9c, 0xa7, 0xa5), QColor(0x6e, 0x7e, 0x74), QColor(0x4c, 0x5c, 0x45)},
         false,
         Ground::Grass,
         false,
         16,
         0,
         0.55,
         false,
         {{6, 0.5, 0.84, 0.43, View::ThreeQuarter, true, 0.2}}},
        // 5: snowfall at the blue hour, the teal hood up.
        {QColor(0x2c, 0x3c, 0x63),
         QColor(0x8e, 0x9c, 0xbd),
         {0.5, 1.5},
         QColor(255, 255, 255),
         {QColor(0x5a, 0x67, 0x8a), QColor(0x6e, 0x7c, 0x9e), QColor(0xcf, 0xd8, 0xe8)},
         true,
         Ground::Snow,
         true,
         9,
         0,
         0.2,
         true,
         {{8, 0.5, 0.84, 0.43, View::Front, false, 0}}},
        // 6: two friends on the hill road, the two variants of model 7.
        {QColor(0x7d, 0xa4, 0xcc),
         QColor(0xe4, 0xea, 0xe6),
         {0.15, 0.3},
         QColor(255, 246, 220),
         {QColor(0x94, 0xa3, 0xb5), QColor(0x72, 0x86, 0x6e), QColor(0x6a, 0x80, 0x48)},
         false,
         Ground::Grass,
         true,
         0,
         3,
         0.15,
         false,
         {{71, 0.36, 0.83, 0.4, View::ThreeQuarter, false, 0.6},
          {72, 0.66, 0.85, 0.41, View::ThreeQuarter, false, 0.4}}},
        // 7: autumn valley with the flock, the charcoal cape.
        {QColor(0x93, 0xa7, 0xb9),
         QColor(0xe8, 0xd4, 0xb8),
         {0.3, 0.4},
         QColor(255, 220, 180),
         {QColor(0x8d, 0x8f, 0xa0), QColor(0x8a, 0x6f, 0x4c), QColor(0x9c, 0x6b, 0x35)},
         false,
         Ground::Autumn,
         false,
         5,
         6,
         0.25,
         false,
         {{5, 0.58, 0.84, 0.42, View::Front, false, 0}}},
        // 8: winter sunset over a snowy wall, the burgundy cape seen from behind.
        {QColor(0x4a, 0x4f, 0x7d),
         QColor(0xf3, 0xa0, 0x70),
         {0.5, 0.47},
         QColor(255, 190, 120),
         {QColor(0x6d, 0x5f, 0x7e), QColor(0x5d, 0x54, 0x6c), QColor(0xd9, 0xd4, 0xdc)},
         true,
         Ground::Snow,
         true,
         0,
         0,
         0.3,
         false,
         {{92, 0.5, 0.85, 0.43, View::Back, false, 0}}},
    }};
    return list;
}

const Model &modelNumbered(int number) {
    for (const Model &model : Catalogue::models())
        if (model.number == number)
            return model;
    return Catalogue::models().front();
}

// The skyline of one range of hills: a polygon from noise along the frame's width.
QPainterPath ridge(const QRectF &frame, double baseY, double amplitude, double roughness,
                   const Noise &noise) {
    QPainterPath path;
    constexpr int kSteps = 96;
    path.moveTo(frame.left(), frame.bottom());
    for (int i = 0; i <= kSteps; ++i) {
        const double t = double(i) / kSteps;
        const double n = noise.fractal(t * roughness, 4);
        path.lineTo(frame.left() + t * frame.width(), baseY - (n - 0.3) * amplitude);
    }
    path.lineTo(frame.right(), frame.bottom());
    path.closeSubpath();
    return path;
}

QColor groundColour(Ground ground) {
    switch (ground) {
    case Ground::Grass:
        return QColor(0x6b, 0x7f, 0x45);
    case Ground::Snow:
        return QColor(0xee, 0xf1, 0xf6);
    case Ground::Heath:
        return QColor(0xa6, 0x84, 0x45);
    case Ground::Autumn:
        return QColor(0xa4, 0x72, 0x3a);
    }
    return QColor();
}

void paintPine(QPainter &painter, QPointF base, double height, const QColor &colour, bool snow) {
    const double width = height * 0.42;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour.darker(140));
    painter.drawRect(
        QRectF(base.x() - width * 0.05, base.y() - height * 0.15, width * 0.1, height * 0.15));
    for (int tier = 0; tier < 3; ++tier) {
        const double bottom = base.y() - height * (0.12 + 0.26 * tier);
        const double top = bottom - height * 0.46;
        const double half = width * (0.5 - 0.12 * tier);
        QPainterPath tierPath;
        tierPath.moveTo(base.x() - half, bottom);
        tierPath.lineTo(base.x(), top);
        tierPath.lineTo(base.x() + half, bottom);
        tierPath.closeSubpath();
        painter.fillPath(tierPath, colour);
        if (snow) {
            QPainterPath cap;
            cap.moveTo(base.x() - half * 0.45, top + (bottom - top) * 0.45);
            cap.lineTo(base.x(), top);
            cap.lineTo(base.x() + half * 0.45, top + (bottom - top) * 0.45);
            cap.closeSubpath();
            painter.fillPath(cap, QColor(255, 255, 255, 210));
        }
    }
}

void paintSheep(QPainter &painter, QPointF at, double size, std::uint64_t seed) {
    QPainterPath fleece;
    fleece.addEllipse(at, size, size * 0.62);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2a, 0x26, 0x22));
    painter.drawRect(QRectF(at.x() - size * 0.6, at.y() + size * 0.3, size * 0.16, size * 0.6));
    painter.drawRect(QRectF(at.x() + size * 0.45, at.y() + size * 0.3, size * 0.16, size * 0.6));
    Cloth::paintFur(painter, fleece,
                    {QColor(0xe8, 0xe2, 0xd4), QColor(0xfa, 0xf6, 0xee), QColor(0xb8, 0xb0, 0xa0),
                     seed, size * 0.22, true});
    painter.setBrush(QColor(0x2a, 0x26, 0x22));
    painter.drawEllipse(QPointF(at.x() + size * 1.0, at.y() - size * 0.2), size * 0.3, size * 0.22);
}

// A dry-stone wall along the line y(x), a few rows of rounded granite blocks.
void paintWall(QPainter &painter, const QRectF &frame, double y, double height, bool snow,
               std::uint64_t seed) {
    Rng rng(seed);
    const double rowHeight = height / 3;
    painter.setPen(QPen(QColor(0x3c, 0x3a, 0x36), height * 0.025));
    for (int row = 0; row < 3; ++row) {
        double x = frame.left() - rng.range(0, rowHeight * 2);
        const double top = y - height + row * rowHeight;
        while (x < frame.right()) {
            const double width = rowHeight * rng.range(1.2, 2.4);
            const int grey = int(rng.range(118, 170));
            painter.setBrush(QColor(grey, grey - 4, grey - 12));
            painter.drawRoundedRect(QRectF(x, top + rng.range(-0.06, 0.06) * rowHeight, width,
                                           rowHeight * rng.range(0.92, 1.08)),
                                    rowHeight * 0.35, rowHeight * 0.35);
            x += width;
        }
    }
    QLinearGradient shade(0, y - height, 0, y);
    shade.setColorAt(0, QColor(255, 255, 255, 40));
    shade.setColorAt(1, QColor(0, 0, 0, 70));
    painter.fillRect(QRectF(frame.left(), y - height, frame.width(), height), shade);
    if (snow) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xf4, 0xf6, 0xfa));
        painter.drawRoundedRect(QRectF(frame.left() - 2, y - height - rowHeight * 0.35,
                                       frame.width() + 4, rowHeight * 0.55),
                                rowHeight * 0.25, rowHeight * 0.25);
    }
}

} // namespace

Landscape::Landscape(int slide)
    : m_slide(slide) {}

void Landscape::paintScenery(QPainter &painter, const QRectF &frame) const {
    const Scene &scene = scenes()[std::size_t(m_slide - 1)];
    const double w = frame.width();
    const double h = frame.height();
    const std::uint64_t seed = std::uint64_t(m_slide) * 1000;
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, frame.top(), 0, frame.top() + h * 0.62);
    sky.setColorAt(0, scene.skyTop);
    sky.setColorAt(1, scene.skyBottom);
    painter.fillRect(frame, sky);
    if (scene.sun.y() < 1) {
        const QPointF sun(frame.left() + scene.sun.x() * w, frame.top() + scene.sun.y() * h);
        QRadialGradient glow(sun, w * 0.55);
        // An eased fall-off, so the glow has no visible rim.
        constexpr std::array<std::pair<double, int>, 4> kGlow = {
            {{0, 150}, {0.3, 60}, {0.65, 16}, {1, 0}}};
        for (const auto &[at, alpha] : kGlow) {
            QColor warm = scene.sunGlow;
            warm.setAlpha(alpha);
            glow.setColorAt(at, warm);
        }
        painter.fillRect(frame, glow);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 250, 236));
        painter.drawEllipse(sun, w * 0.045, w * 0.045);
    }
    // Soft clouds, long and low.
    Rng rng(seed + 1);
    for (int i = 0; i < 6; ++i) {
        const QPointF at(frame.left() + rng.range(-0.1, 1.1) * w,
                         frame.top() + rng.range(0.12, 0.34) * h);
        QRadialGradient cloud(at, w * rng.range(0.18, 0.32));
        cloud.setColorAt(0, QColor(255, 255, 255, int(rng.range(40, 90))));
        cloud.setColorAt(1, QColor(255, 255, 255, 0));
        painter.save();
        painter.translate(at);
        painter.scale(1, 0.28);
        painter.translate(-at);
        painter.fillRect(QRectF(at.x() - w * 0.4, at.y() - w * 0.4, w * 0.8, w * 0.8), cloud);
        painter.restore();
    }

    // Three ranges: far blue hills, middle slopes, and the near ground.
    const std::array<double, 3> base = {0.5, 0.58, 0.68};
    const std::array<double, 3> amplitude = {0.16, 0.1, 0.05};
    const std::array<double, 3> roughness = {3.0, 4.5, 2.2};
    for (std::size_t i = 0; i < 3; ++i) {
        const Noise noise(seed + 10 + i);
        const QPainterPath hills =
            ridge(frame, frame.top() + base[i] * h, amplitude[i] * h, roughness[i], noise);
        if (i < 2) {
            QLinearGradient haze(0, frame.top() + (base[i] - amplitude[i]) * h, 0,
                                 frame.top() + (base[i] + 0.1) * h);
            haze.setColorAt(0, scene.ridges[i].lighter(scene.snowCaps && i == 0 ? 150 : 108));
            haze.setColorAt(scene.snowCaps && i == 0 ? 0.25 : 0.5, scene.ridges[i]);
            haze.setColorAt(1, scene.ridges[i].darker(110));
            painter.fillPath(hills, haze);
        } else {
            const QColor ground = groundColour(scene.ground);
            Cloth::paintWool(
                painter, hills,
                {ground, seed + 20, w / 90, w / 30, scene.ground == Ground::Snow ? 0.5 : 1.6});
            QLinearGradient depth(0, frame.top() + base[i] * h, 0, frame.bottom());
            depth.setColorAt(0, QColor(255, 255, 255, 30));
            depth.setColorAt(1, QColor(0, 0, 0, scene.ground == Ground::Snow ? 30 : 80));
            painter.fillPath(hills, depth);
        }
        if (i == 1 && scene.pines > 0) {
            Rng trees(seed + 30);
            for (int t = 0; t < scene.pines; ++t) {
                const double x = frame.left() + trees.range(0, 1) * w;
                const double y = frame.top() + (base[1] + trees.range(-0.01, 0.05)) * h;
                paintPine(painter, QPointF(x, y), h * trees.range(0.07, 0.13),
                          QColor(0x2c, 0x40, 0x33).lighter(int(trees.range(90, 120))),
                          scene.ground == Ground::Snow);
            }
        }
        if (i == 1 && scene.fog > 0) {
            QLinearGradient mist(0, frame.top() + (base[1] - 0.06) * h, 0,
                                 frame.top() + (base[2] + 0.02) * h);
            mist.setColorAt(0, QColor(255, 255, 255, 0));
            mist.setColorAt(0.6, QColor(255, 255, 255, int(255 * scene.fog)));
            mist.setColorAt(1, QColor(255, 255, 255, 0));
            painter.fillRect(frame, mist);
        }
    }
    Rng flock(seed + 40);
    for (int i = 0; i < scene.sheep; ++i) {
        const double y = flock.range(0.71, 0.78);
        paintSheep(painter,
                   QPointF(frame.left() + flock.range(0.05, 0.95) * w, frame.top() + y * h),
                   w * 0.018 * (1 + (y - 0.7) * 6), seed + 50 + std::uint64_t(i));
    }
    if (scene.wall)
        paintWall(painter, frame, frame.top() + 0.79 * h, 0.045 * h, scene.ground == Ground::Snow,
                  seed + 60);
    painter.restore();
}

void Landscape::paintFigures(QPainter &painter, const QRectF &frame) const {
    const Scene &scene = scenes()[std::size_t(m_slide - 1)];
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    for (const Walker &walker : scene.walkers) {
        const Model &model = modelNumbered(walker.model);
        CloakFigure figure(Brand::collection()[std::size_t(model.colour)].base, model.cut,
                           model.collar, std::uint64_t(model.number));
        figure.setView(walker.view);
        figure.setMirrored(walker.mirrored);
        figure.setStride(walker.stride);
        figure.setGroundShadow(scene.ground == Ground::Snow ? 0.25 : 0.4);
        figure.paint(painter,
                     QPointF(frame.left() + walker.x * frame.width(),
                             frame.top() + walker.feet * frame.height()),
                     walker.height * frame.height());
    }
    if (scene.snowfall) {
        Rng flakes(std::uint64_t(m_slide) * 1000 + 70);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 220; ++i) {
            const double size = frame.width() * flakes.range(0.002, 0.007);
            painter.setBrush(QColor(255, 255, 255, int(flakes.range(120, 230))));
            painter.drawEllipse(QPointF(frame.left() + flakes.uniform() * frame.width(),
                                        frame.top() + flakes.uniform() * frame.height()),
                                size, size);
        }
    }
    painter.restore();
}

void Landscape::paint(QPainter &painter, const QRectF &frame) const {
    paintScenery(painter, frame);
    paintFigures(painter, frame);
}

} // namespace assetgen
