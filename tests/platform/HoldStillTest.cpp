#include "platform/Driver.h"
#include "platform/ImageButton.h"
#include "platform/ScrollView.h"
#include "tests/platform/Rig.h"
#include "tests/platform/ScrollRows.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

// A finger that stands still a moment before it lifts flings nothing: the content stays where
// the finger left it, however the finger got there.

namespace {

using rows::PrintTo;

constexpr int kHeldMs = 200;
constexpr int kAfterMs = 1000; // long enough for any fling to have shown

// One step of the finger: put down, moved, or the mouse wheel turned where it stands; where the
// content stands after it, and whether the button in the first row shows pressed.
struct Step {
    enum class Kind { Press, Move, Wheel } kind;
    QPointF at; // content units
    double scrollY;
    bool buttonShowsPressed;
    double notches = 0; // the wheel's
};

// A finger's way over the scroll rows (ScrollRows), up to where it is held still.
struct Way {
    const char *label;
    bool deviceTouch; // a touch screen's finger, or the mouse
    std::vector<Step> steps;
    QStringList buttonHears; // the button's phases, all told
};

using Kind = Step::Kind;
const QPointF kOnButton(200, ScrollRows::kTop + ScrollRows::kRow / 2);

const Way kWays[] = {
    // The content follows the finger, up and down again.
    {"drag",
     true,
     {{Kind::Press, {60, 300}, 0, false},
      {Kind::Move, {60, 260}, -40, false},
      {Kind::Move, {60, 180}, -120, false},
      {Kind::Move, {60, 200}, -100, false}},
     {}},
    // Past 5 units the view takes the touch over from the button, which is told it was
    // cancelled; the content follows the finger from its press, the way to the hand-over too.
    {"fromTheButton",
     true,
     {{Kind::Press, kOnButton, 0, true},
      {Kind::Move, kOnButton + QPointF(0, -3), 0, true},
      {Kind::Move, kOnButton + QPointF(0, -8), -8, false},
      {Kind::Move, kOnButton + QPointF(0, -48), -48, false}},
     {QStringLiteral("pressed"), QStringLiteral("moved"), QStringLiteral("cancelled")}},
    // While the mouse holds the view, the wheel turned changes nothing.
    {"wheelWhileHeld",
     false,
     {{Kind::Press, {60, 300}, 0, false},
      {Kind::Move, {60, 280}, -20, false},
      {Kind::Wheel, {60, 280}, -20, false, -3}},
     {}},
};

// Each way at 1, 2 and 3 window pixels per content unit.
class HoldStill : public ::testing::TestWithParam<std::tuple<Way, int>> {};

TEST_P(HoldStill, ThenLiftedFlingsNothing) {
    const auto &[way, scale] = GetParam();
    Rig rig(QSize(320, 568) * scale, way.deviceTouch);
    QStringList heard;
    const ScrollRows rows = ScrollRows::build(rig, 20, heard);
    tl::Driver &d = rig.driver();
    for (size_t i = 0; i < way.steps.size(); ++i) {
        const Step &step = way.steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i + 1);
        switch (step.kind) {
        case Kind::Press:
            ASSERT_TRUE(d.press(step.at));
            break;
        case Kind::Move:
            d.wait(tl::Driver::kDragStepMs);
            ASSERT_TRUE(d.move(step.at));
            break;
        case Kind::Wheel:
            d.wheel(step.at, step.notches);
            d.wait(tl::ScrollView::kWheelMs);
            break;
        }
        EXPECT_DOUBLE_EQ(rows.scroll->scrollY(), step.scrollY);
        EXPECT_EQ(rows.button->showsPressed(), step.buttonShowsPressed);
    }
    const Step &last = way.steps.back();
    d.wait(kHeldMs);
    d.release(last.at);
    d.wait(kAfterMs);
    EXPECT_DOUBLE_EQ(rows.scroll->scrollY(), last.scrollY);
    EXPECT_FALSE(rows.scroll->moving());
    EXPECT_EQ(heard, way.buttonHears);
}

INSTANTIATE_TEST_SUITE_P(Ways, HoldStill,
                         ::testing::Combine(::testing::ValuesIn(kWays), ::testing::Values(1, 2, 3)),
                         [](const ::testing::TestParamInfo<std::tuple<Way, int>> &row) {
                             return std::string(std::get<0>(row.param).label) + "_x" +
                                    std::to_string(std::get<1>(row.param));
                         });

} // namespace
