#include "tests/support/TestProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Only a guard against a hung process.
constexpr int kGuardMs = 120 * 1000;
// A display nobody serves.
const QString kNoX = QStringLiteral(":987");
const QString kNoWayland = QStringLiteral("tessaline-nobody-987");

struct PlatformRow {
    const char *name;
    const char *platform; // QT_QPA_PLATFORM; {config} is a file of one phone-shaped screen
    bool headless;        // a script, headless; else the window
    int status;
    const char *said; // the start of standard error's one line; null: nothing is said
    const char *out;  // what standard output holds, or null
};

void PrintTo(const PlatformRow &row, std::ostream *os) {
    *os << row.name;
}

const PlatformRow kRows[] = {
    // Headless needs no display: offscreen, whatever the environment names.
    {"headlessOnAnUnreachableX", "xcb", true, 0, nullptr, "\"scene\":\"scene1\""},
    {"headlessOnAnUnreachableWayland", "wayland", true, 0, nullptr, "\"scene\":\"scene1\""},
    {"headlessOnAMisspeltPlatform", "xbc", true, 0, nullptr, "\"scene\":\"scene1\""},
    {"headlessOnAList", "xcb;wayland", true, 0, nullptr, "\"scene\":\"scene1\""},
    // ... keeping what the user gives offscreen itself: here a screen of 400 x 800.
    {"headlessKeepsOffscreensOptions", "xcb;offscreen:configfile={config}", true, 0, nullptr,
     "\"H\":640,"},
    // The window on a platform named that cannot start: one line, no abort.
    {"windowOnAnUnreachableX", "xcb", false, 1,
     "tessaline: cannot open a window: QT_QPA_PLATFORM names xcb, which did not start (could not "
     "connect to display :987)",
     nullptr},
    {"windowOnAnUnreachableWayland", "wayland", false, 1,
     "tessaline: cannot open a window: QT_QPA_PLATFORM names wayland, which did not start",
     nullptr},
    {"windowOnAMisspeltPlatform", "xbc", false, 1,
     "tessaline: cannot open a window: QT_QPA_PLATFORM names xbc, which did not start", nullptr},
    // A list that ends in offscreen asks for it: with no display the tour runs headless.
    {"windowOnAListEndingOffscreen", "xcb;offscreen", false, 0,
     "tessaline: no display found; running the tour headless into ", "Tour: 62 screens written"},
};

class PlatformChoice : public ::testing::TestWithParam<PlatformRow> {};

TEST_P(PlatformChoice, NeverAborts) {
    const PlatformRow &row = GetParam();
    QTemporaryDir dir;
    const QString config = writeOffscreenPhone(dir.path());
    ASSERT_FALSE(config.isEmpty());
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    QStringList args{QStringLiteral("--screen")};
    args << (row.headless ? QStringLiteral("device") : QStringLiteral("200x356"));
    if (row.headless)
        args << QStringLiteral("--headless") << QStringLiteral("--script") << QStringLiteral("-");
    const ProcessOutcome r =
        TestProcess(args)
            .withTestFiles()
            .setEnv(QStringLiteral("QT_QPA_PLATFORM"),
                    QString::fromUtf8(row.platform).replace(QStringLiteral("{config}"), config))
            .setEnv(QStringLiteral("DISPLAY"), kNoX)
            .setEnv(QStringLiteral("WAYLAND_DISPLAY"), kNoWayland)
            .setEnv(QStringLiteral("TMPDIR"), tmp)
            // Qt's own words on the platform, which the tests' runner silences for itself.
            .unsetEnv(QStringLiteral("QT_LOGGING_RULES"))
            .withRuntimeFolder()
            .input("state\n")
            .guard(kGuardMs)
            .run();
    ASSERT_TRUE(r.finished) << "still running";
    EXPECT_EQ(r.signal, 0) << r.err.toStdString();
    EXPECT_EQ(r.status, row.status) << r.err.toStdString();
    expectOneLineSaid(r.err, row.said);
    if (row.out) {
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(row.out))) << r.out.toStdString();
    } else {
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        // A window that cannot open tours nowhere instead.
        EXPECT_EQ(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, PlatformChoice, ::testing::ValuesIn(kRows),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
