#include "platform/Assets.h"
#include "platform/DisplayObject.h"
#include "tests/support/TestApp.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Swipe {
    const char *label;
    int startSlide;
    double distance; // units, negative to the left
    int endSlide;
};

// Names the row in test output instead of its bytes.
void PrintTo(const Swipe &s, std::ostream *os) {
    *os << s.label;
}

std::string swipeName(const ::testing::TestParamInfo<Swipe> &row) {
    return row.param.label;
}

class HomeSwipe : public ::testing::TestWithParam<Swipe> {};

TEST_P(HomeSwipe, MovesOnlyPastTheThreshold) {
    const Swipe s = GetParam();
    TestApp t;
    const double y = 0.5 * t.H();
    for (int i = 1; i < s.startSlide; ++i) {
        t.driver().drag({200, y}, {100, y});
        t.wait(500);
    }
    t.driver().drag({160, y}, {160 + s.distance, y});
    t.wait(500);
    EXPECT_EQ(t.find(QStringLiteral("indicator"))->file(),
              QStringLiteral("varios/p%1.png").arg(s.endSlide));
    EXPECT_DOUBLE_EQ(t.find(QStringLiteral("slide%1").arg(s.endSlide))->x(), 0.5 * t.W());
}

INSTANTIATE_TEST_SUITE_P(Swipes, HomeSwipe,
                         ::testing::Values(Swipe{"left40", 1, -40, 1}, Swipe{"left41", 1, -41, 2},
                                           Swipe{"right40", 3, 40, 3}, Swipe{"right41", 3, 41, 2},
                                           Swipe{"pastLast", 8, -100, 8},
                                           Swipe{"beforeFirst", 1, 100, 1}),
                         swipeName);

} // namespace

namespace {

struct Reached {
    const char *label;
    int swipes; // to the left, each to the next slide
};

void PrintTo(const Reached &r, std::ostream *os) {
    *os << r.label;
}

class HomeSlides : public ::testing::TestWithParam<Reached> {};

// Only the slide shown and the two beside it are on the display, where they always stood;
// the next two on either side are decoded ahead, and the background draws only where no slide
// covers it, while it still takes the swipes.
TEST_P(HomeSlides, OnlyTheShownSlideAndItsNeighboursAreOnTheDisplay) {
    const Reached r = GetParam();
    TestApp t;
    const double y = 0.5 * t.H();
    for (int i = 0; i < r.swipes; ++i) {
        t.driver().drag({200, y}, {100, y});
        t.wait(500);
    }
    const int current = 1 + r.swipes;
    for (int n = 1; n <= 8; ++n) {
        const tl::DisplayObject *slide = t.find(QStringLiteral("slide%1").arg(n));
        const tl::Assets &assets = t.app().rt().assets();
        const QString file = QStringLiteral("imagens/bg%1.jpg").arg(n);
        if (std::abs(n - current) == 2) {
            EXPECT_TRUE(assets.decodingAhead(file) || assets.holds(file)) << "slide " << n;
        }
        if (std::abs(n - current) > 1) {
            EXPECT_EQ(slide, nullptr) << "slide " << n;
            continue;
        }
        ASSERT_NE(slide, nullptr) << "slide " << n;
        EXPECT_DOUBLE_EQ(slide->x(), (0.5 + n - current) * t.W()) << "slide " << n;
        if (n != current) {
            EXPECT_TRUE(assets.decodingAhead(file) || assets.holds(file)) << "slide " << n;
        }
    }
    const tl::DisplayObject *background = t.find(QStringLiteral("slideshow"));
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->flags() & QGraphicsItem::ItemHasNoContents);
    t.driver().drag({100, y}, {250, y});
    t.wait(500);
    EXPECT_EQ(t.find(QStringLiteral("indicator"))->file(),
              QStringLiteral("varios/p%1.png").arg(qMax(1, current - 1)));
}

INSTANTIATE_TEST_SUITE_P(Slides, HomeSlides,
                         ::testing::Values(Reached{"first", 0}, Reached{"second", 1},
                                           Reached{"fourth", 3}, Reached{"last", 7}),
                         [](const ::testing::TestParamInfo<Reached> &row) {
                             return std::string(row.param.label);
                         });

// A slide stopped on its way in leaves a gap: there the background shows, as it always did.
TEST(HomeBackground, DrawsWhereAStoppedSlideLeavesAGap) {
    TestApp t;
    t.driver().drag({250, 300}, {100, 300});
    t.wait(48);
    t.driver().press({160, 300});
    t.driver().move({150, 300});
    t.wait(500);
    const tl::DisplayObject *background = t.find(QStringLiteral("slideshow"));
    ASSERT_NE(background, nullptr);
    EXPECT_GT(t.find(QStringLiteral("slide2"))->x(), 0.5 * t.W());
    EXPECT_FALSE(background->flags() & QGraphicsItem::ItemHasNoContents);
    t.driver().release({150, 300});
    t.wait(500);
    EXPECT_DOUBLE_EQ(t.find(QStringLiteral("slide2"))->x(), 0.5 * t.W());
    EXPECT_TRUE(background->flags() & QGraphicsItem::ItemHasNoContents);
}

} // namespace

namespace {

struct Release {
    const char *label;
    int startSlide;
    double distance; // units, negative to the left
};

void PrintTo(const Release &r, std::ostream *os) {
    *os << r.label;
}

// Whether the slides on the display cover the content area from edge to edge.
bool slidesCoverTheScreen(const TestApp &t) {
    QList<std::pair<double, double>> spans;
    for (int n = 1; n <= 8; ++n) {
        const tl::DisplayObject *slide = t.find(QStringLiteral("slide%1").arg(n));
        if (slide && slide->isVisible())
            spans.append({slide->sceneBoundingRect().left(), slide->sceneBoundingRect().right()});
    }
    std::sort(spans.begin(), spans.end());
    constexpr double kSeam = 0.01; // units
    double covered = 0;
    for (const auto &[left, right] : spans) {
        if (left > covered + kSeam)
            break;
        covered = qMax(covered, right);
    }
    return covered >= t.W() - kSeam;
}

class HomeRelease : public ::testing::TestWithParam<Release> {};

// From the first frame after the release to the end of the motion, the slides cover the
// screen: the one leaving slides out beside the one coming in, never leaving the background.
TEST_P(HomeRelease, EveryFrameShowsTheSlides) {
    const Release r = GetParam();
    TestApp t;
    const double y = 0.5 * t.H();
    for (int i = 1; i < r.startSlide; ++i) {
        t.driver().drag({200, y}, {100, y});
        t.wait(500);
    }
    t.driver().drag({160, y}, {160 + r.distance, y});
    for (int ms = 0; ms <= 450; ms += 16) {
        EXPECT_TRUE(slidesCoverTheScreen(t)) << ms << " ms after the release";
        t.wait(16);
    }
}

INSTANTIATE_TEST_SUITE_P(Swipes, HomeRelease,
                         ::testing::Values(Release{"next", 1, -100}, Release{"previous", 3, 100},
                                           Release{"snapBack", 3, -20},
                                           Release{"lastSnapsBack", 8, -100}),
                         [](const ::testing::TestParamInfo<Release> &row) {
                             return std::string(row.param.label);
                         });

} // namespace
