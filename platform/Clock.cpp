#include "platform/Clock.h"

#include <QCoreApplication>

namespace tl {

namespace {
constexpr qint64 kMaxStepMs = 16;
}

AnimationClock::AnimationClock(Mode mode, QObject *parent)
    : QAnimationDriver(parent)
    , m_mode(mode) {
    m_wall.start();
    m_ticker.setInterval(kFrameMs);
    m_ticker.setTimerType(Qt::PreciseTimer);
    connect(&m_ticker, &QTimer::timeout, this, [this] {
        if (isRunning())
            advance();
    });
}

qint64 AnimationClock::now() const {
    return m_mode == Mode::Manual ? m_virtual : m_wall.elapsed();
}

qint64 AnimationClock::elapsed() const {
    return now() - m_runStart;
}

void AnimationClock::advance() {
    QAnimationDriver::advance();
    emit advanced();
}

void AnimationClock::start() {
    m_runStart = now();
    QAnimationDriver::start();
    if (m_mode == Mode::Real)
        m_ticker.start();
}

void AnimationClock::stop() {
    m_ticker.stop();
    QAnimationDriver::stop();
}

void AnimationClock::flush() {
    // Starting an animation takes two queued steps; deleted objects go last.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void AnimationClock::advanceBy(qint64 ms) {
    flush();
    qint64 remaining = ms;
    while (remaining > 0) {
        const qint64 step = qMin(kMaxStepMs, remaining);
        m_virtual += step;
        remaining -= step;
        // Advancing a stopped driver would restart it on a stale clock.
        if (isRunning())
            advance();
        flush();
    }
}

void AnimationClock::advanceFrame() {
    flush();
    m_virtual += kFrameMs;
    if (isRunning())
        advance();
    flush();
}

} // namespace tl
