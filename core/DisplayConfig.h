#pragma once

#include <QSize>
#include <QSizeF>

// What the platform applies before the first screen is built: the content area and the
// button scale factor, both from the pixel aspect ratio r (height over width, in portrait).
struct DisplayConfig {
    static QSizeF contentSize(double r);
    // The four bands of r that measures drawn at a fixed design size follow: below 1.5, below
    // 1.6, below 1.7, and from 1.7 on (0 to 3).
    static int ratioBand(double r);
    static constexpr int kRatioBands = 4;
    static double buttonScale(double r); // v
    static double aspectRatio(QSize pixels);
    // The same of a safe area, whose sides need not be whole pixels.
    static double aspectRatio(QSizeF pixels);
};
