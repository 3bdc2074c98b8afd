#include "platform/Clock.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/platform/Rig.h"
#include "tests/support/Density.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

// A picture that fingers move (not smooth) is drawn by taking, for each block of device
// pixels, the source pixel nearest the block's centre: the pixels must land where the
// picture's turn and scale put them, at every density, whether written into the device's
// own pixels or through a layer, and never outside the painter's clip.

namespace {

// Each pixel of the picture names itself: red its column, green its row, blue 200.
constexpr int kSide = 200; // pixels, both ways
const QString kFile = QStringLiteral("varios/coords.png");

QImage coordinates() {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x)
            image.setPixel(x, y, qRgb(x, y, 200));
    }
    return image;
}

struct TurnRow {
    const char *name;
    double rotation; // degrees
    double scale;
    double size; // content units a side
};

void PrintTo(const TurnRow &r, std::ostream *os) {
    *os << r.name;
}

// The content area at one logical pixel per unit: the display scale is the test's density.
class Turned : public ::testing::TestWithParam<TurnRow> {
protected:
    Turned()
        : rig(QSize(320, 568)) {
        const QString path = QDir(rig.assetDir()).filePath(kFile);
        QDir().mkpath(QFileInfo(path).path());
        coordinates().save(path, "PNG");
        const TurnRow row = GetParam();
        image = rig.rt().newImage(rig.layer(), kFile, row.size, row.size);
        image->setPos(160, 284);
        image->setRotation(row.rotation);
        image->setXScale(row.scale);
        image->setYScale(row.scale);
        image->fingersMoved();
    }

    // Device pixels per content unit, and the side of the blocks sampled once.
    double density() { return rig.rt().stage().displayScale(); }
    int step() { return density() >= 2 ? 2 : 1; }

    // The source position the block holding device pixel (x, y) samples.
    QPointF sourceOf(int x, int y) {
        const int n = step();
        const QPointF centre((std::floor(x / double(n)) + 0.5) * n,
                             (std::floor(y / double(n)) + 0.5) * n);
        const QPointF content =
            rig.rt().stage().view().viewportTransform().inverted().map(centre / testDensity());
        const QPointF local = image->mapFromScene(content);
        const double perUnit = kSide / image->width();
        return (local - image->boundingRect().topLeft()) * perUnit;
    }

    // Every device pixel of `frame` at least two blocks inside the picture shows the pixel
    // its block samples, give or take the last bit of rounding; returns how many were looked at.
    int expectSampled(const QImage &frame) {
        int looked = 0;
        const double margin = 2.0 * step() * kSide / (image->width() * image->xScale() * density());
        for (int y = 0; y < frame.height(); y += 3) {
            for (int x = 0; x < frame.width(); x += 3) {
                const QPointF s = sourceOf(x, y);
                if (s.x() < margin || s.y() < margin || s.x() > kSide - margin ||
                    s.y() > kSide - margin)
                    continue;
                const QRgb shown = frame.pixel(x, y);
                ++looked;
                EXPECT_EQ(qBlue(shown), 200) << x << ", " << y;
                EXPECT_NEAR(qRed(shown), std::floor(s.x()), 1) << x << ", " << y;
                EXPECT_NEAR(qGreen(shown), std::floor(s.y()), 1) << x << ", " << y;
                if (::testing::Test::HasFailure())
                    return looked;
            }
        }
        return looked;
    }

    Rig rig;
    tl::Image *image = nullptr;
};

TEST_P(Turned, LandsWhereItsTurnAndScalePutIt) {
    const QImage frame = rig.renderWindow();
    ASSERT_EQ(frame.size(), inDevicePixels(QSize(320, 568)));
    EXPECT_GT(expectSampled(frame), 200);
}

// Drawn into an image of a format it does not write itself, through the layer: the same.
TEST_P(Turned, ThroughTheLayerTheSame) {
    rig.rt().clock().flush();
    const QSize size = inDevicePixels(QSize(320, 568));
    QImage frame(size, QImage::Format_ARGB32);
    frame.setDevicePixelRatio(testDensity());
    frame.fill(Qt::black);
    {
        QPainter painter(&frame);
        rig.rt().stage().view().render(&painter, QRectF(0, 0, 320, 568), QRect(0, 0, 320, 568));
    }
    frame.setDevicePixelRatio(1);
    EXPECT_GT(expectSampled(frame), 200);
}

