#pragma once

#include "platform/Circle.h"
#include "screens/news/PinchLib.h"

// A touch marker of the desktop simulator: a circle on the top level of the display that
// stands for one finger on an article page, known to the pinch zoom by its id.
class TouchMarker : public tl::Circle {
    Q_OBJECT
public:
    static constexpr double kRadius = 25; // units
    static constexpr double kStroke = 2;  // units
    static constexpr double kOpacity = 0.6;

    TouchMarker(qint64 id, QGraphicsItem *parent);

    qint64 id() const { return m_id; }
    // The finger it stands for, where the marker's centre is.
    pinchlib::TouchPoint touchPoint() const { return {x(), y(), m_id}; }

private:
    qint64 m_id;
};
