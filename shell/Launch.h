#pragma once

#include "platform/Result.h"
#include "platform/SafeArea.h"

#include <QIcon>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks for.
struct LaunchOptions {
    bool headless = false;
    bool tour = false;
    bool allPhones = false;  // the tour on every named phone shape
    bool firstFrame = false; // start as the window does, exit once its first frame is flushed
    QString script;          // "-" reads standard input
    QString outDir; // empty: the script's shots go to the current folder, the tour's to a new one
    QSize screen{640, 1136};
    // The phone's glass over the screen, in the screen's pixels: a named phone's (--phone), and
    // the margins of --safe-area over it or over any --screen. None on the device's own screen
    // without --safe-area: the platform's safe area.
    std::optional<tl::Glass> glass;
    // --screen device: the primary screen's own shape and pixel ratio, full screen; a phone's
    // only way.
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    bool screenFromDevice = true;
#else
    bool screenFromDevice = false;
#endif
    bool device = false;
    std::optional<std::pair<double, double>> location;
    QString nmeaFile;
    QString settingsFile;
    QString assetDir;
    qint64 soakEvents = 0; // --soak N: random events with invariants checked
    quint64 seed = 1;
    // Qt's -platform, when given: asked of Qt as QT_QPA_PLATFORM is, so that one that cannot
    // start is said in one line (QApplication is given the arguments withoutPlatform).
    QString platform;
    bool help = false;
    bool version = false;
};

struct PhoneShape {
    const char *name;
    QSize pixels;
    // Its safe-area margins, rounded corners and cut-out, in its pixels, portrait.
    tl::Glass glass;
};

// Named phone shapes for --phone and the tour, with their glass.
const QList<PhoneShape> &phoneShapes();

// Reads the arguments (without the program's name) with QCommandLineParser: "--opt value" or
// "--opt=value". Qt's own options (-platform, -style, -reverse...) pass and are left to
// QApplication; anything else unknown, or a value that cannot be used, fails with one line
// fit for the user.
tl::Result<LaunchOptions> parseLaunchOptions(const QStringList &args);
// The arguments less -platform and its value, which the start-up asks of Qt itself.
QStringList withoutPlatform(const QStringList &args);
QString launchUsage();

// Whether an NMEA log can be replayed, and why not ("cannot replay FILE: ..."). Asked before the
// position source is made: the source's plugin says it in words of its own, and only once it
// has started.
tl::Result<void> replayable(const QString &nmeaFile);

// Where the app's files are: beside the binary in a build, under share/ when installed.
QString findAssetDir(const QString &given);
QString findSettingsFile(const QString &given);
// The folder holding the desktop icon theme (hicolor/...).
QString findIconDir();

// The app's id on desktops: the desktop entry, icon and metainfo are named after it.
inline constexpr const char *kDesktopId = "pt.tessaline.app";
// The window's icon, every size of the icon theme under iconDir; null if there is none.
QIcon appIcon(const QString &iconDir);
