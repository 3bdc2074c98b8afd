// The manifest lists the set exactly, and holds every image the app's code asks for:
// the names written in the code, and the families of names the screens build at run time.

#include "tests/assetgen/AssetFolder.h"
#include "tests/assetgen/ImageNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QStringList kScales = {QString(), QStringLiteral("@2x"), QStringLiteral("@4x")};

QStringList missingFromManifest(const QStringList &names) {
    QStringList missing;
    for (const QString &name : names)
        for (const QString &suffix : kScales)
            if (!AssetFolder::built().contains(AssetFolder::withSuffix(name, suffix)))
                missing << AssetFolder::withSuffix(name, suffix);
    return missing;
}

} // namespace

TEST(Manifest, IsSortedAndUnique) {
    const QStringList &manifest = AssetFolder::built().manifest();
    ASSERT_FALSE(manifest.isEmpty())
        << "no manifest in " << qPrintable(AssetFolder::built().root());
    QStringList sorted = manifest;
    sorted.sort();
    sorted.removeDuplicates();
    EXPECT_EQ(sorted, manifest);
}

TEST(Manifest, ListsExactlyTheFilesOfTheFolder) {
    const QDir root(AssetFolder::built().root());
    QStringList onDisk;
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        if (relative != QLatin1String("manifest.txt"))
            onDisk << relative;
    }
    onDisk.sort();
    EXPECT_EQ(onDisk.join(QLatin1Char('\n')).toStdString(),
              AssetFolder::built().manifest().join(QLatin1Char('\n')).toStdString());
}

// The families of names the screens build from numbers and suffixes at run time, written
// out here on their own, so that a gap in the generator's tables shows.
struct Family {
    const char *label;
    QStringList names;
};

void PrintTo(const Family &family, std::ostream *out) {
    *out << family.label;
}

QStringList numbered(const QString &pattern, const QList<int> &numbers) {
    QStringList out;
    for (int n : numbers)
        out << pattern.arg(n);
    return out;
}

QStringList photoFamily(const QString &folder) {
    const QList<std::pair<int, int>> models = {{1, 7},  {2, 7},  {3, 6}, {4, 6},  {5, 6},  {6, 6},
                                               {71, 6}, {72, 2}, {8, 6}, {91, 4}, {92, 2}, {10, 8}};
    QStringList out;
    for (const auto &[model, count] : models)
        for (int k = 1; k <= count; ++k)
            out << QStringLiteral("imagens/%1/%2/%3.jpg").arg(folder).arg(model).arg(k);
    return out;
}

// Every state and language form of a button: base + "en" for English, + "on" pressed.
QStringList buttonForms(const QStringList &bases, bool bilingual) {
    QStringList out;
    for (const QString &base : bases)
        for (const char *language : {"", "en"})
            for (const char *state : {"", "on"})
                if (bilingual || QLatin1String(language).isEmpty())
                    out << QStringLiteral("botoes/%1%2%3.png")
                               .arg(base, QLatin1String(language), QLatin1String(state));
    return out;
}

QStringList folder(const QString &name, const QStringList &files) {
    QStringList out;
    for (const QString &file : files)
        out << name + QLatin1Char('/') + file;
    return out;
}

class Families : public ::testing::TestWithParam<Family> {};

TEST_P(Families, AreInTheManifestAtEveryScale) {
    const QStringList missing = missingFromManifest(GetParam().names);
    EXPECT_TRUE(missing.isEmpty()) << "missing: " << qPrintable(missing.join(QStringLiteral(", ")));
}

