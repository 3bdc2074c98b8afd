#include "app/DisplayConfig.h"

#include <QtGlobal>

namespace {
constexpr double kTallBound = 1.3; // above it the width is fixed, below it the height
constexpr double kFixedWidth = 320;
constexpr double kFixedHeight = 480;
} // namespace

QSizeF DisplayConfig::contentSize(double r) {
    // Exactly 1.3 takes the second form of both measures, as the rule is written.
    const double w = r > kTallBound ? kFixedWidth : kFixedHeight / r;
    const double h = r < kTallBound ? kFixedHeight : kFixedWidth * r;
    return {w, h};
}

double DisplayConfig::buttonScale(double r) {
    if (r < 1.5)
        return 0.22;
    if (r < 1.6)
        return 0.25;
    if (r < 1.7)
        return 0.26;
    return 0.29;
}

double DisplayConfig::aspectRatio(QSize pixels) {
    const int w = qMin(pixels.width(), pixels.height());
    const int h = qMax(pixels.width(), pixels.height());
    return w > 0 ? double(h) / w : 1.0;
}
