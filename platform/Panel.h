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
// wholly above the content area (or above the edge set by setClosedBottom), placed across by
// anchorOfWidth.
class Panel : public Container {
    Q_OBJECT
public:
    Panel(Runtime &runtime, const PanelOptions &options, QGraphicsItem *parent = nullptr);

    // Animates the bottom edge down to `bottom` (content units from the top).
    void show(double bottom);
    void hide();

    // Shows it at `bottom` at once, as a show motion ends.
    void showNow(double bottom);
    // Where its bottom edge rests closed (content units from the top; 0 unless set): the
    // screen's top edge where the screen reaches above the content area. A closed panel at rest
    // moves there.
    void setClosedBottom(double bottom);
    double closedCentreY() const { return m_closedBottom - height() / 2; }
    double bottomEdge() const { return y() + height() / 2; }
    // Whether it stands (or moves) below its closed place.
    bool open() const;

private:
    void move(double centreY, Easing easing);

    PanelOptions m_options;
    double m_closedBottom = 0;
    TweenHandle m_motion;
};

} // namespace tl
