#pragma once

#include "platform/DisplayObject.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QGraphicsScene;

namespace tl {

// Routes touches in content units to display objects: the topmost shown object under the
// finger that takes a touch keeps it, after the objects around it have declined to take it
// over; what none takes goes to the app-wide handlers (docs/touch.md).
class TouchRouter : public QObject {
    Q_OBJECT
public:
    // How far a touch may go from its press, in content units, and still end as a tap.
    static constexpr double kTapSlop = 10;

    explicit TouchRouter(QGraphicsScene &scene, QObject *parent = nullptr);

    void dispatch(const TouchEvent &event);

    void setFocus(DisplayObject *object, int touchId);
    void clearFocus(int touchId);
    DisplayObject *focus(int touchId) const;
    // Gives the touch to `taker`: the object that had its focus is sent a cancel, `taker`
    // gets the focus and then this event.
    void handOver(DisplayObject *taker, const TouchEvent &event);

    // Presses a control and releases it at `at` at once, as a finger that never moves would,
    // straight to the control's own handler whatever lies above it: an assistive reader's
    // press. `touchId` is one no finger uses.
    void activate(DisplayObject *control, QPointF at, int touchId, qint64 time);

    void setAppTouchHandler(DisplayObject::TouchHandler handler) {
        m_appTouch = std::move(handler);
    }
    void setAppTapHandler(DisplayObject::TapHandler handler) { m_appTap = std::move(handler); }
    void clearAppTouchHandler() { m_appTouch = nullptr; }
    void clearAppTapHandler() { m_appTap = nullptr; }
    bool hasAppTouchHandler() const { return bool(m_appTouch); }
    bool hasAppTapHandler() const { return bool(m_appTap); }

    // Off: only one finger at a time; the others are ignored until it lifts.
    void setMultitouch(bool on) { m_multitouch = on; }
    bool multitouch() const { return m_multitouch; }

    // The objects under a content point, topmost first, that are shown and not clipped away.
    QList<DisplayObject *> objectsAt(QPointF pos) const;

private:
    struct Active {
        QPointF start;
        bool takenByObject = false;
        bool strayed = false; // went farther than kTapSlop from the start at some point
    };
    bool deliver(DisplayObject *object, const TouchEvent &event);
    // Offers the event to the objects around `holder`, innermost first; true when one took it.
    bool offerToEnclosing(DisplayObject *holder, const TouchEvent &event);
    void offerTap(const TouchEvent &event, const Active &state);

    QGraphicsScene &m_scene;
    QHash<int, Active> m_active;
    QHash<int, QPointer<DisplayObject>> m_focus;
    DisplayObject::TouchHandler m_appTouch;
    DisplayObject::TapHandler m_appTap;
    bool m_multitouch = false;
};

} // namespace tl
