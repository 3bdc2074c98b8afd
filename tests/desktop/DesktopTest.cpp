#include "shell/Launch.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::Contains;

// Installing copies the whole art; generous, only a guard against a hung process.
constexpr int kGuardMs = 300 * 1000;

const QString kId = QLatin1String(kDesktopId);

QString source(const QString &relative) {
    return QDir(QStringLiteral(TESSALINE_SOURCE_DIR)).filePath(relative);
}

// A tool's run, what it says on either output in one; a tool the build did not find fails.
ProcessOutcome run(const QString &program, const QStringList &args) {
    if (program.isEmpty() || program.endsWith(QLatin1String("-NOTFOUND")))
        return {};
    return TestProcess(program, args).mergeOutput().guard(kGuardMs).run();
}

// The icon theme as the build draws it: each size is its own drawing, square, with the
// burgundy tile and the cream letter in it.
class IconSize : public ::testing::TestWithParam<int> {};

TEST_P(IconSize, IsDrawnAtItsSize) {
    const int size = GetParam();
    const QString path =
        QStringLiteral(TESSALINE_ICON_DIR "/hicolor/%1x%1/apps/%2.png").arg(size).arg(kId);
    const QImage icon(path);
    ASSERT_FALSE(icon.isNull()) << path.toStdString();
    EXPECT_EQ(icon.size(), QSize(size, size));
    EXPECT_TRUE(icon.hasAlphaChannel());
    // The rounded tile leaves the corner clear at every size.
    EXPECT_LT(qAlpha(icon.pixel(0, 0)), 16);
    // The tile is the brand's red, the letter in its middle nearly white.
    const QColor edge = icon.pixelColor(size / 2, size - 1 - size / 8);
    EXPECT_GT(edge.red(), 2 * edge.green()) << edge.name().toStdString();
    int light = 0;
    for (int y = size / 4; y < size * 3 / 4; ++y)
        for (int x = size / 4; x < size * 3 / 4; ++x)
            light += icon.pixelColor(x, y).lightness() > 200;
    EXPECT_GT(light, size * size / 40);
}

INSTANTIATE_TEST_SUITE_P(Hicolor, IconSize,
                         ::testing::Values(16, 22, 24, 32, 48, 64, 128, 256, 512));

TEST(Icon, ScalableIsAnSvgOfPathsAlone) {
    QFile file(QStringLiteral(TESSALINE_ICON_DIR "/hicolor/scalable/apps/%1.svg").arg(kId));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList elements;
    QString viewBox;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        elements << xml.name().toString();
        if (xml.name() == QLatin1String("svg"))
            viewBox = xml.attributes().value(QLatin1String("viewBox")).toString();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(elements.value(0), QStringLiteral("svg"));
    EXPECT_EQ(viewBox, QStringLiteral("0 0 256 256"));
    EXPECT_EQ(elements.count(QStringLiteral("path")), 2); // the letter and its shadow
    // No text: the mark shows without the brand's fonts installed.
    EXPECT_FALSE(elements.contains(QStringLiteral("text")));
}

// The window's icon holds every drawn size, so a screen of 2 or 3 device pixels per unit
// gets a sharp one.
class WindowIcon : public ::testing::TestWithParam<int> {};

TEST_P(WindowIcon, IsSharpAtTheScreensDensity) {
    const int ratio = GetParam();
    const QIcon icon = appIcon(QStringLiteral(TESSALINE_ICON_DIR));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes().size(), 9);
    for (const int size : {16, 32, 48}) {
        const QPixmap shown = icon.pixmap(QSize(size, size), ratio);
        EXPECT_EQ(shown.size(), QSize(size * ratio, size * ratio)) << size;
        EXPECT_EQ(shown.devicePixelRatio(), ratio);
    }
}

INSTANTIATE_TEST_SUITE_P(Densities, WindowIcon, ::testing::Values(1, 2, 3));

TEST(WindowIcon, IsNullWithoutATheme) {
    QTemporaryDir empty;
    EXPECT_TRUE(appIcon(empty.path()).isNull());
}

TEST(Metainfo, PassesAppstreamValidation) {
    const ProcessOutcome r =
        run(QStringLiteral(TESSALINE_APPSTREAMCLI),
            {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
             source(QStringLiteral("packaging/%1.metainfo.xml").arg(kId))});
    EXPECT_EQ(r.status, 0) << "appstreamcli (Debian: appstream): " << r.out.toStdString();
}

