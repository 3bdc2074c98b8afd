#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace assetgen {

// The app's icon for desktops: the wordmark's initial, a script "T" in undyed-wool cream on
// a tile of the brand's burgundy wool, with the wordmark's gold rule under it. Each pixel
// size is drawn for itself (the small ones with less detail and bolder lines), and the same
// mark is written as scalable vector art.
class AppIcon {
public:
    // The sizes desktops look for in the hicolor theme.
    static constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

    // The id that names the icon, the desktop entry and the metainfo.
    static QString id() { return QStringLiteral("pt.tessaline.app"); }

    // fullBleed: the tile fills the whole square (iOS masks its own corners out of it).
    static void paint(QPainter &painter, int pixels, bool fullBleed = false);
    // Android's adaptive icon, 108 dp a side in two layers that the launcher masks and moves:
    // the wool filling the square behind, and in front the letter and its rule inside the
    // 66 dp circle every mask keeps.
    static void paintAdaptiveBackground(QPainter &painter, int pixels);
    static void paintAdaptiveForeground(QPainter &painter, int pixels);
    // The mark as an SVG document, its shapes as paths (no font needed to show it).
    static QByteArray svg();

    // Writes hicolor/NxN/apps/ID.png for every size and hicolor/scalable/apps/ID.svg under
    // dir; returns the errors, none when all went well.
    static QStringList writeTheme(const QString &dir);
    // The phones' art under dir: Android's launcher icon at each density
    // (android/res/mipmap-*/icon.png, and from Android 8 on the adaptive icon
    // mipmap-anydpi-v26/icon.xml with its layers mipmap-*/icon_background.png and
    // icon_foreground.png) and, for iOS, the store and home screen icon (opaque and
    // full bleed, as iOS wants it: ios/AppIcon.png, 1024 pixels) and the launch screen's mark
    // (ios/LaunchMark.png, 180 points at 3 pixels a point). Returns the errors, none when all
    // went well.
    static QStringList writePhoneArt(const QString &dir);

private:
    struct Mark {
        QRectF tile;
        double radius;
        QPainterPath letter; // the initial, already placed in the tile
        QRectF rule;         // empty at the smallest sizes
        QRectF inset;        // the gold stitched edge; empty where it would blur
        double insetPen;
    };
    static Mark mark(double size, bool fullBleed = false);
};

} // namespace assetgen
