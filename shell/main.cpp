#include "core/App.h"
#include "harness/ScriptRunner.h"
#include "harness/Soak.h"
#include "harness/Tour.h"
#include "platform/Driver.h"
#include "platform/FirstFrameExit.h"
#include "platform/Location.h"
#include "platform/LocationPermission.h"
#include "platform/OpenFolder.h"
#include "platform/ProcessSettings.h"
#include "platform/SafeFile.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/StandardOutput.h"
#include "platform/StopSignals.h"
#include "shell/Launch.h"
#include "shell/SceneTable.h"
#include "shell/StartUp.h"
#include "shell/StoreShots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

constexpr double kWindowShareOfDesktop = 0.85;

// Set while Qt tries the platforms in turn: the failure of one that cannot reach a display
// is not news when another takes over; what it means for the user is said once, afterwards.
bool g_choosingPlatform = false;
// What Qt said of the first platform that did not start, in its own words.
QString g_platformFault;

// The platforms Qt is asked to try, and what the user asked for.
struct PlatformChoice {
    bool ours = false;      // QT_QPA_PLATFORM set here, to be put back once Qt has started
    QByteArray environment; // the user's QT_QPA_PLATFORM, as it was
    QByteArray asked;       // the platforms the user named; empty when none is named
    const char *namedBy = "QT_QPA_PLATFORM"; // or -platform, which stands before it
};

// The entries of a QT_QPA_PLATFORM list ("xcb;offscreen:configfile=F"): each platform's name
// in lower case, as Qt reads it, and the entry whole, options and all.
QList<std::pair<QString, QByteArray>> platformEntries(const QByteArray &list) {
    QList<std::pair<QString, QByteArray>> entries;
    for (const QByteArray &entry : list.split(';')) {
        const QString name = QString::fromLocal8Bit(entry.split(':').first()).trimmed().toLower();
        if (!name.isEmpty())
            entries.append({name, entry});
    }
    return entries;
}

