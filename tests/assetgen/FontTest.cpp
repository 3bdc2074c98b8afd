// The four fonts the screens name ship in the asset folder under those names, load, and
// come with their licences.

#include "tests/assetgen/AssetFolder.h"

#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <gtest/gtest.h>

namespace {

struct BundledFont {
    const char *file;    // under fonts/
    const char *licence; // under fonts/LICENSES/
};

void PrintTo(const BundledFont &font, std::ostream *out) {
    *out << font.file;
}

} // namespace

class Fonts : public ::testing::TestWithParam<BundledFont> {};

TEST_P(Fonts, LoadsAndShipsItsLicence) {
    const QString path =
        AssetFolder::built().path(QStringLiteral("fonts/%1").arg(QLatin1String(GetParam().file)));
    ASSERT_TRUE(AssetFolder::built().contains(
        QStringLiteral("fonts/%1").arg(QLatin1String(GetParam().file))));
    const int id = QFontDatabase::addApplicationFont(path);
    ASSERT_GE(id, 0) << qPrintable(path);
    EXPECT_FALSE(QFontDatabase::applicationFontFamilies(id).isEmpty());
    // Portuguese texts need their accents in every face.
    const QRawFont raw(path, 16);
    for (QChar c : QStringLiteral("ãçéóúÁÉ€"))
        EXPECT_TRUE(raw.supportsCharacter(c))
            << GetParam().file << " lacks " << qPrintable(QString(c));

    QFile licence(AssetFolder::built().path(
        QStringLiteral("fonts/LICENSES/%1").arg(QLatin1String(GetParam().licence))));
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly)) << GetParam().licence;
    EXPECT_TRUE(licence.readAll().contains("OPEN FONT LICENSE"));
}

INSTANTIATE_TEST_SUITE_P(
    Bundled, Fonts,
    ::testing::Values(BundledFont{"LiberationSans-Regular.ttf", "LiberationSans.txt"},
                      BundledFont{"goodfoot.otf", "ComicNeue.txt"},
                      BundledFont{"Pacifico.ttf", "LeckerliOne.txt"},
                      BundledFont{"Simplifica.otf", "YanoneKaffeesatz.txt"}),
    [](const ::testing::TestParamInfo<BundledFont> &info) {
        QString name = QLatin1String(info.param.file);
        return name.section(QLatin1Char('.'), 0, 0).remove(QLatin1Char('-')).toStdString();
    });
