#include "core/App.h"
#include "shell/Launch.h"
#include "shell/SceneTable.h"
#include "shell/StartUp.h"
#include "harness/ScriptRunner.h"
#include "harness/Soak.h"
#include "harness/Tour.h"
#include "harness/Driver.h"
#include "platform/FirstFrameExit.h"
#include "platform/Location.h"
#include "platform/LocationPermission.h"
#include "platform/SafeFile.h"
#include "platform/Stage.h"
#include "platform/StageView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

constexpr double kWindowShareOfDesktop = 0.85;

// Set while Qt tries the platforms in turn: the failure of one that cannot reach a display
// is not news when another takes over; what it means for the user is said once, afterwards.
bool g_choosingPlatform = false;

// The window's platforms in order of preference when the user names none (QT_QPA_PLATFORM or
// -platform): the desktop's own, and offscreen when none of them reaches a display. Which one
// loaded is asked of Qt afterwards; a phone has its one platform.
bool choosePlatforms(bool headless) {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    Q_UNUSED(headless);
    return false;
#else
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return false;
    qputenv("QT_QPA_PLATFORM", headless ? "offscreen" : "xcb;wayland;offscreen");
    g_choosingPlatform = !headless;
    return true;
#endif
}

// Whether the platform that loaded shows nothing to anyone.
bool platformShowsNothing() {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return false; // a phone always has its screen
#else
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal") ||
           !QGuiApplication::primaryScreen();
#endif
}

// The device's own screen: the primary screen's size in logical pixels and, from it, the
// phone shape in portrait.
struct DeviceScreen {
    QSize window;   // as the screen is now
    QSize portrait; // the same, taller than wide
};

std::optional<DeviceScreen> deviceScreen() {
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary || primary->size().isEmpty())
        return std::nullopt;
    const QSize size = primary->size();
    return DeviceScreen{size, size.width() > size.height() ? size.transposed() : size};
}

// A QA script is a few thousand lines at most; past this it is something else.
constexpr qint64 kMostScriptBytes = qint64(16) << 20;

QStringList readScript(const QString &file, QString *error) {
    QByteArray bytes;
    const bool standardInput = file == QLatin1String("-");
    const QString fault = standardInput
                              ? tl::readStreamSafely(fileno(stdin), kMostScriptBytes, &bytes)
                              : tl::readFileSafely(file, kMostScriptBytes, &bytes);
    if (!fault.isEmpty()) {
        *error =
            standardInput
                ? QStringLiteral("cannot read the script on standard input (at most %1 MiB): %2")
                      .arg(kMostScriptBytes >> 20)
                      .arg(fault)
                : QStringLiteral("cannot read script %1 (a regular file of at most %2 MiB): %3")
                      .arg(file)
                      .arg(kMostScriptBytes >> 20)
                      .arg(fault);
        return {};
    }
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'));
}

// A phone-shaped window that fits the desktop.
QSize windowFor(QSize screen) {
    const QScreen *desktop = QGuiApplication::primaryScreen();
    if (!desktop)
        return screen;
    const QSize room = desktop->availableSize() * kWindowShareOfDesktop;
    return screen.scaled(room.boundedTo(screen), Qt::KeepAspectRatio);
}

QtMessageHandler g_qtMessages = nullptr;

// The offscreen platform warns about every alert window it cannot size; nothing is wrong.
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (g_choosingPlatform && context.category &&
        (qstrcmp(context.category, "qt.qpa.xcb") == 0 ||
         qstrcmp(context.category, "qt.qpa.plugin") == 0 ||
         qstrcmp(context.category, "qt.qpa.wayland") == 0))
        return;
    if (g_qtMessages)
        g_qtMessages(type, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// The tour's folder when none is given: a new one of its own, never the current folder.
QString freshTourFolder() {
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("tessaline-tour-XXXXXX")));
    if (!dir.isValid())
        return {};
    dir.setAutoRemove(false);
    return dir.path();
}

// Empty when shots can be written into the folder (made if missing), else why not.
QString cannotWriteInto(const QString &folder) {
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make the folder %1").arg(folder);
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".tessaline-XXXXXX")));
    if (!probe.open())
        return QStringLiteral("cannot write into %1: %2").arg(folder, probe.errorString());
    return {};
}

int failWith(const QString &message, int status) {
    std::fprintf(stderr, "tessaline: %s\n", message.toLocal8Bit().constData());
    return status;
}

// What a step that may end the run returns: the exit status when it ends it, nothing when the
// run goes on.
using Exit = std::optional<int>;

