// What the start leaves until the first frame is on the glass still comes, in a real window: the
// binary on an X server of its own (Xvfb), driven by real input (xdotool), each step's screen
// awaited by comparing the window's pixels with the offscreen shot of the same step. The
// window's icon is set (read from the window's properties, xprop); the replayed position reaches
// the app (the directions link handed to the desktop carries it); and the program the desktop
// opens the link with (a stand-in for xdg-open) reads the user's fontconfig configuration, not
// the app's. Nothing is timed: each wait has a guard only.
#include "tests/support/Density.h"
#include "tests/support/Nmea.h"
#include "tests/support/TestProcess.h"
#include "tests/support/XServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr int kGuardMs = 60 * 1000;
// The phone's shape in logical pixels: one per content unit.
constexpr QSize kScreen(320, 568);
// Two renderings of one screen agree when at most this share of pixels differs by more than
// kChannelSlack in some channel (the same raster engine draws both; the slack is rounding).
constexpr int kChannelSlack = 24;
constexpr double kDifferingShare = 0.002;

// 41 deg 48' N, 6 deg 45' W, as the directions link writes it.
const char *const kReplayed = "saddr=41.800000,-6.750000";

struct Step {
    const char *name;
    QList<QStringList> input; // xdotool commands; X Y in content units
    const char *script;       // the same step for the offscreen run, before its shot
};

// Home, the menu, the About section, its contacts page scrolled to the directions row.
const QList<Step> kSteps = {
    {"home", {}, "wait 3000\n"},
    {"menu", {{"mousemove", "23", "23"}, {"click", "1"}}, "tap 23 23\nwait 1500\n"},
    {"about", {{"mousemove", "72", "74"}, {"click", "1"}}, "tap 72 74\nwait 2000\n"},
    {"contacts", {{"mousemove", "160", "320"}, {"click", "1"}}, "tap 160 320\nwait 2000\n"},
    {"directions",
     {{"mousemove", "160", "400"}, {"click", "--repeat", "12", "--delay", "20", "5"}},
     "wheel 160 400 -12\nwait 1500\n"},
};
// The directions row, once scrolled into view.
const QStringList kDirections{"160", "490"};

