#include "platform/Circle.h"
#include "platform/Clock.h"
#include "platform/Container.h"
#include "platform/Group.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/TouchRouter.h"
#include "tests/platform/Rig.h"
#include "tests/support/RowName.h"

#include <QApplication>
#include <QTest>
#include <QTouchEvent>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using rows::PrintTo;

using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAre;

// What an object of the stack does with the touches it is offered.
enum class Does {
    Nothing, // no handler: the touch passes
    Take,    // takes every phase
    Decline, // sees every phase and lets it pass
    Focus,   // takes the press and keeps the rest of the touch
    Tap,     // no touch handler, but takes taps
};

// Three objects stacked at kOn, bottom to top; kNear is a few units away, kOff is outside
// all three.
const QPointF kOn(160, 200);
const QPointF kNear(166, 204);
const QPointF kOff(160, 450);

struct Step {
    tl::Phase phase;
    QPointF at;
    int finger = 1;
};

struct Route {
    const char *label;
    Does low, mid, top;
    bool multitouch;
    std::vector<Step> steps;
    std::vector<const char *> expected; // "who phase #finger", in order
};

using P = tl::Phase;

const Route kRoutes[] = {
    {"topmostHandlerWins",
     Does::Take,
     Does::Take,
     Does::Take,
     false,
     {{P::Pressed, kOn}, {P::Released, kOn}},
     {"top pressed #1", "top released #1"}},
    {"decliningHandlerPassesDown",
     Does::Take,
     Does::Take,
     Does::Decline,
     false,
     {{P::Pressed, kOn}, {P::Released, kOn}},
     {"top pressed #1", "mid pressed #1", "top released #1", "mid released #1"}},
    {"objectWithoutHandlerLetsPass",
     Does::Take,
     Does::Nothing,
     Does::Nothing,
     false,
     {{P::Pressed, kOn}, {P::Moved, kNear}, {P::Released, kNear}},
     {"low pressed #1", "low moved #1", "low released #1"}},
    {"focusKeepsTouchOffTheObject",
     Does::Take,
     Does::Take,
     Does::Focus,
     false,
     {{P::Pressed, kOn}, {P::Moved, kOff}, {P::Moved, kOn}, {P::Released, kOff}},
     {"top pressed #1", "top moved #1", "top moved #1", "top released #1"}},
    {"withoutFocusTheTouchStaysWhereTheFingerIs",
     Does::Nothing,
     Does::Nothing,
     Does::Take,
     false,
     {{P::Pressed, kOn}, {P::Moved, kOff}, {P::Released, kOff}},
     {"top pressed #1", "app moved #1", "app released #1"}},
    {"appHandlersGetWhatNothingTook",
     Does::Nothing,
     Does::Decline,
     Does::Nothing,
     false,
     {{P::Pressed, kOn}, {P::Released, kOn}},
     {"mid pressed #1", "app pressed #1", "mid released #1", "app released #1", "app tap #1"}},
    {"appHandlersGetNothingTaken",
     Does::Nothing,
     Does::Nothing,
     Does::Take,
     false,
     {{P::Pressed, kOn}, {P::Released, kOn}},
     {"top pressed #1", "top released #1"}},
    {"smallMoveIsStillATap",
     Does::Nothing,
     Does::Nothing,
     Does::Nothing,
     false,
     {{P::Pressed, kOn}, {P::Moved, kNear}, {P::Released, kNear}},
     {"app pressed #1", "app moved #1", "app released #1", "app tap #1"}},
    {"dragIsNoTap",
     Does::Nothing,
     Does::Nothing,
     Does::Nothing,
     false,
     {{P::Pressed, kOn}, {P::Moved, kOff}, {P::Released, kOff}},
     {"app pressed #1", "app moved #1", "app released #1"}},
    {"dragAwayAndBackIsNoTap",
     Does::Nothing,
     Does::Nothing,
     Does::Nothing,
     false,
     {{P::Pressed, kOn}, {P::Moved, kOff}, {P::Moved, kOn}, {P::Released, kOn}},
     {"app pressed #1", "app moved #1", "app moved #1", "app released #1"}},
    {"objectTapHandlerTakesTheTap",
     Does::Nothing,
     Does::Tap,
     Does::Nothing,
     false,
     {{P::Pressed, kOn}, {P::Released, kOn}},
     {"app pressed #1", "app released #1", "mid tap #1"}},
    {"secondFingerIgnoredWithoutMultitouch",
     Does::Nothing,
     Does::Nothing,
     Does::Take,
     false,
     {{P::Pressed, kOn, 1},
      {P::Pressed, kNear, 2},
      {P::Moved, kOn, 2},
      {P::Released, kOn, 2},
      {P::Released, kOn, 1}},
     {"top pressed #1", "top released #1"}},
    {"multitouchGivesEachFingerItsOwnId",
     Does::Nothing,
     Does::Nothing,
     Does::Take,
     true,
     {{P::Pressed, kOn, 1},
      {P::Pressed, kNear, 2},
      {P::Moved, kOn, 2},
      {P::Moved, kNear, 1},
      {P::Released, kOn, 2},
      {P::Released, kNear, 1}},
     {"top pressed #1", "top pressed #2", "top moved #2", "top moved #1", "top released #2",
      "top released #1"}},
};

