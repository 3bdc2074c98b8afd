#include "platform/Circle.h"
#include "platform/Clock.h"
#include "platform/Group.h"
#include "platform/ImageButton.h"
#include "platform/RadioSwitch.h"
#include "platform/ScrollView.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/platform/Rig.h"
#include "tests/platform/ScrollRows.h"
#include "tests/support/RowName.h"

#include <QApplication>
#include <QTest>
#include <QTouchEvent>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

using rows::PrintTo;

using ::testing::ElementsAreArray;

const QString kNormal = QStringLiteral("botoes/ok.png");
const QString kPressed = QStringLiteral("botoes/okon.png");

// A button of 100 x 60 units centred at kCentre.
const QPointF kCentre(160, 300);
const QPointF kInside(190, 310);
const QPointF kOutside(160, 420);

class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        rig.writeImage(kNormal, {100, 60}, Qt::blue);
        rig.writeImage(kPressed, {100, 60}, Qt::yellow);
        button = rig.rt().newButton(rig.layer(), kNormal, kPressed, 100, 60);
        button->setPos(kCentre);
    }

    Rig rig;
    tl::ImageButton *button;
};

TEST_F(ButtonTest, ShowsThePressedImageOnlyWhileTheFingerIsOnIt) {
    tl::Driver &d = rig.driver();
    EXPECT_EQ(button->file(), kNormal);
    d.press(kCentre);
    EXPECT_EQ(button->file(), kPressed);
    d.move(kInside);
    EXPECT_EQ(button->file(), kPressed);
    d.move(kOutside);
    EXPECT_EQ(button->file(), kNormal);
    d.move(kCentre);
    EXPECT_EQ(button->file(), kPressed);
    d.release(kCentre);
    EXPECT_EQ(button->file(), kNormal);
}

TEST_F(ButtonTest, DrawsThePressedImage) {
    rig.driver().press(kCentre);
    EXPECT_EQ(rig.renderContent().pixelColor(kCentre.toPoint()), QColor(Qt::yellow));
    rig.driver().release(kCentre);
    EXPECT_EQ(rig.renderContent().pixelColor(kCentre.toPoint()), QColor(Qt::blue));
}

// A button hidden while it is held (itself, or the group it is in) never sees that touch
// end; shown again, it works for the next finger.
TEST_F(ButtonTest, HiddenWhileHeldWorksWhenShownAgain) {
    int releases = 0;
    button->onRelease([&releases](const tl::TouchEvent &) { ++releases; });
    int finger = 1;
    for (QGraphicsItem *hidden : {static_cast<QGraphicsItem *>(button), button->parentItem()}) {
        rig.driver().press(kCentre, finger);
        hidden->setVisible(false);
        rig.driver().release(kCentre, finger++);
        hidden->setVisible(true);

        EXPECT_EQ(button->file(), kNormal);
        rig.driver().tap(kCentre, finger++);
    }
    EXPECT_EQ(releases, 2);
}

struct Press {
    const char *label;
    std::vector<std::pair<tl::Phase, QPointF>> steps;
    std::vector<const char *> phases; // what an event handler is told
    int releases;                     // how often a release handler runs
};

using P = tl::Phase;

const Press kPresses[] = {
    {"releaseInside", {{P::Pressed, kCentre}, {P::Released, kInside}}, {"pressed", "released"}, 1},
    {"moveAndReleaseInside",
     {{P::Pressed, kCentre}, {P::Moved, kInside}, {P::Released, kInside}},
     {"pressed", "moved", "released"},
     1},
    {"releaseOutsideIsACancel",
     {{P::Pressed, kCentre}, {P::Moved, kOutside}, {P::Released, kOutside}},
     {"pressed", "moved", "cancelled"},
     0},
    {"slideOffAndBack",
     {{P::Pressed, kCentre}, {P::Moved, kOutside}, {P::Moved, kInside}, {P::Released, kInside}},
     {"pressed", "moved", "moved", "released"},
     1},
    {"systemCancel", {{P::Pressed, kCentre}, {P::Cancelled, kCentre}}, {"pressed", "cancelled"}, 0},
    {"pressElsewhereAndSlideOn",
     {{P::Pressed, kOutside}, {P::Moved, kCentre}, {P::Released, kCentre}},
     {},
     0},
};

