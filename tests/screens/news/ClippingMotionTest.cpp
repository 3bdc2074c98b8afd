#include "platform/Image.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/art/Art.h"
#include "tests/screens/news/ClippingPictures.h"
#include "tests/support/Density.h"
#include "tests/support/TestApp.h"

#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>

// While fingers move a press clipping it is drawn fast: from 2 device pixels per unit one
// sample for each 2 x 2 device pixels, from art no finer than the samples ("@2x" from 2
// samples per unit, "@4x" from 4), decoded on a worker. Once they rest or lift it is drawn
// smooth from the art for how it stands, and what was drawn in motion was that same picture,
// coarser.

namespace {

using What = tl::ArtEvent::What;

constexpr double kW = 320;
constexpr double kH = 568;
constexpr qint64 kArtFrameMs = 40;

// The window for `density` device pixels per content unit at the test's own pixel ratio.
QSize windowFor(double density) {
    const double logical = density / testDensity();
    return {int(std::ceil(kW * logical - 1e-9)), int(std::ceil(kH * logical - 1e-9))};
}

// The files decoded for motion, whole at their own pixels; `onAppThread` counts those decoded
// on the app's own thread, for motion or not.
QStringList motionFiles(const tl::Art &art, int *onAppThread = nullptr) {
    QStringList files;
    for (const tl::ArtEvent &e : art.log().events()) {
        if (e.what != What::Decoded || !e.name.startsWith(QLatin1String("imagens/news/")))
            continue;
        if (onAppThread)
            *onAppThread += e.onAppThread ? 1 : 0;
        if (e.pixels.isEmpty())
            files.append(QFileInfo(e.file).fileName());
    }
    return files;
}

// news1 on a device; finger 1 stays at (100, 300), finger 2 goes down 40 units right of it
// and is moved to 40·zoom units from it, so that the clipping stands at `zoom` times its
// size, turned by `turn` degrees.
class MovedClipping {
public:
    explicit MovedClipping(double density)
        : t(windowFor(density), true) {
        t.go(QStringLiteral("news1"));
        draw();
        t.wait(kArtFrameMs);
        draw();
        t.driver().press(kStill, 1);
        t.driver().press(kStill + QPointF(40, 0), 2);
    }
    tl::Art &art() { return t.app().rt().art(); }
    tl::Image *clipping() const {
        return dynamic_cast<tl::Image *>(t.find(QStringLiteral("clipping")));
    }
    QPointF fingerAt(double zoom, double turn) const {
        const double a = turn * M_PI / 180;
        return kStill + QPointF(std::cos(a), std::sin(a)) * 40 * zoom;
    }
    void moveTo(double zoom, double turn = 0) { t.driver().move(fingerAt(zoom, turn), 2); }
    void lift(double zoom, double turn = 0) {
        t.driver().release(kStill, 1);
        t.driver().release(fingerAt(zoom, turn), 2);
    }
    QImage draw() { return t.app().rt().stage().view().grab().toImage(); }