// The command line, or the exit once --help, --version or an unknown option is answered.
Exit readCommandLine(int argc, char **argv, LaunchOptions &launch) {
    try {
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args.append(QString::fromLocal8Bit(argv[i]));
        launch = parseLaunchOptions(args);
    } catch (const std::invalid_argument &e) {
        std::fprintf(stderr, "tessaline: %s (tessaline --help lists the options)\n", e.what());
        return 2;
    }
    if (launch.help) {
        std::fputs(launchUsage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (launch.version) {
        std::printf("tessaline %s\n", TESSALINE_VERSION);
        return 0;
    }
    return std::nullopt;
}

// Once the platform has loaded: the app's names, as the desktop shows them (the icon comes
// with the window's first frame: setWindowIconAfterFirstFrame).
void nameTheApplication(bool weChosePlatforms) {
    g_choosingPlatform = false;
    // Programs the app starts (a browser for a link) choose their own platform.
    if (weChosePlatforms)
        qunsetenv("QT_QPA_PLATFORM");
    QApplication::setApplicationName(QStringLiteral("Tessaline"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessaline"));
    QApplication::setApplicationVersion(QStringLiteral(TESSALINE_VERSION));
    // Desktops match the window to its entry, and so to the entry's name and icon, by this id.
    QGuiApplication::setDesktopFileName(QLatin1String(kDesktopId));
}

// The window's icon once the window's first frame is on the glass: Qt reads every size of it
// whole (a file's pixels tell its size), nine files up to 512 pixels, about a fifth of the
// start's own work, and no desktop shows the icon before the window is on screen anyway. A
// window that shows nothing to anyone needs none.
void setWindowIconAfterFirstFrame(App &app) {
    if (platformShowsNothing())
        return;
    afterFirstFrame(app.rt().stage().view(), qApp,
                    [] { QApplication::setWindowIcon(appIcon(findIconDir())); });
}

// Window or headless, from what the platform that loaded shows, and where the shots go.
Exit settleHowToRun(LaunchOptions &launch) {
    // Timing the start needs no desktop: with none, the window is drawn offscreen.
    if (launch.firstFrame && platformShowsNothing())
        launch.headless = true;
    const bool noDisplay = !launch.headless && platformShowsNothing();
    if (noDisplay) {
        launch.headless = true;
        launch.tour = true;
    }
    if (launch.outDir.isEmpty())
        launch.outDir = launch.tour ? freshTourFolder() : QStringLiteral(".");
    if (launch.outDir.isEmpty())
        return failWith(
            QStringLiteral("cannot make a folder for the tour under %1").arg(QDir::tempPath()), 1);
    if (noDisplay)
        std::fprintf(
            stderr, "tessaline: no display found; running the tour headless into %s\n",
            QDir::toNativeSeparators(QDir(launch.outDir).absolutePath()).toLocal8Bit().constData());
    return std::nullopt;
}

// The tour and the scripts write shots: their folder must take them before anything runs.
Exit checkShotFolder(const LaunchOptions &launch) {
    if (!launch.tour && launch.script.isEmpty())
        return std::nullopt;
    const QString why = cannotWriteInto(launch.outDir);
    if (!why.isEmpty())
        return failWith(why, 2);
    return std::nullopt;
}

// The screen, touch path, art, clock, window and settings the app runs with.
Exit readAppOptions(const LaunchOptions &launch, AppOptions &options) {
    options.screen = launch.screen;
    if (launch.screenFromDevice) {
        const auto device = deviceScreen();
        if (!device)
            return failWith(QStringLiteral("--screen device: the system reports no screen"), 2);
        options.screen = device->portrait;
        options.window = device->window;
        options.followScreen = true;
    }
    options.device = launch.device;
    options.assetRoot = findAssetDir(launch.assetDir);
    // Without its art every image would be a placeholder, each with its own warning.
    if (!QFileInfo(options.assetRoot).isDir() &&
        !options.assetRoot.startsWith(QLatin1String("assets:")))
        return failWith(QStringLiteral("no art folder at %1").arg(options.assetRoot), 2);
    if (!launch.nmeaFile.isEmpty()) {
        const QString why = cannotReplay(launch.nmeaFile);
        if (!why.isEmpty())
            return failWith(why, 2);
    }
    // The first frame is timed as the window starts: on the real clock.
    options.manualClock = launch.headless && !launch.firstFrame;
    // What the window's first frame waits for longest starts decoding with the start itself.
    if (!options.manualClock)
        options.firstArt = firstScreenArt();
    options.launchUrls = !launch.headless;
    if (!launch.headless && !launch.screenFromDevice)
        options.window = windowFor(launch.screen);
    try {
        options.settings = loadSettings(findSettingsFile(launch.settingsFile));
    } catch (const SettingsError &e) {
        std::fprintf(stderr, "tessaline: %s\n", e.what());
        return 1;
    }
    return std::nullopt;
}

// Prints each shot of a tour as it is taken, after the phone's name when there is one.
TourProgress printProgress(QTextStream &out, const QString &phone) {
    return [&out, phone](int shot, int shots, const QString &file) {
        out << "Tour: " << phone << (phone.isEmpty() ? "" : " ") << shot << '/' << shots << ' '
            << file << Qt::endl;
    };
}

// --tour --all-phones: one app after another, each on its phone's shape, into its own folder.
int tourEveryPhone(AppOptions options, const QString &outDir) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    TourResult tour;
    for (const PhoneShape &shape : phoneShapes()) {
        options.screen = shape.pixels;
        App phone(options);
        registerScenes(phone);
        phone.start();
        tl::Driver driver(phone.rt(), false);
        driver.wait(0);
        const TourResult one =
            runTour(phone, driver, QDir(outDir).filePath(QLatin1String(shape.name)),
                    printProgress(out, QLatin1String(shape.name)));
        tour.written += one.written;
        tour.failures += one.failures;
        tour.missed += one.missed;
    }
    return reportTour(tour, outDir, out, err);
}

// Where the app learns its position from: a fixed one, a replayed log, or the phone's own. The
// system's positioning starts once the window's first frame is on the glass; a run on the
// manual clock draws no frame of its own (its shots are drawn apart), so there it starts with
// the app.
Exit givePosition(App &app, const LaunchOptions &launch) {
    const bool drawsFrames = !launch.headless || launch.firstFrame;
    const tl::StageView *firstFrame = drawsFrames ? &app.rt().stage().view() : nullptr;
    if (launch.location) {
        app.rt().setLocationSource(
            new tl::FixedLocationSource(launch.location->first, launch.location->second));
    } else if (!launch.nmeaFile.isEmpty()) {
        auto source = std::make_unique<tl::SystemLocationSource>(launch.nmeaFile, firstFrame);
        if (!source->available())
            return failWith(QStringLiteral("cannot replay %1: Qt has no NMEA positioning")
                                .arg(launch.nmeaFile),
                            2);
        app.rt().setLocationSource(source.release());
    }
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    app.rt().setLocationSource(new tl::SystemLocationSource({}, firstFrame));
    app.rt().setLocationPermission(std::make_unique<tl::SystemLocationPermission>());
#endif
    return std::nullopt;
}

// --first-frame: starts as the window does and leaves once its first frame is on the glass.
int runToFirstFrame(App &app) {
    const tl::FirstFrameExit exit(app.rt().stage().view().viewport());
    app.start();
    QApplication::exec();
    return 1; // the window never painted
}

int runWindow(App &app) {
    app.start();
    return QApplication::exec();
}

int runSoak(App &app, tl::Driver &driver, const LaunchOptions &launch, QTextStream &out) {
    out << "Soak: seed " << launch.seed << ", " << launch.soakEvents << " events" << Qt::endl;
    Soak soak(app, driver, launch.seed);
    const auto failure = soak.run(launch.soakEvents);
    if (!failure) {
        out << "Soak passed: seed " << launch.seed << ", " << launch.soakEvents << " events"
            << Qt::endl;
        return 0;
    }
    std::fprintf(stderr, "Soak failed: seed %llu, event %lld: %s\nLast events:\n  %s\n",
                 static_cast<unsigned long long>(launch.seed),
                 static_cast<long long>(failure->event), failure->what.toLocal8Bit().constData(),
                 soak.recent().join(QStringLiteral("\n  ")).toLocal8Bit().constData());
    return 1;
}

int runScript(App &app, tl::Driver &driver, const LaunchOptions &launch, const QStringList &lines,
              QTextStream &out) {
    ScriptRunner runner(app, driver, launch.outDir, out);
    QString error;
    const int status = runner.run(lines, &error);
    out.flush();
    if (status != 0)
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return status;
}

// Script mode, the tour or the soak, on the app's own clock.
int runHeadless(App &app, const LaunchOptions &launch) {
    QStringList lines;
    if (!launch.script.isEmpty()) {
        QString error;
        lines = readScript(launch.script, &error);
        if (!error.isEmpty())
            return failWith(error, 2);
    }
    app.start();
    tl::Driver driver(app.rt(), launch.device);
    driver.wait(0);
    QTextStream out(stdout);
    if (launch.soakEvents > 0)
        return runSoak(app, driver, launch, out);
    if (launch.tour) {
        QTextStream err(stderr);
        return reportTour(runTour(app, driver, launch.outDir, printProgress(out, QString())),
                          launch.outDir, out, err);
    }
    return runScript(app, driver, launch, lines, out);
}

} // namespace

int main(int argc, char **argv) {
    LaunchOptions launch;
    if (const Exit done = readCommandLine(argc, argv, launch))
        return *done;
    const bool weChosePlatforms = choosePlatforms(launch.headless);
    g_qtMessages = qInstallMessageHandler(quietOffscreen);
    QApplication qapp(argc, argv);
    nameTheApplication(weChosePlatforms);
    if (const Exit done = settleHowToRun(launch))
        return *done;
    AppOptions options;
    if (const Exit done = readAppOptions(launch, options))
        return *done;
    if (const Exit done = checkShotFolder(launch))
        return *done;
    useOwnFontConfig(options.assetRoot);
    if (launch.tour && launch.allPhones)
        return tourEveryPhone(options, launch.outDir);

    App app(options);
    leaveFontConfigToChildren();
    registerScenes(app);
    setWindowIconAfterFirstFrame(app);
    if (const Exit done = givePosition(app, launch))
        return *done;
    if (launch.firstFrame)
        return runToFirstFrame(app);
    if (!launch.headless)
        return runWindow(app);
    return runHeadless(app, launch);
}
