// The real binary in a real window: an X server of its own (Xvfb), real input sent through
// the server (xdotool: press, drag, release, wheel, the Escape key), and the window's pixels
// read back from the server's framebuffer, compared with the offscreen shots of the same steps.
//
// The app runs on its real clock here, so each step waits for its screen to appear (up to a
// guard) instead of for a time; nothing is timed. What a step shows must not depend on how
// fast the input came: a tap, a wheel's notches, a finger held where it was drawn to, a
// finger's marker on a press clipping put down and drawn along, an alert and its button.

#include "shell/Launch.h"
#include "tests/support/Density.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestProcess.h"
#include "tests/support/XServer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Guards only: how long a step may take on a loaded machine before it counts as not shown.
constexpr int kStartGuardMs = 60 * 1000;
constexpr int kStepGuardMs = 60 * 1000;

// The phone shape, in logical pixels: 320 content units wide, one pixel per unit.
constexpr QSize kScreen(320, 568);

// Two renderings of one screen agree when at most this share of pixels differs by more than
// kChannelSlack in some channel (the window and the offscreen shot draw with the same raster
// engine; the slack only absorbs rounding).
constexpr int kChannelSlack = 24;
constexpr double kDifferingShare = 0.002;
// An alert's own window is laid out by the window system a few rows taller than the box the
// offscreen shot draws, which moves its lines by a pixel or two; its text and button still
// have to be where the shot has them.
constexpr double kAlertDifferingShare = 0.03;

// One step of the walk: the real input, and the same step in a script for the offscreen app.
struct Step {
    const char *name;
    QList<QStringList> input; // xdotool commands; X Y in content units, scaled when sent
    const char *script;       // the same step as script lines, before its shot
    // The step's screen is an alert: a window of its own, wherever the window system put it,
    // compared with the alert's box in the offscreen shot.
    bool alert = false;
    // The input's points lie on the alert that shows, as in the offscreen shot.
    bool onAlert = false;
};

const QList<Step> &walk() {
    static const QList<Step> steps = {
        {"home", {}, "wait 3000\n"},
        {"menu", {{"mousemove", "23", "23"}, {"click", "1"}}, "tap 23 23\nwait 1500\n"},
        {"catalogue", {{"mousemove", "127", "74"}, {"click", "1"}}, "tap 127 74\nwait 2000\n"},
        // Two notches towards the user over the column: it glides 80 units up.
        {"wheel",
         {{"mousemove", "160", "400"}, {"click", "5"}, {"click", "5"}},
         "wheel 160 400 -1\nwheel 160 400 -1\nwait 1000\n"},
        // A finger pressed and drawn up, still down: the column follows it exactly.
        {"drag",
         {{"mousemove", "160", "400"},
          {"mousedown", "1"},
          {"mousemove", "160", "390"},
          {"mousemove", "160", "310"}},
         "press 160 400\nmove 160 390\nmove 160 310\nwait 200\n"},
        // Released, then the frame's home button: the release ends the drag, a tap goes home.
        {"home-again",
         {{"mouseup", "1"}, {"mousemove", "23", "23"}, {"click", "1"}},
         "release 160 310\nwait 3000\ntap 23 23\nwait 2000\n"},
        {"menu-again", {{"mousemove", "23", "23"}, {"click", "1"}}, "tap 23 23\nwait 1500\n"},
        {"simulator", {{"mousemove", "209", "74"}, {"click", "1"}}, "tap 209 74\nwait 2000\n"},
        // Thirty notches, one at a time, to the foot of the questions.
        {"simulator-foot",
         {{"mousemove", "160", "300"}, {"click", "--repeat", "30", "--delay", "20", "5"}},
         "wheel 160 300 -30\nwait 1000\n"},
        // "Calculate" with nothing chosen: the alert, a window of its own over the app's.
        {"alert", {{"mousemove", "160", "480"}, {"click", "1"}}, "tap 160 480\nwait 500\n", true},
        // Its button, clicked where it shows.
        {"alert-pressed",
         {{"mousemove", "185", "339"}, {"click", "1"}},
         "alert-press 1\nwait 500\n",
         false,
         true},
        {"news", {{"mousemove", "291", "74"}, {"click", "1"}}, "tap 291 74\nwait 2000\n"},
        {"article", {{"mousemove", "279", "168"}, {"click", "1"}}, "tap 279 168\nwait 2000\n"},
        // A click beside the text puts a finger's marker down; drawn, the marker follows.
        {"marker", {{"mousemove", "40", "520"}, {"click", "1"}}, "tap 40 520\nwait 500\n"},
        {"marker-moved",
         {{"mousedown", "1"},
          {"mousemove", "40", "500"},
          {"mousemove", "40", "480"},
          {"mouseup", "1"}},
         "press 40 520\nmove 40 500\nmove 40 480\nrelease 40 480\nwait 500\n"},
        // Escape is the back key: it does what the page's back control does, then what the
        // frame's home button does.
        {"escape", {{"key", "Escape"}}, "tap 301 19\nwait 2000\n"},
        {"escape-home", {{"key", "Escape"}}, "tap 23 23\nwait 3000\n"},
    };
    return steps;
}

