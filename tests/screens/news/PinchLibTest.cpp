#include "screens/news/PinchLib.h"

#include "platform/Group.h"

#include <QGraphicsScene>
#include <QList>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <vector>

using pinchlib::TouchPoint;

namespace {

// One call's points: absent (std::nullopt), empty, or fingers.
using Call = std::optional<QList<TouchPoint>>;

TouchPoint finger(qint64 id, double x, double y) {
    return TouchPoint{x, y, id};
}

// `offset` turned by `degrees`: with y growing downward this turns clockwise on the screen.
QPointF turned(QPointF offset, double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return {offset.x() * std::cos(a) - offset.y() * std::sin(a),
            offset.x() * std::sin(a) + offset.y() * std::cos(a)};
}

// A finger `radius` from `centre` in the direction `degrees` (clockwise from the right).
TouchPoint onCircle(qint64 id, QPointF centre, double radius, double degrees) {
    const QPointF p = centre + turned(QPointF(radius, 0), degrees);
    return TouchPoint{p.x(), p.y(), id};
}

const QPointF kStart(180, 260); // the object's reference point, content units
constexpr double kStartRotation = 10;
constexpr double kStartScale = 1.5;
const QPointF kCentre(150, 200); // where the two-finger rows turn and spread

struct Gesture {
    const char *label;
    std::vector<Call> calls;
    bool rotationLock = false;
    bool scaleLock = false;
    QPointF end;      // reference point after the calls, content units
    double turn = 0;  // degrees added to the rotation
    double scale = 1; // factor applied to both scales
    bool recordAfter; // a gesture is still under way
    double parentRotation = 0;
};

void PrintTo(const Gesture &g, std::ostream *os) {
    *os << g.label;
}

// The reference point turned `degrees` clockwise about kCentre and its offset scaled.
QPointF about(QPointF p, double degrees, double scale) {
    return kCentre + turned((p - kCentre) * scale, degrees);
}

const std::vector<Gesture> kGestures{
    {"absentList",
     {QList{finger(1, 100, 100)}, std::nullopt, QList{finger(1, 140, 90)}},
     false,
     false,
     kStart,
     0,
     1,
     true},
    {"emptyList",
     {QList{finger(1, 100, 100)}, QList<TouchPoint>{}},
     false,
     false,
     kStart,
     0,
     1,
     false},
    {"firstCallOnlyRecords",
     {QList{finger(1, 100, 100), finger(2, 200, 100)}},
     false,
     false,
     kStart,
     0,
     1,
     true},
    {"oneFingerMoves",
     {QList{finger(1, 100, 100)}, QList{finger(1, 130, 80)}},
     false,
     false,
     kStart + QPointF(30, -20),
     0,
     1,
     true},
    {"oneFingerInARotatedParent",
     {QList{finger(1, 100, 100)}, QList{finger(1, 130, 80)}},
     false,
     false,
     kStart + QPointF(30, -20),
     0,
     1,
     true,
     90},
    {"twoFingersSpreadToDouble",
     {QList{finger(1, 100, 200), finger(2, 200, 200)},
      QList{finger(1, 50, 200), finger(2, 250, 200)}},
     false,
     false,
     about(kStart, 0, 2),
     0,
     2,
     true},
    {"twoFingersTurn30Clockwise",
     {QList{onCircle(1, kCentre, 50, 0), onCircle(2, kCentre, 50, 180)},
      QList{onCircle(1, kCentre, 50, 30), onCircle(2, kCentre, 50, 210)}},
     false,
     false,
     about(kStart, 30, 1),
     30,
     1,
     true},
    {"turnAcrossTheSeam",
     {QList{onCircle(1, kCentre, 50, 170), onCircle(2, kCentre, 50, -10)},
      QList{onCircle(1, kCentre, 50, -170), onCircle(2, kCentre, 50, 10)}},
     false,
     false,
     about(kStart, 20, 1),
     20,
     1,
     true},
    {"scaleLock",
     {QList{onCircle(1, kCentre, 50, 0), onCircle(2, kCentre, 50, 180)},
      QList{onCircle(1, kCentre, 100, 30), onCircle(2, kCentre, 100, 210)}},
     false,
     true,
     about(kStart, 30, 1),
     30,
     1,
     true},
    {"rotationLock",
     {QList{onCircle(1, kCentre, 50, 0), onCircle(2, kCentre, 50, 180)},
      QList{onCircle(1, kCentre, 100, 30), onCircle(2, kCentre, 100, 210)}},
     true,
     false,
     about(kStart, 0, 2),
     0,
     2,
     true},
    {"fingerAddedMidGesture",
     {QList{finger(1, 100, 100)}, QList{finger(1, 110, 100)},
      QList{finger(1, 110, 100), finger(2, 300, 400)},
      QList{finger(1, 115, 105), finger(2, 305, 405)}},
     false,
     false,
     kStart + QPointF(15, 5),
     0,
     1,
     true},
    {"fingerLiftedMidGesture",
     {QList{finger(1, 100, 100), finger(2, 200, 100)},
      QList{finger(1, 110, 100), finger(2, 210, 100)}, QList{finger(2, 210, 100)},
      QList{finger(2, 220, 110)}},
     false,
     false,
     kStart + QPointF(20, 10),
     0,
     1,
     true},
    // Both fingers on one spot: no distance to compare, so no scale and no turn.
    {"previousPointsOnTheirCentroid",
     {QList{finger(1, 150, 200), finger(2, 150, 200)},
      QList{finger(1, 100, 200), finger(2, 200, 200)}},
     false,
     false,
     kStart,
     0,
     1,
     true},
    // The middle finger sits on the centroid: it counts as a ratio of 1 beside two of 2.
    {"onePreviousPointOnTheCentroid",
     {QList{finger(1, 100, 200), finger(2, 150, 200), finger(3, 200, 200)},
      QList{finger(1, 50, 200), finger(2, 150, 200), finger(3, 250, 200)}},
     false,
     false,
     about(kStart, 0, 5.0 / 3),
     0,
     5.0 / 3,
     true},
};

std::string gestureName(const ::testing::TestParamInfo<Gesture> &row) {
    return row.param.label;
}

// An object at kStart, turned and scaled, in a parent that is offset from the content origin.
class PinchZoom : public ::testing::TestWithParam<Gesture> {
protected:
    void place(double parentRotation) {
        parent->setPos(40, -30);
        parent->setRotation(parentRotation);
        object->setPos(parent->mapFromScene(kStart));
        object->setRotation(kStartRotation);
        object->setXScale(kStartScale);
        object->setYScale(kStartScale);
    }

