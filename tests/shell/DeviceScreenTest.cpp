#include "platform/Image.h"
#include "platform/SceneManager.h"
#include "platform/ScrollView.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"

#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

// The app on the device's own screen: a screen that turns or changes size gives a new display
// configuration at once, and the screen showing is laid out for it with its state kept.

namespace {

using rows::PrintTo;

struct Change {
    const char *label;
    QSize after; // the full-screen window, as the system resizes it, logical pixels
    double w, h, v;
};

class ScreenChange : public ::testing::TestWithParam<Change> {};

TEST_P(ScreenChange, LaysTheScreenShowingOutAtOnce) {
    const Change c = GetParam();
    TestApp t({360, 780}, false, true);
    ASSERT_DOUBLE_EQ(t.W(), 320);
    ASSERT_NEAR(t.H(), 693.333, 0.001);
    t.state().idio = 2;
    t.go(QStringLiteral("catalogo"));
    auto *column = dynamic_cast<tl::ScrollView *>(t.find(QStringLiteral("column")));
    ASSERT_NE(column, nullptr);
    column->jumpToY(-300);

    tl::StageView &view = t.app().rt().stage().view();
    view.resize(c.after);
    t.wait(100);
    EXPECT_NEAR(t.W(), c.w, 0.01);
    EXPECT_NEAR(t.H(), c.h, 0.01);
    EXPECT_EQ(t.state().v, c.v);
    const QRectF scene = t.app().rt().stage().scene().sceneRect();
    EXPECT_NEAR(scene.width(), c.w, 0.01);
    EXPECT_NEAR(scene.height(), c.h, 0.01);
    // The content area fills the window one way and is centred the other.
    const double fit = qMin(c.after.width() / c.w, c.after.height() / c.h);
    EXPECT_NEAR(view.contentScale(), fit, 1e-9);
    const QPointF topLeft = view.toViewport({0, 0});
    EXPECT_NEAR(topLeft.x(), (c.after.width() - c.w * fit) / 2, 1);
    EXPECT_NEAR(topLeft.y(), (c.after.height() - c.h * fit) / 2, 1);
    // The screen showing is drawn for the new area, its state and scroll offset kept.
    EXPECT_EQ(t.scene(), QStringLiteral("catalogo"));
    EXPECT_EQ(t.state().idio, 2);
    const tl::Image *bar = t.state().barratopo;
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->sceneBoundingRect().width(), c.w, 0.01);
    EXPECT_NEAR(bar->sceneBoundingRect().height(), 0.1 * c.h, 0.01);
    column = dynamic_cast<tl::ScrollView *>(t.find(QStringLiteral("column")));
    ASSERT_NE(column, nullptr);
    EXPECT_NEAR(column->scrollY(), qMax(-300.0, column->minScrollY()), 1e-9);
}

// The screen itself reports its new size (it turned, or a folding phone opened): the
// full-screen window covers it, and the next build re-derives the display from it.
TEST_P(ScreenChange, TheWindowFollowsItsScreen) {
    const Change c = GetParam();
    TestApp t({360, 780}, false, true);
    t.go(QStringLiteral("catalogo"));
    tl::StageView &view = t.app().rt().stage().view();
    QScreen *screen = view.windowHandle()->screen();
    ASSERT_NE(screen, nullptr);
    // Offscreen screens cannot change size, so the change arrives as the system would send it.
    emit screen->geometryChanged(QRect(QPoint(0, 0), c.after));
    t.wait(100);
    EXPECT_EQ(view.size(), c.after);

    t.go(QStringLiteral("noticias"));
    EXPECT_NEAR(t.W(), c.w, 0.01);
    EXPECT_NEAR(t.H(), c.h, 0.01);
    EXPECT_EQ(t.state().v, c.v);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenChange,
    ::testing::Values(
        // Held sideways: the same phone, so the same content area, letterboxed in portrait.
        Change{"turned", {780, 360}, 320, 320.0 * 780 / 360, 0.29},
        // Another shape: a taller phone, a tablet, and a folding phone opened almost square.
        Change{"taller", {412, 915}, 320, 320.0 * 915 / 412, 0.29},
        Change{"tablet", {768, 1024}, 320, 320.0 * 1024 / 768, 0.22},
        Change{"unfolded", {600, 700}, 480.0 * 600 / 700, 480, 0.22}),
    rows::ByLabel());

// Without --screen device the shape is the one asked for, whatever the window does.
TEST(ScreenChange, AGivenShapeStays) {
    TestApp t({640, 1136});
    t.app().rt().stage().view().resize(780, 360);
    t.go(QStringLiteral("noticias"));
    EXPECT_DOUBLE_EQ(t.W(), 320);
    EXPECT_DOUBLE_EQ(t.H(), 568);
}

} // namespace
