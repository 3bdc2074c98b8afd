#pragma once

#include "platform/Result.h"
#include "platform/ShotWriter.h"
#include "platform/TouchEvent.h"

#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QPointF>
#include <QSet>
#include <QStringList>
#include <memory>

class QPointingDevice;

namespace tl {

class Runtime;

// Drives a running app the way a person would, for tests and the script mode: fingers and
// the mouse through the real view and router, the clock by exact milliseconds, alerts by
// their buttons; and reads back the display tree, the alert showing and the URLs handed out.
// Touches use real touch events when `deviceTouch`, the mouse (one finger) otherwise.
class Driver {
public:
    Driver(Runtime &runtime, bool deviceTouch);
    ~Driver();

    bool deviceTouch() const { return m_deviceTouch; }

    // One phase of finger `id`, at a content point. Returns false (and does nothing) for a
    // phase that makes no sense now: a second press of a finger that is down, a move of one
    // that is not, or a second finger on the mouse. While an alert shows, a finger put down
    // reaches nothing of the app until it lifts: the native alert is modal. A finger already
    // down when an alert comes up is cancelled by the app; what it does afterwards reaches
    // nothing. A cancel cancels every finger down, as the system does.
    bool press(QPointF pos, int id = 1);
    bool move(QPointF pos, int id = 1);
    bool release(QPointF pos, int id = 1);
    bool cancel(QPointF pos, int id = 1);
    bool tap(QPointF pos, int id = 1);
    // Several fingers moved in one touch event, as a touch screen reports fingers that move
    // together (device touch only). False, with nothing done, unless each of them is down
    // and no alert shows.
    bool moveTogether(const QMap<int, QPointF> &fingers);
    // Press, `steps` evenly spaced moves 16 ms apart on the clock, release at the end.
    bool drag(QPointF from, QPointF to, int steps = 10, int id = 1);
    bool fingerDown(int id) const { return m_down.contains(id) || m_underAlert.contains(id); }
    // A mouse wheel turned by `notches` (positive: away from the user, towards the top) or,
    // with `pixels` non-zero, a touchpad's two fingers moved that far down the window,
    // over a content point. Goes through the view as the window's own wheel events do.
    void wheel(QPointF pos, double notches, double pixels = 0);

    void wait(qint64 ms);

    // Writes what the screen shows as a PNG file, whole or not at all (see writeFileSafely);
    // fails with the reason it could not be written.
    Result<void> shot(const QString &path);
    // The same, the file encoded and written on a worker thread while the app goes on;
    // finishShots() waits for them and returns those that could not be written.
    void shotLater(const QString &path);
    // The same into the file `name` of a folder opened beforehand.
    void shotLater(std::shared_ptr<const OpenFolder> folder, const QString &name);
    QList<ShotFailure> finishShots();
    // The display tree, one JSON object per object, bottom to top in drawing order; what fills
    // the screen beneath the rest (and so may reach under the phone's glass) says so.
    QList<QJsonObject> tree() const;
    // The tree an assistive reader finds, through Qt's accessibility interfaces, depth first
    // in reading order: one object per node with its depth, role, name, state, place in
    // content units and actions (a scroll view or an adjustable also its value and range,
    // an adjustable what a reader says of its value).
    QList<QJsonObject> accessibleTree() const;
    // Presses the first shown control of that name in reading order through its accessible
    // actions, as a reader does: it moves to it (a scroll view brings it into view), then
    // presses it. Fails with the reason it could not.
    Result<void> accessiblePress(const QString &name);
    // Steps the first shown adjustable of that name by +1 or -1 as a reader does (moves to
    // it, then increases or decreases it). Fails with the reason it could not.
    Result<void> accessibleStep(const QString &name, int direction);
    QJsonObject alert() const;  // empty when none
    bool alertPress(int index); // from 0
    QStringList urls() const;

    static constexpr qint64 kDragStepMs = 16;
    static constexpr int kMaxFingers = 10;

private:
    // Does `action` to the first node of that name that can take it; `what` it must be.
    Result<void> accessibleAction(const QString &name, const QString &action, const QString &what);
    enum class Kind { Press, Move, Release };
    bool touch(Kind kind, QPointF pos, int id);
    bool mouse(Kind kind, QPointF pos);
    QImage screen();

    Runtime &m_runtime;
    bool m_deviceTouch;
    std::unique_ptr<QPointingDevice> m_device; // ours: it goes with the driver
    QMap<int, QPointF> m_down;                 // fingers down, content units
    QSet<int> m_underAlert; // fingers put down while an alert showed: the app never saw them
    std::unique_ptr<ShotWriter> m_shots;
};

} // namespace tl
