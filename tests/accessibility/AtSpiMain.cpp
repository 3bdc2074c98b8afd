// The AT-SPI tests' own start: a desktop for a screen reader (an X server, a session bus, the
// accessibility bus) before the app's QApplication, which then opens real windows on it and
// speaks AT-SPI as on a Linux desktop. Where the desktop cannot run, every test is skipped
// and says why.
#include "tests/accessibility/AtSpiEnvironment.h"
#include "tests/accessibility/AtSpiSession.h"

#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false;qt.accessibility.*=false");

    AtSpiSession session;
    QString why = QStringLiteral("only listing the tests");
    if (!listing) {
        // Room for the window at every density the tests run at.
        const double density =
            qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
        why = session.start(AtSpiEnvironment::kWindow.grownBy({40, 40, 40, 40}) * density);
    }
    if (why.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", session.display().toLocal8Bit());
        qputenv("DBUS_SESSION_BUS_ADDRESS", session.sessionBus().toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", session.runtimeDir().toLocal8Bit());
        // Accessibility is on because the bus says so, as with a reader running.
        qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        qunsetenv("AT_SPI_BUS_ADDRESS");
        qunsetenv("WAYLAND_DISPLAY");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        AtSpiEnvironment::setUnavailable(why);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    session.stop();
    return result;
}
