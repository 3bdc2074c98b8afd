/*
 * Carries each finger's events, by touch id, to whatever should have them. dispatch() sends an
 * event to the object that holds the finger's focus, or else offers it down the stack of objects
 * under the point, and to the app's handler if none takes it. A release that never strayed is then
 * offered as a tap. m_active keeps a finger's state from press to end and m_focus its holder;
 * dispatch() drops both when the touch ends.
 */
#include "platform/TouchRouter.h"

#include <QGraphicsScene>
#include <QLineF>

namespace tl {

TouchRouter::TouchRouter(QGraphicsScene &scene, QObject *parent)
    : QObject(parent)
    , m_scene(scene) {}

namespace {
bool onDisplay(const QGraphicsItem *item) {
    return item && item->scene() && item->isVisible();
}

bool clippedAway(const QGraphicsItem *item, QPointF scenePos) {
    for (const QGraphicsItem *a = item->parentItem(); a; a = a->parentItem()) {
        if ((a->flags() & QGraphicsItem::ItemClipsChildrenToShape) &&
            !a->contains(a->mapFromScene(scenePos)))
            return true;
    }
    return false;
}
} // namespace

QList<DisplayObject *> TouchRouter::objectsAt(QPointF pos) const {
    QList<DisplayObject *> found;
    const QList<QGraphicsItem *> items =
        m_scene.items(pos, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem *item : items) {
        auto *object = dynamic_cast<DisplayObject *>(item->toGraphicsObject());
        if (!object || !onDisplay(object) || object->effectiveOpacity() <= 0 ||
            clippedAway(object, pos))
            continue;
        found.append(object);
    }
    return found;
}

bool TouchRouter::deliver(DisplayObject *object, const TouchEvent &event) {
    // A handler may discard its own object: discard() frees it only after this event.
    return object->touch(event);
}

bool TouchRouter::offerToEnclosing(DisplayObject *holder, const TouchEvent &event) {
    for (QGraphicsItem *item = holder->parentItem(); item; item = item->parentItem()) {
        auto *around = dynamic_cast<DisplayObject *>(item->toGraphicsObject());
        if (around && around->takeOver(holder, event))
            return true;
    }
    return false;
}

void TouchRouter::dispatch(const TouchEvent &in) {
    TouchEvent event = in;
    if (event.phase == Phase::Pressed) {
        // With multitouch off, a second finger gets no entry, so its moves and release are dropped
        // below too.
        if (!m_multitouch && !m_active.isEmpty())
            return;
        m_active.insert(event.id, Active{event.pos, false});
    } else if (!m_active.contains(event.id)) {
        return; // a finger we ignored, or never saw pressed
    }
    event.start = m_active.value(event.id).start;
    // Straying sticks: a finger that leaves the slop and comes back to its start still makes no
    // tap.
    if (QLineF(event.start, event.pos).length() > kTapSlop)
        m_active[event.id].strayed = true;

    bool handled = false;
    if (DisplayObject *focused = focus(event.id)) {
        if (!offerToEnclosing(focused, event))
            deliver(focused, event);
        // Whatever the holder returned, the event counts as handled and stays from the app's
        // handler.
        handled = true;
    } else {
        for (DisplayObject *object : objectsAt(event.pos)) {
            if (!object->handlesTouch())
                continue;
            // What the object lies in may take a press before it (a moving list stops).
            if ((event.phase == Phase::Pressed && offerToEnclosing(object, event)) ||
                deliver(object, event)) {
                handled = true;
                break;
            }
        }
    }
    // operator[] would create a missing entry: if a handler ended this touch through a nested
    // dispatch, the revived entry would block later presses while multitouch is off.
    if (handled && m_active.contains(event.id))
        m_active[event.id].takenByObject = true;
    if (!handled && m_appTouch) {
        // Copy: the handler may replace or clear itself.
        const DisplayObject::TouchHandler handler = m_appTouch;
        handler(event);
    }

    if (event.phase == Phase::Released || event.phase == Phase::Cancelled) {
        // Both entries go before the tap is offered, so a tap handler finds the finger already up.
        const Active ended = m_active.take(event.id);
        m_focus.remove(event.id);
        if (event.phase == Phase::Released && !ended.strayed)
            offerTap(event, ended);
    }
}

void TouchRouter::offerTap(const TouchEvent &event, const Active &state) {
    const TapEvent tapEvent{event.pos, event.id};
    for (DisplayObject *object : objectsAt(event.pos)) {
        if (object->handlesTap() && object->tap(tapEvent))
            return;
    }
    // Objects are offered the tap even when another took the touch; the app gets it only if none
    // did.
    if (!state.takenByObject && m_appTap) {
        const DisplayObject::TapHandler handler = m_appTap;
        handler(tapEvent);
    }
}

void TouchRouter::activate(DisplayObject *control, QPointF at, int touchId, qint64 time) {
    QPointer<DisplayObject> guard(control);
    TouchEvent event{Phase::Pressed, at, at, touchId, time};
    deliver(control, event);
    if (guard) {
        event.phase = Phase::Released;
        deliver(guard, event);
    }
    // This press never enters m_active, so dispatch() does not clean up a focus that the control
    // took during it.
    m_focus.remove(touchId);
}

void TouchRouter::setFocus(DisplayObject *object, int touchId) {
    if (object)
        m_focus.insert(touchId, object);
    else
        m_focus.remove(touchId);
}

void TouchRouter::clearFocus(int touchId) {
    m_focus.remove(touchId);
}

DisplayObject *TouchRouter::focus(int touchId) const {
    const auto it = m_focus.constFind(touchId);
    // A holder that is hidden or off the scene loses its say, and dispatch() searches under the
    // finger again.
    if (it == m_focus.constEnd() || !onDisplay(it->data()))
        return nullptr;
    return it->data();
}

void TouchRouter::handOver(DisplayObject *taker, const TouchEvent &event) {
    DisplayObject *previous = focus(event.id);
    if (previous && previous != taker) {
        TouchEvent cancel = event;
        cancel.phase = Phase::Cancelled;
        deliver(previous, cancel);
    }
    // Set after the cancel: a previous holder that clears its focus when cancelled would otherwise
    // remove the taker's.
    m_focus.insert(event.id, taker);
    deliver(taker, event);
}

} // namespace tl