QString entry(const QString &who, const QString &what, int finger) {
    return QStringLiteral("%1 %2 #%3").arg(who, what).arg(finger);
}

// The three stacked objects, each noting in `log` what it was offered.
void buildStack(Rig &rig, const Route &route, QStringList &log) {
    const std::pair<const char *, Does> layers[] = {
        {"low", route.low}, {"mid", route.mid}, {"top", route.top}};
    for (const auto &[name, does] : layers) {
        tl::Circle *circle = rig.rt().newCircle(rig.layer(), 50);
        circle->setPos(kOn);
        const QString who = QString::fromLatin1(name);
        tl::TouchRouter &router = rig.rt().router();
        switch (does) {
        case Does::Nothing:
            break;
        case Does::Take:
        case Does::Decline:
            circle->setTouchHandler([&log, who, does](const tl::TouchEvent &e) {
                log.append(entry(who, tl::phaseName(e.phase), e.id));
                return does == Does::Take;
            });
            break;
        case Does::Focus:
            circle->setTouchHandler([&log, &router, who, circle](const tl::TouchEvent &e) {
                log.append(entry(who, tl::phaseName(e.phase), e.id));
                if (e.phase == tl::Phase::Pressed)
                    router.setFocus(circle, e.id);
                return true;
            });
            break;
        case Does::Tap:
            circle->setTapHandler([&log, who](const tl::TapEvent &e) {
                log.append(entry(who, QStringLiteral("tap"), e.id));
                return true;
            });
            break;
        }
    }
    rig.rt().router().setAppTouchHandler([&log](const tl::TouchEvent &e) {
        log.append(entry(QStringLiteral("app"), tl::phaseName(e.phase), e.id));
        return true;
    });
    rig.rt().router().setAppTapHandler([&log](const tl::TapEvent &e) {
        log.append(entry(QStringLiteral("app"), QStringLiteral("tap"), e.id));
        return true;
    });
}

void play(tl::Driver &driver, const std::vector<Step> &steps) {
    for (const Step &s : steps) {
        switch (s.phase) {
        case P::Pressed:
            driver.press(s.at, s.finger);
            break;
        case P::Moved:
            driver.move(s.at, s.finger);
            break;
        case P::Released:
            driver.release(s.at, s.finger);
            break;
        case P::Cancelled:
            driver.cancel(s.at, s.finger);
            break;
        }
    }
}

class Routing : public ::testing::TestWithParam<std::tuple<Route, bool>> {};

TEST_P(Routing, DeliversToTheRightHandlers) {
    const auto &[route, device] = GetParam();
    Rig rig({640, 1136}, device);
    QStringList log;
    buildStack(rig, route, log);
    rig.rt().router().setMultitouch(route.multitouch);

    play(rig.driver(), route.steps);

    std::vector<QString> expected;
    for (const char *e : route.expected)
        expected.push_back(QString::fromLatin1(e));
    EXPECT_THAT(log, ElementsAreArray(expected));
}

std::string routingName(const ::testing::TestParamInfo<std::tuple<Route, bool>> &row) {
    return std::string(std::get<0>(row.param).label) +
           (std::get<1>(row.param) ? "_touch" : "_mouse");
}

bool oneFinger(const Route &r) {
    for (const Step &s : r.steps) {
        if (s.finger != 1)
            return false;
    }
    return true;
}