void play(tl::Driver &d, const std::vector<std::pair<tl::Phase, QPointF>> &steps) {
    for (const auto &[phase, at] : steps) {
        if (phase == P::Pressed)
            d.press(at);
        else if (phase == P::Moved)
            d.move(at);
        else if (phase == P::Released)
            d.release(at);
        else
            d.cancel(at);
    }
}

class ButtonPhases : public ButtonTest, public ::testing::WithParamInterface<Press> {};

TEST_P(ButtonPhases, EventHandlerSeesEveryPhase) {
    QStringList phases;
    button->onEvent([&phases](const tl::TouchEvent &e) { phases.append(tl::phaseName(e.phase)); });
    play(rig.driver(), GetParam().steps);
    std::vector<QString> expected;
    for (const char *p : GetParam().phases)
        expected.push_back(QString::fromLatin1(p));
    EXPECT_THAT(phases, ElementsAreArray(expected));
    EXPECT_FALSE(button->showsPressed());
}

TEST_P(ButtonPhases, ReleaseHandlerRunsOnReleaseInside) {
    int releases = 0;
    button->onRelease([&releases](const tl::TouchEvent &) { ++releases; });
    play(rig.driver(), GetParam().steps);
    EXPECT_EQ(releases, GetParam().releases);
}

INSTANTIATE_TEST_SUITE_P(Touch, ButtonPhases, ::testing::ValuesIn(kPresses), rows::ByLabel());

TEST(Radio, ExclusiveWithinItsGroupOnly) {
    Rig rig;
    QStringList pressed;
    std::vector<tl::RadioSwitch *> radios;
    for (int g = 0; g < 2; ++g) {
        tl::Group *group = rig.rt().newGroup(rig.layer());
        group->setPos(0, 100 + 200 * g);
        for (int i = 0; i < 3; ++i) {
            tl::RadioSwitch *radio =
                rig.rt().newRadio(group, QStringLiteral("%1%2").arg(QChar('a' + g)).arg(i));
            radio->setPos(60 + 100 * i, 0);
            radio->onPress([&pressed](tl::RadioSwitch &r) { pressed.append(r.id()); });
            radios.push_back(radio);
        }
    }
    const auto states = [&radios] {
        QString s;
        for (const tl::RadioSwitch *r : radios)
            s += r->isOn() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    const auto tapOn = [&rig](const tl::RadioSwitch *r) { rig.driver().tap(r->scenePos()); };

    tapOn(radios[1]);
    EXPECT_EQ(states(), QStringLiteral("010000"));
    tapOn(radios[4]);
    EXPECT_EQ(states(), QStringLiteral("010010"));
    tapOn(radios[0]);
    EXPECT_EQ(states(), QStringLiteral("100010"));
    tapOn(radios[0]);
    EXPECT_EQ(states(), QStringLiteral("100010"));
    radios[5]->setOn(true);
    EXPECT_EQ(states(), QStringLiteral("100001"));
    EXPECT_THAT(pressed, ElementsAreArray({"a1", "b1", "a0", "a0"}));
}

// A scroll view of 320 x 300 units at (0, 100) holding rows 50 units apart; a button in the
// first row loses its touch to the view once the finger has moved more than 5 units.
class ScrollTest : public ::testing::Test {
protected:
    static constexpr double kTop = ScrollRows::kTop;
    static constexpr double kHeight = ScrollRows::kHeight;
    static constexpr double kRow = ScrollRows::kRow;

    void build(int rows) {
        const ScrollRows built = ScrollRows::build(rig, rows, buttonPhases);
        scroll = built.scroll;
        button = built.button;
    }

    // Where a point of the content is on screen at the current offset.
    QPointF onScreen(double contentY) const { return {160, kTop + scroll->scrollY() + contentY}; }

    Rig rig;
    tl::ScrollView *scroll = nullptr;
    tl::ImageButton *button = nullptr;
    QStringList buttonPhases;
};

TEST_F(ScrollTest, ButtonStillWorksWhenTheFingerStaysPut) {
    build(20);
    rig.driver().tap({200, kTop + kRow / 2});
    EXPECT_THAT(buttonPhases, ElementsAreArray({"pressed", "released"}));
    EXPECT_DOUBLE_EQ(scroll->scrollY(), 0);
}

TEST_F(ScrollTest, FlingGoesOnAfterAFastDragAndStopsInsideTheRange) {
    build(60); // 3000 units of rows: room to fling
    tl::Driver &d = rig.driver();
    d.drag({60, 380}, {60, 180}, 5); // 200 units in 80 ms
    const double released = scroll->scrollY();
    EXPECT_DOUBLE_EQ(released, -200);
    d.wait(100);
    const double coasting = scroll->scrollY();
    EXPECT_LT(coasting, released);
    d.wait(5000);
    EXPECT_LT(scroll->scrollY(), coasting);
    EXPECT_GT(scroll->scrollY(), scroll->minScrollY());
    EXPECT_FALSE(scroll->moving());
}

TEST_F(ScrollTest, FlingTowardTheEndStopsAtTheEnd) {
    build(10); // 500 units of rows in a view of 300
    tl::Driver &d = rig.driver();
    d.drag({60, 380}, {60, 280}, 4); // 100 units in 64 ms
    double lowest = scroll->scrollY();
    for (int t = 0; t < 3000; t += 16) {
        d.wait(16);
        lowest = qMin(lowest, scroll->scrollY());
    }
    EXPECT_DOUBLE_EQ(scroll->minScrollY(), -200);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), -200);
    EXPECT_GE(lowest, -200);
}

