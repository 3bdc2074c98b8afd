#include "tools/assetgen/AppIcon.h"
#include "tools/assetgen/Brand.h"
#include "tools/assetgen/Generator.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>
#include <thread>

using namespace assetgen;

// tessaline-assetgen --out DIR --real-assets DIR [--only REGEX] [--jobs N]
// tessaline-assetgen --icons DIR --real-assets DIR
// Draws the app's art into DIR (run with QT_QPA_PLATFORM=offscreen), or the desktop icon
// theme (hicolor/...) for the desktop entry and the window. Fonts for the lettering come
// from the real assets' fonts/ folder, which also ships as it is.
int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the Tessaline app's images."));
    parser.addHelpOption();
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("Asset folder to write."), QStringLiteral("dir"));
    const QCommandLineOption realOption(
        QStringLiteral("real-assets"),
        QStringLiteral("Folder of real files that win over "
                       "generated ones; its fonts/ letter the art."),
        QStringLiteral("dir"));
    const QCommandLineOption onlyOption(QStringLiteral("only"),
                                        QStringLiteral("Draw only assets whose name matches; "
                                                       "no copies, no manifest."),
                                        QStringLiteral("regex"));
    const QCommandLineOption jobsOption(
        QStringLiteral("jobs"), QStringLiteral("Threads to draw with (default: all cores)."),
        QStringLiteral("n"));
    const QCommandLineOption iconsOption(
        QStringLiteral("icons"),
        QStringLiteral("Draw the desktop icons into this folder's hicolor/ and stop."),
        QStringLiteral("dir"));
    const QCommandLineOption phoneOption(
        QStringLiteral("phone-art"),
        QStringLiteral("Draw the phones' launcher icons and launch screen mark into this folder "
                       "and stop."),
        QStringLiteral("dir"));
    parser.addOptions({outOption, realOption, onlyOption, jobsOption, iconsOption, phoneOption});
    parser.process(app);

    QTextStream err(stderr);
    if (!(parser.isSet(outOption) || parser.isSet(iconsOption) || parser.isSet(phoneOption)) ||
        !parser.isSet(realOption)) {
        err << "tessaline-assetgen: --out (or --icons, --phone-art) and --real-assets are "
               "required\n";
        return 2;
    }
    const QString realAssets = QDir(parser.value(realOption)).absolutePath();
    if (!Brand::loadFonts(realAssets + QStringLiteral("/fonts"))) {
        err << "tessaline-assetgen: cannot load the fonts in " << realAssets << "/fonts\n";
        return 1;
    }
    if (parser.isSet(phoneOption)) {
        const QStringList errors = AppIcon::writePhoneArt(parser.value(phoneOption));
        for (const QString &error : errors)
            err << "tessaline-assetgen: " << error << '\n';
        return errors.isEmpty() ? 0 : 1;
    }
    if (parser.isSet(iconsOption)) {
        const QStringList errors = AppIcon::writeTheme(parser.value(iconsOption));
        for (const QString &error : errors)
            err << "tessaline-assetgen: " << error << '\n';
        return errors.isEmpty() ? 0 : 1;
    }
    const QString out = QDir(parser.value(outOption)).absolutePath();
    if (QDir(out).canonicalPath() == QDir(realAssets).canonicalPath()) {
        err << "tessaline-assetgen: the output folder must not be the real assets' folder\n";
        return 2;
    }
    QDir().mkpath(out);

    Generator generator(out, realAssets);
    if (parser.isSet(onlyOption))
        generator.setFilter(QRegularExpression(parser.value(onlyOption)));
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    generator.setThreads(parser.isSet(jobsOption) ? parser.value(jobsOption).toInt() : cores);

    QElapsedTimer timer;
    timer.start();
    const bool ok = generator.run();
    for (const QString &error : generator.errors())
        err << "tessaline-assetgen: " << error << '\n';
    QTextStream(stdout) << "tessaline-assetgen: " << generator.written().size() << " files in "
                        << timer.elapsed() << " ms\n";
    return ok ? 0 : 1;
}