    static constexpr QPointF kStill{100, 300};
    TestApp t;
};

struct MotionRow {
    double density;
    double zoom;
    const char *drawn; // while the fingers move, once its art has come
};

void PrintTo(const MotionRow &r, std::ostream *os) {
    *os << "density " << r.density << ", zoom " << r.zoom;
}

class ClippingMotion : public ::testing::TestWithParam<MotionRow> {
protected:
    static constexpr double kTurn = 15; // degrees: never copied whole
};

TEST_P(ClippingMotion, DrawnFromArtNoFinerThanItsSamples) {
    const MotionRow row = GetParam();
    MovedClipping p(row.density);
    tl::Image *clipping = p.clipping();
    ASSERT_TRUE(clipping && clipping->loaded());
    p.art().clearLog();
    p.moveTo(row.zoom, 0.5 * kTurn);
    p.t.wait(kArtFrameMs);
    p.moveTo(row.zoom, kTurn);
    ASSERT_NEAR(clipping->xScale(), row.zoom, 1e-6);
    ASSERT_TRUE(clipping->drawnCoarse());
    p.draw();
    int onAppThread = 0;
    const QStringList files = motionFiles(p.art(), &onAppThread);
    const QString drawn = QString::fromLatin1(row.drawn);
    // The art of motion at rest's own scale is the art at rest: nothing more decoded.
    if (!files.isEmpty()) {
        EXPECT_EQ(files.last(), drawn);
    }
    EXPECT_TRUE(files.isEmpty() || files.size() == 1) << files.join(u' ').toStdString();
    EXPECT_EQ(onAppThread, 0) << "every clipping file decoded on a worker";
    p.lift(row.zoom, kTurn);
    EXPECT_FALSE(clipping->drawnCoarse());
}

// Either side of each bound: the samples per unit are the density times the zoom over the
// step; a window rounded up adds a hair, fingers turned take one off.
const MotionRow kMotionRows[] = {
    {1, 1, "1.jpg"},      {1, 2, "1@2x.jpg"},    {2, 0.5, "1.jpg"},    {2, 1, "1.jpg"},
    {2, 1.9, "1.jpg"},    {2, 2.05, "1@2x.jpg"}, {2, 3.9, "1@2x.jpg"}, {2, 4.1, "1@4x.jpg"},
    {3, 1, "1.jpg"},      {3, 1.3, "1.jpg"},     {3, 1.4, "1@2x.jpg"}, {3, 2.6, "1@2x.jpg"},
    {3, 2.7, "1@4x.jpg"},
};

INSTANTIATE_TEST_SUITE_P(Zooms, ClippingMotion, ::testing::ValuesIn(kMotionRows),
                         [](const auto &row) {
                             return QStringLiteral("density%1_zoom%2")
                                 .arg(row.param.density)
                                 .arg(row.param.zoom)
                                 .replace(QLatin1Char('.'), QLatin1Char('_'))
                                 .toStdString();
                         });

// A freshly built page has the coarser art for motion decoded ahead on a worker, before any
// finger comes: on the phone's clock, which waits for no worker, a gesture's first moving
// frame already draws from it instead of the larger art at rest.
class ClippingMotionAhead : public ::testing::TestWithParam<double> {};

TEST_P(ClippingMotionAhead, IsAskedForBeforeAnyFinger) {
    const double density = GetParam();
    TestApp t(windowFor(density), true);
    t.go(QStringLiteral("news1"));
    t.app().rt().stage().view().grab();
    auto *clipping = dynamic_cast<tl::Image *>(t.find(QStringLiteral("clipping")));
    ASSERT_TRUE(clipping && clipping->loaded());
    const tl::ArtLog &log = t.app().rt().art().log();
    int ownSize = 0;
    for (const tl::ArtEvent &e : log.of(clipping->file()))
        ownSize += (e.what == What::Asked || e.what == What::Held) && e.pixels.isEmpty() ? 1 : 0;
    EXPECT_EQ(ownSize, density >= 2 ? 1 : 0) << "the coarse art, for motion";
}

INSTANTIATE_TEST_SUITE_P(Densities, ClippingMotionAhead, ::testing::Values(1.0, 2.0, 3.0),
                         [](const auto &row) {
                             return QStringLiteral("density%1").arg(row.param).toStdString();
                         });

// Moved by one finger and let rest, upright at its own size, the clipping is drawn from the
// art for the part that shows where it now stands: the art file there, once it has come.
TEST(ClippingMotionUpright, AtRestWhereItWasMovedItIsTheArtFileThere) {
    const double density = testDensity();
    TestApp t(windowFor(density), true);
    t.go(QStringLiteral("news1"));
    t.app().rt().stage().view().grab();
    t.wait(kArtFrameMs);
    auto *clipping = dynamic_cast<tl::Image *>(t.find(QStringLiteral("clipping")));
    ASSERT_TRUE(clipping);
    const QPointF from(200, 300);
    t.driver().press(from, 1);
    t.wait(kArtFrameMs);
    t.driver().move(from + QPointF(-60, -90), 1);
    ASSERT_TRUE(clipping->drawnCoarse());
    t.app().rt().stage().view().grab();
    t.driver().release(from + QPointF(-60, -90), 1);
    t.wait(kArtFrameMs);
    const ClippingPictures pictures(t.app().rt(), clipping);
    const QImage window = pictures.window();
    ASSERT_DOUBLE_EQ(clipping->rotation(), 0);
    ASSERT_NEAR(clipping->xScale(), 1, 1e-9);
    EXPECT_EQ(pictures.nearestFile(window, ClippingPictures::kClippingOnly), clipping->art());
    EXPECT_LT(pictures.differenceFrom(window, clipping->art(), ClippingPictures::kClippingOnly),
              6.0);
}

struct LookRow {
    double density;
    double zoom;
    double turn; // degrees
};

void PrintTo(const LookRow &r, std::ostream *os) {
    *os << "density " << r.density << ", zoom " << r.zoom << ", turn " << r.turn;
}

class ClippingLook : public ::testing::TestWithParam<LookRow> {};

// Drawn in motion and then at rest where it stands, the clipping is one picture: the same
// place, turn and size, only coarser. Each channel of the two frames is compared over the
// window: on average they differ by a little (the text's edges), and nearly everywhere by
// less than a quarter of the range.
TEST_P(ClippingLook, InMotionItIsThePictureAtRestCoarser) {
    const LookRow row = GetParam();
    MovedClipping p(row.density);
    p.moveTo(row.zoom, row.turn);
    p.t.wait(kArtFrameMs);
    p.moveTo(row.zoom, row.turn);
    const QImage moving = p.draw();
    p.lift(row.zoom, row.turn);
    p.t.wait(kArtFrameMs);
    const QImage resting = p.draw();
    ASSERT_EQ(moving.size(), resting.size());
    double sum = 0;
    qint64 far = 0;
    qint64 all = 0;
    for (int y = 0; y < moving.height(); ++y) {
        for (int x = 0; x < moving.width(); ++x) {
            const QRgb a = moving.pixel(x, y);
            const QRgb b = resting.pixel(x, y);
            for (int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
                sum += std::abs(d);
                far += std::abs(d) > 64 ? 1 : 0;
                ++all;
            }
        }
    }
    EXPECT_LT(sum / double(all), 6.0);
    EXPECT_LT(double(far) / double(all), 0.03);
}

const LookRow kLookRows[] = {
    {1, 1, 0},     {1, 1.3, 25}, {2, 1, 0},    {2, 1.3, 25},
    {2, 2.5, -60}, {3, 1, 0},    {3, 1.3, 25}, {3, 3.2, 140},
};

INSTANTIATE_TEST_SUITE_P(Looks, ClippingLook, ::testing::ValuesIn(kLookRows), [](const auto &row) {
    return QStringLiteral("density%1_zoom%2_turn%3")
        .arg(row.param.density)
        .arg(row.param.zoom)
        .arg(row.param.turn)
        .replace(QLatin1Char('.'), QLatin1Char('_'))
        .replace(QLatin1Char('-'), QLatin1Char('m'))
        .toStdString();
});

} // namespace
