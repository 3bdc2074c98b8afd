#include "core/DisplayConfig.h"

#include <QtGlobal>
#include <array>

namespace {
constexpr double kTallBound = 1.3; // above it the width is fixed, below it the height
constexpr double kFixedWidth = 320;
constexpr double kFixedHeight = 480;
constexpr std::array<double, DisplayConfig::kRatioBands - 1> kBandBounds{1.5, 1.6, 1.7};
} // namespace

QSizeF DisplayConfig::contentSize(double r) {
    // Exactly 1.3 takes the second form of both measures, as the rule is written.
    const double w = r > kTallBound ? kFixedWidth : kFixedHeight / r;
    const double h = r < kTallBound ? kFixedHeight : kFixedWidth * r;
    return {w, h};
}

int DisplayConfig::ratioBand(double r) {
    int band = 0;
    for (const double bound : kBandBounds) {
        if (r < bound)
            break;
        ++band;
    }
    return band;
}

double DisplayConfig::buttonScale(double r) {
    constexpr std::array<double, kRatioBands> kScales{0.22, 0.25, 0.26, 0.29};
    return kScales[size_t(ratioBand(r))];
}

double DisplayConfig::aspectRatio(QSize pixels) {
    const int w = qMin(pixels.width(), pixels.height());
    const int h = qMax(pixels.width(), pixels.height());
    return w > 0 ? double(h) / w : 1.0;
}

double DisplayConfig::aspectRatio(QSizeF pixels) {
    const double w = qMin(pixels.width(), pixels.height());
    const double h = qMax(pixels.width(), pixels.height());
    return w > 0 ? h / w : 1.0;
}
