#include "platform/Circle.h"
#include "platform/Group.h"
#include "platform/ImageButton.h"
#include "platform/ScrollView.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/platform/Rig.h"
#include "tests/platform/ScrollRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::IsEmpty;

// A scroll view of 320 x 300 units at (0, 100) holding rows 50 units apart, a button in its
// first row, in a window of 1, 2 or 3 pixels per content unit (the param).
class WheelTest : public ::testing::TestWithParam<int> {
protected:
    static constexpr double kTop = ScrollRows::kTop;
    static constexpr double kRow = ScrollRows::kRow;
    static constexpr double kNotch = 40; // content units, at the desktop's three lines

    WheelTest()
        : rig(QSize(320, 568) * GetParam(), false) {}

    void build(int rows) {
        const ScrollRows built = ScrollRows::build(rig, rows, buttonPhases);
        scroll = built.scroll;
        button = built.button;
    }

    Rig rig;
    tl::ScrollView *scroll = nullptr;
    tl::ImageButton *button = nullptr;
    QStringList buttonPhases;
};

TEST_P(WheelTest, AtTheExpectedDensity) {
    EXPECT_DOUBLE_EQ(rig.rt().stage().view().contentScale(), GetParam());
}

TEST_P(WheelTest, NotchGlidesOnTheClock) {
    build(20);
    tl::Driver &d = rig.driver();
    d.wheel({60, 300}, -1); // towards the user: what lies below comes up
    d.wait(tl::ScrollView::kWheelMs / 4);
    const double partway = scroll->scrollY();
    EXPECT_LT(partway, 0);
    EXPECT_GT(partway, -kNotch);
    d.wait(tl::ScrollView::kWheelMs);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), -kNotch);
    EXPECT_FALSE(scroll->moving());
    d.wheel({60, 300}, 1);
    d.wait(tl::ScrollView::kWheelMs);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), 0);
}

TEST_P(WheelTest, NotchesInQuickSuccessionAddUp) {
    build(20);
    tl::Driver &d = rig.driver();
    for (int i = 0; i < 3; ++i) {
        d.wheel({60, 300}, -1);
        d.wait(16);
    }
    d.wait(tl::ScrollView::kWheelMs);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), -3 * kNotch);
}

// The wheel goes no farther than a finger's fling would: the ends hold.
TEST_P(WheelTest, StaysInsideTheRange) {
    build(10); // 500 units of rows in a view of 300
    tl::Driver &d = rig.driver();
    d.wheel({60, 300}, 2);
    d.wait(tl::ScrollView::kWheelMs);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), 0);
    d.wheel({60, 300}, -20);
    d.wait(tl::ScrollView::kWheelMs);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), scroll->minScrollY());
    EXPECT_DOUBLE_EQ(scroll->minScrollY(), -200);
}

// Two fingers on a touchpad move the content as far as they went, at once, whatever the
// window's pixels per unit.
TEST_P(WheelTest, TouchpadMovesTheContentAsFarAsTheFingers) {
    build(20);
    tl::Driver &d = rig.driver();
    const double perUnit = GetParam();
    d.wheel({60, 300}, 0, -30 * perUnit);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), -30);
    d.wheel({60, 300}, 0, -12 * perUnit);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), -42);
    d.wheel({60, 300}, 0, 100 * perUnit);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), 0);
    EXPECT_FALSE(scroll->moving());
}

// Over a control in the view, the view scrolls and the control is not touched, as when a
// finger drags from it.
TEST_P(WheelTest, OverAControlScrollsTheView) {
    build(20);
    tl::Driver &d = rig.driver();
    d.wheel({200, kTop + kRow / 2}, -1);
    d.wait(tl::ScrollView::kWheelMs);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), -kNotch);
    EXPECT_THAT(buttonPhases, IsEmpty());
    EXPECT_FALSE(button->showsPressed());
}

TEST_P(WheelTest, OutsideTheViewMovesNothing) {
    build(20);
    tl::Driver &d = rig.driver();
    d.wheel({60, kTop - 20}, -1);
    d.wheel({60, kTop + 320}, 0, -30 * GetParam());
    d.wait(tl::ScrollView::kWheelMs);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), 0);
}

// Something that takes touches on top of the view (a menu, a backdrop) keeps the wheel off it.
TEST_P(WheelTest, ACoverThatTakesTouchesKeepsItOff) {
    build(20);
    tl::Circle *cover = rig.rt().newCircle(rig.layer(), 60);
    cover->setPos(160, 300);
    cover->setTouchHandler([](const tl::TouchEvent &) { return true; });
    tl::Driver &d = rig.driver();
    d.wheel({160, 300}, -1);
    d.wait(tl::ScrollView::kWheelMs);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), 0);
    // Beside the cover the view is reachable.
    d.wheel({10, 300}, -1);
    d.wait(tl::ScrollView::kWheelMs);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), -kNotch);
}

// A notch during a fling stops the fling where it is and goes one notch on from there.
TEST_P(WheelTest, ANotchTakesOverAFling) {
    build(60);
    tl::Driver &d = rig.driver();
    d.drag({60, 380}, {60, 180}, 5);
    d.wait(100);
    ASSERT_TRUE(scroll->moving());
    const double flinging = scroll->scrollY();
    d.wheel({60, 300}, -1);
    d.wait(tl::ScrollView::kWheelMs);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), flinging - kNotch);
    d.wait(5000);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), flinging - kNotch);
}

// A click during a notch's glide only stops it; at an end a notch glides nowhere, so a click
// right after it presses what it is on.
TEST_P(WheelTest, AClickStopsAGlideButNotANotchAtAnEnd) {
    build(20);
    tl::Driver &d = rig.driver();
    const QPointF onButton(200, kTop + kRow / 2);
    d.wheel(onButton, -1);
    d.wait(16);
    ASSERT_TRUE(scroll->moving());
    d.tap({200, kTop + scroll->scrollY() + kRow / 2});
    EXPECT_FALSE(scroll->moving());
    EXPECT_THAT(buttonPhases, IsEmpty());

    scroll->jumpToY(0);
    d.wheel(onButton, 3); // past the top
    EXPECT_FALSE(scroll->moving());
    d.tap(onButton);
    EXPECT_EQ(buttonPhases, QStringList({"pressed", "released"}));
}

INSTANTIATE_TEST_SUITE_P(Densities, WheelTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int> &row) {
                             return "x" + std::to_string(row.param);
                         });

} // namespace
