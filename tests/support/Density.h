#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QSize>

// Device pixels per logical pixel that this test program runs at: 1, or 2 and 3 where ctest
// runs it again as a phone draws (tessaline_at_densities). Child processes inherit it.
inline double testDensity() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1;
}

// A size in logical pixels as device pixels at the test's density.
inline QSize inDevicePixels(QSize logical) {
    return logical * testDensity();
}
