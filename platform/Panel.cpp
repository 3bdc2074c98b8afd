#include "platform/Panel.h"

#include "platform/Runtime.h"

namespace tl {

namespace {
constexpr double kDefaultHeightOfH = 0.33;
} // namespace

Panel::Panel(Runtime &runtime, const PanelOptions &options, QGraphicsItem *parent)
    : Container(options.width.value_or(runtime.W()),
                options.height.value_or(kDefaultHeightOfH * runtime.H()), parent)
    , m_options(options) {
    const double left = runtime.W() / 2 - options.anchorOfWidth * width();
    setPos(left + width() / 2, closedCentreY());
}

void Panel::show(double bottom) {
    move(bottom - height() / 2, m_options.inEasing);
}

void Panel::hide() {
    move(closedCentreY(), m_options.outEasing);
}

void Panel::showNow(double bottom) {
    m_motion.cancel();
    setY(bottom - height() / 2);
}

void Panel::setClosedBottom(double bottom) {
    const bool resting = !m_motion.running() && y() == closedCentreY();
    m_closedBottom = bottom;
    if (resting)
        setY(closedCentreY());
}

bool Panel::open() const {
    return y() > closedCentreY();
}

void Panel::move(double centreY, Easing easing) {
    // A motion still running goes on; the two share the property until the first ends.
    m_motion = tween(this, "y", centreY, m_options.speed, easing);
}

} // namespace tl