struct Bounce {
    const char *label;
    double from, to; // screen y of the drag
    double end;      // where the content settles
};

class ScrollBounce : public ScrollTest, public ::testing::WithParamInterface<Bounce> {};

TEST_P(ScrollBounce, ComesBackFromPastAnEnd) {
    const Bounce b = GetParam();
    build(10);
    scroll->scrollToY(b.end, 0);
    rig.driver().wait(16);
    tl::Driver &d = rig.driver();
    d.press({60, b.from});
    d.wait(16);
    d.move({60, b.to});
    const double pulled = scroll->scrollY();
    // Past an end the content follows the finger only half as far.
    EXPECT_DOUBLE_EQ(pulled, b.end + (b.to - b.from) / 2);
    d.wait(200);
    d.release({60, b.to});
    d.wait(tl::ScrollView::kBounceMs / 2);
    EXPECT_GT(std::abs(scroll->scrollY() - b.end), 0);
    EXPECT_LT(std::abs(scroll->scrollY() - b.end), std::abs(pulled - b.end));
    d.wait(tl::ScrollView::kBounceMs / 2);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), b.end);
}

INSTANTIATE_TEST_SUITE_P(Ends, ScrollBounce,
                         ::testing::Values(Bounce{"top", 150, 250, 0},
                                           Bounce{"bottom", 350, 250, -200}),
                         rows::ByLabel());

struct ScrollTo {
    const char *label;
    double from;
    double asked;
    double reached;
    double padding = 0; // room below the last row
};

class ScrollToOffset : public ScrollTest, public ::testing::WithParamInterface<ScrollTo> {};

