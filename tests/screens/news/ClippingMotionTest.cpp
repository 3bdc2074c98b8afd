#include "platform/Assets.h"
#include "platform/Image.h"
#include "platform/ImageDecoder.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/support/Density.h"
#include "tests/support/TestApp.h"

#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>

// While fingers move a press clipping it is drawn fast: from 2 device pixels per unit one
// sample for each 2 x 2 device pixels, from art no finer than the samples ("@2x" from 2
// samples per unit, "@4x" from 4), decoded on a worker. Once they lift it is drawn smooth from
// the art the zoom asks for, and what was drawn in motion was that same picture, coarser.

namespace {

constexpr double kW = 320;
constexpr double kH = 568;
constexpr qint64 kArtFrameMs = 40;

// The window for `density` device pixels per content unit at the test's own pixel ratio.
QSize windowFor(double density) {
    const double logical = density / testDensity();
    return {int(std::ceil(kW * logical - 1e-9)), int(std::ceil(kH * logical - 1e-9))};
}

QString fileOf(const QString &path) {
    return QFileInfo(path).fileName();
}

// How often news1's files were decoded on the app's own thread.
class AppThreadDecodes {
public:
    AppThreadDecodes() {
        tl::ImageDecoder::setDecodeWatcher([this](const QString &path) {
            if (path.contains(QLatin1String("imagens/news/")) &&
                QThread::currentThread() == qApp->thread()) {
                const QMutexLocker lock(&m_mutex);
                ++m_count;
            }
        });
    }
    ~AppThreadDecodes() { tl::ImageDecoder::setDecodeWatcher({}); }
    int count() {
        const QMutexLocker lock(&m_mutex);
        return m_count;
    }

private:
    QMutex m_mutex;
    int m_count = 0;
};

// news1 on a device; finger 1 stays at (100, 300), finger 2 goes down 40 units right of it
// and is moved to 40·zoom units from it, so that the clipping stands at `zoom` times its
// size, turned by `turn` degrees.
class MovedClipping {
public:
    explicit MovedClipping(double density)
        : t(windowFor(density), true) {
        t.go(QStringLiteral("news1"));
        // The first frame may show only the part of the picture on screen; the whole comes
        // a frame later.
        draw();
        t.wait(kArtFrameMs);
        draw();
        t.driver().press(kStill, 1);
        t.driver().press(kStill + QPointF(40, 0), 2);
    }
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
    int step;
    const char *drawn; // while the fingers move
    const char *later; // still moving, once the art for the rest has come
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
    AppThreadDecodes onAppThread; // what the fingers asked for, not the page's own art
    tl::Image *clipping = p.clipping();
    ASSERT_TRUE(clipping && clipping->loaded());
    p.moveTo(row.zoom, kTurn);
    ASSERT_NEAR(clipping->xScale(), row.zoom, 1e-6);
    ASSERT_FALSE(clipping->smooth());
    EXPECT_EQ(clipping->motionStep(), row.step);
    p.draw();
    EXPECT_EQ(fileOf(clipping->motionArt()), QLatin1String(row.drawn));
    // The art for the rest comes as before; drawn in motion only where every pixel is sampled.
    p.t.wait(kArtFrameMs);
    p.draw();
    EXPECT_EQ(fileOf(clipping->motionArt()), QLatin1String(row.later));
    EXPECT_EQ(onAppThread.count(), 0) << "every clipping file decoded on a worker";

