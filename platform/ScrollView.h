#pragma once

#include "platform/DisplayObject.h"
#include "platform/Tween.h"

#include <QVector>

namespace tl {

class Group;
class TouchRouter;

// A vertical scroll view: it clips content(), whose y is the scroll offset (0 at the top,
// negative once moved up); a drag moves it, a release flings it, and a control inside keeps a
// touch only until the finger goes kHandOverDistance from its press (docs/touch.md).
class ScrollView : public DisplayObject {
    Q_OBJECT
public:
    static constexpr double kDeceleration = 0.0025; // content units per ms²
    static constexpr int kBounceMs = 300;
    static constexpr double kHandOverDistance = 5; // content units

    ScrollView(TouchRouter &router, double width, double height, QGraphicsItem *parent = nullptr);

    Group *content() const { return m_content; }
    double width() const { return m_size.width(); }
    double height() const { return m_size.height(); }

    void setBottomPadding(double units) { m_bottomPadding = units; }
    double bottomPadding() const { return m_bottomPadding; }
    void setId(const QString &id) { setName(id); }

    double scrollY() const;
    // The lowest offset: the content's lowest item plus the padding at the bottom edge.
    double minScrollY() const;
    // Scrolls to an offset over ms milliseconds, kept inside the scroll range.
    void scrollToY(double y, int ms);
    // Stands at an offset at once, kept inside the scroll range; any motion stops.
    void jumpToY(double y);
    bool moving() const { return m_motion.running(); }
    // A mouse wheel or touchpad over the view, in content units (positive: the content moves
    // down, as a finger drawn down moves it). A wheel's notch glides there over kWheelMs;
    // a touchpad's steady stream moves at once. Either stays inside the scroll range and
    // does nothing while a finger holds the view.
    void wheel(double units, bool glide);
    static constexpr int kWheelMs = 120;

    // Whether a touch has gone far enough from its press to become this view's.
    static bool pastHandOver(const TouchEvent &event);

    bool handlesTouch() const override { return true; }
    bool touch(const TouchEvent &event) override;
    bool takeOver(DisplayObject *holder, const TouchEvent &event) override;

    QRectF boundingRect() const override;

private:
    struct Sample {
        qint64 time;
        double y;
    };
    void beginDrag(const TouchEvent &event);
    void endDrag(bool fling); // fling: on with the finger's speed, or only back into range
    void setScrollY(double y);
    void glideTo(double target, int ms, Easing easing); // the one motion, on the clock
    double velocity() const;                            // content units per ms, from the last moves

    TouchRouter &m_router;
    QSizeF m_size;
    Group *m_content;
    double m_bottomPadding = 0;
    bool m_dragging = false;
    int m_touchId = -1;
    double m_grabY = 0;
    double m_grabScrollY = 0;
    QVector<Sample> m_samples;
    TweenHandle m_motion;
    double m_motionTarget = 0; // where m_motion is heading
    bool m_wheelGlide = false; // m_motion is a wheel's glide, heading for m_wheelTarget
    double m_wheelTarget = 0;
};

} // namespace tl
