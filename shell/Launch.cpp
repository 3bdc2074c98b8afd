#include "shell/Launch.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Qt's own options, which QApplication reads from the same command line (QGuiApplication's,
// QApplication's and the X11 platform's): known here so that they pass, and left to Qt.
constexpr std::array<const char *, 17> kQtOptionsWithValue{
    {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
     "qwindowtitle", "session", "display", "geometry", "title", "icon", "name", "visual", "style",
     "stylesheet", "qmljsdebugger"}};
constexpr std::array<const char *, 7> kQtFlags{
    {"reverse", "widgetcount", "testability", "sync", "nograb", "dograb", "cmap"}};

// The app's own options; a value's name where it takes one.
struct AppOption {
    QStringList names;
    const char *value = nullptr;
};

const QList<AppOption> &appOptions() {
    static const QList<AppOption> options{
        {{QStringLiteral("headless")}},
        {{QStringLiteral("tour")}},
        {{QStringLiteral("all-phones")}},
        {{QStringLiteral("first-frame")}},
        {{QStringLiteral("script")}, "FILE"},
        {{QStringLiteral("out")}, "DIR"},
        {{QStringLiteral("screen")}, "WxH"},
        {{QStringLiteral("phone")}, "NAME"},
        {{QStringLiteral("safe-area")}, "TOP,RIGHT,BOTTOM,LEFT"},
        {{QStringLiteral("device")}},
        {{QStringLiteral("location")}, "LAT,LON"},
        {{QStringLiteral("nmea")}, "FILE"},
        {{QStringLiteral("settings")}, "FILE"},
        {{QStringLiteral("assets")}, "DIR"},
        {{QStringLiteral("soak")}, "N"},
        {{QStringLiteral("seed")}, "S"},
        {{QStringLiteral("help"), QStringLiteral("h")}},
        {{QStringLiteral("version")}},
    };
    return options;
}

