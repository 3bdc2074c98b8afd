#include "platform/ScrollView.h"

#include "platform/Group.h"
#include "platform/TouchRouter.h"

#include <cmath>

namespace tl {

namespace {
constexpr qint64 kVelocityWindowMs = 100;
// A finger that has stood still this long before it lifts has stopped the content: its
// release flings nothing, however fast it moved before.
constexpr qint64 kRestMs = 50;
constexpr double kMinFlingSpeed = 0.05; // content units per ms
constexpr double kOverscrollResistance = 0.5;
} // namespace

ScrollView::ScrollView(TouchRouter &router, double width, double height, QGraphicsItem *parent)
    : DisplayObject(Kind::Scroll, parent)
    , m_router(router)
    , m_size(width, height)
    , m_content(new Group(this)) {
    setFlag(ItemClipsChildrenToShape);
}

QRectF ScrollView::boundingRect() const {
    return QRectF(QPointF(0, 0), m_size);
}

double ScrollView::scrollY() const {
    return m_content->y();
}

void ScrollView::setScrollY(double y) {
    m_content->setY(y);
}

double ScrollView::minScrollY() const {
    const QRectF items = m_content->childrenBoundingRect();
    const double bottom = items.isNull() ? 0 : items.bottom();
    return qMin(0.0, m_size.height() - (bottom + m_bottomPadding));
}

void ScrollView::scrollToY(double y, int ms) {
    m_motion.cancel();
    const double target = qBound(minScrollY(), y, 0.0);
    // Already there: nothing moves, and a finger put down meanwhile is no stopping touch.
    if (target == scrollY())
        return;
    glideTo(target, ms, Easing::OutCubic);
}

void ScrollView::wheel(double units, bool glide) {
    if (m_dragging)
        return;
    // Notches in quick succession add up: each one goes on from where the last was heading.
    const bool gliding = m_wheelGlide && m_motion.running();
    const double from = gliding ? m_wheelTarget : scrollY();
    const double target = qBound(minScrollY(), from + units, 0.0);
    m_motion.cancel();
    m_wheelGlide = false;
    // At an end nothing glides: a finger put down then is an ordinary touch.
    if (!glide || target == scrollY()) {
        setScrollY(target);
        return;
    }
    glideTo(target, kWheelMs, Easing::OutCubic);
    m_wheelGlide = true;
    m_wheelTarget = target;
}

void ScrollView::glideTo(double target, int ms, Easing easing) {
    m_motion = tween(m_content, "y", target, ms, easing);
    m_motionTarget = target;
}

void ScrollView::jumpToY(double y) {
    m_motion.cancel();
    setScrollY(qBound(minScrollY(), y, 0.0));
}

void ScrollView::beginDrag(const TouchEvent &event) {
    m_motion.cancel();
    m_dragging = true;
    m_touchId = event.id;
    // The content follows the finger from where it pressed: a touch handed over from a
    // control has already gone past the hand-over, and that way counts. Grabbed where it was
    // handed over, a finger that moved 8 units and lifted would have moved nothing.
    m_grabY = event.start.y();
    m_grabScrollY = scrollY();
    m_samples = {{event.time, event.y()}};
}

bool ScrollView::pastHandOver(const TouchEvent &event) {
    return std::abs(event.x() - event.start.x()) > kHandOverDistance ||
           std::abs(event.y() - event.start.y()) > kHandOverDistance;
}

bool ScrollView::takeOver(DisplayObject *holder, const TouchEvent &event) {
    Q_UNUSED(holder);
    if (event.phase == Phase::Pressed) {
        if (!moving())
            return false;
        // Content within a hand-over of where it is heading looks still: it stands there at
        // once, and the press goes on to the control under the finger.
        if (std::abs(m_motionTarget - scrollY()) <= kHandOverDistance) {
            jumpToY(m_motionTarget);
            return false;
        }
        // Otherwise the finger stops it, and that is all it does: the control passing under
        // it never sees the press. The touch is the view's from the start.
    } else if (event.phase != Phase::Moved || !pastHandOver(event)) {
        return false;
    }
    // From this event on the touch scrolls the content; the holder is told it was cancelled.
    beginDrag(event);
    m_router.handOver(this, event);
    return true;
}

double ScrollView::velocity() const {
    if (m_samples.size() < 2)
        return 0;
    const Sample &last = m_samples.last();
    // Only recent movement counts: a finger that rested before lifting flings nothing.
    qint64 lastMoved = m_samples.first().time;
    for (qsizetype i = m_samples.size() - 1; i > 0; --i) {
        if (m_samples.at(i).y != m_samples.at(i - 1).y) {
            lastMoved = m_samples.at(i).time;
            break;
        }
    }
    if (last.time - lastMoved >= kRestMs)
        return 0;
    const Sample *first = &m_samples.last();
    for (const Sample &s : m_samples) {
        if (last.time - s.time <= kVelocityWindowMs) {
            first = &s;
            break;
        }
    }
    const qint64 dt = last.time - first->time;
    return dt > 0 ? (last.y - first->y) / double(dt) : 0;
}

void ScrollView::endDrag(bool fling) {
    m_dragging = false;
    m_touchId = -1;
    const double lowest = minScrollY();
    const double y = scrollY();
    if (y > 0 || y < lowest) {
        glideTo(qBound(lowest, y, 0.0), kBounceMs, Easing::OutCubic);
        return;
    }
    const double v = fling ? velocity() : 0;
    if (std::abs(v) < kMinFlingSpeed)
        return;
    // Constant deceleration: the distance is v²/2a, covered in v/a; an ease-out-quad curve
    // has exactly that profile. Stop at the end of the range.
    const double duration = std::abs(v) / kDeceleration;
    const double target = qBound(lowest, y + v * duration / 2, 0.0);
    glideTo(target, int(duration), Easing::OutQuad);
}

bool ScrollView::touch(const TouchEvent &event) {
    switch (event.phase) {
    case Phase::Pressed:
        m_router.setFocus(this, event.id);
        beginDrag(event);
        return true;
    case Phase::Moved: {
        if (!m_dragging || event.id != m_touchId)
            return false;
        double y = m_grabScrollY + (event.y() - m_grabY);
        const double lowest = minScrollY();
        if (y > 0)
            y *= kOverscrollResistance;
        else if (y < lowest)
            y = lowest + (y - lowest) * kOverscrollResistance;
        setScrollY(y);
        m_samples.append({event.time, event.y()});
        if (m_samples.size() > 32)
            m_samples.removeFirst();
        return true;
    }
    case Phase::Released:
    case Phase::Cancelled:
        if (!m_dragging || event.id != m_touchId)
            return false;
        m_samples.append({event.time, event.y()});
        // A touch the system took away (an alert came up) leaves the content where it is.
        endDrag(event.phase == Phase::Released);
        return true;
    }
    return false;
}

} // namespace tl
