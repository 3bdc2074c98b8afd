#include "tests/support/RowName.h"
#include "tests/support/TestProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Start-up through the real binary: the shape and pixel ratio from the device's own screen
// (an offscreen screen described by a file, as a phone's), and the choice between a window and
// the headless tour made from the platform Qt loaded.

namespace {

using rows::PrintTo;

// `platform` empty: QT_QPA_PLATFORM unset, so that the app chooses. `env` adds or, with an
// empty value, removes variables.
ProcessOutcome run(const QStringList &args, const QString &platform,
                   const QList<std::pair<QString, QString>> &env = {},
                   const QByteArray &input = {}) {
    TestProcess process(args);
    // The ratio comes from the screen here, not from the test's own.
    process.unsetEnv(QStringLiteral("QT_SCALE_FACTOR")).unsetEnv(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        process.setEnv(QStringLiteral("QT_QPA_PLATFORM"), platform);
    for (const auto &[name, value] : env) {
        if (value.isEmpty())
            process.unsetEnv(name);
        else
            process.setEnv(name, value);
    }
    return process.withTestFiles().input(input).run();
}

// An offscreen platform whose one screen is this size (logical pixels) at this ratio.
class PhoneScreen {
public:
    PhoneScreen(QSize size, double dpr) {
        const QString json =
            QStringLiteral(R"({"screens": [{"name": "phone", "x": 0, "y": 0, "width": %1,)"
                           R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,)"
                           R"( "dpr": %3}]})")
                .arg(size.width())
                .arg(size.height())
                .arg(dpr);
        QFile file(m_dir.filePath(QStringLiteral("screens.json")));
        if (file.open(QIODevice::WriteOnly))
            file.write(json.toUtf8());
    }
    QString platform() const {
        return QStringLiteral("offscreen:configfile=") +
               m_dir.filePath(QStringLiteral("screens.json"));
    }

private:
    QTemporaryDir m_dir;
};

struct Device {
    const char *label;
    QSize screen; // logical pixels, as the system reports it
    double dpr;
    double w, h, v;
    QSize shot; // device pixels
};

class ScreenDevice : public ::testing::TestWithParam<Device> {};

// Script mode on the device's screen: its shape in portrait gives W, H and v; a shot has the
// screen's own pixels.
TEST_P(ScreenDevice, ScriptTakesTheScreensShapeAndRatio) {
    const Device d = GetParam();
    const PhoneScreen screen(d.screen, d.dpr);
    QTemporaryDir out;
    const ProcessOutcome r = run({QStringLiteral("--headless"), QStringLiteral("--script"),
                                  QStringLiteral("-"), QStringLiteral("--out"), out.path(),
                                  QStringLiteral("--screen"), QStringLiteral("device")},
                                 screen.platform(), {}, "state\nshot home\n");
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_EQ(r.outLines().size(), 1);
    const QJsonObject state = QJsonDocument::fromJson(r.outLines().at(0).toUtf8()).object();
    EXPECT_NEAR(state.value(QStringLiteral("W")).toDouble(), d.w, 0.001);
    EXPECT_NEAR(state.value(QStringLiteral("H")).toDouble(), d.h, 0.001);
    EXPECT_DOUBLE_EQ(state.value(QStringLiteral("v")).toDouble(), d.v);
    EXPECT_EQ(QImage(QDir(out.path()).filePath(QStringLiteral("home.png"))).size(), d.shot);
}

// The tour and the soak take it too.
TEST_P(ScreenDevice, TourAndSoakTakeIt) {
    const Device d = GetParam();
    const PhoneScreen screen(d.screen, d.dpr);
    QTemporaryDir out;
    const ProcessOutcome tour =
        run({QStringLiteral("--headless"), QStringLiteral("--tour"), QStringLiteral("--out"),
             out.path(), QStringLiteral("--screen"), QStringLiteral("device")},
            screen.platform());
    ASSERT_EQ(tour.status, 0) << tour.err.toStdString();
    const QDir dir(out.path());
    const QStringList shots = dir.entryList({QStringLiteral("*.png")}, QDir::Files);
    ASSERT_FALSE(shots.isEmpty());
    for (const QString &shot : shots)
        EXPECT_EQ(QImage(dir.filePath(shot)).size(), d.shot) << shot.toStdString();

    const ProcessOutcome soak =
        run({QStringLiteral("--headless"), QStringLiteral("--soak"), QStringLiteral("300"),
             QStringLiteral("--screen"), QStringLiteral("device")},
            screen.platform());
    EXPECT_EQ(soak.status, 0) << soak.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenDevice,
    ::testing::Values(
        // 20:9 at 3 device pixels per logical pixel.
        Device{"phone", {360, 780}, 3, 320, 320.0 * 780 / 360, 0.29, {1080, 2340}},
        // The same phone held sideways: the app stays in portrait, letterboxed.
        Device{"sideways", {780, 360}, 3, 320, 320.0 * 780 / 360, 0.29, {2340, 1080}},
        Device{"tablet", {768, 1024}, 2, 320, 320.0 * 1024 / 768, 0.22, {1536, 2048}},
        Device{"desktop", {1280, 800}, 1, 320, 512, 0.26, {1280, 800}}),
    rows::ByLabel());

// A desktop with no display to reach. The variables a desktop session sets are only there to
// make sure they decide nothing.
struct NoDisplay {
    const char *label;
    QList<std::pair<QString, QString>> env;
};

class WithoutADisplay : public ::testing::TestWithParam<NoDisplay> {};

// One clear line and the headless tour, never an abort.
TEST_P(WithoutADisplay, SaysSoOnceAndToursHeadless) {
    QTemporaryDir tmp;
    QList<std::pair<QString, QString>> env = GetParam().env;
    env.append({QStringLiteral("TMPDIR"), tmp.path()});
    // A desktop session has a runtime folder; without one Qt warns on a line of its own.
    env.append({QStringLiteral("XDG_RUNTIME_DIR"), tmp.path()});
    const ProcessOutcome r = run({QStringLiteral("--screen"), QStringLiteral("200x300")}, {}, env);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
    static const QRegularExpression said(
        QStringLiteral(R"(^tessaline: no display found; running the tour headless into (\S+)$)"));
    const auto m = said.match(lines.at(0));
    ASSERT_TRUE(m.hasMatch()) << lines.at(0).toStdString();
    const QDir folder(m.captured(1));
    const QStringList shots = folder.entryList({QStringLiteral("*.png")}, QDir::Files);
    EXPECT_TRUE(shots.contains(QStringLiteral("scene1.png")));
    EXPECT_TRUE(shots.contains(QStringLiteral("contactos-en.png")));
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, WithoutADisplay,
    ::testing::Values(
        NoDisplay{"unreachableX",
                  {{QStringLiteral("DISPLAY"), QStringLiteral(":99")},
                   {QStringLiteral("WAYLAND_DISPLAY"), {}}}},
        NoDisplay{"noVariables",
                  {{QStringLiteral("DISPLAY"), {}}, {QStringLiteral("WAYLAND_DISPLAY"), {}}}},
        NoDisplay{"staleWayland",
                  {{QStringLiteral("DISPLAY"), {}},
                   {QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-99")}}}),
    rows::ByLabel());

// An offscreen platform chosen by the user shows nothing either: the same tour.
TEST(WithoutADisplay, AnOffscreenPlatformToursToo) {
    QTemporaryDir out;
    const ProcessOutcome r = run({QStringLiteral("--screen"), QStringLiteral("200x300"),
                                  QStringLiteral("--out"), out.path()},
                                 QStringLiteral("offscreen"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("no display found"))) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(QStringLiteral("scene1.png"))));
}

} // namespace
