#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <optional>

namespace tl {
class DisplayObject;
}

// pinchlib: makes one display object follow any number of fingers. One finger drags it;
// two or more also scale and turn it about their centroid, so that the part of the object
// under the fingers stays under them. All positions are content units, all angles degrees,
// positive clockwise on the screen.
namespace pinchlib {

// One finger: where it is and an id that stays the same for it from call to call. length
// and angle are its distance and direction from a gesture record's centre.
struct TouchPoint {
    double x = 0;
    double y = 0;
    qint64 id = 0;
    double length = 0;
    double angle = 0;
};

// What a gesture remembers on its object between two calls.
struct PinchZoomData {
    QPointF imgpos; // content position of the object's reference point
    QPointF centre; // centroid of the points
    QList<TouchPoint> points;
    // Applied by the call that stored the record; set only when that call moved the object.
    std::optional<double> scalefactor;
    std::optional<double> rotation;
};

struct CentrePoints {
    QPointF centre;
    QList<TouchPoint> points; // fresh copies holding x, y and id
};

struct ScaleAndRotation {
    double scale = 1;
    double rotation = 0; // degrees
};

// Where an object keeps its gesture record between calls: a child of the object, made at its
// first gesture, so the record goes with the object. Empty while no gesture is under way.
class GestureRecord : public QObject {
    Q_OBJECT
public:
    explicit GestureRecord(QObject *object)
        : QObject(object) {}

    // The record of the object, or null before its first gesture.
    static GestureRecord *of(const QObject &object);

    std::optional<PinchZoomData> data;
};

// A point nearer its centroid than this, in content units, has no usable distance or
// direction: it counts as a ratio of 1 and a turn of 0.
inline constexpr double kMinLength = 1e-6;

// Content position of the point that the object's own x, y places.
QPointF getImgPos(const tl::DisplayObject &object);

// The centroid of a non-empty list and copies of its points in the same order.
CentrePoints getCentrePoints(const QList<TouchPoint> &points);

// Sets length and angle of every point of the record about the record's centre.
void calcDistancesAndAngles(PinchZoomData &record);

// The mean ratio of distances and the mean turn (degrees) from `previous` to `current`,
// pairing each current point with the previous point of the same id (itself when there is
// none). Always finite.
ScaleAndRotation calcScaleAndRotation(const PinchZoomData &previous, const PinchZoomData &current);

// The first point of `list` with the id of `point`, or `point` itself when there is none.
const TouchPoint &getPointById(const TouchPoint &point, const QList<TouchPoint> &list);

// Applies the change from the points of the previous call to `points` to the object's
// position, rotation and scales. `points` null or empty ends the gesture; a change in the
// number of points only starts a new one. Does nothing without an object.
void doPinchZoom(tl::DisplayObject *object, const QList<TouchPoint> *points, bool rotationLock,
                 bool scaleLock);

// The object's gesture record, if a gesture is under way.
std::optional<PinchZoomData> gestureRecord(const tl::DisplayObject &object);

} // namespace pinchlib
