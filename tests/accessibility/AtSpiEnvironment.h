#pragma once

#include <QSize>
#include <QString>

// What the AT-SPI tests share: the window's shape, and why no reader's desktop runs, if so.
class AtSpiEnvironment {
public:
    // The app's window, in logical pixels: a phone's 320 x 568, one unit a pixel.
    static constexpr QSize kWindow{320, 568};

    // Empty while the desktop runs.
    static QString unavailable();
    static void setUnavailable(const QString &why);
};