    QGraphicsScene scene;
    tl::Group *parent = new tl::Group;
    tl::Group *object = new tl::Group(parent);

    void SetUp() override { scene.addItem(parent); }
};

TEST_P(PinchZoom, FollowsTheFingers) {
    const Gesture g = GetParam();
    place(g.parentRotation);
    for (const Call &call : g.calls)
        pinchlib::doPinchZoom(object, call ? &*call : nullptr, g.rotationLock, g.scaleLock);

    const QPointF at = pinchlib::getImgPos(*object);
    EXPECT_NEAR(at.x(), g.end.x(), 1e-9);
    EXPECT_NEAR(at.y(), g.end.y(), 1e-9);
    EXPECT_NEAR(object->rotation(), kStartRotation + g.turn, 1e-9);
    EXPECT_NEAR(object->xScale(), kStartScale * g.scale, 1e-9);
    EXPECT_NEAR(object->yScale(), kStartScale * g.scale, 1e-9);
    EXPECT_EQ(pinchlib::gestureRecord(*object).has_value(), g.recordAfter);
}

INSTANTIATE_TEST_SUITE_P(Gestures, PinchZoom, ::testing::ValuesIn(kGestures), gestureName);

// Without an object a call changes nothing anywhere: a gesture under way on another object
// stays where it was and goes on as if the calls had not been made.
TEST(PinchZoomCalls, WithoutAnObjectDoNothing) {
    tl::Group object;
    object.setPos(10, 20);
    const QList<TouchPoint> start{finger(1, 0, 0), finger(2, 100, 0)};
    pinchlib::doPinchZoom(&object, &start, false, false);
    const std::optional<pinchlib::PinchZoomData> before = pinchlib::gestureRecord(object);
    ASSERT_TRUE(before);

    const QList<TouchPoint> elsewhere{finger(1, 10, 10)};
    pinchlib::doPinchZoom(nullptr, &elsewhere, false, false);
    pinchlib::doPinchZoom(nullptr, nullptr, false, false);

    EXPECT_EQ(object.pos(), QPointF(10, 20));
    EXPECT_EQ(object.rotation(), 0);
    EXPECT_EQ(object.xScale(), 1);
    const std::optional<pinchlib::PinchZoomData> after = pinchlib::gestureRecord(object);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->centre, before->centre);
    EXPECT_EQ(after->imgpos, before->imgpos);
    ASSERT_EQ(after->points.size(), 2);
    EXPECT_EQ(after->points[1].x, 100);
    // The fingers drawn apart to twice their distance: the gesture goes on, twice the size.
    const QList<TouchPoint> spread{finger(1, -50, 0), finger(2, 150, 0)};
    pinchlib::doPinchZoom(&object, &spread, false, false);
    EXPECT_DOUBLE_EQ(object.xScale(), 2);
    EXPECT_DOUBLE_EQ(object.yScale(), 2);
}

