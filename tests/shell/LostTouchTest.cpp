#include "platform/DisplayObject.h"
#include "platform/ScrollView.h"
#include "screens/news/NewsListScreen.h"
#include "shell/Launch.h"
#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"

#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

// No touch on the news list is lost: a press on a link button that stays within 5 units of
// where it pressed opens the link; one that goes further, however little, moves the list as
// far as the finger went from its press, whether it lifts on the button or off it. On the
// phones' shapes and at every density the tests run at, on the touch path and the mouse's.

namespace {

using rows::PrintTo;

struct Shape {
    const char *label;
    QSize pixels;
    const char *phone; // a named phone whose glass lies over it, or ""
};

struct Move {
    const char *label;
    double dx;
    double dy;
    bool opens; // within the hand-over: the link opens; else the list follows the finger
};

// 1080x2400 at 2.625 and at 3, 1284x2778 at 3, and the named phones with their glass.
const Shape kShapes[] = {
    {"phone411x914", {411, 914}, ""},   {"phone360x800", {360, 800}, ""},
    {"phone428x926", {428, 926}, ""},   {"iphone5", {640, 1136}, ""},
    {"pixel7", {1080, 2400}, "pixel7"}, {"iphonex", {1125, 2436}, "iphonex"},
};

const Move kMoves[] = {
    {"still", 0, 0, true},   {"up3", 0, -3, true},       {"up5", 0, -5, true},
    {"down5", 0, 5, true},   {"diagonal5", 5, -5, true}, {"up6", 0, -6, false},
    {"up8", 0, -8, false},   {"down8", 0, 8, false},     {"diagonal8", -4, -8, false},
    {"up12", 0, -12, false},
};

// The link entry whose every move is tried.
constexpr int kLink = 4;

std::optional<tl::Glass> glassOf(const Shape &s) {
    for (const PhoneShape &phone : phoneShapes()) {
        if (QLatin1String(phone.name) == QLatin1String(s.phone))
            return phone.glass;
    }
    return std::nullopt;
}

tl::ScrollView *scrollViewOf(const tl::DisplayObject *object) {
    for (QGraphicsItem *a = object->parentItem(); a; a = a->parentItem()) {
        if (auto *view = dynamic_cast<tl::ScrollView *>(a->toGraphicsObject()))
            return view;
    }
    return nullptr;
}

using Row = std::tuple<Shape, rows::Input>;

class LinkTouch : public ::testing::TestWithParam<Row> {
protected:
    // The news list afresh with the link's button in the middle of the list's view; the
    // button's centre, in whole units (a move of 5 stays 5 through the view's pixels).
    QPointF enter(TestApp &t, int position) {
        t.go(QStringLiteral("historia"));
        t.go(QStringLiteral("noticias"));
        t.wait(300);
        button = t.find(QStringLiteral("entry%1").arg(position));
        view = button ? scrollViewOf(button) : nullptr;
        if (!view)
            return {};
        const double middle = view->scenePos().y() + view->height() / 2;
        view->jumpToY(view->scrollY() + middle - TestApp::centreOf(button).y());
        t.wait(50);
        const QPointF centre = TestApp::centreOf(button);
        return {std::round(centre.x()), std::round(centre.y())};
    }

    // Presses, moves once, lifts where it moved to, and lets the list settle.
    void touch(TestApp &t, QPointF at, const Move &m) {
        tl::Driver &d = t.driver();
        d.press(at);
        t.wait(tl::Driver::kDragStepMs);
        if (m.dx != 0 || m.dy != 0)
            d.move(at + QPointF(m.dx, m.dy));
        t.wait(tl::Driver::kDragStepMs);
        d.release(at + QPointF(m.dx, m.dy));
        t.wait(600);
    }

    tl::DisplayObject *button = nullptr;
    tl::ScrollView *view = nullptr;
};

TEST_P(LinkTouch, EitherOpensTheLinkOrMovesTheList) {
    const auto &[shape, input] = GetParam();
    TestApp t(shape.pixels, input.device, false, {}, std::nullopt, glassOf(shape));
    for (const Move &m : kMoves) {
        SCOPED_TRACE(m.label);
        const QPointF at = enter(t, kLink);
        ASSERT_NE(view, nullptr);
        // The finger lifts on the button, wherever the move took it.
        ASSERT_TRUE(button->sceneBoundingRect().contains(at + QPointF(m.dx, m.dy)));
        const qsizetype urls = t.urls().size();
        const double offset = view->scrollY();
        touch(t, at, m);
        if (m.opens) {
            EXPECT_EQ(t.urls().size(), urls + 1) << "the link did not open";
            EXPECT_EQ(view->scrollY(), offset);
        } else {
            EXPECT_EQ(t.urls().size(), urls) << "the link opened after a move of " << m.dy;
            EXPECT_NEAR(view->scrollY() - offset, m.dy, 1e-6) << "the list did not follow";
        }
        EXPECT_EQ(t.scene(), QStringLiteral("noticias"));
    }
}

// Every link of the list: 8 units up and lifted on the button moves the list by 8.
TEST_P(LinkTouch, EveryLinkHandsAnEightUnitMoveToTheList) {
    const auto &[shape, input] = GetParam();
    TestApp t(shape.pixels, input.device, false, {}, std::nullopt, glassOf(shape));
    for (const int position : NewsListScreen::linkPositions()) {
        SCOPED_TRACE(position);
        const QPointF at = enter(t, position);
        ASSERT_NE(view, nullptr);
        const qsizetype urls = t.urls().size();
        const double offset = view->scrollY();
        touch(t, at, Move{"up8", 0, -8, false});
        EXPECT_EQ(t.urls().size(), urls);
        EXPECT_NEAR(view->scrollY() - offset, -8, 1e-6);
        // And a tap on it opens it.
        const QPointF still = enter(t, position);
        touch(t, still, Move{"still", 0, 0, true});
        EXPECT_EQ(t.urls().size(), urls + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LinkTouch,
                         ::testing::Combine(::testing::ValuesIn(kShapes),
                                            ::testing::ValuesIn(rows::kInputs)),
                         rows::ByLabel());

} // namespace
