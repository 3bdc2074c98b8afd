#include "platform/VecMath.h"

#include "tests/support/RowName.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

constexpr double kExact = 1e-9;

TEST(VecMath, DistanceIsEuclideanAndNeverNegative) {
    EXPECT_NEAR(tl::vec::distance({1, 2}, {4, 6}), 5, kExact);
    EXPECT_NEAR(tl::vec::distance({4, 6}, {1, 2}), 5, kExact);
    EXPECT_NEAR(tl::vec::distance({-3, -3}, {-3, -3}), 0, kExact);
}

struct Angle {
    const char *label;
    QPointF point; // about the centre (100, 100)
    double degrees;
};

class AngleOf : public ::testing::TestWithParam<Angle> {};

// Zero points right; on the screen, with y downward, the angle grows clockwise.
TEST_P(AngleOf, GrowsClockwiseOnTheScreen) {
    EXPECT_NEAR(tl::vec::angleOf({100, 100}, GetParam().point), GetParam().degrees, kExact);
}

INSTANTIATE_TEST_SUITE_P(Directions, AngleOf,
                         ::testing::Values(Angle{"right", {150, 100}, 0},
                                           Angle{"down", {100, 130}, 90},
                                           Angle{"upward", {100, 70}, -90},
                                           Angle{"downRight", {110, 110}, 45},
                                           Angle{"upRight", {110, 90}, -45}),
                         rows::ByLabel());

TEST(AngleOf, LeftIsOneSideOfTheSeam) {
    EXPECT_NEAR(std::abs(tl::vec::angleOf({100, 100}, {20, 100})), 180, kExact);
}

struct Turn {
    const char *label;
    double to, from;
    double diff;
};

class AngleDiff : public ::testing::TestWithParam<Turn> {};

TEST_P(AngleDiff, IsTheShortSignedTurn) {
    EXPECT_NEAR(tl::vec::angleDiff(GetParam().to, GetParam().from), GetParam().diff, kExact);
}

INSTANTIATE_TEST_SUITE_P(Turns, AngleDiff,
                         ::testing::Values(Turn{"clockwise", 40, 10, 30},
                                           Turn{"counterClockwise", 10, 40, -30},
                                           Turn{"acrossTheSeamClockwise", -170, 170, 20},
                                           Turn{"acrossTheSeamCounterClockwise", 170, -170, -20},
                                           Turn{"acrossZero", 5, -5, 10}, Turn{"none", 75, 75, 0},
                                           Turn{"wholeTurnsAdded", 400, 30, 10},
                                           Turn{"negativeWholeTurns", -350, 30, -20},
                                           Turn{"halfTurn", 180, 0, 180}),
                         rows::ByLabel());

TEST(AngleDiff, StaysWithinAHalfTurn) {
    for (double to = -720; to <= 720; to += 7.5) {
        for (double from = -720; from <= 720; from += 11.25) {
            const double d = tl::vec::angleDiff(to, from);
            EXPECT_GE(d, -180);
            EXPECT_LE(d, 180);
        }
    }
}

struct Rotation {
    const char *label;
    QPointF point; // about (50, 50)
    double degrees;
    QPointF turned;
};

class RotateAbout : public ::testing::TestWithParam<Rotation> {};

TEST_P(RotateAbout, TurnsClockwiseOnTheScreen) {
    const Rotation r = GetParam();
    const QPointF p = tl::vec::rotateAbout(r.point, {50, 50}, r.degrees, false);
    EXPECT_NEAR(p.x(), r.turned.x(), kExact);
    EXPECT_NEAR(p.y(), r.turned.y(), kExact);
}

// A point turned by an angle moves its angle about the centre by the same amount, in the
// sense of an object's rotation.
TEST_P(RotateAbout, AgreesWithAngleOf) {
    const Rotation r = GetParam();
    const QPointF p = tl::vec::rotateAbout(r.point, {50, 50}, r.degrees, false);
    const double turned =
        tl::vec::angleDiff(tl::vec::angleOf({50, 50}, p), tl::vec::angleOf({50, 50}, r.point));
    EXPECT_NEAR(std::remainder(turned - r.degrees, 360), 0, kExact);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, RotateAbout,
    ::testing::Values(Rotation{"quarterRightToDown", {80, 50}, 90, {50, 80}},
                      Rotation{"quarterDownToLeft", {50, 80}, 90, {20, 50}},
                      Rotation{"backQuarter", {80, 50}, -90, {50, 20}},
                      Rotation{"half", {60, 70}, 180, {40, 30}},
                      Rotation{"thirty", {150, 50}, 30, {50 + 100 * 0.8660254037844386, 100}},
                      Rotation{"none", {12, 34}, 0, {12, 34}}),
    rows::ByLabel());

} // namespace
