#pragma once

#include <QSize>
#include <QSizeF>

// What the platform applies before the first screen is built: the content area and the
// button scale factor, both from the pixel aspect ratio r (height over width, in portrait).
struct DisplayConfig {
    static constexpr int kFramesPerSecond = 30;

    static QSizeF contentSize(double r);
    static double buttonScale(double r); // v
    static double aspectRatio(QSize pixels);
};
