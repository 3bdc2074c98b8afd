#include "platform/DisplayObject.h"
#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

QString indicator(TestApp &t) {
    return t.find(QStringLiteral("indicator"))->file();
}

TEST(Slideshow, ATapSnapsBackToTheSameSlide) {
    TestApp t;
    t.tap(160, 300);
    t.wait(500);
    EXPECT_EQ(indicator(t), QStringLiteral("varios/p1.png"));
    EXPECT_DOUBLE_EQ(t.find(QStringLiteral("slide1"))->x(), 0.5 * t.W());
}

TEST(Slideshow, ACancelAfterALongLeftDragMovesOnThenSnapsToTheNewSlide) {
    TestApp t;
    t.driver().press({250, 300});
    t.wait(16);
    t.driver().move({150, 300});
    t.driver().cancel({150, 300});
    t.wait(500);
    EXPECT_EQ(indicator(t), QStringLiteral("varios/p2.png"));
    EXPECT_DOUBLE_EQ(t.find(QStringLiteral("slide2"))->x(), 0.5 * t.W());
    EXPECT_DOUBLE_EQ(t.find(QStringLiteral("slide1"))->x(), -0.5 * t.W());
}

struct Start {
    const char *label;
    const char *object; // where the touch begins
    bool reachesSlides;
};

class SlideshowStart : public ::testing::TestWithParam<Start> {};

TEST_P(SlideshowStart, OnlyTouchesThatNoControlTakesReachTheSlides) {
    const Start s = GetParam();
    TestApp t;
    // Open the menu so that the section buttons can be touched.
    t.tap(t.find(QStringLiteral("home")));
    t.wait(300);
    const tl::DisplayObject *object = t.find(QString::fromLatin1(s.object));
    ASSERT_NE(object, nullptr);
    const QPointF at = TestApp::centreOf(object);
    // A swipe's length to the left, taken away by the system: the slides, had they had it,
    // move on to the next one.
    t.driver().press(at);
    t.driver().move(at + QPointF(-60, 0));
    t.driver().cancel(at + QPointF(-60, 0));
    t.wait(500);
    EXPECT_EQ(indicator(t),
              s.reachesSlides ? QStringLiteral("varios/p2.png") : QStringLiteral("varios/p1.png"));
    EXPECT_EQ(t.scene(), QStringLiteral("scene1"));
    EXPECT_EQ(t.state().idio, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Starts, SlideshowStart,
                         ::testing::Values(Start{"englishToggle", "linguaen", false},
                                           Start{"homeButton", "home", false},
                                           Start{"sectionButton", "drovels", false},
                                           Start{"indicator", "indicator", true},
                                           Start{"photograph", "slide1", true}),
                         rows::ByLabel());

TEST(Slideshow, ATouchThatEndsOverAButtonStaysWithTheSlides) {
    TestApp t;
    t.driver().drag({310, 300}, TestApp::centreOf(t.find(QStringLiteral("home"))));
    t.wait(500);
    EXPECT_EQ(indicator(t), QStringLiteral("varios/p2.png"));
    EXPECT_EQ(t.state().idio, std::nullopt);
}

TEST(Slideshow, ANewMoveStopsTheIncomingSlideWhereItIs) {
    TestApp t;
    t.driver().drag({250, 300}, {100, 300});
    t.wait(48);
    const double midway = t.find(QStringLiteral("slide2"))->x();
    t.driver().press({160, 300});
    t.driver().move({150, 300});
    t.wait(300);
    EXPECT_DOUBLE_EQ(t.find(QStringLiteral("slide2"))->x(), midway);
    EXPECT_GT(midway, 0.5 * t.W());
}

} // namespace
