#include "platform/DisplayObject.h"
#include "platform/RadioSwitch.h"
#include "platform/Runtime.h"
#include "platform/ScrollView.h"
#include "platform/Stage.h"
#include "platform/TouchRouter.h"
#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>
#include <tuple>

// A finger put down on a list that is still moving (flung, or scrolling back to the catalogue
// row left last) stops it where it stands, and that is all it does: the row, thumbnail, switch
// or button passing under it neither shows pressed nor acts, the content does not slide on
// under the finger, and the release flings nothing. On every scrolling scene, on both touch
// paths.

namespace {

using rows::PrintTo;

struct ListScene {
    const char *label;
    const char *scene;
    bool controls; // rows or buttons pass under the finger
};

struct Shape {
    const char *label;
    QSize pixels;
};

const ListScene kScenes[] = {
    {"catalogue", "catalogo", true}, {"news", "noticias", true},  {"contacts", "contactos", true},
    {"simulator", "drovels", true},  {"origin", "origem", false}, {"whoWeAre", "quemsomos", false},
    {"notes", "notas", false},
};
// The model pages' grids fit their views on these shapes: nothing there to fling.

const Shape kShapes[] = {
    {"iphone5", {640, 1136}},
    {"ipad", {1536, 2048}},
};

tl::ScrollView *scrollViewOf(const tl::DisplayObject *object) {
    for (QGraphicsItem *a = object->parentItem(); a; a = a->parentItem()) {
        if (auto *view = dynamic_cast<tl::ScrollView *>(a->toGraphicsObject()))
            return view;
    }
    return nullptr;
}

// The control inside `view` that a press at `at` would reach, if any.
tl::DisplayObject *controlAt(TestApp &t, const tl::ScrollView *view, QPointF at) {
    for (tl::DisplayObject *object : t.app().rt().stage().router().objectsAt(at)) {
        if (!object->handlesTouch())
            continue;
        return object != view && scrollViewOf(object) == view ? object : nullptr;
    }
    return nullptr;
}

// Whatever a touch can do: open a scene, hand out a URL, show an alert, and anything it
// changes on screen (a switch turned on, a button shown pressed, the content moved).
struct Outcome {
    QString scene;
    QStringList urls;
    bool alert;
    QString switches; // 1 for each switch on, in drawing order
    QList<QJsonObject> tree;
    bool operator==(const Outcome &) const = default;
};

Outcome outcome(TestApp &t) {
    QString switches;
    for (const tl::DisplayObject *s : t.objects(QStringLiteral("switch")))
        switches += static_cast<const tl::RadioSwitch *>(s)->isOn() ? u'1' : u'0';
    return {t.scene(), t.urls(), !t.driver().alert().isEmpty(), switches, t.tree()};
}

tl::ScrollView *onlyScrollView(TestApp &t) {
    const QList<tl::DisplayObject *> views = t.objects(QStringLiteral("scroll"));
    return views.size() == 1 ? static_cast<tl::ScrollView *>(views.first()) : nullptr;
}

// A press where the finger stands, held, then lifted: the content must stand still from the
// press on, and nothing else may change.
void expectOnlyStops(TestApp &t, tl::ScrollView *view, QPointF at) {
    tl::Driver &d = t.driver();
    const double stopped = view->scrollY();
    const Outcome before = outcome(t);
    d.press(at);
    EXPECT_FALSE(view->moving());
    t.wait(300);
    EXPECT_EQ(view->scrollY(), stopped);
    d.release(at);
    t.wait(1000);
    const Outcome after = outcome(t);
    ASSERT_EQ(after.scene, before.scene);
    EXPECT_EQ(view->scrollY(), stopped);
    EXPECT_EQ(after.urls, before.urls);
    EXPECT_EQ(after.alert, before.alert);
    EXPECT_EQ(after.switches, before.switches);
    EXPECT_TRUE(after.tree == before.tree) << "the touch changed what the screen shows";
}

using Row = std::tuple<ListScene, Shape, rows::Input>;

class MovingList : public ::testing::TestWithParam<Row> {};

TEST_P(MovingList, ATouchStopsAFlingAndOpensNothing) {
    const auto &[s, shape, input] = GetParam();
    TestApp t(shape.pixels, input.device);
    t.go(QString::fromLatin1(s.scene));
    t.wait(300);
    tl::ScrollView *view = onlyScrollView(t);
    ASSERT_NE(view, nullptr);
    const double top = view->scenePos().y();
    const double h = view->height();
    ASSERT_LT(view->minScrollY(), -h / 2) << "too short to fling";

    // Flung up: 0.4 of the view in 64 ms, lifted at once.
    tl::Driver &d = t.driver();
    d.drag({t.W() / 2, top + 0.8 * h}, {t.W() / 2, top + 0.4 * h}, 4);
    ASSERT_TRUE(view->moving());
    // Where the finger comes down: the middle of the view, as soon as a control passes there.
    QPointF at(t.W() / 2, top + h / 2);
    t.wait(tl::Driver::kDragStepMs);
    if (s.controls) {
        bool found = false;
        for (int frame = 0; frame < 60 && view->moving() && !found; ++frame) {
            for (int i = 1; i < 20 && !found; ++i) {
                at.setX(i * t.W() / 20);
                found = controlAt(t, view, at) != nullptr;
            }
            if (!found)
                t.wait(tl::Driver::kDragStepMs);
        }
        ASSERT_TRUE(found) << "no control passed the middle of the view";
    }
    ASSERT_TRUE(view->moving());
    expectOnlyStops(t, view, at);

    // At rest the same touch is an ordinary one again.
    if (s.controls) {
        const Outcome still = outcome(t);
        d.tap(at);
        t.wait(500);
        EXPECT_FALSE(outcome(t) == still) << "a tap at rest reached nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(shell, MovingList,
                         ::testing::Combine(::testing::ValuesIn(kScenes),
                                            ::testing::ValuesIn(kShapes),
                                            ::testing::ValuesIn(rows::kInputs)),
                         rows::ByLabel());

// Back from a model page the catalogue scrolls to the row left last over 100 ms; a finger put
// down meanwhile stops the scroll and opens none of the rows sliding by.
using ReturnRow = std::tuple<Shape, rows::Input>;

class CatalogueReturn : public ::testing::TestWithParam<ReturnRow> {};

TEST_P(CatalogueReturn, ATouchStopsItAndOpensNoRow) {
    const auto &[shape, input] = GetParam();
    TestApp t(shape.pixels, input.device);
    t.go(QStringLiteral("catalogo"));
    t.wait(300);
    tl::ScrollView *view = onlyScrollView(t);
    ASSERT_NE(view, nullptr);
    tl::DisplayObject *row = t.find(QStringLiteral("go92"));
    ASSERT_NE(row, nullptr);
    const double middle = view->scenePos().y() + view->height() / 2;
    view->jumpToY(view->scrollY() + middle - TestApp::centreOf(row).y());
    t.wait(50);
    t.tap(row);
    t.wait(500);
    ASSERT_EQ(t.scene(), QStringLiteral("go92"));
    t.tap(t.find(QStringLiteral("header")));
    t.wait(32); // built again, a third of the way down to the row
    ASSERT_EQ(t.scene(), QStringLiteral("catalogo"));
    view = onlyScrollView(t);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->moving());
    const QPointF at(t.W() / 2, view->scenePos().y() + view->height() / 2);
    ASSERT_NE(controlAt(t, view, at), nullptr);
    expectOnlyStops(t, view, at);
}

INSTANTIATE_TEST_SUITE_P(shell, CatalogueReturn,
                         ::testing::Combine(::testing::ValuesIn(kShapes),
                                            ::testing::ValuesIn(rows::kInputs)),
                         rows::ByLabel());

} // namespace
