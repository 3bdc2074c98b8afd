#include "core/DisplayConfig.h"

#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

struct Shape {
    const char *label;
    double r;
    double w;
    double h;
    double v;
};

class ContentArea : public ::testing::TestWithParam<Shape> {};

TEST_P(ContentArea, FollowsTheAspectRatio) {
    const Shape s = GetParam();
    const QSizeF size = DisplayConfig::contentSize(s.r);
    EXPECT_NEAR(size.width(), s.w, 0.01);
    EXPECT_NEAR(size.height(), s.h, 0.01);
    EXPECT_DOUBLE_EQ(DisplayConfig::buttonScale(s.r), s.v);
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, ContentArea,
    ::testing::Values(Shape{"square", 1, 480, 480, 0.22}, Shape{"r1_25", 1.25, 384, 480, 0.22},
                      Shape{"r1_3", 1.3, 369.23, 416, 0.22},
                      Shape{"tablet", 4.0 / 3, 320, 426.67, 0.22},
                      Shape{"r1_5", 1.5, 320, 480, 0.25}, Shape{"r1_6", 1.6, 320, 512, 0.26},
                      Shape{"r1_7", 1.7, 320, 544, 0.29}, Shape{"r1_775", 1.775, 320, 568, 0.29},
                      Shape{"r2_17", 2.17, 320, 694.4, 0.29}),
    rows::ByLabel());

TEST(ContentArea, TheAppTakesItFromTheScreenAndLetterboxesTheRest) {
    // 2 device pixels per unit on a 640 x 960 phone: 320 x 480 units, no bands.
    TestApp t({640, 960});
    EXPECT_DOUBLE_EQ(t.W(), 320);
    EXPECT_DOUBLE_EQ(t.H(), 480);
    EXPECT_EQ(t.state().v, 0.25);
}

} // namespace