    p.lift(row.zoom, kTurn);
    EXPECT_TRUE(clipping->smooth());
    EXPECT_TRUE(clipping->motionArt().isEmpty()) << "let go at rest";
}

// Either side of each bound: the samples per unit are the density times the zoom over the
// step; a window rounded up adds a hair, fingers turned take one off.
const MotionRow kMotionRows[] = {
    {1, 1, 1, "1.jpg", "1.jpg"},
    {1, 2, 1, "1.jpg", "1@2x.jpg"},
    {2, 0.5, 2, "1.jpg", "1.jpg"},
    {2, 1, 2, "1.jpg", "1.jpg"},
    {2, 1.9, 2, "1.jpg", "1.jpg"},
    {2, 2.05, 2, "1@2x.jpg", "1@2x.jpg"},
    {2, 3.9, 2, "1@2x.jpg", "1@2x.jpg"},
    {2, 4.1, 2, "1@4x.jpg", "1@4x.jpg"},
    {3, 1, 2, "1.jpg", "1.jpg"},
    {3, 1.3, 2, "1.jpg", "1.jpg"},
    {3, 1.4, 2, "1@2x.jpg", "1@2x.jpg"},
    {3, 2.6, 2, "1@2x.jpg", "1@2x.jpg"},
    {3, 2.7, 2, "1@4x.jpg", "1@4x.jpg"},
};

INSTANTIATE_TEST_SUITE_P(Zooms, ClippingMotion, ::testing::ValuesIn(kMotionRows),
                         [](const ::testing::TestParamInfo<MotionRow> &row) {
                             return QStringLiteral("density%1_zoom%2")
                                 .arg(row.param.density)
                                 .arg(row.param.zoom)
                                 .replace(QLatin1Char('.'), QLatin1Char('_'))
                                 .toStdString();
                         });

// A freshly built page has the coarser art for motion decoded ahead on a worker, before any
// finger comes: on the phone's clock, which waits for no worker, a gesture's first moving
// frame already draws from it instead of the larger art at rest.
struct AheadRow {
    double density;
    const char *drawn; // at the gesture's first moving frame
};

void PrintTo(const AheadRow &r, std::ostream *os) {
    *os << "density " << r.density;
}

class ClippingMotionAhead : public ::testing::TestWithParam<AheadRow> {};

TEST_P(ClippingMotionAhead, FirstMovingFrameDrawsTheCoarserArt) {
    const AheadRow row = GetParam();
    TestApp t(windowFor(row.density), true);
    t.go(QStringLiteral("news1"));
    const auto draw = [&t] { t.app().rt().stage().view().grab(); };
    draw();
    AppThreadDecodes onAppThread; // what was asked for after the page's first frame
    t.wait(kArtFrameMs);
    draw();
    auto *clipping = dynamic_cast<tl::Image *>(t.find(QStringLiteral("clipping")));
    ASSERT_TRUE(clipping && clipping->loaded());
    tl::Assets &assets = t.app().rt().assets();
    if (clipping->motionStep() > 1) {
        ASSERT_NE(fileOf(clipping->art()), QLatin1String(row.drawn));
        ASSERT_TRUE(assets.aheadOrKeptAt(clipping->file(), clipping->motionArtScale()))
            << "asked for before any finger";
        // Let the worker finish; it is the one decoding it.
        bool ready = false;
        assets.imageFromWorker(clipping->file(), clipping->motionArtScale(), true, &ready);
        ASSERT_TRUE(ready);
    }
    assets.setAwaitWorkers(false);
    const QPointF still(100, 300);
    t.driver().press(still, 1);
    t.driver().press(still + QPointF(40, 0), 2);
    const double a = 15 * M_PI / 180;
    t.driver().move(still + QPointF(std::cos(a), std::sin(a)) * 40, 2);
    ASSERT_FALSE(clipping->smooth());
    draw();
    EXPECT_EQ(fileOf(clipping->motionArt()), QLatin1String(row.drawn));
    t.driver().release(still, 1);
    t.driver().release(still + QPointF(std::cos(a), std::sin(a)) * 40, 2);
    assets.setAwaitWorkers(true);
    EXPECT_EQ(onAppThread.count(), 0) << "every clipping file decoded on a worker";
}

const AheadRow kAheadRows[] = {{1, "1.jpg"}, {2, "1.jpg"}, {3, "1.jpg"}};

INSTANTIATE_TEST_SUITE_P(Densities, ClippingMotionAhead, ::testing::ValuesIn(kAheadRows),
                         [](const ::testing::TestParamInfo<AheadRow> &row) {
                             return QStringLiteral("density%1")
                                 .arg(row.param.density)
                                 .toStdString();
                         });

// Moved by one finger at the art's own size, upright, the clipping is copied pixel for pixel
// as at rest, sampled from no other art: what the fingers move is exactly what rests. At the
// test's own density ("@4x" at 3 is its own size at a zoom of 4/3).
TEST(ClippingMotionUpright, AtItsOwnSizeIsCopiedWhole) {
    const double density = testDensity();
    const double zoom = (density >= 3 ? 4 : density) / density;
    MovedClipping p(density);
    p.moveTo(zoom);
    p.t.wait(kArtFrameMs);
    p.t.driver().release(p.fingerAt(zoom, 0), 2);
    p.t.driver().move(MovedClipping::kStill + QPointF(-30, 12), 1);
    tl::Image *clipping = p.clipping();
    ASSERT_TRUE(clipping);
    ASSERT_FALSE(clipping->smooth());
    ASSERT_NEAR(clipping->xScale(), zoom, 1e-6);
    ASSERT_DOUBLE_EQ(clipping->rotation(), 0);
    const QImage moving = p.draw();
    EXPECT_TRUE(clipping->motionArt().isEmpty());
    p.t.driver().release(MovedClipping::kStill + QPointF(-30, 12), 1);
    ASSERT_TRUE(clipping->smooth());
    EXPECT_EQ(p.draw(), moving);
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
    {1, 1, 0},   {1, 1.3, 25},  {2, 1, 0},    {2, 1.3, 25},
    {2, 2.5, -60}, {3, 1, 0},   {3, 1.3, 25}, {3, 3.2, 140},
};

INSTANTIATE_TEST_SUITE_P(Looks, ClippingLook, ::testing::ValuesIn(kLookRows),
                         [](const ::testing::TestParamInfo<LookRow> &row) {
                             return QStringLiteral("density%1_zoom%2_turn%3")
                                 .arg(row.param.density)
                                 .arg(row.param.zoom)
                                 .arg(row.param.turn)
                                 .replace(QLatin1Char('.'), QLatin1Char('_'))
                                 .replace(QLatin1Char('-'), QLatin1Char('m'))
                                 .toStdString();
                         });

} // namespace
