#pragma once

#include "app/ui/AppScreen.h"

// A screen that draws only the frame and the content panel, to check the frame on its own.
class ProbeScreen : public AppScreen {
    Q_OBJECT
public:
    ProbeScreen(App &app, const QString &name, const FrameSpec &look);

    int builds = 0;

    // Registers "probe" (standard frame, catalogue highlighted) and "probe-compact".
    static void registerWith(App &app);

protected:
    void build() override;

private:
    FrameSpec m_look;
};
