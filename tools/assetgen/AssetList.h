#pragma once

#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

class QPainter;

namespace assetgen {

// One image the app ships: its name as the screens ask for it ("varios/logo.png"), the
// size the screens draw it at on a 320 x 568 screen in content units (the 1x pixel size),
// and how to draw it into a frame of that size.
struct Asset {
    QString name;
    QSizeF size;
    std::function<void(QPainter &, const QRectF &)> draw;

    bool isJpeg() const { return name.endsWith(QLatin1String(".jpg")); }
};

class AssetList {
public:
    // Every image the screens name, in a fixed order.
    static std::vector<Asset> all();
};

} // namespace assetgen