TEST_P(ScrollToOffset, ReachesTheClampedOffsetWhenTheTimeIsUp) {
    const ScrollTo s = GetParam();
    constexpr int kMs = 300;
    build(10);
    scroll->setBottomPadding(s.padding);
    scroll->scrollToY(s.from, 0);
    rig.driver().wait(16);
    ASSERT_DOUBLE_EQ(scroll->scrollY(), s.from);

    scroll->scrollToY(s.asked, kMs);
    rig.driver().wait(kMs / 2);
    const double halfway = scroll->scrollY();
    EXPECT_GT(std::abs(halfway - s.from), 0);
    EXPECT_GT(std::abs(s.reached - halfway), 0);
    EXPECT_EQ(halfway < s.from, s.reached < s.from);
    rig.driver().wait(kMs / 2 - 1);
    EXPECT_NE(scroll->scrollY(), s.reached);
    rig.driver().wait(1);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), s.reached);
    EXPECT_FALSE(scroll->moving());
}

INSTANTIATE_TEST_SUITE_P(Offsets, ScrollToOffset,
                         ::testing::Values(ScrollTo{"down", 0, -120, -120},
                                           ScrollTo{"up", -150, -30, -30},
                                           ScrollTo{"pastTheEnd", 0, -5000, -200},
                                           ScrollTo{"aboveTheTop", -100, 80, 0},
                                           ScrollTo{"pastTheEndWithRoomBelow", 0, -5000, -260, 60}),
                         rows::ByLabel());

// How long the finger stands still between its last move and the release: the release
// flings only on movement that is recent.
struct Rest {
    const char *label;
    int ms;
    bool flings;
};

class ScrollRest : public ScrollTest, public ::testing::WithParamInterface<Rest> {};

TEST_P(ScrollRest, AFingerThatRestedBeforeLiftingFlingsNothing) {
    const Rest r = GetParam();
    build(60);
    tl::Driver &d = rig.driver();
    d.press({60, 380});
    for (int i = 1; i <= 5; ++i) {
        d.wait(tl::Driver::kDragStepMs);
        d.move({60, 380.0 - 40 * i}); // 2.5 units per ms
    }
    d.wait(r.ms);
    d.release({60, 180});
    const double released = scroll->scrollY();
    ASSERT_DOUBLE_EQ(released, -200);
    d.wait(2000);
    if (r.flings) {
        EXPECT_LT(scroll->scrollY(), released - 100);
    } else {
        EXPECT_DOUBLE_EQ(scroll->scrollY(), released);
        EXPECT_FALSE(scroll->moving());
    }
}

INSTANTIATE_TEST_SUITE_P(Rests, ScrollRest,
                         ::testing::Values(Rest{"none", 0, true}, Rest{"ms30", 30, true},
                                           Rest{"ms60", 60, false}, Rest{"ms120", 120, false}),
                         rows::ByLabel());

// What sets the content moving before a finger comes down on it.
struct Motion {
    const char *label;
    void (*start)(tl::ScrollView &, tl::Driver &); // from the top of 60 rows
    int buttonRow; // where the button stands in them, from 0: it passes the view's middle
};

void fling(tl::ScrollView &view, tl::Driver &d) {
    view.jumpToY(-1000);
    d.drag({60, 150}, {60, 350}, 4); // down, 200 units in 64 ms
}

void scrollTo(tl::ScrollView &view, tl::Driver &) {
    view.jumpToY(-600);
    view.scrollToY(0, 1000);
}

void bounce(tl::ScrollView &view, tl::Driver &d) {
    view.jumpToY(view.minScrollY());
    d.press({60, 390});
    d.wait(16);
    d.move({60, 150}); // pulled 120 units past the end
    d.wait(200);
    d.release({60, 150});
}

class ScrollStop : public ScrollTest, public ::testing::WithParamInterface<Motion> {};