// Headless needs no display, whatever the environment names: it runs offscreen (with the
// options the user gave offscreen, such as a phone-shaped screen). The window tries the
// desktop's own platforms, then offscreen when none reaches a display; or those the user
// names, then offscreen, so that one that cannot start is said in one line afterwards
// (platformDidNotStart) rather than by Qt's abort. Which one loaded is asked of Qt; a phone
// has its one platform.
PlatformChoice choosePlatforms(bool headless, const QString &platformOption) {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    Q_UNUSED(headless);
    Q_UNUSED(platformOption);
    return {};
#else
    PlatformChoice choice{true, qgetenv("QT_QPA_PLATFORM"), qgetenv("QT_QPA_PLATFORM")};
    // -platform names them as QT_QPA_PLATFORM does, and before it, as it does for Qt.
    if (!platformOption.isEmpty()) {
        choice.asked = platformOption.toLocal8Bit();
        choice.namedBy = "-platform";
    }
    if (platformEntries(choice.asked).isEmpty())
        choice.asked.clear();
    if (headless) {
        QByteArray offscreen("offscreen");
        for (const auto &[name, entry] : platformEntries(choice.asked)) {
            if (name == QLatin1String("offscreen"))
                offscreen = entry;
        }
        qputenv("QT_QPA_PLATFORM", offscreen);
        return choice;
    }
    qputenv("QT_QPA_PLATFORM", choice.asked.isEmpty() ? QByteArray("xcb;wayland;offscreen")
                                                      : choice.asked + ";offscreen");
    g_choosingPlatform = true;
    return choice;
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

tl::Result<QStringList> readScript(const QString &file) {
    const bool standardInput = file == QLatin1String("-");
    const tl::Result<QByteArray> bytes = standardInput
                                             ? tl::readStreamSafely(fileno(stdin), kMostScriptBytes)
                                             : tl::readFileSafely(file, kMostScriptBytes);
    if (!bytes)
        return tl::Failure(
            standardInput
                ? QStringLiteral("cannot read the script on standard input (at most %1 MiB): %2")
                      .arg(kMostScriptBytes >> 20)
                      .arg(bytes.error())
                : QStringLiteral("cannot read script %1 (a regular file of at most %2 MiB): %3")
                      .arg(file)
                      .arg(kMostScriptBytes >> 20)
                      .arg(bytes.error()));
    return QString::fromUtf8(*bytes).split(QLatin1Char('\n'));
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
         qstrcmp(context.category, "qt.qpa.wayland") == 0)) {
        if (g_platformFault.isEmpty())
            g_platformFault = message.trimmed();
        return;
    }
    if (g_qtMessages)
        g_qtMessages(type, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// The tour's folder when none is given: a new one of its own under the temporary folder,
// never the current folder.
tl::Result<QString> freshTourFolder() {
    const QString base = QDir::tempPath();
    // Qt gives no temporary folder when TMPDIR names none, and a template without one would
    // be made in the current folder.
    if (base.isEmpty() || QDir::isRelativePath(base))
        return tl::Failure(QStringLiteral("cannot make a folder for the tour under %1 (TMPDIR): "
                                          "there is no such folder")
                               .arg(qEnvironmentVariable("TMPDIR")));
    QTemporaryDir dir(base + QStringLiteral("/tessaline-tour-XXXXXX"));
    if (!dir.isValid())
        return tl::Failure(QStringLiteral("cannot make a folder for the tour under %1: %2")
                               .arg(base, dir.errorString()));
    dir.setAutoRemove(false);
    return dir.path();
}

// Why the run ends before it has done its work: what is said to the user, in one line, and the
// exit status, 2 where what the user gave cannot be used, 1 where the run could not go on.
struct Stop {
    QString why;
    int status;
};
// A step of the start that the run may stop at.
using Step = tl::Result<void, Stop>;

int stop(const Stop &at) {
    std::fprintf(stderr, "tessaline: %s\n", at.why.toLocal8Bit().constData());
    return at.status;
}

// The run's status once its output is out: a stop signal caught ends the process by that
// signal, and output the system refused fails a run that had passed, in one line.
int finishRun(int status, tl::StandardOutput &out) {
    const tl::Result<void> written = out.flush();
    if (const int signal = tl::stopSignal())
        tl::endBySignal(signal);
    if (written || status != 0)
        return status;
    return stop({QStringLiteral("cannot write to standard output: ") + written.error(), 1});
}

// The command line, or why it cannot be used.
Step readCommandLine(const QStringList &args, LaunchOptions &launch) {
    tl::Result<LaunchOptions> read = parseLaunchOptions(args);
    if (!read)
        return tl::Failure(
            Stop{read.error() + QStringLiteral(" (tessaline --help lists the options)"), 2});
    launch = std::move(read).value();
    return {};
}

// The arguments QApplication is given, kept for its whole life as Qt asks: the command line
// as it came, Qt's own options among it, less -platform, which choosePlatforms asks of Qt.
class QtArguments {
public:
    QtArguments(char *program, const QStringList &args) {
        m_bytes.push_back(QByteArray(program));
        for (const QString &arg : withoutPlatform(args))
            m_bytes.push_back(arg.toLocal8Bit());
        for (QByteArray &bytes : m_bytes)
            m_pointers.push_back(bytes.data());
        m_pointers.push_back(nullptr);
        argc = int(m_bytes.size());
    }
    char **argv() { return m_pointers.data(); }
    int argc;

private:
    std::vector<QByteArray> m_bytes;
    std::vector<char *> m_pointers;
};

// --help and --version: the answer on standard output, and the run's status.
int answer(const LaunchOptions &launch, tl::StandardOutput &out) {
    if (launch.help)
        out.stream() << launchUsage();
    else
        out.stream() << "tessaline " << TESSALINE_VERSION << '\n';
    return finishRun(0, out);
}

// Once the platform has loaded: the app's names, as the desktop shows them (the icon comes
// with the window's first frame: setWindowIconAfterFirstFrame).
void nameTheApplication(const PlatformChoice &platforms) {
    g_choosingPlatform = false;
    // Programs the app starts (a browser for a link) choose their own platform.
    if (platforms.ours) {
        if (platforms.environment.isEmpty())
            qunsetenv("QT_QPA_PLATFORM");
        else
            qputenv("QT_QPA_PLATFORM", platforms.environment);
    }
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

// Stops at a window asked for on platforms the user names, none of which started (offscreen
// stood in).
Step platformStarted(const PlatformChoice &choice, bool headless) {
    if (headless || choice.asked.isEmpty())
        return {};
    for (const auto &[name, entry] : platformEntries(choice.asked)) {
        if (name == QGuiApplication::platformName())
            return {};
    }
    // Qt names the folder it looked in; the platform is what matters here.
    static const QRegularExpression where(
        QStringLiteral(R"( in "[^"]*"( even though it was found)?\.?$)"));
    const QString why = QString(g_platformFault).remove(where);
    return tl::Failure(
        Stop{QStringLiteral("cannot open a window: %1 names %2, which did not start%3")
                 .arg(QLatin1String(choice.namedBy), QString::fromLocal8Bit(choice.asked),
                      why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)),
             1});
}

// Window or headless, from what the platform that loaded shows. `noDisplay`: a window was
// asked for and nothing would show it, so the tour runs headless instead.
void settleHowToRun(LaunchOptions &launch, bool &noDisplay) {
    // Timing the start needs no desktop: with none, the window is drawn offscreen.
    if (launch.firstFrame && platformShowsNothing())
        launch.headless = true;
    noDisplay = !launch.headless && platformShowsNothing();
    if (noDisplay) {
        launch.headless = true;
        launch.tour = true;
    }
    // A script's shots go into the current folder unless told; it is asked for only when a
    // shot is written. The tour's folder is made once everything else has been checked.
    if (launch.outDir.isEmpty() && !launch.tour)
        launch.outDir = QStringLiteral(".");
}

// The tour's folder, opened before anything is drawn: the one given, made if missing, or a
// new one of its own under the temporary folder.
tl::Result<std::shared_ptr<const tl::OpenFolder>, Stop> openTourFolder(LaunchOptions &launch,
                                                                       bool noDisplay) {
    if (launch.outDir.isEmpty()) {
        const tl::Result<QString> fresh = freshTourFolder();
        if (!fresh)
            return tl::Failure(Stop{fresh.error(), 1});
        launch.outDir = *fresh;
    }
    const auto folder = tl::OpenFolder::open(launch.outDir);
    if (!folder)
        return tl::Failure(Stop{folder.error(), 2});
    if (const tl::Result<void> writable = folder.value()->writable(); !writable)
        return tl::Failure(Stop{writable.error(), 2});
    if (noDisplay)
        std::fprintf(
            stderr, "tessaline: no display found; running the tour headless into %s\n",
            QDir::toNativeSeparators(QDir(launch.outDir).absolutePath()).toLocal8Bit().constData());
    return folder.value();
}

// The screen, touch path, art, clock, window and settings the app runs with.
Step readAppOptions(const LaunchOptions &launch, AppOptions &options) {
    options.screen = launch.screen;
    if (launch.screenFromDevice) {
        const auto device = deviceScreen();
        if (!device)
            return tl::Failure(
                Stop{QStringLiteral("--screen device: the system reports no screen"), 2});
        options.screen = device->portrait;
        options.window = device->window;
        options.followScreen = true;
    }
    // A phone of the simulator's has a glass, bare or not; the device's own screen has the
    // platform's safe area unless --safe-area stands for it. The tour's store screenshots show
    // no glass.
    options.glass = launch.glass;
    if (!launch.screenFromDevice && !options.glass)
        options.glass = tl::Glass{};
    options.drawGlass = !launch.tour;
    options.device = launch.device;
    options.assetRoot = findAssetDir(launch.assetDir);
    // Without its art every image would be a placeholder, each with its own warning.
    if (!QFileInfo(options.assetRoot).isDir() &&
        !options.assetRoot.startsWith(QLatin1String("assets:")))
        return tl::Failure(Stop{QStringLiteral("no art folder at %1").arg(options.assetRoot), 2});
    if (!launch.nmeaFile.isEmpty()) {
        if (const tl::Result<void> log = replayable(launch.nmeaFile); !log)
            return tl::Failure(Stop{log.error(), 2});
    }
    // The first frame is timed as the window starts: on the real clock.
    options.manualClock = launch.headless && !launch.firstFrame;
    // What the window's first frame waits for longest starts decoding with the start itself.
    if (!options.manualClock)
        options.firstArt = firstScreenArt();
    options.launchUrls = !launch.headless;
    if (!launch.headless && !launch.screenFromDevice)
        options.window = windowFor(launch.screen);
    tl::Result<Settings, BadSetting> settings = readSettings(findSettingsFile(launch.settingsFile));
    if (!settings)
        return tl::Failure(Stop{settings.error().message, 1});
    options.settings = std::move(settings).value();
    return {};
}

// Prints each shot of a tour as it is taken, after the phone's name when there is one.
TourProgress printProgress(QTextStream &out, const QString &phone) {
    return [&out, phone](int shot, int shots, const QString &file) {
        out << "Tour: " << phone << (phone.isEmpty() ? "" : " ") << shot << '/' << shots << ' '
            << file << Qt::endl;
    };
}

// --tour --all-phones: one app after another, each on its phone's shape, into its own folder;
// then the same on each screenshot size the stores ask for.
int tourEveryPhone(AppOptions options, LaunchOptions &launch, bool noDisplay,
                   tl::StandardOutput &out) {
    const auto folder = openTourFolder(launch, noDisplay);
    if (!folder)
        return stop(folder.error());
    tl::catchStopSignals();
    QTextStream err(stderr);
    TourResult tour;
    for (const PhoneShape &shape : tourShapes()) {
        if (tl::stopSignal())
            break;
        options.screen = shape.pixels;
        options.glass = shape.glass;
        App phone(options);
        registerScenes(phone);
        phone.start();
        tl::Driver driver(phone.rt(), false);
        driver.wait(0);
        const auto phoneFolder = folder.value()->child(QLatin1String(shape.name));
        const TourResult one = phoneFolder
                                   ? runTour(phone, driver, phoneFolder.value(),
                                             printProgress(out.stream(), QLatin1String(shape.name)))
                                   : tourNotWritten(phone, phoneFolder.error());
        tour.written += one.written;
        tour.failures += one.failures;
        tour.missed += one.missed;
    }
    // Stopped: the run ends by the signal (finishRun), with nothing more to say.
    if (tl::stopSignal())
        return 0;
    return reportTour(tour, launch.outDir, out.stream(), err);
}

// Where the app learns its position from: a fixed one, a replayed log, or the phone's own. The
// system's positioning starts once the window's first frame is on the glass; a run on the
// manual clock draws no frame of its own (its shots are drawn apart), so there it starts with
// the app.
Step givePosition(App &app, const LaunchOptions &launch) {
    const bool drawsFrames = !launch.headless || launch.firstFrame;
    const tl::StageView *firstFrame = drawsFrames ? &app.rt().stage().view() : nullptr;
    if (launch.location) {
        app.rt().setLocationSource(std::make_unique<tl::FixedLocationSource>(
            launch.location->first, launch.location->second));
    } else if (!launch.nmeaFile.isEmpty()) {
        auto source = std::make_unique<tl::SystemLocationSource>(launch.nmeaFile, firstFrame);
        if (!source->available())
            return tl::Failure(Stop{
                QStringLiteral("cannot replay %1: Qt has no NMEA positioning").arg(launch.nmeaFile),
                2});
        app.rt().setLocationSource(std::move(source));
    }
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    app.rt().setLocationSource(std::make_unique<tl::SystemLocationSource>(QString(), firstFrame));
    app.rt().setLocationPermission(std::make_unique<tl::SystemLocationPermission>());
#endif
    return {};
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
    Soak soak(app, driver, launch.seed, &out);
    const tl::Result<void, Soak::Failure> soaked = soak.run(launch.soakEvents);
    if (soaked) {
        out << "Soak passed: seed " << launch.seed << ", " << launch.soakEvents << " events"
            << Qt::endl;
        return 0;
    }
    std::fprintf(stderr, "Soak failed: seed %llu, event %lld: %s\nLast events:\n  %s\n",
                 static_cast<unsigned long long>(launch.seed),
                 static_cast<long long>(soaked.error().event),
                 soaked.error().what.toLocal8Bit().constData(),
                 soak.recent().join(QStringLiteral("\n  ")).toLocal8Bit().constData());
    return 1;
}

int runScript(App &app, tl::Driver &driver, const LaunchOptions &launch, const QStringList &lines,
              QTextStream &out) {
    ScriptRunner runner(app, driver, launch.outDir, out);
    const tl::Result<void> ran = runner.run(lines);
    if (ran)
        return 0;
    // A script stopped by a signal ends by it, with nothing more to say.
    if (!tl::stopSignal())
        std::fprintf(stderr, "%s\n", ran.error().toLocal8Bit().constData());
    return 2;
}

// Script mode, the tour or the soak, on the app's own clock.
int runHeadless(App &app, LaunchOptions &launch, bool noDisplay, tl::StandardOutput &out) {
    QStringList lines;
    if (!launch.script.isEmpty()) {
        const tl::Result<QStringList> script = readScript(launch.script);
        if (!script)
            return stop({script.error(), 2});
        lines = *script;
    }
    std::shared_ptr<const tl::OpenFolder> tourFolder;
    if (launch.tour && launch.soakEvents == 0) {
        const auto folder = openTourFolder(launch, noDisplay);
        if (!folder)
            return stop(folder.error());
        tourFolder = folder.value();
    }
    // What writes files stops between two steps; the soak writes none and ends as it is told.
    if (launch.soakEvents == 0)
        tl::catchStopSignals();
    app.start();
    tl::Driver driver(app.rt(), launch.device);
    driver.wait(0);
    if (launch.soakEvents > 0)
        return runSoak(app, driver, launch, out.stream());
    if (launch.tour) {
        QTextStream err(stderr);
        const TourResult tour =
            runTour(app, driver, tourFolder, printProgress(out.stream(), QString()));
        return tour.stopped ? 0 : reportTour(tour, launch.outDir, out.stream(), err);
    }
    return runScript(app, driver, launch, lines, out.stream());
}

} // namespace

int main(int argc, char **argv) {
    tl::applyProcessSettings();
    tl::StandardOutput::holdStandardDescriptors();
    tl::StandardOutput out;
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    LaunchOptions launch;
    if (const Step read = readCommandLine(args, launch); !read)
        return stop(read.error());
    if (launch.help || launch.version)
        return answer(launch, out);
    const PlatformChoice platforms = choosePlatforms(launch.headless, launch.platform);
    g_qtMessages = qInstallMessageHandler(quietOffscreen);
    QtArguments qtArgs(argv[0], args);
    QApplication qapp(qtArgs.argc, qtArgs.argv());
    tl::applyApplicationSettings();
    nameTheApplication(platforms);
    if (const Step started = platformStarted(platforms, launch.headless); !started)
        return stop(started.error());
    bool noDisplay = false;
    settleHowToRun(launch, noDisplay);
    AppOptions options;
    if (const Step read = readAppOptions(launch, options); !read)
        return stop(read.error());
    useOwnFontConfig(options.assetRoot);
    if (launch.tour && launch.allPhones)
        return finishRun(tourEveryPhone(options, launch, noDisplay, out), out);

    App app(options);
    leaveFontConfigToChildren();
    registerScenes(app);
    setWindowIconAfterFirstFrame(app);
    if (const Step given = givePosition(app, launch); !given)
        return stop(given.error());
    if (launch.firstFrame)
        return runToFirstFrame(app);
    if (!launch.headless)
        return runWindow(app);
    return finishRun(runHeadless(app, launch, noDisplay, out), out);
}
