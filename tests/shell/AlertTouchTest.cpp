#include "platform/DisplayObject.h"
#include "platform/Location.h"
#include "platform/ScrollView.h"
#include "screens/news/PinchLib.h"
#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>
#include <tuple>

// An alert takes the screen's touches, as the phone's own does: a finger already down when it
// comes up is cancelled on the screen beneath. Nothing it does from then on, under the alert
// or once the alert is answered, completes a press, moves a list or turns a clipping.

namespace {

using rows::PrintTo;

struct Control {
    const char *label;
    const char *scene;
    const char *name;
};

const Control kControls[] = {
    {"catalogueRow", "catalogo", "go71"},   {"thumbnail", "go92", "fotografias1"},
    {"newsClipping", "noticias", "entry2"}, {"contactsRow", "contactos", "row2"},
    {"calculate", "drovels", "calcular"},   {"homeButton", "historia", "home"},
};

// Lists long enough to drag on the shape the tests use.
const Control kLists[] = {
    {"catalogue", "catalogo", "go71"},
    {"news", "noticias", "entry2"},
    {"contacts", "contactos", "row2"},
    {"simulator", "drovels", "calcular"},
};

enum class Lift { UnderTheAlert, AfterTheAlert };

void PrintTo(Lift lift, std::ostream *os) {
    *os << (lift == Lift::UnderTheAlert ? "lifted under the alert" : "lifted after it");
}

tl::ScrollView *scrollViewOf(const tl::DisplayObject *object) {
    for (QGraphicsItem *a = object->parentItem(); a; a = a->parentItem()) {
        if (auto *view = dynamic_cast<tl::ScrollView *>(a->toGraphicsObject()))
            return view;
    }
    return nullptr;
}

// The location error's alert, which may come up at any moment.
void alertComesUp(TestApp &t) {
    t.app().rt().location().injectError(1, QStringLiteral("no fix"));
    t.wait(16);
    ASSERT_FALSE(t.driver().alert().isEmpty());
}

// The finger at `at` moves five drag steps of `dy` each; `at` follows it.
void dragFiveSteps(TestApp &t, QPointF &at, double dy) {
    for (int i = 0; i < 5; ++i) {
        t.wait(tl::Driver::kDragStepMs);
        at.ry() += dy;
        t.driver().move(at);
    }
}

// The scene of a row, settled, and its control (null if the scene has none of that name).
tl::DisplayObject *enterAndFind(TestApp &t, const Control &c) {
    t.go(QString::fromLatin1(c.scene));
    t.wait(300);
    return t.find(QString::fromLatin1(c.name));
}

using Row = std::tuple<Control, Lift, bool>; // bool: a finger on a phone rather than the mouse

std::string rowName(const ::testing::TestParamInfo<Row> &info) {
    const auto &[control, lift, device] = info.param;
    return std::string(control.label) +
           (lift == Lift::UnderTheAlert ? "_liftedUnderIt" : "_liftedAfter") +
           (device ? "_finger" : "_mouse");
}

class AlertTouch : public ::testing::TestWithParam<Row> {};

// A finger on a control when the alert comes up, lifted on it: the control does nothing, and
// no longer shows pressed.
TEST_P(AlertTouch, AFingerDownWhenAnAlertComesUpPressesNothing) {
    const auto &[c, lift, device] = GetParam();
    TestApp t({640, 1136}, device);
    tl::DisplayObject *control = enterAndFind(t, c);
    ASSERT_NE(control, nullptr);
    if (tl::ScrollView *view = scrollViewOf(control)) {
        const double middle = view->scenePos().y() + view->height() / 2;
        view->jumpToY(view->scrollY() + middle - TestApp::centreOf(control).y());
        t.wait(50);
    }
    const QPointF at = TestApp::centreOf(control);
    const QList<QJsonObject> before = t.tree();
    tl::Driver &d = t.driver();
    ASSERT_TRUE(d.press(at));
    t.wait(100);
    alertComesUp(t);
    t.wait(100);
    if (lift == Lift::UnderTheAlert)
        d.release(at);
    ASSERT_TRUE(d.alertPress(0));
    t.wait(100);
    if (lift == Lift::AfterTheAlert)
        d.release(at);
    t.wait(600);

    EXPECT_EQ(t.scene(), QString::fromLatin1(c.scene));
    EXPECT_TRUE(t.urls().isEmpty()) << t.urls().join(' ').toStdString();
    EXPECT_TRUE(t.driver().alert().isEmpty());
    EXPECT_TRUE(t.tree() == before) << "the screen is not as it was before the press";

    // The next touch is an ordinary one.
    d.tap(at);
    t.wait(600);
    EXPECT_TRUE(t.scene() != QString::fromLatin1(c.scene) || !t.urls().isEmpty() ||
                !t.driver().alert().isEmpty());
}

// A finger dragging a list when the alert comes up: the list stays where the alert found it,
// through whatever the finger does under the alert and after it.
class AlertDrag : public ::testing::TestWithParam<Row> {};

TEST_P(AlertDrag, AFingerDraggingAListWhenAnAlertComesUpMovesItNoMore) {
    const auto &[c, lift, device] = GetParam();
    TestApp t({640, 1136}, device);
    tl::DisplayObject *control = enterAndFind(t, c);
    ASSERT_NE(control, nullptr);
    tl::ScrollView *view = scrollViewOf(control);
    ASSERT_NE(view, nullptr);
    ASSERT_LT(view->minScrollY(), -200) << "too short to drag";
    tl::Driver &d = t.driver();
    QPointF at(t.W() / 2, view->scenePos().y() + 0.8 * view->height());
    d.press(at);
    dragFiveSteps(t, at, -10);
    const double where = view->scrollY();
    ASSERT_LT(where, 0);
    alertComesUp(t);
    dragFiveSteps(t, at, -10);
    if (lift == Lift::UnderTheAlert)
        d.release(at);
    ASSERT_TRUE(d.alertPress(0));
    if (lift == Lift::AfterTheAlert) {
        dragFiveSteps(t, at, 20);
        d.release(at);
    }
    t.wait(1000);
    ASSERT_EQ(t.scene(), QString::fromLatin1(c.scene));
    EXPECT_TRUE(t.urls().isEmpty());
    EXPECT_EQ(view->scrollY(), where);
    EXPECT_FALSE(view->moving());
}

INSTANTIATE_TEST_SUITE_P(shell, AlertTouch,
                         ::testing::Combine(::testing::ValuesIn(kControls),
                                            ::testing::Values(Lift::UnderTheAlert,
                                                              Lift::AfterTheAlert),
                                            ::testing::Bool()),
                         rowName);

INSTANTIATE_TEST_SUITE_P(shell, AlertDrag,
                         ::testing::Combine(::testing::ValuesIn(kLists),
                                            ::testing::Values(Lift::UnderTheAlert,
                                                              Lift::AfterTheAlert),
                                            ::testing::Bool()),
                         rowName);

struct Place {
    QPointF at;
    double rotation;
    double scale;
};

Place placeOf(const tl::DisplayObject *clipping) {
    return {clipping->localToContent({0, 0}), clipping->rotation(), clipping->xScale()};
}

class AlertPinch : public ::testing::TestWithParam<Lift> {};

// Two fingers turning and pulling the clipping when the alert comes up: the gesture ends
// there. Whatever those fingers do afterwards moves nothing, and a new single finger only
// drags the clipping: no finger of before is left in the gesture to turn or scale it.
TEST_P(AlertPinch, FingersDownWhenAnAlertComesUpLeaveTheGesture) {
    const Lift lift = GetParam();
    TestApp t({640, 1136}, true);
    t.go(QStringLiteral("news2"));
    t.wait(300);
    tl::DisplayObject *clipping = t.find(QStringLiteral("clipping"));
    ASSERT_NE(clipping, nullptr);
    const QPointF c = TestApp::centreOf(clipping);
    tl::Driver &d = t.driver();
    QPointF one = c - QPointF(30, 0);
    QPointF two = c + QPointF(30, 0);
    d.press(one, 1);
    d.press(two, 2);
    t.wait(16);
    two += QPointF(20, 20);
    d.move(two, 2);
    t.wait(16);
    const Place turned = placeOf(clipping);
    ASSERT_NE(turned.scale, 1);
    ASSERT_NE(turned.rotation, 0);

    alertComesUp(t);
    EXPECT_FALSE(pinchlib::gestureRecord(*clipping).has_value());
    const auto fingersMove = [&] {
        for (int i = 0; i < 3; ++i) {
            t.wait(16);
            one -= QPointF(15, 10);
            d.move(one, 1);
            two += QPointF(10, -15);
            d.move(two, 2);
        }
    };
    fingersMove();
    if (lift == Lift::UnderTheAlert) {
        d.release(one, 1);
        d.release(two, 2);
    }
    ASSERT_TRUE(d.alertPress(0));
    if (lift == Lift::AfterTheAlert) {
        fingersMove();
        d.release(one, 1);
        d.release(two, 2);
    }
    t.wait(100);
    const Place left = placeOf(clipping);
    EXPECT_EQ(left.at, turned.at);
    EXPECT_EQ(left.rotation, turned.rotation);
    EXPECT_EQ(left.scale, turned.scale);

    d.drag(c, c + QPointF(40, 0), 4, 3);
    t.wait(100);
    const Place dragged = placeOf(clipping);
    EXPECT_NEAR(dragged.at.x(), turned.at.x() + 40, 1e-6);
    EXPECT_NEAR(dragged.at.y(), turned.at.y(), 1e-6);
    EXPECT_DOUBLE_EQ(dragged.rotation, turned.rotation);
    EXPECT_DOUBLE_EQ(dragged.scale, turned.scale);
}

INSTANTIATE_TEST_SUITE_P(shell, AlertPinch,
                         ::testing::Values(Lift::UnderTheAlert, Lift::AfterTheAlert),
                         [](const ::testing::TestParamInfo<Lift> &row) {
                             return std::string(row.param == Lift::UnderTheAlert ? "liftedUnderIt"
                                                                                 : "liftedAfter");
                         });

} // namespace
