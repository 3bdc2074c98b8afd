#pragma once

#include "platform/Container.h"
#include "platform/Tween.h"

#include <functional>
#include <optional>

namespace tl {

class Runtime;

struct PanelOptions {
    QString location = QStringLiteral("top"); // the edge it drops from; only "top" is known
    std::optional<double> width;              // default: W
    std::optional<double> height;             // default: 0.33 H
    int speed = 500;                          // ms per motion
    Easing inEasing = Easing::Linear;         // show
    Easing outEasing = Easing::Linear;        // hide
    std::function<void()> onComplete;         // called when a motion ends
};

// A clipping panel that drops down from the top edge and goes back up. It starts closed,
// wholly above the content area. The point at 0.42 of its width lies on the content's
// vertical centre line.
class Panel : public Container {
    Q_OBJECT
public:
    Panel(Runtime &runtime, const PanelOptions &options, QGraphicsItem *parent = nullptr);

    // Animates the bottom edge down to `bottom` (content units from the top).
    void show(double bottom);
    void hide();

    double closedCentreY() const { return -height() / 2; }
    double bottomEdge() const { return y() + height() / 2; }
    // "shown" or "hidden" as a motion starts, only when a completion listener was given.
    QString completeState() const { return m_completeState; }
    const PanelOptions &options() const { return m_options; }

private:
    void move(double centreY, Easing easing, const char *state);

    PanelOptions m_options;
    QString m_completeState;
};

} // namespace tl
