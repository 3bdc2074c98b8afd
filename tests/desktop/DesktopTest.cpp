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
#include <QtEndian>
#include <algorithm>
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

// Offline: without --no-net the validator fetches every address the metainfo names and fails
// on one it cannot reach (the screenshots are published with each release, after this runs).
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

// One screenshot of the metainfo: its captions by language and its images by language.
struct Screenshot {
    bool isDefault = false;
    QMap<QString, QString> captions; // "" is English
    QMap<QString, QString> images;   // language to address
    QList<QSize> sizes;
};

QList<Screenshot> metainfoScreenshots() {
    QFile file(source(QStringLiteral("packaging/%1.metainfo.xml").arg(kId)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Screenshot> shots;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString language = xml.attributes().value(QLatin1String("xml:lang")).toString();
        if (xml.name() == QLatin1String("screenshot")) {
            shots.append(Screenshot{});
            shots.last().isDefault =
                xml.attributes().value(QLatin1String("type")) == QLatin1String("default");
        } else if (xml.name() == QLatin1String("caption") && !shots.isEmpty()) {
            shots.last().captions.insert(language, xml.readElementText());
        } else if (xml.name() == QLatin1String("image") && !shots.isEmpty()) {
            const QSize size(xml.attributes().value(QLatin1String("width")).toInt(),
                             xml.attributes().value(QLatin1String("height")).toInt());
            shots.last().sizes.append(size);
            shots.last().images.insert(language, xml.readElementText());
        }
    }
    return shots;
}

// A PNG's size from its header.
QSize pngSize(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG"))
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
    return {int(qFromBigEndian<quint32>(bytes + 16)), int(qFromBigEndian<quint32>(bytes + 20))};
}

// Software centres show the screenshots the metainfo names: each the tour's shot of a screen,
// in English and in Portuguese, at the size the metainfo gives, under the brand's address, as
// the script that writes them for the site makes them.
TEST(Metainfo, ScreenshotsAreTheToursShotsInBothLanguages) {
    const QList<Screenshot> shots = metainfoScreenshots();
    ASSERT_GE(shots.size(), 3);
    EXPECT_EQ(
        std::count_if(shots.begin(), shots.end(), [](const Screenshot &s) { return s.isDefault; }),
        1);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const ProcessOutcome made =
        run(QStringLiteral("bash"), {source(QStringLiteral("packaging/make-screenshots.sh")),
                                     QStringLiteral(TESSALINE_BINARY_DIR), out.path()});
    ASSERT_EQ(made.status, 0) << made.out.toStdString();
    for (const Screenshot &shot : shots) {
        const QString english = shot.images.value(QString());
        SCOPED_TRACE(english.toStdString());
        EXPECT_FALSE(shot.captions.value(QString()).isEmpty());
        EXPECT_FALSE(shot.captions.value(QStringLiteral("pt")).isEmpty());
        EXPECT_NE(shot.captions.value(QString()), shot.captions.value(QStringLiteral("pt")));
        ASSERT_EQ(shot.images.keys(), (QStringList{QString(), QStringLiteral("pt")}));
        // The English shot is the tour's "-en" one, the Portuguese the same screen's.
        const QRegularExpression address(
            QStringLiteral("^https://www\\.tessaline\\.pt/app/screenshots/([a-z0-9]+)-en\\.png$"));
        const QRegularExpressionMatch match = address.match(english);
        ASSERT_TRUE(match.hasMatch());
        EXPECT_EQ(shot.images.value(QStringLiteral("pt")),
                  QStringLiteral("https://www.tessaline.pt/app/screenshots/%1.png")
                      .arg(match.captured(1)));
        for (const QString &image : shot.images) {
            const QString file = QDir(out.path()).filePath(image.section(QLatin1Char('/'), -1));
            EXPECT_EQ(pngSize(file), shot.sizes.value(0)) << file.toStdString();
        }
        EXPECT_EQ(shot.sizes.count(shot.sizes.value(0)), shot.sizes.size());
    }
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

// Every install rule is in CMake's default component, so that the install of that component
// the test below makes is the one the README's recipe makes, file for file.
TEST(Install, EveryRuleIsInTheDefaultComponent) {
    QStringList components;
    QDirIterator it(QStringLiteral(TESSALINE_BINARY_DIR), {QStringLiteral("cmake_install.cmake")},
                    QDir::Files, QDirIterator::Subdirectories);
    const QRegularExpression component(
        QStringLiteral("CMAKE_INSTALL_COMPONENT STREQUAL \"([^\"]*)\""));
    while (it.hasNext()) {
        QFile script(it.next());
        ASSERT_TRUE(script.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(script.readAll());
        for (const QRegularExpressionMatch &m : component.globalMatch(text))
            components << m.captured(1);
    }
    components.removeDuplicates();
    EXPECT_EQ(components, QStringList{QStringLiteral("Unspecified")});
}

// Installed under a prefix, stripped, the app runs from there with its own art and settings,
// the desktop finds its entry, icons and metainfo, and the install manifest removes it all. The
// test installs CMake's default component, whose manifest is a file of its own: the README's
// uninstall recipe reads build/install_manifest.txt, which a whole install writes, and this
// test leaves it as it was.
TEST(Install, RunsFromThePrefixAndUninstallsWholly) {
    const QString readmeManifest = QStringLiteral(TESSALINE_BINARY_DIR "/install_manifest.txt");
    const QFileInfo before(readmeManifest);
    const QByteArray readmeManifestBytes = [&] {
        QFile file(readmeManifest);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    QTemporaryDir prefix;
    const ProcessOutcome installed =
        run(QStringLiteral(TESSALINE_CMAKE),
            {QStringLiteral("--install"), QStringLiteral(TESSALINE_BINARY_DIR),
             QStringLiteral("--prefix"), prefix.path(), QStringLiteral("--strip"),
             QStringLiteral("--component"), QStringLiteral("Unspecified")});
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

    // Stripped: no debugging sections, and smaller than the build's own binary.
    QFile binary(root.filePath(QStringLiteral("bin/tessaline")));
    ASSERT_TRUE(binary.open(QIODevice::ReadOnly));
    EXPECT_FALSE(binary.readAll().contains(".debug_info"));
    EXPECT_LT(binary.size(), QFileInfo(QStringLiteral(TESSALINE_BINARY_DIR "/tessaline")).size());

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
    QFile manifest(QStringLiteral(TESSALINE_BINARY_DIR "/install_manifest_Unspecified.txt"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
    for (const QString &line :
         QString::fromUtf8(manifest.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(QFile::remove(line)) << line.toStdString();
    QStringList left;
    QDirIterator after(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (after.hasNext())
        left << root.relativeFilePath(after.next());
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();

    // The README's manifest is as the last whole install left it, or still not there.
    const QFileInfo now(readmeManifest);
    EXPECT_EQ(now.exists(), before.exists());
    if (before.exists()) {
        QFile file(readmeManifest);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), readmeManifestBytes);
    }
}

} // namespace