INSTANTIATE_TEST_SUITE_P(
    Names, Families,
    ::testing::Values(
        Family{"slides", numbered(QStringLiteral("imagens/bg%1.jpg"), {1, 2, 3, 4, 5, 6, 7, 8})},
        Family{"pageIndicators",
               numbered(QStringLiteral("varios/p%1.png"), {1, 2, 3, 4, 5, 6, 7, 8})},
        Family{"thumbnails", photoFamily(QStringLiteral("fotos"))},
        Family{"photographs", photoFamily(QStringLiteral("catalogo"))},
        Family{"clippings",
               numbered(QStringLiteral("imagens/news/%1.jpg"), {1, 2, 3, 4, 5, 6, 16, 17, 18})},
        Family{"catalogueRows",
               folder(QStringLiteral("varios"),
                      {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg", "7_1.jpg", "7_2.jpg",
                       "8.jpg", "9_1.jpg", "9_2.jpg", "10.jpg"})},
        Family{"frameAndFurniture",
               folder(QStringLiteral("varios"),
                      {"branca.png", "logo.png", "fundo.png", "fundo2.png", "fundo3.jpg",
                       "barrapainel.png", "cena.png", "divnews.png", "bbranca.png"})
                   << QStringLiteral("imagens/sanquor.jpg")},
        Family{"contactIcons",
               folder(QStringLiteral("varios"),
                      {"site.png", "face.png", "insta.png", "mail.png", "call.png", "home.png"})},
        Family{"sectionButtons",
               buttonForms({QStringLiteral("historia"), QStringLiteral("catalogo"),
                            QStringLiteral("noticias")},
                           true) +
                   buttonForms({QStringLiteral("drovels")}, false)},
        Family{
            "otherButtons",
            buttonForms({QStringLiteral("painel"), QStringLiteral("pt"), QStringLiteral("en"),
                         QStringLiteral("go"), QStringLiteral("back"), QStringLiteral("back2"),
                         QStringLiteral("calcularpt"), QStringLiteral("calcularen"),
                         QStringLiteral("gonews"), QStringLiteral("govideo"),
                         QStringLiteral("gowww"), QStringLiteral("goface"), QStringLiteral("reset"),
                         QStringLiteral("open"), QStringLiteral("close")},
                        false)
                << QStringLiteral("botoes/icon.png")}),
    [](const ::testing::TestParamInfo<Family> &info) { return std::string(info.param.label); });

TEST(ImageNamesInSource, FindsOnlyCompleteAssetNames) {
    const QString source =
        QStringLiteral("auto a = QStringLiteral(\"varios/logo.png\");\n"
                       "const char *b = \"botoes/back2on.png\"; // \"notes/x.png\"\n"
                       "QString c = QStringLiteral(\"imagens/bg%1.jpg\").arg(n);\n"
                       "QString d = \"botoes/historia\" + suffix + \".png\";\n"
                       "QString e = \"imagens/fotos/\";\n"
                       "QString f = u\"imagens/news/16.jpg\"_s;\n");
    QStringList found;
    QList<int> lines;
    for (const ImageNames::Use &use : ImageNames::inSource(source)) {
        found << use.name;
        lines << use.line;
    }
    EXPECT_EQ(
        found,
        QStringList({QStringLiteral("varios/logo.png"), QStringLiteral("botoes/back2on.png"),
                     QStringLiteral("imagens/bg%1.jpg"), QStringLiteral("imagens/news/16.jpg")}));
    EXPECT_EQ(lines, QList<int>({1, 2, 3, 6}));
}

TEST(ImageNamesInSource, MatchesPlaceholdersAgainstTheSet) {
    const QSet<QString> names = {QStringLiteral("imagens/bg1.jpg"),
                                 QStringLiteral("imagens/catalogo/71/3.jpg")};
    EXPECT_TRUE(ImageNames::isIn(QStringLiteral("imagens/bg1.jpg"), names));
    EXPECT_FALSE(ImageNames::isIn(QStringLiteral("imagens/bg9.jpg"), names));
    EXPECT_TRUE(ImageNames::isIn(QStringLiteral("imagens/bg%1.jpg"), names));
    EXPECT_TRUE(ImageNames::isIn(QStringLiteral("imagens/catalogo/%1/%2.jpg"), names));
    EXPECT_FALSE(ImageNames::isIn(QStringLiteral("imagens/catalog/%1/%2.jpg"), names));
    EXPECT_FALSE(ImageNames::isIn(QStringLiteral("imagens/bg%1.png"), names));
}

// Every image name written in the app's and the screens' sources must exist, so that a
// misspelt name fails here instead of leaving a hole on a screen.
TEST(ImageNamesInSource, AllExistInTheManifest) {
    const AssetFolder &assets = AssetFolder::built();
    const QSet<QString> names(assets.manifest().begin(), assets.manifest().end());
    const QDir repo(QStringLiteral(TESSALINE_REPO_DIR));
    QStringList unknown;
    for (const char *tree : {"app", "screens"}) {
        QDirIterator it(repo.filePath(QLatin1String(tree)),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.hpp"),
                         QStringLiteral("*.cc")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            for (const ImageNames::Use &use :
                 ImageNames::inSource(QString::fromUtf8(file.readAll())))
                if (!ImageNames::isIn(use.name, names))
                    unknown << QStringLiteral("%1:%2: %3")
                                   .arg(repo.relativeFilePath(file.fileName()))
                                   .arg(use.line)
                                   .arg(use.name);
        }
    }
    EXPECT_TRUE(unknown.isEmpty()) << "not in the asset set:\n"
                                   << qPrintable(unknown.join(QLatin1Char('\n')));
}
