#pragma once

#include <QColor>
#include <QString>

// Measures, colours, fonts and durations that the screens share.
namespace theme {

inline const QString kSans = QStringLiteral("LiberationSans-Regular");
inline const QString kHand = QStringLiteral("goodfoot");
inline const QString kScript = QStringLiteral("Pacifico");
inline const QString kThin = QStringLiteral("Simplifica");

// The texts' dark grey, as each of its red, green and blue.
constexpr double kDarkGreyLevel = 0.196;
inline const QColor kDarkGrey =
    QColor::fromRgbF(float(kDarkGreyLevel), float(kDarkGreyLevel), float(kDarkGreyLevel));
inline const QColor kGold = QColor::fromRgbF(0.753f, 0.694f, 0.427f);
inline const QColor kSubMenuLabel = QColor::fromRgbF(0.337f, 0.302f, 0.145f);
inline const QColor kBurgundy(142, 33, 48); // the brand's own colour

// Screen frame, as fractions of W and H.
constexpr double kBarHeightOfH = 0.1;
constexpr double kContentPanelWidthOfW = 0.9;
constexpr double kContentPanelHeightOfH = 0.83;

// Body text laid out by justifyFull.
constexpr double kBodyWidthOfW = 0.8;
constexpr double kBodyLeftOfW = 0.1;
constexpr double kBodySize = 16;

// Scroll views leave this much empty space below their last item, in units.
constexpr double kScrollBottomPadding = 50;

// Language switch fades, ms.
constexpr int kSwitchFadeOutMs = 1;
constexpr int kSwitchFadeInMs = 100;
constexpr double kSwitchDimAlpha = 0.5;

} // namespace theme
