#pragma once

#include "platform/Container.h"
#include "platform/Tween.h"

#include <optional>

namespace tl {

class Runtime;

struct PanelOptions {
    std::optional<double> width;       // default: W
    std::optional<double> height;      // default: 0.33 H
    double anchorOfWidth = 0.5;        // this point of its width stands on the centre line
    int speed = 500;                   // ms per motion
    Easing inEasing = Easing::Linear;  // show
    Easing outEasing = Easing::Linear; // hide
};

// A clipping panel that drops down from the top edge and goes back up. It starts closed,
// wholly above the content area, placed across by anchorOfWidth.
class Panel : public Container {
    Q_OBJECT
public:
    Panel(Runtime &runtime, const PanelOptions &options, QGraphicsItem *parent = nullptr);

    // Animates the bottom edge down to `bottom` (content units from the top).
    void show(double bottom);
    void hide();

    double closedCentreY() const { return -height() / 2; }
    double bottomEdge() const { return y() + height() / 2; }

private:
    void move(double centreY, Easing easing);

    PanelOptions m_options;
};

} // namespace tl
