#include "screens/news/PinchLib.h"

#include "platform/DisplayObject.h"
#include "platform/VecMath.h"

#include <cmath>

namespace pinchlib {

namespace {
QPointF at(const TouchPoint &p) {
    return {p.x, p.y};
}

void storeRecord(tl::DisplayObject &object, const PinchZoomData &record) {
    GestureRecord *stored = GestureRecord::of(object);
    if (!stored)
        stored = new GestureRecord(&object);
    stored->data = record;
}

void discardRecord(tl::DisplayObject &object) {
    if (GestureRecord *stored = GestureRecord::of(object))
        stored->data.reset();
}

// Places the object's reference point at a content position, in its parent's coordinates.
void placeAt(tl::DisplayObject &object, QPointF content) {
    const QGraphicsItem *parent = object.parentItem();
    object.setPos(parent ? parent->mapFromScene(content) : content);
}
} // namespace

QPointF getImgPos(const tl::DisplayObject &object) {
    return object.localToContent(QPointF(0, 0));
}

CentrePoints getCentrePoints(const QList<TouchPoint> &points) {
    CentrePoints result;
    double sumX = 0;
    double sumY = 0;
    for (const TouchPoint &p : points) {
        sumX += p.x;
        sumY += p.y;
        result.points.append(TouchPoint{p.x, p.y, p.id});
    }
    const auto count = double(points.size());
    result.centre = QPointF(sumX / count, sumY / count);
    return result;
}

void calcDistancesAndAngles(PinchZoomData &record) {
    for (TouchPoint &p : record.points) {
        p.length = tl::vec::distance(record.centre, at(p));
        p.angle = tl::vec::angleOf(record.centre, at(p));
    }
}

const TouchPoint &getPointById(const TouchPoint &point, const QList<TouchPoint> &list) {
    for (const TouchPoint &candidate : list) {
        if (candidate.id == point.id)
            return candidate;
    }
    return point;
}

ScaleAndRotation calcScaleAndRotation(const PinchZoomData &previous, const PinchZoomData &current) {
    if (current.points.isEmpty())
        return {};
    double ratios = 0;
    double turns = 0;
    for (const TouchPoint &p : current.points) {
        const TouchPoint &partner = getPointById(p, previous.points);
        // A partner on its centroid has neither a distance to compare nor a direction.
        if (partner.length < kMinLength) {
            ratios += 1;
            continue;
        }
        ratios += p.length / partner.length;
        turns += tl::vec::angleDiff(p.angle, partner.angle);
    }
    const auto count = double(current.points.size());
    return {ratios / count, turns / count};
}

GestureRecord *GestureRecord::of(const QObject &object) {
    return object.findChild<GestureRecord *>(QString(), Qt::FindDirectChildrenOnly);
}

std::optional<PinchZoomData> gestureRecord(const tl::DisplayObject &object) {
    const GestureRecord *stored = GestureRecord::of(object);
    return stored ? stored->data : std::nullopt;
}

void doPinchZoom(tl::DisplayObject *object, const QList<TouchPoint> *points, bool rotationLock,
                 bool scaleLock) {
    if (!object)
        return;
    std::optional<PinchZoomData> previous = gestureRecord(*object);
    if (!points || !previous || points->size() != previous->points.size()) {
        previous.reset();
        discardRecord(*object);
        if (!points || points->isEmpty())
            return;
    }

    PinchZoomData record;
    record.imgpos = getImgPos(*object);
    CentrePoints centred = getCentrePoints(*points);
    record.centre = centred.centre;
    record.points = std::move(centred.points);
    calcDistancesAndAngles(record);

    if (previous) {
        record.imgpos += record.centre - previous->centre;
        ScaleAndRotation change;
        if (record.points.size() >= 2) {
            change = calcScaleAndRotation(*previous, record);
            if (scaleLock)
                change.scale = 1;
            if (rotationLock)
                change.rotation = 0;
        }
        record.imgpos = record.centre + (record.imgpos - record.centre) * change.scale;
        record.imgpos = tl::vec::rotateAbout(record.imgpos, record.centre, change.rotation, false);

        const double rotation = object->rotation() + change.rotation;
        const double xScale = object->xScale() * change.scale;
        const double yScale = object->yScale() * change.scale;
        // Fingers far off the screen, or a spread from a hair's breadth, can take a step past
        // what a double holds: such a step moves nothing and only sets a new starting point.
        if (std::isfinite(record.imgpos.x()) && std::isfinite(record.imgpos.y()) &&
            std::isfinite(rotation) && std::isfinite(xScale) && std::isfinite(yScale)) {
            placeAt(*object, record.imgpos);
            object->setRotation(rotation);
            object->setXScale(xScale);
            object->setYScale(yScale);
            record.scalefactor = change.scale;
            record.rotation = change.rotation;
        }
    }
    storeRecord(*object, record);
}

} // namespace pinchlib
