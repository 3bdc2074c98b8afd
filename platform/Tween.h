#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QPropertyAnimation>
#include <functional>

namespace tl {

enum class Easing { Linear, OutBack, OutCubic, InExpo, OutExpo, OutQuad };

QEasingCurve curve(Easing easing);

// A running animation of one property; empty once it has ended or was cancelled.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(QPropertyAnimation *animation)
        : m_animation(animation) {}
    bool running() const {
        return m_animation && m_animation->state() == QAbstractAnimation::Running;
    }
    // Stops the animation where it stands; its completion callback is not called.
    void cancel();

private:
    QPointer<QPropertyAnimation> m_animation;
};

// Animates a property of a display object ("x", "y", "opacity", "rotation", "xScale", …)
// from its current value to `end` over `ms` milliseconds on the app's one clock. The
// animation belongs to the target and goes with it; `done` runs when it ends, never after
// the target is gone.
TweenHandle tween(QObject *target, const char *property, double end, int ms, Easing easing,
                  std::function<void()> done = {});

} // namespace tl
