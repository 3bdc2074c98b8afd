#include "tests/shell/FontFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The font tests on a machine that has installed another face of a bundled family: for each
// bundled face that is not of regular weight, a copy marked regular (usWeightClass 400) is
// put in a font folder of the test's own, which a fontconfig file of the test's own adds to
// the system's. Asking for weight 400 would pick it, as it picks Debian's Regular face.
int main(int argc, char **argv) {
    constexpr int kRegular = 400;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QDir fonts(QStringLiteral(TESSALINE_TEST_ASSET_DIR "/fonts"));
    QList<QByteArray> competing; // the bundled files copied
    for (const QString &file :
         fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
        const QByteArray bytes = fontfile::read(fonts.filePath(file));
        const int weight = fontfile::weightOf(bytes);
        if (weight < 0 || weight == kRegular)
            continue;
        QFile out(dir.filePath(QStringLiteral("competing-") + file));
        competing.append(bytes);
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(fontfile::renamedRegular(fontfile::withWeight(bytes, kRegular))) < 0)
            return 1;
    }
    QFile conf(dir.filePath(QStringLiteral("fonts.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return 1;
    conf.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
               "<fontconfig>\n"
               "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
               "  <dir>" + dir.path().toUtf8() + "</dir>\n"
               "  <cachedir>" + dir.filePath(QStringLiteral("cache")).toUtf8() + "</cachedir>\n"
               "</fontconfig>\n");
    conf.close();
    qputenv("FONTCONFIG_FILE", conf.fileName().toLocal8Bit());

    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    QApplication app(argc, argv);
    QStringList families;
    for (const QByteArray &bytes : std::as_const(competing))
        families.append(QRawFont(bytes, 12).familyName());
    // Before the app registers its own files, each competing family is installed at 400.
    for (const QString &family : families) {
        if (QFontDatabase::weight(family, QStringLiteral("Regular")) != kRegular) {
            fprintf(stderr, "the competing face of %s is not installed\n", qPrintable(family));
            return 1;
        }
    }
    if (families.isEmpty())
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