// Single-dash words are options as Qt's own are (-platform, -style), so "-h" is one too.
void addOptions(QCommandLineParser &parser) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const AppOption &option : appOptions()) {
        parser.addOption(
            option.value ? QCommandLineOption(option.names, QString(), QLatin1String(option.value))
                         : QCommandLineOption(option.names));
    }
    for (const char *name : kQtOptionsWithValue) {
        QCommandLineOption option(QLatin1String(name), QString(), QStringLiteral("VALUE"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : kQtFlags) {
        QCommandLineOption option{QLatin1String(name)};
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// An option's name as the user wrote it ("--fly" of "--fly=high"), found by its bare name.
QString asWritten(const QStringList &args, const QString &name) {
    for (const QString &arg : args) {
        const QString written = arg.section(QLatin1Char('='), 0, 0);
        QStringView bare(written);
        while (bare.startsWith(u'-'))
            bare = bare.mid(1);
        if (arg.startsWith(QLatin1Char('-')) && bare == name)
            return written;
    }
    return QStringLiteral("--") + name;
}

// Why the parser refused the command line, in the app's words: an option it does not know, a
// value missing or one given to a flag.
QString refusal(const QCommandLineParser &parser, const QStringList &args) {
    if (!parser.unknownOptionNames().isEmpty())
        return QStringLiteral("unknown option \"%1\"")
            .arg(asWritten(args, parser.unknownOptionNames().first()));
    // Qt names the option between quotes; its words are Qt's own, untranslated before the app.
    const QString said = parser.errorText();
    const qsizetype open = said.indexOf(QLatin1Char('\''));
    const qsizetype close = said.lastIndexOf(QLatin1Char('\''));
    const QString option =
        open >= 0 && close > open ? said.mid(open + 1, close - open - 1) : QString();
    if (said.startsWith(QLatin1String("Missing value")) && !option.isEmpty())
        return QStringLiteral("%1 needs a value").arg(option);
    if (said.startsWith(QLatin1String("Unexpected value")) && !option.isEmpty())
        return QStringLiteral("%1 takes no value").arg(option);
    return said;
}

// Two to five digits (of any script), as many as a size may have.
bool isSizeDigits(QStringView text) {
    if (text.size() < 2 || text.size() > 5)
        return false;
    for (const QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

tl::Result<QSize> parseSize(const QString &text) {
    // WIDTHxHEIGHT, checked by hand: a regular expression is compiled (and translated to
    // machine code) in every start. One newline may end it, as a shell's word may.
    QStringView form(text);
    if (form.endsWith(u'\n'))
        form.chop(1);
    const qsizetype x = form.indexOf(u'x');
    if (x < 0 || !isSizeDigits(form.left(x)) || !isSizeDigits(form.mid(x + 1)))
        return tl::Failure(
            QStringLiteral("--screen takes WIDTHxHEIGHT in pixels, such as 640x1136, or device"));
    const int w = form.left(x).toInt();
    const int h = form.mid(x + 1).toInt();
    if (w < 100 || h < 100 || w > 8000 || h > 8000)
        return tl::Failure(QStringLiteral("--screen sizes run from 100 to 8000 pixels"));
    return QSize(w, h);
}

// --safe-area TOP,RIGHT,BOTTOM,LEFT: four margins in the screen's pixels, from 0.
tl::Result<QMarginsF> parseSafeArea(const QString &text) {
    const QStringList parts = text.trimmed().split(QLatin1Char(','));
    std::array<double, 4> m{};
    bool ok = parts.size() == 4;
    for (qsizetype i = 0; ok && i < 4; ++i) {
        m[size_t(i)] = parts.at(i).trimmed().toDouble(&ok);
        ok = ok && std::isfinite(m[size_t(i)]) && m[size_t(i)] >= 0 && m[size_t(i)] <= 8000;
    }
    if (!ok)
        return tl::Failure(QStringLiteral("--safe-area takes TOP,RIGHT,BOTTOM,LEFT in the "
                                          "screen's pixels, such as 132,0,102,0"));
    return QMarginsF(m[3], m[0], m[1], m[2]);
}

tl::Result<std::pair<double, double>> parseLocation(const QString &text) {
    const QStringList parts = text.split(QLatin1Char(','));
    bool okLat = false;
    bool okLon = false;
    const double lat = parts.value(0).toDouble(&okLat);
    const double lon = parts.value(1).toDouble(&okLon);
    // "nan" and "inf" read as numbers, and no comparison refuses NaN.
    if (parts.size() != 2 || !okLat || !okLon || !std::isfinite(lat) || !std::isfinite(lon) ||
        std::abs(lat) > 90 || std::abs(lon) > 180)
        return tl::Failure(
            QStringLiteral("--location takes LAT,LON in decimal degrees, such as 41.80,-6.75"));
    return std::make_pair(lat, lon);
}

const PhoneShape *phoneNamed(const QString &name) {
    for (const PhoneShape &shape : phoneShapes()) {
        if (name == QLatin1String(shape.name))
            return &shape;
    }
    return nullptr;
}

// A notch hanging from the middle of the top edge, its lower corners rounded.
QPainterPath notch(double screenWidth, double width, double height, double radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF((screenWidth - width) / 2, -height, width, 2 * height), radius,
                        radius);
    return path;
}

QPainterPath cameraHole(QPointF centre, double radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// iPhone X, 3 pixels a point: the safe area leaves 44 pt at the top and 34 pt at the bottom in
// portrait; the corners are rounded by 39 pt; the notch is about 209 x 30 pt.
tl::Glass iphoneXGlass() {
    tl::Glass glass;
    glass.insets = QMarginsF(0, 132, 0, 102);
    glass.cornerRadius = 117;
    glass.cutOut = notch(1125, 627, 90, 60);
    return glass;
}

// Pixel 7: a camera hole of 34 pixels' radius centred 68 pixels below the top edge; the system
// keeps windows 136 pixels below the top edge (the hole's bounding rectangle) when its bars are
// hidden; the corners' radius is an estimate from the phone's size.
tl::Glass pixel7Glass() {
    tl::Glass glass;
    glass.insets = QMarginsF(0, 136, 0, 0);
    glass.cornerRadius = 105;
    glass.cutOut = cameraHole(QPointF(540, 68), 34);
    return glass;
}

QString appDir() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
}

} // namespace

const QList<PhoneShape> &phoneShapes() {
    static const QList<PhoneShape> shapes{
        {"ipad", {1536, 2048}, {}},                // r 1.333
        {"iphone4", {640, 960}, {}},               // r 1.5
        {"galaxy-s3", {720, 1280}, {}},            // r 1.778
        {"iphone5", {640, 1136}, {}},              // r 1.775
        {"iphonex", {1125, 2436}, iphoneXGlass()}, // r 2.165, safe area 1.957
        {"pixel7", {1080, 2400}, pixel7Glass()},   // r 2.222, safe area 2.096
        {"tablet-square", {1440, 1600}, {}},       // r 1.111, below 1.3
        {"nexus7", {1200, 1920}, {}},              // r 1.6
    };
    return shapes;
}

tl::Result<LaunchOptions> parseLaunchOptions(const QStringList &args) {
    QCommandLineParser parser;
    addOptions(parser);
    // The parser skips the first argument, the program's name.
    if (!parser.parse(QStringList{QStringLiteral("tessaline")} + args))
        return tl::Failure(refusal(parser, args));
    if (!parser.positionalArguments().isEmpty())
        return tl::Failure(
            QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));

    LaunchOptions o;
    o.help = parser.isSet(QStringLiteral("help"));
    o.version = parser.isSet(QStringLiteral("version"));
    if (o.help || o.version)
        return o;
    o.headless = parser.isSet(QStringLiteral("headless"));
    o.tour = parser.isSet(QStringLiteral("tour"));
    o.allPhones = parser.isSet(QStringLiteral("all-phones"));
    o.firstFrame = parser.isSet(QStringLiteral("first-frame"));
    o.device = parser.isSet(QStringLiteral("device"));
    // An option given twice takes its last value, each of them checked.
    o.script = parser.value(QStringLiteral("script"));
    o.outDir = parser.value(QStringLiteral("out"));
    o.nmeaFile = parser.value(QStringLiteral("nmea"));
    o.settingsFile = parser.value(QStringLiteral("settings"));
    o.assetDir = parser.value(QStringLiteral("assets"));
    o.platform = parser.value(QStringLiteral("platform"));

    const bool screenGiven = parser.isSet(QStringLiteral("screen"));
    for (const QString &value : parser.values(QStringLiteral("screen"))) {
        o.screenFromDevice = value == QLatin1String("device");
        if (o.screenFromDevice)
            continue;
        const tl::Result<QSize> size = parseSize(value);
        if (!size)
            return tl::Failure(size.error());
        o.screen = *size;
    }
    const bool phoneGiven = parser.isSet(QStringLiteral("phone"));
    for (const QString &name : parser.values(QStringLiteral("phone"))) {
        const PhoneShape *shape = phoneNamed(name);
        if (!shape) {
            QStringList names;
            for (const PhoneShape &known : phoneShapes())
                names.append(QLatin1String(known.name));
            return tl::Failure(QStringLiteral("unknown phone \"%1\"; known: %2")
                                   .arg(name, names.join(QStringLiteral(", "))));
        }
        o.screenFromDevice = false;
        o.screen = shape->pixels;
        o.glass = shape->glass;
    }
    std::optional<QMarginsF> safeArea;
    for (const QString &value : parser.values(QStringLiteral("safe-area"))) {
        const tl::Result<QMarginsF> margins = parseSafeArea(value);
        if (!margins)
            return tl::Failure(margins.error());
        safeArea = *margins;
    }
    for (const QString &value : parser.values(QStringLiteral("location"))) {
        const tl::Result<std::pair<double, double>> place = parseLocation(value);
        if (!place)
            return tl::Failure(place.error());
        o.location = *place;
    }
    for (const QString &value : parser.values(QStringLiteral("soak"))) {
        bool ok = false;
        o.soakEvents = value.toLongLong(&ok);
        if (!ok || o.soakEvents < 1)
            return tl::Failure(QStringLiteral("--soak takes a number of events, 1 or more"));
    }
    for (const QString &value : parser.values(QStringLiteral("seed"))) {
        bool ok = false;
        o.seed = value.toULongLong(&ok);
        if (!ok)
            return tl::Failure(QStringLiteral("--seed takes a whole number"));
    }

    if (screenGiven && phoneGiven)
        return tl::Failure(QStringLiteral("--screen and --phone both give the shape: give one"));
    if (o.allPhones && (screenGiven || phoneGiven))
        return tl::Failure(
            QStringLiteral("--all-phones visits every shape: leave out --screen and --phone"));
    if (o.allPhones && safeArea)
        return tl::Failure(QStringLiteral("--all-phones visits every phone with its own glass: "
                                          "leave out --safe-area"));
    if (safeArea) {
        if (!o.screenFromDevice && (safeArea->left() + safeArea->right() >= o.screen.width() ||
                                    safeArea->top() + safeArea->bottom() >= o.screen.height()))
            return tl::Failure(QStringLiteral("--safe-area leaves nothing of the %1x%2 screen")
                                   .arg(o.screen.width())
                                   .arg(o.screen.height()));
        if (!o.glass)
            o.glass = tl::Glass{};
        o.glass->insets = *safeArea;
    }
    if (o.location && !o.nmeaFile.isEmpty())
        return tl::Failure(
            QStringLiteral("--location and --nmea both give the position: give one"));
    if (o.headless && o.script.isEmpty() && !o.tour && o.soakEvents == 0 && !o.firstFrame)
        return tl::Failure(QStringLiteral(
            "--headless runs --script FILE, --tour, --soak N or --first-frame: add one"));
    if ((!o.script.isEmpty() || o.tour || o.soakEvents > 0) && !o.headless)
        return tl::Failure(
            QStringLiteral("--script, --tour and --soak run headless: add --headless"));
    if (o.allPhones && !o.tour)
        return tl::Failure(QStringLiteral("--all-phones goes with --tour"));
    if (int(!o.script.isEmpty()) + int(o.tour) + int(o.soakEvents > 0) > 1)
        return tl::Failure(QStringLiteral("--script, --tour and --soak do not go together"));
    if (o.firstFrame && (!o.script.isEmpty() || o.tour || o.soakEvents > 0))
        return tl::Failure(
            QStringLiteral("--first-frame does not go with --script, --tour or --soak"));
    return o;
}

QStringList withoutPlatform(const QStringList &args) {
    QStringList kept;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        if (name != QLatin1String("-platform") && name != QLatin1String("--platform")) {
            kept.append(arg);
            continue;
        }
        if (!arg.contains(QLatin1Char('=')))
            ++i; // its value, the next argument
    }
    return kept;
}

tl::Result<void> replayable(const QString &nmeaFile) {
    const QFileInfo log(nmeaFile);
    QString why;
    if (!log.exists())
        why = QStringLiteral("there is no such file");
    else if (!log.isFile())
        why = QStringLiteral("it is not a file");
    else if (!log.isReadable())
        why = QStringLiteral("it cannot be read");
    else
        return {};
    return tl::Failure(QStringLiteral("cannot replay %1: %2").arg(nmeaFile, why));
}

QString launchUsage() {
    QStringList phones;
    for (const PhoneShape &shape : phoneShapes())
        phones.append(QStringLiteral("%1 (%2x%3)")
                          .arg(QLatin1String(shape.name))
                          .arg(shape.pixels.width())
                          .arg(shape.pixels.height()));
    return QStringLiteral(
               "Usage:\n"
               "  tessaline [--screen WxH | --screen device | --phone NAME]\n"
               "            [--safe-area TOP,RIGHT,BOTTOM,LEFT]\n"
               "            [--location LAT,LON | --nmea FILE]\n"
               "      the desktop simulator: a phone-shaped window, the mouse as a finger\n"
               "  tessaline --headless --script FILE [--out DIR] [--screen WxH] [--device]\n"
               "      runs a QA script (FILE - reads standard input)\n"
               "  tessaline --headless --tour [--out DIR] [--screen WxH | --all-phones]\n"
               "      writes one screenshot per screen and language (--all-phones: one folder\n"
               "      per phone, and per screenshot size the App Store and Google Play ask for)\n"
               "      into DIR, or into a new folder under the system's temporary folder\n"
               "  tessaline --headless --soak N [--seed S] [--screen WxH] [--device]\n"
               "      sends N seeded random events and checks the app after each\n"
               "  tessaline --first-frame [--headless] [--screen WxH]\n"
               "      starts as the window does and exits once its first frame is flushed\n"
               "      (for timing the cold start; offscreen at the screen's size with --headless)\n"
               "--screen device takes the primary screen's own shape and pixel ratio, full\n"
               "  screen (with any mode; always so on a phone)\n"
               "--phone NAME and --safe-area TOP,RIGHT,BOTTOM,LEFT (the screen's pixels) go with\n"
               "  any mode: the screens stand inside the safe area, and the window and the\n"
               "  script's shots show the phone's glass (the tour's store shots do not)\n"
               "Other options: --settings FILE, --assets DIR, --version, --help;\n"
               "  every option taking a value takes it as --opt VALUE or --opt=VALUE\n"
               "Qt's own options work too, such as -platform NAME, -style NAME, -reverse\n"
               "Phones: %1\n")
        .arg(phones.join(QStringLiteral(", ")));
}

QString findAssetDir(const QString &given) {
    if (!given.isEmpty())
        return given;
#ifdef Q_OS_ANDROID
    return QStringLiteral("assets:/assets");
#endif
    QString env = qEnvironmentVariable("TESSALINE_ASSETS");
    if (!env.isEmpty())
        return env;
    QString beside = QDir(appDir()).filePath(QStringLiteral("assets"));
    if (QFileInfo::exists(beside))
        return beside;
    return QDir(appDir()).filePath(QStringLiteral("../share/tessaline/assets"));
}

QString findSettingsFile(const QString &given) {
    if (!given.isEmpty())
        return given;
#ifdef Q_OS_ANDROID
    return QStringLiteral("assets:/settings.json");
#endif
    QString beside = QDir(appDir()).filePath(QStringLiteral("settings.json"));
    if (QFileInfo::exists(beside))
        return beside;
    return QDir(appDir()).filePath(QStringLiteral("../share/tessaline/settings.json"));
}

QString findIconDir() {
    const QString beside = QDir(appDir()).filePath(QStringLiteral("icons"));
    if (QFileInfo(beside).isDir())
        return beside;
    return QDir(appDir()).filePath(QStringLiteral("../share/icons"));
}

QIcon appIcon(const QString &iconDir) {
    QIcon icon;
    const QDir hicolor(QDir(iconDir).filePath(QStringLiteral("hicolor")));
    const QString file = QLatin1String(kDesktopId) + QStringLiteral(".png");
    // Smallest first: the window system takes the sizes in order and may stop at its limit.
    QList<std::pair<int, QString>> sizes;
    for (const QString &folder : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = hicolor.filePath(folder + QStringLiteral("/apps/") + file);
        const int size = folder.section(QLatin1Char('x'), 0, 0).toInt();
        if (size > 0 && QFileInfo::exists(path))
            sizes.append({size, path});
    }
    std::sort(sizes.begin(), sizes.end());
    for (const auto &[size, path] : sizes)
        icon.addFile(path, QSize(size, size));
    return icon;
}
