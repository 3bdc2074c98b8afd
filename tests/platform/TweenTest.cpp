#include "platform/Tween.h"

#include "platform/Circle.h"
#include "platform/Clock.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/platform/Rig.h"
#include "tests/support/RowName.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

struct Curve {
    const char *label;
    tl::Easing easing;
    QEasingCurve::Type qt;
};

class Easing : public ::testing::TestWithParam<Curve> {};

TEST_P(Easing, FollowsItsCurveOnTheClock) {
    constexpr int kMs = 1000;
    constexpr double kFrom = 20;
    constexpr double kTo = 220;
    Rig rig;
    tl::Circle *dot = rig.rt().newCircle(rig.layer(), 5);
    dot->setX(kFrom);
    int done = 0;
    tl::tween(dot, "x", kTo, kMs, GetParam().easing, [&done] { ++done; });

    const QEasingCurve curve(GetParam().qt);
    int elapsed = 0;
    for (int at : {100, 250, 500, 750, 999}) {
        rig.driver().wait(at - elapsed);
        elapsed = at;
        EXPECT_DOUBLE_EQ(dot->x(), kFrom + (kTo - kFrom) * curve.valueForProgress(double(at) / kMs))
            << "at " << at;
        EXPECT_EQ(done, 0);
    }
    rig.driver().wait(1);
    EXPECT_DOUBLE_EQ(dot->x(), kTo);
    EXPECT_EQ(done, 1);
    rig.driver().wait(500);
    EXPECT_EQ(done, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, Easing,
    ::testing::Values(Curve{"linear", tl::Easing::Linear, QEasingCurve::Linear},
                      Curve{"backOut", tl::Easing::OutBack, QEasingCurve::OutBack},
                      Curve{"cubicOut", tl::Easing::OutCubic, QEasingCurve::OutCubic},
                      Curve{"expoIn", tl::Easing::InExpo, QEasingCurve::InExpo},
                      Curve{"expoOut", tl::Easing::OutExpo, QEasingCurve::OutExpo},
                      Curve{"quadOut", tl::Easing::OutQuad, QEasingCurve::OutQuad}),
    rows::ByLabel());

// One frame of the app's clock moves every animation once, by the whole frame, and the window
// paints it once, as the app's ticker makes a frame.
TEST(AppFrame, AdvancesAndPaintsOncePerFrame) {
    Rig rig;
    tl::Circle *dot = rig.rt().newCircle(rig.layer(), 5);
    dot->setPos(20, 100);
    int paints = 0;
    QObject::connect(&rig.rt().stage().view(), &tl::StageView::framePainted,
                     [&paints] { ++paints; });
    QCoreApplication::processEvents();
    rig.driver().wait(0);
    tl::tween(dot, "x", 20 + 3 * 1000, 1000, tl::Easing::Linear);
    rig.driver().wait(0);
    tl::AnimationClock &clock = rig.rt().clock();
    const qint64 start = clock.now();
    const double x0 = dot->x();
    paints = 0;
    for (int frame = 1; frame <= 3; ++frame) {
        clock.advanceFrame();
        EXPECT_EQ(clock.now() - start, frame * tl::AnimationClock::kFrameMs);
        EXPECT_DOUBLE_EQ(dot->x(), x0 + 3.0 * frame * tl::AnimationClock::kFrameMs) << frame;
        EXPECT_EQ(paints, frame);
    }
}

class TweenTest : public ::testing::Test {
protected:
    TweenTest() { dot = rig.rt().newCircle(rig.layer(), 5); }
    Rig rig;
    tl::Circle *dot;
};

TEST_F(TweenTest, StartsOnTheClockWhileAnotherRuns) {
    tl::tween(dot, "y", 500, 1000, tl::Easing::Linear);
    rig.driver().wait(130);
    tl::tween(dot, "x", 100, 400, tl::Easing::Linear);
    rig.driver().wait(100);
    EXPECT_DOUBLE_EQ(dot->x(), 25);
    EXPECT_DOUBLE_EQ(dot->y(), 115);
}

TEST_F(TweenTest, OneStartedFromAnothersCompletionStartsThere) {
    tl::tween(dot, "x", 100, 100, tl::Easing::Linear,
              [this] { tl::tween(dot, "opacity", 0, 200, tl::Easing::Linear); });
    rig.driver().wait(100);
    EXPECT_DOUBLE_EQ(dot->x(), 100);
    EXPECT_DOUBLE_EQ(dot->opacity(), 1);
    rig.driver().wait(50);
    EXPECT_DOUBLE_EQ(dot->opacity(), 0.75);
    rig.driver().wait(150);
    EXPECT_DOUBLE_EQ(dot->opacity(), 0);
}

TEST_F(TweenTest, CancelStopsWhereItStandsWithoutCompletion) {
    int done = 0;
    tl::TweenHandle handle =
        tl::tween(dot, "xScale", 3, 400, tl::Easing::Linear, [&done] { ++done; });
    rig.driver().wait(100);
    EXPECT_TRUE(handle.running());
    handle.cancel();
    rig.driver().wait(1000);
    EXPECT_DOUBLE_EQ(dot->xScale(), 1.5);
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, GoesWithItsTarget) {
    int done = 0;
    tl::TweenHandle handle = tl::tween(dot, "x", 100, 400, tl::Easing::Linear, [&done] { ++done; });
    rig.driver().wait(100);
    QPointer<tl::Circle> gone(dot);
    dot->discard();
    rig.driver().wait(1000);
    EXPECT_TRUE(gone.isNull());
    EXPECT_FALSE(handle.running());
    handle.cancel();
    EXPECT_EQ(done, 0);
}

} // namespace
