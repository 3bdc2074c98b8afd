/*
 * Starts property animations and stops them early. tween() makes an animation owned by its target
 * and returns a weak handle to it; a natural end schedules its deletion and then calls done, while
 * cancel() drops that callback and asks for the deletion itself.
 */
#include "platform/Tween.h"

namespace tl {

QEasingCurve curve(Easing easing) {
    switch (easing) {
    case Easing::Linear:
        return QEasingCurve::Linear;
    case Easing::OutBack:
        return QEasingCurve::OutBack;
    case Easing::OutCubic:
        return QEasingCurve::OutCubic;
    case Easing::InExpo:
        return QEasingCurve::InExpo;
    case Easing::OutExpo:
        return QEasingCurve::OutExpo;
    case Easing::OutQuad:
        return QEasingCurve::OutQuad;
    }
    return QEasingCurve::Linear;
}

void TweenHandle::cancel() {
    if (m_animation) {
        // Removes tween()'s finished handler, and its deleteLater() with it, which is why the
        // deletion is asked for again below.
        QObject::disconnect(m_animation, &QAbstractAnimation::finished, nullptr, nullptr);
        m_animation->stop();
        m_animation->deleteLater();
    }
    m_animation = nullptr;
}

TweenHandle tween(QObject *target, const char *property, double end, int ms, Easing easing,
                  std::function<void()> done) {
    auto *animation = new QPropertyAnimation(target, property, target);
    animation->setEndValue(end);
    // A duration of 0 or less becomes 1 ms; Qt refuses a negative one.
    animation->setDuration(qMax(1, ms));
    animation->setEasingCurve(curve(easing));
    QObject::connect(animation, &QAbstractAnimation::finished, target,
                     [animation, done = std::move(done)] {
                         animation->deleteLater();
                         if (done)
                             done();
                     });
    animation->start();
    return TweenHandle(animation);
}

} // namespace tl