TEST(Metainfo, NamesTheIdAndItsDesktopEntry) {
    QFile file(source(QStringLiteral("packaging/%1.metainfo.xml").arg(kId)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString id;
    QString launchable;
    QString icon;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("id"))
            id = xml.readElementText();
        else if (xml.name() == QLatin1String("launchable"))
            launchable = xml.readElementText();
        else if (xml.name() == QLatin1String("icon"))
            icon = xml.readElementText();
    }
    EXPECT_EQ(id, kId);
    EXPECT_EQ(launchable, kId + QStringLiteral(".desktop"));
    EXPECT_EQ(icon, kId);
}

TEST(DesktopEntry, PassesDesktopFileValidation) {
    const ProcessOutcome r = run(QStringLiteral(TESSALINE_DESKTOP_FILE_VALIDATE),
                                 {source(QStringLiteral("packaging/%1.desktop").arg(kId))});
    EXPECT_EQ(r.status, 0) << "desktop-file-validate (Debian: desktop-file-utils): "
                           << r.out.toStdString();
    EXPECT_TRUE(r.out.trimmed().isEmpty()) << r.out.toStdString();
}

// Every text a desktop shows from the entry has its Portuguese form.
TEST(DesktopEntry, IsTranslatedIntoPortuguese) {
    QFile file(source(QStringLiteral("packaging/%1.desktop").arg(kId)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QString> keys;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    EXPECT_EQ(keys.value(QStringLiteral("Icon")), kId);
    for (const char *key : {"Name", "GenericName", "Comment", "Keywords"}) {
        const QString english = QLatin1String(key);
        ASSERT_TRUE(keys.contains(english)) << key;
        EXPECT_TRUE(keys.contains(english + QStringLiteral("[pt]"))) << key;
    }
    EXPECT_NE(keys.value(QStringLiteral("Comment[pt]")), keys.value(QStringLiteral("Comment")));
}

TEST(Licence, NamesTheProjectsOwnCode) {
    QFile file(source(QStringLiteral("LICENSE")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readLine().startsWith("MIT License"));
}

// Installed under a prefix, the app runs from there with its own art and settings, the
// desktop finds its entry, icons and metainfo, and the install manifest removes it all.
TEST(Install, RunsFromThePrefixAndUninstallsWholly) {
    QTemporaryDir prefix;
    const ProcessOutcome installed =
        run(QStringLiteral(TESSALINE_CMAKE),
            {QStringLiteral("--install"), QStringLiteral(TESSALINE_BINARY_DIR),
             QStringLiteral("--prefix"), prefix.path()});
    ASSERT_EQ(installed.status, 0) << installed.out.toStdString();
    const QDir root(prefix.path());
    QStringList files;
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    for (const QString &expected :
         {QStringLiteral("bin/tessaline"), QStringLiteral("share/applications/%1.desktop").arg(kId),
          QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kId),
          QStringLiteral("share/icons/hicolor/48x48/apps/%1.png").arg(kId),
          QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kId),
          QStringLiteral("share/tessaline/settings.json"),
          QStringLiteral("share/tessaline/assets/manifest.txt"),
          QStringLiteral("share/doc/tessaline/LICENSE")})
        EXPECT_THAT(files, Contains(expected));

    // Run from elsewhere, with no hint where its files are.
    const ProcessOutcome app =
        TestProcess(root.filePath(QStringLiteral("bin/tessaline")),
                    {QStringLiteral("--headless"), QStringLiteral("--script"), QStringLiteral("-")})
            .unsetEnv(QStringLiteral("TESSALINE_ASSETS"))
            .offscreen()
            .inFolder(QDir::rootPath())
            .input("go catalogo\nstate\n")
            .guard(kGuardMs)
            .run();
    ASSERT_TRUE(app.finished);
    EXPECT_EQ(app.status, 0) << app.err.toStdString();
    EXPECT_FALSE(app.err.contains(QLatin1String("not loaded"))) << app.err.toStdString();
    EXPECT_TRUE(app.out.contains(QLatin1String("\"scene\":\"catalogo\"")));

    // Uninstalling: every file the install wrote is in its manifest.
    QFile manifest(QStringLiteral(TESSALINE_BINARY_DIR "/install_manifest.txt"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
    for (const QString &line :
         QString::fromUtf8(manifest.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(QFile::remove(line)) << line.toStdString();
    QStringList left;
    QDirIterator after(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (after.hasNext())
        left << root.relativeFilePath(after.next());
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

} // namespace