// A finger put down on moving content stops it there and does nothing else: the button
// passing under it gets no phase at all, the content stays under the finger while it is held
// and after it lifts. Once the content is still, the same touch presses the button.
TEST_P(ScrollStop, ATouchOnMovingContentOnlyStopsIt) {
    build(60);
    const double buttonRowY = kRow / 2 + kRow * GetParam().buttonRow;
    button->setY(buttonRowY);
    GetParam().start(*scroll, rig.driver());
    tl::Driver &d = rig.driver();
    // The button comes into the view's middle third.
    double buttonY = 0;
    for (int frame = 0; frame < 200; ++frame) {
        buttonY = kTop + scroll->scrollY() + buttonRowY;
        if (buttonY > kTop + kHeight / 3 && buttonY < kTop + 2 * kHeight / 3)
            break;
        d.wait(16);
    }
    ASSERT_GT(buttonY, kTop + kHeight / 3);
    ASSERT_LT(buttonY, kTop + 2 * kHeight / 3);
    ASSERT_TRUE(scroll->moving());
    d.wait(16);
    ASSERT_TRUE(scroll->moving());
    const QPointF at(200, kTop + scroll->scrollY() + buttonRowY);
    const double stopped = scroll->scrollY();

    d.press(at);
    EXPECT_FALSE(scroll->moving());
    EXPECT_FALSE(button->showsPressed());
    d.wait(300);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), stopped);
    d.release(at);
    d.wait(16);
    EXPECT_TRUE(buttonPhases.isEmpty()) << buttonPhases.join(' ').toStdString();
    d.wait(1000);
    // Past an end, the content goes back into its range; inside it, it stays.
    EXPECT_DOUBLE_EQ(scroll->scrollY(), qBound(scroll->minScrollY(), stopped, 0.0));
    EXPECT_TRUE(buttonPhases.isEmpty());

    const QPointF still(200, kTop + scroll->scrollY() + buttonRowY);
    d.tap(still);
    EXPECT_THAT(buttonPhases, ElementsAreArray({"pressed", "released"}));
}

INSTANTIATE_TEST_SUITE_P(Motions, ScrollStop,
                         ::testing::Values(Motion{"fling", fling, 10},
                                           Motion{"scrollTo", scrollTo, 10},
                                           Motion{"bounce", bounce, 58}),
                         rows::ByLabel());

// Content with no more than 5 units to go looks still: a finger put down then presses the
// button under it, and the content stands where it was heading at once.
TEST_F(ScrollTest, ContentNearlyThereTakesNoStoppingTouch) {
    build(60);
    scroll->jumpToY(-100);
    scroll->scrollToY(0, 1000);
    rig.driver().wait(800); // 0.8 units to go
    ASSERT_TRUE(scroll->moving());
    ASSERT_LT(scroll->scrollY(), 0);
    rig.driver().tap({200, kTop + scroll->scrollY() + kRow / 2});
    EXPECT_FALSE(scroll->moving());
    EXPECT_DOUBLE_EQ(scroll->scrollY(), 0);
    EXPECT_THAT(buttonPhases, ElementsAreArray({"pressed", "released"}));
}

// A scroll to where the content already stands moves nothing: a touch meanwhile is an
// ordinary one.
TEST_F(ScrollTest, AScrollToWhereItStandsLeavesTouchesAlone) {
    build(60);
    scroll->scrollToY(0, 100);
    EXPECT_FALSE(scroll->moving());
    rig.driver().tap({200, kTop + kRow / 2});
    EXPECT_THAT(buttonPhases, ElementsAreArray({"pressed", "released"}));
}

// A touch the system takes away in mid-drag ends it where it stands: no fling.
TEST_F(ScrollTest, ACancelledDragFlingsNothing) {
    build(60);
    tl::Driver &d = rig.driver();
    d.press({60, 380});
    for (int i = 1; i <= 5; ++i) {
        d.wait(tl::Driver::kDragStepMs);
        d.move({60, 380.0 - 40 * i});
    }
    d.cancel({60, 180});
    d.wait(2000);
    EXPECT_DOUBLE_EQ(scroll->scrollY(), -200);
    EXPECT_FALSE(scroll->moving());
}

} // namespace