// A key of the app's desktop entry, as the desktop reads it.
QString desktopEntryKey(const QString &key) {
    QFile file(QStringLiteral(TESSALINE_SOURCE_DIR "/packaging/%1.desktop")
                   .arg(QLatin1String(kDesktopId)));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1).trimmed();
    }
    return {};
}

// Where two same-sized images differ: the box around every differing pixel.
QRect differingBox(const QImage &a, const QImage &b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (pixelsDiffer(a.pixel(x, y), b.pixel(x, y), kChannelSlack))
                box |= QRect(x, y, 1, 1);
    return box;
}

class RealWindow : public ::testing::Test {
protected:
    // A client command on our display; its standard output, or nothing if it failed.
    std::optional<QString> x(const QString &program, const QStringList &args) {
        return server.command(program, args, kStepGuardMs);
    }

    std::optional<QString> xdotool(const QStringList &args) {
        return x(QStringLiteral(TESSALINE_XDOTOOL), args);
    }

    // Content units to the server's pixels: one unit is one logical pixel.
    QString pixels(const QString &units) const {
        return QString::number(qRound(units.toDouble() * density));
    }

    double density = testDensity();
    XServer server;
    QTemporaryDir work;
};

TEST_F(RealWindow, ShowsWhatTheOffscreenShotsShowForTheSameInput) {
    ASSERT_TRUE(QFileInfo(QStringLiteral(TESSALINE_XVFB)).isExecutable())
        << "Xvfb is missing (Debian: xvfb)";
    ASSERT_TRUE(QFileInfo(QStringLiteral(TESSALINE_XDOTOOL)).isExecutable())
        << "xdotool is missing (Debian: xdotool)";
    ASSERT_TRUE(work.isValid());

    // The offscreen shots of the whole walk, taken one after another as the steps go.
    QString script;
    for (const Step &step : walk())
        script += QString::fromUtf8(step.script) + QStringLiteral("shot %1\n").arg(step.name);
    const QString shots = work.filePath(QStringLiteral("offscreen"));
    const ProcessOutcome offscreen =
        TestProcess({QStringLiteral("--headless"), QStringLiteral("--script"), QStringLiteral("-"),
                     QStringLiteral("--out"), shots, QStringLiteral("--screen"),
                     QStringLiteral("%1x%2").arg(kScreen.width()).arg(kScreen.height())})
            .withTestFiles()
            .offscreen()
            .input(script.toUtf8())
            .guard(kStartGuardMs)
            .run();
    ASSERT_TRUE(offscreen.finished);
    ASSERT_EQ(offscreen.status, 0) << offscreen.err.toStdString();

    // A desktop with room for the window at full size (it takes at most 85 % of the screen).
    // The app runs beside the test, not to its end: a process of its own here.
    ASSERT_TRUE(
        server.start(QStringLiteral(TESSALINE_XVFB), QSize(400, 700) * density, kStartGuardMs))
        << server.errors().toStdString();
    XClient client;
    ASSERT_TRUE(client.startApp(server, kScreen));
    QProcess &app = client.process();

    // The app's window, once mapped, and where it lies.
    const QString window = client.waitForWindow(QStringLiteral(TESSALINE_XDOTOOL),
                                                QStringLiteral("tessaline"), kStartGuardMs);
    ASSERT_FALSE(window.isEmpty()) << "no window appeared";
    const auto geometryOf = [this](const QString &id) {
        return server.windowGeometry(QStringLiteral(TESSALINE_XDOTOOL), id, kStepGuardMs);
    };
    const QRect frame = geometryOf(window);
    ASSERT_EQ(frame.size(), inDevicePixels(kScreen))
        << "window at " << frame.x() << "," << frame.y() << ", " << frame.width() << "x"
        << frame.height();

    // The window carries the app's class and icon for the desktop's task bar (the icon from
    // the window's first frame on: reading it is left out of the start).
    QString props;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            props = x(QStringLiteral(TESSALINE_XPROP),
                      {QStringLiteral("-id"), window, QStringLiteral("WM_CLASS"),
                       QStringLiteral("_NET_WM_ICON")})
                        .value_or(QString());
            return props.contains(QLatin1String("Icon (48 x 48)"));
        },
        kStartGuardMs))
        << "xprop (Debian: x11-utils)";
    // WM_CLASS is the instance (the program's name) and the class: X11 desktops match the
    // window to the desktop entry whose StartupWMClass is its class.
    const QRegularExpressionMatch wmClass =
        QRegularExpression(QStringLiteral("WM_CLASS\\(STRING\\) = \"([^\"]*)\", \"([^\"]*)\""))
            .match(props);
    ASSERT_TRUE(wmClass.hasMatch()) << props.left(200).toStdString();
    EXPECT_EQ(wmClass.captured(1), QStringLiteral("tessaline"));
    EXPECT_EQ(wmClass.captured(2), desktopEntryKey(QStringLiteral("StartupWMClass")));

    QImage previous;
    QRect alertShown;  // on the server's screen
    QRect alertInShot; // in the offscreen shots
    for (const Step &step : walk()) {
        SCOPED_TRACE(step.name);
        const QImage expected(
            QDir(shots).filePath(QString::fromUtf8(step.name) + QStringLiteral(".png")));
        ASSERT_EQ(expected.size(), frame.size());
        for (QStringList command : step.input) {
            if (command.first() == QLatin1String("mousemove")) {
                QPoint at(pixels(command[1]).toInt(), pixels(command[2]).toInt());
                at = step.onAlert ? alertShown.topLeft() + (at - alertInShot.topLeft())
                                  : frame.topLeft() + at;
                command[1] = QString::number(at.x());
                command[2] = QString::number(at.y());
            }
            ASSERT_TRUE(xdotool(command)) << command.join(QLatin1Char(' ')).toStdString();
        }
        QRect region = frame;
        QImage wanted = expected;
        if (step.alert) {
            // The alert is the app's other window; in the shot, what changed from the last one.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    const QStringList windows =
                        xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--class"), QStringLiteral("tessaline")})
                            .value_or(QString())
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                    for (const QString &id : windows)
                        if (id.trimmed() != window)
                            alertShown = geometryOf(id.trimmed());
                    return !alertShown.isEmpty();
                },
                kStepGuardMs));
            ASSERT_FALSE(alertShown.isEmpty()) << "no alert window appeared";
            EXPECT_TRUE(frame.contains(alertShown)) << "the alert lies outside the app's window";
            // What changed from the last shot is the alert, less the rows of its edge that
            // match the app behind them: its own height places it within that box.
            const QRect changed = differingBox(previous, expected);
            ASSERT_EQ(alertShown.width(), changed.width());
            ASSERT_GE(alertShown.height(), changed.height());
            alertInShot = QRect(changed.topLeft(), alertShown.size());
            double best = 1;
            const bool placed = QTest::qWaitFor(
                [&] {
                    const QImage shown = server.grab(alertShown);
                    for (int top = changed.bottom() + 1 - alertShown.height(); top <= changed.top();
                         ++top) {
                        const QRect at(QPoint(changed.x(), top), alertShown.size());
                        const double share =
                            differingShare(shown, expected.copy(at), kChannelSlack);
                        if (share < best) {
                            best = share;
                            alertInShot = at;
                        }
                    }
                    return best <= kAlertDifferingShare;
                },
                kStepGuardMs);
            EXPECT_TRUE(placed) << "the alert shown matches no place in the shot";
            region = alertShown;
            wanted = expected.copy(alertInShot);
        }
        const double allowed = step.alert ? kAlertDifferingShare : kDifferingShare;
        QImage shown;
        double share = 1;
        const bool matched = QTest::qWaitFor(
            [&] {
                shown = server.grab(region);
                share = differingShare(shown, wanted, kChannelSlack);
                return share <= allowed;
            },
            kStepGuardMs);
        if (!matched) {
            const QString keep =
                QDir::temp().filePath(QStringLiteral("tessaline-real-window-%1-%2.png")
                                          .arg(QString::fromUtf8(step.name))
                                          .arg(density));
            shown.save(keep);
            ADD_FAILURE() << step.name << ": " << share * 100 << " % of the pixels differ from the "
                          << "offscreen shot; the window showed " << keep.toStdString();
            return;
        }
        previous = expected;
    }

    // On home, with the menu closed, the back key leaves the app: the window closes and the
    // program ends as a closed window ends it.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(app.waitForFinished(kStepGuardMs)) << "the app is still running";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
}

} // namespace
