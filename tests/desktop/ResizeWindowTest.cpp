// The real binary in a real window that the window system resizes (Xvfb, xdotool): after each
// new size the window shows the screen laid out for it, as the same app resized offscreen in
// this test draws it; home keeps to the window's top edge whether the window grew or shrank.
// The app runs on its real clock: each size waits for its picture (up to a guard).

#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/support/Density.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestProcess.h"
#include "tests/support/XServer.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr int kGuardMs = 60 * 1000;
// A phone of ratio 1.3, whose content area leaves bands above and below in its own window.
constexpr QSize kScreen(500, 650);
// The desktop, logical pixels: room for the window at full size (it takes at most 85 %).
constexpr QSize kDesktop(1000, 1100);
constexpr int kChannelSlack = 24;
constexpr double kDifferingShare = 0.002;

struct Size {
    const char *label;
    QSize window; // logical pixels
};

const Size kSizes[] = {
    {"shorter", {500, 500}},  {"taller", {500, 800}}, {"wider", {700, 650}},
    {"narrower", {400, 650}}, {"back", {500, 650}},
};

class ResizedWindow : public ::testing::Test {
protected:
    std::optional<QString> xdotool(const QStringList &args) {
        return server.command(QStringLiteral(TESSALINE_XDOTOOL), args, kGuardMs);
    }

    QRect geometryOf(const QString &id) {
        return server.windowGeometry(QStringLiteral(TESSALINE_XDOTOOL), id, kGuardMs);
    }

    double density = testDensity();
    XServer server;
};

TEST_F(ResizedWindow, ShowsTheScreenLaidOutForEachNewSize) {
    if (!QFileInfo(QStringLiteral(TESSALINE_XVFB)).isExecutable())
        GTEST_SKIP() << "Xvfb is missing (Debian: xvfb)";
    if (!QFileInfo(QStringLiteral(TESSALINE_XDOTOOL)).isExecutable())
        GTEST_SKIP() << "xdotool is missing (Debian: xdotool)";
    ASSERT_TRUE(server.start(QStringLiteral(TESSALINE_XVFB), kDesktop * density, kGuardMs))
        << server.errors().toStdString();

    XClient client;
    ASSERT_TRUE(client.startApp(server, kScreen));
    const QString window = client.waitForWindow(QStringLiteral(TESSALINE_XDOTOOL),
                                                QStringLiteral("tessaline"), kGuardMs);
    ASSERT_FALSE(window.isEmpty()) << "no window appeared";
    ASSERT_EQ(geometryOf(window).size(), inDevicePixels(kScreen));

    // The same app offscreen, resized as the window is.
    TestApp expected(kScreen);
    for (const Size &size : kSizes) {
        SCOPED_TRACE(size.label);
        const QSize pixels = inDevicePixels(size.window);
        ASSERT_TRUE(xdotool({QStringLiteral("windowsize"), window, QString::number(pixels.width()),
                             QString::number(pixels.height())}));
        expected.app().rt().stage().view().resize(size.window);
        expected.wait(500);
        const QImage wanted = expected.app().rt().stage().view().grab().toImage();
        ASSERT_EQ(wanted.size(), pixels);
        QImage shown;
        double share = 1;
        const bool matched = QTest::qWaitFor(
            [&] {
                const QRect frame = geometryOf(window);
                if (frame.size() != pixels)
                    return false;
                shown = server.grab(frame);
                share = differingShare(shown, wanted, kChannelSlack);
                return share <= kDifferingShare;
            },
            kGuardMs);
        if (!matched) {
            const QString keep = QDir::temp().filePath(QStringLiteral("tessaline-resized-%1-%2.png")
                                                           .arg(QLatin1String(size.label))
                                                           .arg(density));
            shown.save(keep);
            ADD_FAILURE() << share * 100 << " % of the pixels differ from the app resized "
                          << "offscreen; the window showed " << keep.toStdString();
        }
        // Home from the window's top edge: the top bar's paper on its first rows, and in the
        // bar's height below, the title's and the toggles' dark letters.
        const QColor top = shown.pixelColor(shown.width() / 2, int(density));
        EXPECT_GT(top.lightness(), 200) << "no top bar at the window's top";
        const tl::StageView &view = expected.app().rt().stage().view();
        const int barRows = int(0.1 * expected.H() * view.contentScale() * density);
        const int left = int(std::ceil(view.toViewport({0, 0}).x() * density));
        const int right = int(view.toViewport({expected.W(), 0}).x() * density);
        qint64 dark = 0;
        for (int y = 0; y < barRows; ++y)
            for (int x = left; x < right; ++x)
                dark += shown.pixelColor(x, y).lightness() < 100;
        EXPECT_GT(double(dark) / (double(barRows) * (right - left)), 0.01)
            << "no title on the bar at the window's top";
    }
}

} // namespace
