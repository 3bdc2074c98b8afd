#include "bench/BenchScreen.h"

#include <cmath>

QSize BenchScreen::devicePixels() const {
    return {int(std::lround(logical.width() * ratio)), int(std::lround(logical.height() * ratio))};
}

QString BenchScreen::screenArgument() const {
    return QStringLiteral("%1x%2").arg(logical.width()).arg(logical.height());
}

QString BenchScreen::ratioArgument() const {
    return QString::number(ratio, 'g', 6);
}

const QList<BenchScreen> &BenchScreen::all() {
    // The reference screen is the window at one device pixel per logical pixel, 640 wide: the
    // app draws it at 2 device pixels per content unit, each picture's "@2x" file copied 1:1.
    static const QList<BenchScreen> screens{
        {QStringLiteral("640x1136"), {640, 1136}, 1, QStringLiteral("640x1136, 2 per unit")},
        {QStringLiteral("1080x2400"), {360, 800}, 3, QStringLiteral("1080x2400 (360x800 at 3)")},
        {QStringLiteral("1080x2400@2.625"),
         {411, 914},
         2.625,
         QStringLiteral("1080x2400 (411x914 at 2.625)")},
        {QStringLiteral("1284x2778"), {428, 926}, 3, QStringLiteral("1284x2778 (428x926 at 3)")},
        {QStringLiteral("1536x2048"),
         {768, 1024},
         2,
         QStringLiteral("1536x2048, tablet (768x1024 at 2)")},
    };
    return screens;
}

const BenchScreen *BenchScreen::find(const QString &key) {
    for (const BenchScreen &screen : all()) {
        if (screen.key == key)
            return &screen;
    }
    return nullptr;
}

const BenchScreen &BenchScreen::reference() {
    return all().first();
}
