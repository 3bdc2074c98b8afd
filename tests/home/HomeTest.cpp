/*
 * Drags the home screen's slides sideways in a fresh app for each row, then checks which slide
 * stands centred and which picture the indicator shows.
 */
#include "platform/DisplayObject.h"
#include "tests/support/TestApp.h"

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
    // Slides count from 1: startSlide 3 takes two drags of -100, each well past the threshold, and
    // startSlide 1 takes none.
    for (int i = 1; i < s.startSlide; ++i) {
        t.driver().drag({200, y}, {100, y});
        t.wait(500);
    }
    t.driver().drag({160, y}, {160 + s.distance, y});
    t.wait(500);
    EXPECT_EQ(t.find(QStringLiteral("indicator"))->file(),
              QStringLiteral("varios/p%1.png").arg(s.endSlide));
    // Compared without a tolerance for movement, so the slide must be at rest by now.
    EXPECT_DOUBLE_EQ(t.find(QStringLiteral("slide%1").arg(s.endSlide))->x(), 0.5 * t.W());
}

// 40 units stay and 41 move, either way; at the ends, slides 1 and 8, even 100 changes nothing.
INSTANTIATE_TEST_SUITE_P(Swipes, HomeSwipe,
                         ::testing::Values(Swipe{"left40", 1, -40, 1}, Swipe{"left41", 1, -41, 2},
                                           Swipe{"right40", 3, 40, 3}, Swipe{"right41", 3, 41, 2},
                                           Swipe{"pastLast", 8, -100, 8},
                                           Swipe{"beforeFirst", 1, 100, 1}),
                         swipeName);

} // namespace
