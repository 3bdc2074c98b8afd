#include "shell/StoreShots.h"

const QList<StoreShot> &storeShots() {
    static const QList<StoreShot> shots{
        // App Store Connect scales the largest iPhone's and iPad's shots down for the others.
        {"app-store-iphone-6.9", {1320, 2868}, "App Store, iPhone 6.9-inch display"},
        {"app-store-ipad-13", {2064, 2752}, "App Store, iPad 13-inch display"},
        // Google Play: 9:16, the long side at most twice the short one, 1080 wide for the
        // listings it recommends.
        {"google-play-phone", {1080, 1920}, "Google Play, phone"},
    };
    return shots;
}

QList<PhoneShape> tourShapes() {
    QList<PhoneShape> shapes = phoneShapes();
    for (const StoreShot &shot : storeShots())
        shapes.append(PhoneShape{shot.name, shot.pixels, {}});
    return shapes;
}
