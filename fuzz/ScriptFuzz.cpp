// The QA script parser and runner on arbitrary input, read as a script file is read (UTF-8,
// one command a line). Every line must give a command, a blank or comment, or a reason; a
// command carries only finite numbers, within its form's count; and running it on a started
// app either succeeds or stops with "line N: <reason>", never anything undefined.
#include "core/App.h"
#include "harness/ScriptRunner.h"
#include "platform/Alerts.h"
#include "platform/Driver.h"
#include "platform/SceneManager.h"
#include "shell/SceneTable.h"

#include <QApplication>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// What one input may cost when run, so that the fuzzer keeps its pace: clock time, drag
// steps and lines run. Past these, lines are parsed but not run.
constexpr double kMostWaitMs = 5000;
constexpr double kMostDragSteps = 50;
constexpr int kMostLinesRun = 64;
constexpr int kMostFingerId = 1000;
constexpr qint64 kSettleMs = 1500;

// Reachable until exit: libFuzzer leaves by exit(), and taking a Qt app down from an exit
// handler races the rest of the exit.
QApplication *g_qt = nullptr;
App *g_app = nullptr;
tl::Driver *g_driver = nullptr;
QTemporaryDir *g_out = nullptr;

[[noreturn]] void fail(const char *what, const QString &line) {
    std::fprintf(stderr, "ScriptRunner: %s: \"%s\"\n", what, line.toUtf8().constData());
    std::abort();
}

// Whether running the command stays within one input's budget.
bool affordable(const ScriptCommand &c, double *waited) {
    if (c.name == QLatin1String("shot"))
        return false; // files on disk: the tour's tests cover them
    if (c.name == QLatin1String("wait")) {
        const double ms = c.numbers.value(0);
        if (!(std::abs(ms) <= kMostWaitMs) || *waited + std::abs(ms) > kMostWaitMs)
            return false;
        *waited += std::abs(ms);
    }
    if (c.name == QLatin1String("drag") && c.numbers.size() > 4 &&
        !(std::abs(c.numbers.at(4)) <= kMostDragSteps))
        return false;
    return true;
}

// Back to a known start: fingers up, alerts pressed away, home, settled.
void reset() {
    for (int id = 0; id <= kMostFingerId; ++id) {
        if (g_driver->fingerDown(id))
            g_driver->cancel({0, 0}, id);
    }
    for (int i = 0; i < 8 && g_app->rt().alerts().showing(); ++i)
        g_driver->alertPress(0);
    g_app->rt().scenes().gotoScene(QStringLiteral("scene1"));
    g_driver->wait(kSettleMs);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_qt = new QApplication(*argc, *argv);
    AppOptions options;
    options.manualClock = true;
    options.launchUrls = false;
    options.device = qEnvironmentVariableIsSet("TESSALINE_FUZZ_DEVICE");
    options.assetRoot = qEnvironmentVariable("TESSALINE_ASSETS");
    tl::Result<Settings, BadSetting> settings =
        readSettings(QStringLiteral(TESSALINE_FUZZ_SETTINGS));
    if (!settings) {
        std::fprintf(stderr, "%s\n", qPrintable(settings.error().message));
        std::abort();
    }
    options.settings = std::move(settings).value();
    g_app = new App(options);
    registerScenes(*g_app);
    g_app->start();
    g_driver = new tl::Driver(g_app->rt(), options.device);
    g_driver->wait(0);
    g_out = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString script = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString printed;
    QTextStream out(&printed);
    ScriptRunner runner(*g_app, *g_driver, g_out->path(), out);
    double waited = 0;
    int run = 0;
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        const tl::Result<ScriptCommand> parsed = ScriptRunner::parse(line);
        if (!parsed) {
            if (parsed.error().isEmpty())
                fail("an empty reason", line);
            continue;
        }
        const ScriptCommand &command = *parsed;
        if (command.name.isEmpty() && (!command.numbers.isEmpty() || !command.text.isEmpty()))
            fail("a blank line with arguments", line);
        if (command.numbers.size() > 5)
            fail("more numbers than any command takes", line);
        for (const double number : command.numbers) {
            if (!std::isfinite(number))
                fail("a number that is not finite", line);
        }
        if (command.name.isEmpty() || run >= kMostLinesRun || !affordable(command, &waited))
            continue;
        ++run;
        const tl::Result<void> ran = runner.run({line});
        if (!ran &&
            (!ran.error().startsWith(QStringLiteral("line 1: ")) || ran.error().size() <= 8))
            fail("a line that stopped without its reason", line);
        printed.clear();
    }
    reset();
    return 0;
}