std::vector<Route> oneFingerRoutes() {
    std::vector<Route> rows;
    for (const Route &r : kRoutes) {
        if (oneFinger(r))
            rows.push_back(r);
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Touch, Routing,
                         ::testing::Combine(::testing::ValuesIn(kRoutes), ::testing::Values(true)),
                         routingName);
// The desktop simulator's mouse is one finger through the same router.
INSTANTIATE_TEST_SUITE_P(Mouse, Routing,
                         ::testing::Combine(::testing::ValuesIn(oneFingerRoutes()),
                                            ::testing::Values(false)),
                         routingName);

class RoutingDetail : public ::testing::Test {
protected:
    Rig rig;
    QStringList log;

    // A circle at `at` that takes every touch and notes what it was given.
    tl::Circle *taker(QGraphicsItem *parent, QPointF at, double radius, const QString &who) {
        tl::Circle *circle = rig.rt().newCircle(parent, radius);
        circle->setPos(at);
        circle->setTouchHandler([this, who](const tl::TouchEvent &e) {
            log.append(entry(who, tl::phaseName(e.phase), e.id));
            return true;
        });
        return circle;
    }
};

TEST_F(RoutingDetail, EventsCarryContentPositionsAndTheirStart) {
    std::vector<tl::TouchEvent> seen;
    tl::Circle *circle = rig.rt().newCircle(rig.layer(), 50);
    circle->setPos(kOn);
    tl::TouchRouter &router = rig.rt().router();
    circle->setTouchHandler([&seen, &router, circle](const tl::TouchEvent &e) {
        if (e.phase == tl::Phase::Pressed)
            router.setFocus(circle, e.id);
        seen.push_back(e);
        return true;
    });

    rig.driver().press(kOn);
    rig.driver().move(kOff);
    rig.driver().release(kNear);

    ASSERT_EQ(seen.size(), 3u);
    for (const tl::TouchEvent &e : seen)
        EXPECT_EQ(e.start, kOn);
    EXPECT_EQ(seen[1].pos, kOff);
    EXPECT_EQ(seen[2].pos, kNear);
}

TEST_F(RoutingDetail, ClippingContainerHidesItsChildOutsideItsBounds) {
    tl::Container *box = rig.rt().newContainer(rig.layer(), 100, 100);
    box->setPos(kOn);
    taker(box, QPointF(0, 0), 100, QStringLiteral("child"));
    rig.rt().router().setAppTouchHandler([this](const tl::TouchEvent &e) {
        log.append(entry(QStringLiteral("app"), tl::phaseName(e.phase), e.id));
        return true;
    });

    rig.driver().tap(kOn + QPointF(0, 40));  // inside the box
    rig.driver().tap(kOn + QPointF(0, 80));  // inside the child, outside the box
    rig.driver().tap(kOn + QPointF(-80, 0)); // likewise, to the left

    EXPECT_THAT(log, ElementsAreArray({"child pressed #1", "child released #1", "app pressed #1",
                                       "app released #1", "app pressed #1", "app released #1"}));
}

TEST_F(RoutingDetail, TouchCancelFromTheSystemCancelsEveryFinger) {
    rig.rt().router().setMultitouch(true);
    taker(rig.layer(), kOn, 50, QStringLiteral("a"));
    taker(rig.layer(), kOff, 50, QStringLiteral("b"));
    rig.driver().press(kOn, 1);
    rig.driver().press(kOff, 2);
    log.clear();

    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QTouchEvent cancel(QEvent::TouchCancel, device.get());
    QApplication::sendEvent(rig.rt().stage().view().viewport(), &cancel);
    rig.rt().clock().flush();

    EXPECT_THAT(log, UnorderedElementsAre("a cancelled #1", "b cancelled #2"));
    // The fingers are gone: a new touch starts from nothing.
    log.clear();
    rig.driver().cancel(kOn, 1); // the driver forgets its fingers too; nothing is down to cancel
    rig.driver().tap(kOff, 3);
    EXPECT_THAT(log, ElementsAreArray({"b pressed #3", "b released #3"}));
}

TEST_F(RoutingDetail, HiddenAndTransparentObjectsAreNotHit) {
    taker(rig.layer(), kOn, 50, QStringLiteral("low"));
    taker(rig.layer(), kOn, 50, QStringLiteral("hidden"))->setVisible(false);
    taker(rig.layer(), kOn, 50, QStringLiteral("clear"))->setOpacity(0);

    rig.driver().tap(kOn);

    EXPECT_THAT(log, ElementsAreArray({"low pressed #1", "low released #1"}));
}

QStringList g_warnings;

void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(message);
}

TEST_F(RoutingDetail, TwoFingersLeaveQtsOwnGesturesOut) {
    rig.rt().router().setMultitouch(true);
    taker(rig.layer(), kOn, 50, QStringLiteral("a"));
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);

    rig.driver().press(kOn, 1);
    rig.driver().press(kNear, 2);
    rig.driver().move(kOff, 2);
    rig.driver().release(kOff, 2);
    rig.driver().release(kOn, 1);

    qInstallMessageHandler(previous);
    EXPECT_THAT(g_warnings, ::testing::IsEmpty());
    EXPECT_THAT(log, ElementsAreArray({"a pressed #1", "a pressed #2", "a released #1"}));
}

} // namespace