// One clip of a rectangle is written straight into the device; two go through the layer.
// Either way nothing outside the clip changes, and inside it the frame is the whole one's.
TEST_P(Turned, KeepsToTheClip) {
    rig.rt().clock().flush();
    const int n = qRound(density());
    const QSize size = QSize(320, 568) * n;
    const auto render = [&](const QRegion &clip) {
        QImage frame(size, QImage::Format_RGB32);
        frame.fill(QColor(0, 255, 0));
        QPainter painter(&frame);
        if (!clip.isEmpty())
            painter.setClipRegion(clip);
        rig.rt().stage().scene().render(&painter, QRectF(QPointF(0, 0), size),
                                        QRectF(0, 0, 320, 568));
        return frame;
    };
    const QImage whole = render({});
    const QRegion one(QRect(QPoint(37, 101) * n, QSize(150, 211) * n));
    const QRegion two = one | QRegion(QRect(QPoint(201, 400) * n, QSize(60, 60) * n));
    for (const QRegion &clip : {one, two}) {
        const QImage frame = render(clip);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                if (clip.contains(QPoint(x, y)))
                    ASSERT_EQ(frame.pixel(x, y), whole.pixel(x, y)) << x << ", " << y;
                else
                    ASSERT_EQ(frame.pixel(x, y), qRgb(0, 255, 0)) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(expectSampled(whole), 200) << "the scene drawn at the display's own scale";
}

const TurnRow kTurns[] = {
    {"Upright", 0, 1, 200},     {"TurnedAThird", 30, 1, 200}, {"Quarter", 90, 1.5, 150},
    {"Enlarged", -47, 3.2, 60}, {"Shrunk", 135, 0.4, 400},    {"Mirrored", 180, 1, 250},
};

INSTANTIATE_TEST_SUITE_P(Turns, Turned, ::testing::ValuesIn(kTurns),
                         [](const ::testing::TestParamInfo<TurnRow> &row) {
                             return std::string(row.param.name);
                         });

// At rest the picture is drawn smooth again, by the painter's own transformed drawing:
// upright at its own size, moved by half a device pixel, the picture in motion is that same
// picture, each pixel within a block's width of it.
TEST(NearestDrawn, MatchesTheSmoothPictureUpright) {
    Rig rig(QSize(320, 568));
    const QString path = QDir(rig.assetDir()).filePath(kFile);
    QDir().mkpath(QFileInfo(path).path());
    coordinates().save(path, "PNG");
    const double unitsPerPixel = 1 / rig.rt().stage().displayScale();
    tl::Image *image =
        rig.rt().newImage(rig.layer(), kFile, kSide * unitsPerPixel, kSide * unitsPerPixel);
    image->setPos(100 + 0.5 * unitsPerPixel, 200);
    image->setXScale(1.0001); // not the copy of whole pixels
    const QImage smooth = rig.renderWindow();
    image->fingersMoved();
    const QImage moving = rig.renderWindow();
    const int tolerance = rig.rt().stage().displayScale() >= 2 ? 2 : 1;
    int differing = 0;
    int inside = 0;
    for (int y = 0; y < smooth.height(); ++y) {
        for (int x = 0; x < smooth.width(); ++x) {
            const QRgb a = smooth.pixel(x, y);
            const QRgb b = moving.pixel(x, y);
            inside += qBlue(a) == 200 ? 1 : 0;
            if (std::abs(qRed(a) - qRed(b)) > tolerance ||
                std::abs(qGreen(a) - qGreen(b)) > tolerance || qBlue(a) != qBlue(b))
                ++differing;
        }
    }
    EXPECT_GT(inside, kSide * kSide / 2);
    // Only along the picture's edges, blended over a block either way.
    EXPECT_LT(differing, 4 * kSide * tolerance);
}

} // namespace