QString fileText(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class WindowStartUp : public ::testing::Test {
protected:
    std::optional<QString> x(const QString &program, const QStringList &args) {
        return server.command(program, args, kGuardMs);
    }
    QString pixels(const QString &units) const {
        return QString::number(qRound(units.toDouble() * density));
    }
    // An xdotool command with its point moved from content units to the window's place.
    QStringList placed(QStringList command, QPoint origin) const {
        if (command.first() == QLatin1String("mousemove")) {
            command[1] = QString::number(origin.x() + pixels(command[1]).toInt());
            command[2] = QString::number(origin.y() + pixels(command[2]).toInt());
        }
        return command;
    }

    const double density = testDensity();
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
    XServer server;
    QTemporaryDir work;
};

TEST_F(WindowStartUp, IconPositionAndTheUsersFontsComeAfterTheFirstFrame) {
    if (xvfb.isEmpty() || xdotool.isEmpty() || xprop.isEmpty())
        GTEST_SKIP() << "needs Xvfb, xdotool and xprop (Debian: xvfb xdotool x11-utils)";
    ASSERT_TRUE(work.isValid());

    // The offscreen shots of the steps.
    QString script;
    for (const Step &step : kSteps)
        script += QString::fromUtf8(step.script) + QStringLiteral("shot %1\n").arg(step.name);
    const QString shots = work.filePath(QStringLiteral("offscreen"));
    const QString screen = QStringLiteral("%1x%2").arg(kScreen.width()).arg(kScreen.height());
    const ProcessOutcome offscreen =
        TestProcess({QStringLiteral("--headless"), QStringLiteral("--script"), QStringLiteral("-"),
                     QStringLiteral("--out"), shots, QStringLiteral("--screen"), screen})
            .withTestFiles()
            .offscreen()
            .input(script.toUtf8())
            .guard(kGuardMs)
            .run();
    ASSERT_EQ(offscreen.status, 0) << offscreen.err.toStdString();

    // A replayed position, and a stand-in for the desktop's opener of links that notes what it
    // was given and the environment it was started with.
    const QString replay = work.filePath(QStringLiteral("replay.nmea"));
    {
        QFile file(replay);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(nmeaSentence("GPRMC,120000.00,A,4148.0000,N,00645.0000,W,0.0,0.0,010124,,,A"));
        file.write(nmeaSentence("GPRMC,120001.00,A,4148.0000,N,00645.0000,W,0.0,0.0,010124,,,A"));
    }
    const QString bin = work.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString opened = work.filePath(QStringLiteral("opened"));
    const QString openedEnv = work.filePath(QStringLiteral("opened-env"));
    {
        QFile opener(QDir(bin).filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write(QStringLiteral("#!/bin/sh\nenv > '%1.part' && mv '%1.part' '%1'\n"
                                    "printf '%s\\n' \"$@\" > '%2.part' && mv '%2.part' '%2'\n")
                         .arg(openedEnv, opened)
                         .toUtf8());
        opener.close();
        opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
    }

    ASSERT_TRUE(server.start(xvfb, QSize(400, 700) * density, kGuardMs))
        << server.errors().toStdString();
    // The opener of our own first on the path; no browser, font set-up or Wayland of the
    // machine's.
    XClient client;
    ASSERT_TRUE(client.start(
        server, QStringLiteral(TESSALINE_BINARY),
        QStringList{QStringLiteral("--screen"), screen, QStringLiteral("--nmea"), replay} +
            testFileArgs(),
        [&bin](QProcessEnvironment &env) {
            env.insert(QStringLiteral("PATH"),
                       bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
            for (const char *name : {"BROWSER", "DEFAULT_BROWSER", "FONTCONFIG_FILE",
                                     "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"})
                env.remove(QLatin1String(name));
        }));
    const QString window = client.waitForWindow(xdotool, QStringLiteral("tessaline"), kGuardMs);
    ASSERT_FALSE(window.isEmpty()) << "no window appeared";
    QRect frame;
    for (const QString &line :
         x(xdotool, {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
             .value_or(QString())
             .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (key == QLatin1String("X"))
            frame.moveLeft(value);
        else if (key == QLatin1String("Y"))
            frame.moveTop(value);
        else if (key == QLatin1String("WIDTH"))
            frame.setWidth(value);
        else if (key == QLatin1String("HEIGHT"))
            frame.setHeight(value);
    }
    ASSERT_EQ(frame.size(), inDevicePixels(kScreen));

    // The icon, set once the first frame was on the glass.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return x(xprop, {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_ICON")})
                .value_or(QString())
                .contains(QLatin1String("Icon (48 x 48)"));
        },
        kGuardMs))
        << "the window has no icon";

    for (const Step &step : kSteps) {
        SCOPED_TRACE(step.name);
        for (const QStringList &command : step.input)
            ASSERT_TRUE(x(xdotool, placed(command, frame.topLeft())))
                << command.join(QLatin1Char(' ')).toStdString();
        const QImage wanted(
            QDir(shots).filePath(QLatin1String(step.name) + QStringLiteral(".png")));
        ASSERT_FALSE(wanted.isNull());
        double share = 1;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                share = differingShare(server.grab(frame), wanted, kChannelSlack);
                return share <= kDifferingShare;
            },
            kGuardMs))
            << share * 100 << " % of the pixels differ from the offscreen shot";
        if (share > kDifferingShare)
            return;
    }

    // The directions: the link carries the replayed position.
    ASSERT_TRUE(x(xdotool, placed({QStringLiteral("mousemove"), kDirections[0], kDirections[1]},
                                  frame.topLeft())));
    ASSERT_TRUE(x(xdotool, {QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(opened); }, kGuardMs))
        << "no link was handed to the desktop";
    EXPECT_TRUE(fileText(opened).contains(QLatin1String(kReplayed)))
        << fileText(opened).toStdString();
    // Started with the user's fontconfig configuration: none of the app's own variables.
    const QString started = fileText(openedEnv);
    ASSERT_FALSE(started.isEmpty());
    for (const char *name : {"FONTCONFIG_FILE=", "FONTCONFIG_SYSROOT="})
        EXPECT_FALSE(started.contains(QLatin1String(name))) << name;
}

} // namespace
