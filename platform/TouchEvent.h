#pragma once

#include <QPointF>
#include <QString>

namespace tl {

// The phases of one finger's touch, in content units.
enum class Phase { Pressed, Moved, Released, Cancelled };

QString phaseName(Phase phase);

struct TouchEvent {
    Phase phase = Phase::Pressed;
    QPointF pos;     // where the finger is now, content units
    QPointF start;   // where this touch began, content units
    int id = 1;      // the same for one finger from event to event
    qint64 time = 0; // milliseconds since start, on the app's clock

    double x() const { return pos.x(); }
    double y() const { return pos.y(); }
};

// A press and release that stayed within tapSlop of where it began.
struct TapEvent {
    QPointF pos;
    int id = 1;
};

} // namespace tl