TEST(PinchZoomCalls, RecordTheGestureOnTheObject) {
    tl::Group object;
    const QList<TouchPoint> start{finger(1, 0, 0), finger(2, 100, 0)};
    pinchlib::doPinchZoom(&object, &start, false, false);
    std::optional<pinchlib::PinchZoomData> record = pinchlib::gestureRecord(object);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->centre, QPointF(50, 0));
    ASSERT_EQ(record->points.size(), 2);
    EXPECT_DOUBLE_EQ(record->points[1].length, 50);
    EXPECT_DOUBLE_EQ(record->points[1].angle, 0);
    EXPECT_FALSE(record->scalefactor);

    const QList<TouchPoint> spread{finger(1, -50, 0), finger(2, 150, 0)};
    pinchlib::doPinchZoom(&object, &spread, false, false);
    record = pinchlib::gestureRecord(object);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->scalefactor, 2);
    EXPECT_EQ(record->rotation, 0);
}

TEST(PinchZoomCalls, PairPointsById) {
    const TouchPoint lone = finger(7, 1, 2);
    const QList<TouchPoint> list{finger(3, 5, 5), finger(7, 9, 9), finger(7, 8, 8)};
    EXPECT_EQ(pinchlib::getPointById(lone, list).x, 9);
    EXPECT_EQ(&pinchlib::getPointById(lone, {}), &lone);
}

TEST(PinchZoomCalls, CountAPointWithoutPartnerAsStill) {
    pinchlib::PinchZoomData previous;
    previous.centre = {0, 0};
    previous.points = {finger(1, 10, 0), finger(2, -10, 0)};
    pinchlib::calcDistancesAndAngles(previous);
    pinchlib::PinchZoomData current;
    current.centre = {0, 0};
    current.points = {finger(1, 0, 30), finger(9, -10, 0)};
    pinchlib::calcDistancesAndAngles(current);

    const pinchlib::ScaleAndRotation change = pinchlib::calcScaleAndRotation(previous, current);
    EXPECT_DOUBLE_EQ(change.scale, (3.0 + 1.0) / 2);
    EXPECT_DOUBLE_EQ(change.rotation, (90.0 + 0.0) / 2);
}

} // namespace
