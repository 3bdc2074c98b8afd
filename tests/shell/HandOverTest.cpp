#include "platform/DisplayObject.h"
#include "platform/RadioSwitch.h"
#include "platform/ScrollView.h"
#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"

#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

// Every control inside a scroll view keeps a touch while the finger stays within 5 units of
// its press along both axes, and acts on its release; past that the scroll view has the touch
// and the control acts on nothing. The same on every shape, whatever the pixels per unit.

namespace {

using rows::PrintTo;

struct Control {
    const char *label;
    const char *scene;
    const char *name;
    bool radio; // a switch acts on its press, kept whatever follows
};

struct Shape {
    const char *label;
    QSize pixels;
};

// What the finger does once it has made its move: lifts there, or goes on by kFurther.
struct Then {
    const char *label;
    bool goesOn;
};

const Then kThens[] = {{"lifts", false}, {"goesOn", true}};

struct Move {
    const char *label;
    double dx;
    double dy;
    bool handsOver;
};

const Control kControls[] = {
    {"catalogueRow", "catalogo", "go71", false},
    {"thumbnail", "go92", "fotografias1", false},
    {"newsClipping", "noticias", "entry2", false},
    {"newsLink", "noticias", "entry3", false},
    {"contactsRow", "contactos", "row2", false},
    {"calculateButton", "drovels", "calcular", false},
    {"radioSwitch", "drovels", "Radio Switch 6", true},
};

// Units of 2 pixels, and scales that are no power of two (the inverse transform rounds).
const Shape kShapes[] = {
    {"iphone5", {640, 1136}},
    {"square1000", {1000, 1000}},
    {"ratio13", {1000, 1300}},
    {"ipad", {1536, 2048}},
};

const Move kMoves[] = {
    {"right5", 5, 0, false}, {"left5", -5, 0, false},     {"down5", 0, 5, false},
    {"up5", 0, -5, false},   {"diagonal5", 5, -5, false}, {"right6", 6, 0, true},
    {"up6", 0, -6, true},    {"diagonal6", -6, 6, true},
};

constexpr double kFurther = 20; // units moved on after the first move

tl::ScrollView *scrollViewOf(const tl::DisplayObject *object) {
    for (QGraphicsItem *a = object->parentItem(); a; a = a->parentItem()) {
        if (auto *view = dynamic_cast<tl::ScrollView *>(a->toGraphicsObject()))
            return view;
    }
    return nullptr;
}

using Row = std::tuple<Control, Shape, rows::Input, Then>;

class HandOver : public ::testing::TestWithParam<Row> {
protected:
    // Opens the control's scene afresh and scrolls its view so that the control stands in
    // the middle of it; returns the control's centre in whole units.
    QPointF enter(TestApp &t) {
        const Control &c = std::get<0>(GetParam());
        if (!t.driver().alert().isEmpty())
            t.driver().alertPress(0);
        t.go(QString::fromLatin1(c.scene) == QStringLiteral("scene1") ? QStringLiteral("historia")
                                                                      : QStringLiteral("scene1"));
        t.go(QString::fromLatin1(c.scene));
        t.wait(300);
        control = t.find(QString::fromLatin1(c.name));
        view = control ? scrollViewOf(control) : nullptr;
        if (!view)
            return {};
        const double middle = view->scenePos().y() + view->height() / 2;
        view->scrollToY(view->scrollY() + middle - TestApp::centreOf(control).y(), 0);
        t.wait(50);
        const QPointF centre = TestApp::centreOf(control);
        return {std::round(centre.x()), std::round(centre.y())};
    }

    // Whatever a release can do: open a scene, hand out a URL, show an alert.
    static QString outcome(TestApp &t) {
        return QStringLiteral("%1 %2 %3")
            .arg(t.scene())
            .arg(t.urls().size())
            .arg(t.driver().alert().isEmpty() ? 0 : 1);
    }

    tl::DisplayObject *control = nullptr;
    tl::ScrollView *view = nullptr;
};

// Lifted within five units of its press, the finger has the control act; past them, or once
// it goes on, the scroll view has the touch and moves its content with the finger.
TEST_P(HandOver, ControlActsOnlyWithinFiveUnitsAndTheViewScrollsPastThem) {
    const auto &[c, shape, input, then] = GetParam();
    TestApp t(shape.pixels, input.device);
    for (const Move &m : kMoves) {
        SCOPED_TRACE(m.label);
        const QPointF at = enter(t);
        ASSERT_NE(view, nullptr) << c.name;
        const QString before = outcome(t);
        tl::Driver &d = t.driver();
        const double offset = view->scrollY();
        d.press(at);
        t.wait(tl::Driver::kDragStepMs);
        d.move(at + QPointF(m.dx, m.dy));
        // Once the view has the touch, its content stands where the finger took it from its
        // press (half as far past an end): the way to the hand-over counts.
        const double first = view->scrollY() - offset;
        if (m.handsOver) {
            EXPECT_GE(std::abs(first), std::abs(m.dy) / 2 - 1e-9);
            EXPECT_LE(std::abs(first), std::abs(m.dy) + 1e-9);
        } else {
            EXPECT_EQ(first, 0);
        }
        t.wait(tl::Driver::kDragStepMs);
        if (!then.goesOn) {
            d.release(at + QPointF(m.dx, m.dy));
            t.wait(300);
            if (c.radio) {
                // Pressed, the switch is on; handing the drag over leaves it on.
                EXPECT_TRUE(static_cast<tl::RadioSwitch *>(control)->isOn());
                EXPECT_EQ(outcome(t), before);
            } else if (m.handsOver) {
                EXPECT_EQ(outcome(t), before);
            } else {
                EXPECT_NE(outcome(t), before);
            }
            continue;
        }
        d.move(at + QPointF(m.dx, m.dy + kFurther));
        const double moved = view->scrollY() - offset;
        EXPECT_GE(std::abs(moved), std::abs(m.dy + kFurther) / 2 - 1e-9);
        EXPECT_LE(std::abs(moved), std::abs(m.dy + kFurther) + 1e-9);
        t.wait(200);
        d.release(at + QPointF(m.dx, m.dy + kFurther));
        t.wait(600);
        // Either way the touch ended as a scroll: nothing acted on its release.
        EXPECT_EQ(outcome(t), before);
    }
}

INSTANTIATE_TEST_SUITE_P(shell, HandOver,
                         ::testing::Combine(::testing::ValuesIn(kControls),
                                            ::testing::ValuesIn(kShapes),
                                            ::testing::ValuesIn(rows::kInputs),
                                            ::testing::ValuesIn(kThens)),
                         rows::ByLabel());

} // namespace
