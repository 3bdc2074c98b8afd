#include "platform/Stage.h"

#include "platform/Circle.h"
#include "platform/Clock.h"
#include "platform/StageView.h"
#include "tests/platform/Rig.h"
#include "tests/support/Density.h"
#include "tests/support/RowName.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

// Qt centres the content area to whole pixels: a band may be a pixel narrower than the other.
constexpr double kPixel = 1;

struct Window {
    const char *label;
    QSize size;      // pixels; the content area is 320 x 568 units
    double scale;    // pixels per content unit
    QPointF topLeft; // where the content area's corner lands in the window, pixels
};

class Letterbox : public ::testing::TestWithParam<Window> {};

TEST_P(Letterbox, FitsTheContentAreaCentredWithBands) {
    const Window w = GetParam();
    Rig rig(w.size);
    tl::StageView &view = rig.rt().stage().view();

    EXPECT_NEAR(view.contentScale(), w.scale, 1e-9);
    const QPointF topLeft = view.toViewport({0, 0});
    const QPointF bottomRight = view.toViewport({320, 568});
    EXPECT_NEAR(topLeft.x(), w.topLeft.x(), kPixel);
    EXPECT_NEAR(topLeft.y(), w.topLeft.y(), kPixel);
    // Centred: the bands on either side are equal.
    EXPECT_NEAR(w.size.width() - bottomRight.x(), topLeft.x(), 2 * kPixel);
    EXPECT_NEAR(w.size.height() - bottomRight.y(), topLeft.y(), 2 * kPixel);

    // The window's whole area in content units, bands included.
    const QRectF area = rig.rt().stage().screenArea();
    const double unitsPerPixel = 1 / w.scale;
    EXPECT_NEAR(area.left(), -w.topLeft.x() / w.scale, kPixel * unitsPerPixel);
    EXPECT_NEAR(area.top(), -w.topLeft.y() / w.scale, kPixel * unitsPerPixel);
    EXPECT_NEAR(area.width(), w.size.width() / w.scale, 1e-9);
    EXPECT_NEAR(area.height(), w.size.height() / w.scale, 1e-9);
}

TEST_P(Letterbox, ScreenshotIsTheWholeWindowWithBlackBands) {
    const Window w = GetParam();
    Rig rig(w.size);
    // Wider than the content area: the bands must hide what lies outside it.
    tl::Circle *disc = rig.rt().newCircle(rig.layer(), 2000);
    disc->setPos(160, 284);
    disc->setFill(Qt::white);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shot.png"));

    ASSERT_TRUE(rig.rt().stage().screenshot(path));
    const QImage shot(path);

    // In device pixels: the window's own size times the device pixel ratio.
    const double d = testDensity();
    const QSize size = inDevicePixels(w.size);
    EXPECT_EQ(shot.size(), size);
    EXPECT_EQ(shot.pixelColor(size.width() / 2, size.height() / 2), QColor(Qt::white));
    if (w.topLeft.x() >= 3) {
        // Two logical pixels inside the band: the view places the content to a logical pixel.
        const int inBand = int((w.topLeft.x() - 2) * d);
        EXPECT_EQ(shot.pixelColor(0, size.height() / 2), QColor(Qt::black));
        EXPECT_EQ(shot.pixelColor(inBand, size.height() / 2), QColor(Qt::black));
        EXPECT_EQ(shot.pixelColor(size.width() - 1, size.height() / 2), QColor(Qt::black));
    }
    if (w.topLeft.y() >= 3) {
        const int inBand = int((w.topLeft.y() - 2) * d);
        EXPECT_EQ(shot.pixelColor(size.width() / 2, 0), QColor(Qt::black));
        EXPECT_EQ(shot.pixelColor(size.width() / 2, inBand), QColor(Qt::black));
        EXPECT_EQ(shot.pixelColor(size.width() / 2, size.height() - 1), QColor(Qt::black));
    }
}

TEST_P(Letterbox, TouchesLandInContentUnits) {
    const Window w = GetParam();
    Rig rig(w.size);
    QPointF seen;
    tl::Circle *disc = rig.rt().newCircle(rig.layer(), 100);
    disc->setPos(160, 284);
    disc->setTouchHandler([&seen](const tl::TouchEvent &e) {
        seen = e.pos;
        return true;
    });
    rig.driver().press({123.5, 301.25});
    EXPECT_NEAR(seen.x(), 123.5, 1e-6);
    EXPECT_NEAR(seen.y(), 301.25, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Windows, Letterbox,
                         ::testing::Values(Window{"exact", {640, 1136}, 2, {0, 0}},
                                           // 600 / 568 units high; 320 units are 338.03 px wide.
                                           Window{"square", {600, 600}, 600.0 / 568, {130.9859, 0}},
                                           Window{"tall", {320, 800}, 1, {0, 116}},
                                           Window{"wide", {1000, 568}, 1, {340, 0}}),
                         rows::ByLabel());

TEST(Stage, RefitsWhenTheWindowChangesShape) {
    Rig rig({640, 1136});
    tl::StageView &view = rig.rt().stage().view();
    view.resize(320, 800);
    rig.rt().clock().flush();
    EXPECT_NEAR(view.contentScale(), 1, 1e-9);
    EXPECT_NEAR(view.toViewport({0, 0}).y(), 116, kPixel);
}

} // namespace
