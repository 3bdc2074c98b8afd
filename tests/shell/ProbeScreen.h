#pragma once

#include "ui/AppScreen.h"

// A screen that draws only the frame and the content panel, to check the frame on its own.
class ProbeScreen : public AppScreen {
    Q_OBJECT
public:
    ProbeScreen(App &app, const QString &name, const FrameLook &look);

    int builds = 0;

    // Registers "probe" (standard frame, catalogue highlighted) and "probe-compact".
    static void registerWith(App &app);

protected:
    void build() override;

private:
    FrameLook m_look;
};
