#include "shell/Launch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &message) {
    throw std::invalid_argument(message.toStdString());
}

// One option as written: "--out DIR" or "--out=DIR".
struct Arg {
    QString name;
    std::optional<QString> inlineValue;
};

Arg split(const QString &a) {
    const qsizetype eq = a.indexOf(QLatin1Char('='));
    if (!a.startsWith(QLatin1String("--")) || eq < 0)
        return {a, std::nullopt};
    return {a.left(eq), a.mid(eq + 1)};
}

QString valueOf(const Arg &arg, const QStringList &args, qsizetype &i) {
    if (arg.inlineValue)
        return *arg.inlineValue;
    if (i + 1 >= args.size())
        fail(QStringLiteral("%1 needs a value").arg(arg.name));
    return args.at(++i);
}

void noValue(const Arg &arg) {
    if (arg.inlineValue)
        fail(QStringLiteral("%1 takes no value").arg(arg.name));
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

QSize parseSize(const QString &text) {
    // WIDTHxHEIGHT, checked by hand: a regular expression is compiled (and translated to
    // machine code) in every start. One newline may end it, as a shell's word may.
    QStringView form(text);
    if (form.endsWith(u'\n'))
        form.chop(1);
    const qsizetype x = form.indexOf(u'x');
    if (x < 0 || !isSizeDigits(form.left(x)) || !isSizeDigits(form.mid(x + 1)))
        fail(QStringLiteral(
            "--screen takes WIDTHxHEIGHT in pixels, such as 640x1136, or device"));
    const int w = form.left(x).toInt();
    const int h = form.mid(x + 1).toInt();
    if (w < 100 || h < 100 || w > 8000 || h > 8000)
        fail(QStringLiteral("--screen sizes run from 100 to 8000 pixels"));
    return {w, h};
}

// --safe-area TOP,RIGHT,BOTTOM,LEFT: four margins in the screen's pixels, from 0.
QMarginsF parseSafeArea(const QString &text) {
    const QStringList parts = text.trimmed().split(QLatin1Char(','));
    std::array<double, 4> m{};
    bool ok = parts.size() == 4;
    for (qsizetype i = 0; ok && i < 4; ++i) {
        m[size_t(i)] = parts.at(i).trimmed().toDouble(&ok);
        ok = ok && std::isfinite(m[size_t(i)]) && m[size_t(i)] >= 0 && m[size_t(i)] <= 8000;
    }
    if (!ok)
        fail(QStringLiteral("--safe-area takes TOP,RIGHT,BOTTOM,LEFT in the screen's pixels, "
                            "such as 132,0,102,0"));
    return QMarginsF(m[3], m[0], m[1], m[2]);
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

LaunchOptions parseLaunchOptions(const QStringList &args) {
    LaunchOptions o;
    bool screenGiven = false;
    bool phoneGiven = false;
    std::optional<QMarginsF> safeArea;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const Arg arg = split(args.at(i));
        const QString &a = arg.name;
        const auto flag = [&](const char *name) {
            if (a != QLatin1String(name))
                return false;
            noValue(arg);
            return true;
        };
        if (flag("--headless")) {
            o.headless = true;
        } else if (flag("--tour")) {
            o.tour = true;
        } else if (flag("--all-phones")) {
            o.allPhones = true;
        } else if (flag("--first-frame")) {
            o.firstFrame = true;
        } else if (a == QLatin1String("--script")) {
            o.script = valueOf(arg, args, i);
        } else if (a == QLatin1String("--out")) {
            o.outDir = valueOf(arg, args, i);
        } else if (a == QLatin1String("--screen")) {
            const QString value = valueOf(arg, args, i);
            o.screenFromDevice = value == QLatin1String("device");
            if (!o.screenFromDevice)
                o.screen = parseSize(value);
            screenGiven = true;
        } else if (a == QLatin1String("--phone")) {
            const QString name = valueOf(arg, args, i);
            phoneGiven = true;
            o.screenFromDevice = false;
            bool found = false;
            for (const PhoneShape &shape : phoneShapes()) {
                if (name == QLatin1String(shape.name)) {
                    o.screen = shape.pixels;
                    o.glass = shape.glass;
                    found = true;
                }
            }
            if (!found) {
                QStringList names;
                for (const PhoneShape &shape : phoneShapes())
                    names.append(QLatin1String(shape.name));
                fail(QStringLiteral("unknown phone \"%1\"; known: %2")
                         .arg(name, names.join(QStringLiteral(", "))));
            }
        } else if (a == QLatin1String("--safe-area")) {
            safeArea = parseSafeArea(valueOf(arg, args, i));
        } else if (flag("--device")) {
            o.device = true;
        } else if (a == QLatin1String("--location")) {
            const QStringList parts = valueOf(arg, args, i).split(QLatin1Char(','));
            bool okLat = false;
            bool okLon = false;
            const double lat = parts.value(0).toDouble(&okLat);
            const double lon = parts.value(1).toDouble(&okLon);
            // "nan" and "inf" read as numbers, and no comparison refuses NaN.
            if (parts.size() != 2 || !okLat || !okLon || !std::isfinite(lat) ||
                !std::isfinite(lon) || std::abs(lat) > 90 || std::abs(lon) > 180)
                fail(QStringLiteral(
                    "--location takes LAT,LON in decimal degrees, such as 41.80,-6.75"));
            o.location = std::make_pair(lat, lon);
        } else if (a == QLatin1String("--nmea")) {
            o.nmeaFile = valueOf(arg, args, i);
        } else if (a == QLatin1String("--settings")) {
            o.settingsFile = valueOf(arg, args, i);
        } else if (a == QLatin1String("--assets")) {
            o.assetDir = valueOf(arg, args, i);
        } else if (a == QLatin1String("--soak")) {
            bool ok = false;
            o.soakEvents = valueOf(arg, args, i).toLongLong(&ok);
            if (!ok || o.soakEvents < 1)
                fail(QStringLiteral("--soak takes a number of events, 1 or more"));
        } else if (a == QLatin1String("--seed")) {
            bool ok = false;
            o.seed = valueOf(arg, args, i).toULongLong(&ok);
            if (!ok)
                fail(QStringLiteral("--seed takes a whole number"));
        } else if (flag("--help") || flag("-h")) {
            o.help = true;
        } else if (flag("--version")) {
            o.version = true;
        } else {
            fail(QStringLiteral("unknown option \"%1\"").arg(a));
        }
    }
    if (o.help || o.version)
        return o;
    if (screenGiven && phoneGiven)
        fail(QStringLiteral("--screen and --phone both give the shape: give one"));
    if (o.allPhones && (screenGiven || phoneGiven))
        fail(QStringLiteral("--all-phones visits every shape: leave out --screen and --phone"));
    if (o.allPhones && safeArea)
        fail(QStringLiteral("--all-phones visits every phone with its own glass: leave out "
                            "--safe-area"));
    if (safeArea) {
        if (!o.screenFromDevice && (safeArea->left() + safeArea->right() >= o.screen.width() ||
                                    safeArea->top() + safeArea->bottom() >= o.screen.height()))
            fail(QStringLiteral("--safe-area leaves nothing of the %1x%2 screen")
                     .arg(o.screen.width())
                     .arg(o.screen.height()));
        if (!o.glass)
            o.glass = tl::Glass{};
        o.glass->insets = *safeArea;
    }
    if (o.location && !o.nmeaFile.isEmpty())
        fail(QStringLiteral("--location and --nmea both give the position: give one"));
    if (o.headless && o.script.isEmpty() && !o.tour && o.soakEvents == 0 && !o.firstFrame)
        fail(QStringLiteral(
            "--headless runs --script FILE, --tour, --soak N or --first-frame: add one"));
    if ((!o.script.isEmpty() || o.tour || o.soakEvents > 0) && !o.headless)
        fail(QStringLiteral("--script, --tour and --soak run headless: add --headless"));
    if (o.allPhones && !o.tour)
        fail(QStringLiteral("--all-phones goes with --tour"));
    if (int(!o.script.isEmpty()) + int(o.tour) + int(o.soakEvents > 0) > 1)
        fail(QStringLiteral("--script, --tour and --soak do not go together"));
    if (o.firstFrame && (!o.script.isEmpty() || o.tour || o.soakEvents > 0))
        fail(QStringLiteral("--first-frame does not go with --script, --tour or --soak"));
    return o;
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
