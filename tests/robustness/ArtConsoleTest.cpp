#include "tests/support/TestApp.h"
#include "tests/support/TestProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// With damaged art the shipped app writes one tessaline.art warning for each damaged file it
// reads: that file's own name (the variant read, not the picture's name) and why, in the
// system's words where the system refused it; the image libraries' own lines never show.

namespace {

enum class Break { Empty, CutOff, NotAPicture, LinkLoop };

struct Damage {
    const char *name;
    Break how;
    int density;      // device pixels per logical pixel of the 640 x 1136 window
    const char *file; // the one broken, with its variants; null: every picture
    const char *read; // the file the line names
    const char *why;  // what it says of it
};

void PrintTo(const Damage &row, std::ostream *os) {
    *os << row.name;
}

const Damage kDamages[] = {
    {"everyPictureEmpty", Break::Empty, 1, nullptr, nullptr, "the file is empty"},
    {"slideCutOffAt4x", Break::CutOff, 2, "imagens/bg1.jpg", "imagens/bg1@4x.jpg",
     "the file ends before the picture does"},
    {"slideCutOffAt2x", Break::CutOff, 1, "imagens/bg1.jpg", "imagens/bg1@2x.jpg",
     "the file ends before the picture does"},
    {"buttonCutOff", Break::CutOff, 3, "botoes/painel.png", "botoes/painel@4x.png",
     "the file ends before the picture does"},
    {"slideNoPicture", Break::NotAPicture, 1, "imagens/bg1.jpg", "imagens/bg1@2x.jpg",
     "it is not a JPEG or PNG picture"},
    {"slideLinkLoop", Break::LinkLoop, 1, "imagens/bg1.jpg", "imagens/bg1@2x.jpg",
     "Too many levels of symbolic links"},
};

// A copy of the built art with the row's files broken, every variant of them alike.
void copyBroken(const Damage &row, const QString &into) {
    const QDir from(TestApp::assetDir());
    QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
    QString stem;
    if (row.file) {
        const QFileInfo info(QString::fromLatin1(row.file));
        stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    }
    while (it.hasNext()) {
        const QString source = it.next();
        const QString name = from.relativeFilePath(source);
        const QString target = QDir(into).filePath(name);
        QDir().mkpath(QFileInfo(target).path());
        const bool picture =
            name.endsWith(QLatin1String(".jpg")) || name.endsWith(QLatin1String(".png"));
        const bool broken = picture && (row.file ? name.startsWith(stem + QLatin1Char('.')) ||
                                                       name.startsWith(stem + QLatin1Char('@'))
                                                 : true);
        if (!broken) {
            QFile::copy(source, target);
            continue;
        }
        QFile in(source);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        if (row.how == Break::LinkLoop) {
            ASSERT_TRUE(QFile::link(target, target)) << target.toStdString();
            continue;
        }
        QFile out(target);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        if (row.how == Break::CutOff)
            out.write(bytes.left(bytes.size() / 2));
        else if (row.how == Break::NotAPicture)
            out.write(QByteArray("no picture, only words\n").repeated(40));
    }
}

class DamagedArtConsole : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedArtConsole, OneNamedLinePerFileReadAndNoneOfTheLibraries) {
    const Damage &row = GetParam();
    QTemporaryDir art;
    QTemporaryDir shots;
    copyBroken(row, art.path());
    const ProcessOutcome r =
        TestProcess({QStringLiteral("--headless"), QStringLiteral("--tour"),
                     QStringLiteral("--out"), shots.path(), QStringLiteral("--screen"),
                     QStringLiteral("640x1136"), QStringLiteral("--assets"), art.path(),
                     QStringLiteral("--settings"), QStringLiteral(TESSALINE_TEST_SETTINGS_FILE)})
            .offscreen()
            .withRuntimeFolder()
            .setEnv(QStringLiteral("QT_SCALE_FACTOR"), QString::number(row.density))
            .run();
    ASSERT_TRUE(r.finished);
    const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QRegularExpression named(
        QStringLiteral("^tessaline\\.art: Image not loaded: (\\S+) \\((.+)\\)$"));
    QSet<QString> files;
    for (const QString &line : lines) {
        const QRegularExpressionMatch m = named.match(line);
        EXPECT_TRUE(m.hasMatch()) << "a line of the app's own: " << line.toStdString();
        if (!m.hasMatch())
            continue;
        EXPECT_FALSE(files.contains(m.captured(1))) << "named twice: " << line.toStdString();
        files.insert(m.captured(1));
        EXPECT_EQ(m.captured(2), QLatin1String(row.why)) << line.toStdString();
        EXPECT_TRUE(QFileInfo(QDir(art.path()).filePath(m.captured(1))).isSymLink() ||
                    QFileInfo::exists(QDir(art.path()).filePath(m.captured(1))))
            << "names a file that is there: " << line.toStdString();
    }
    if (row.read) {
        EXPECT_EQ(files, QSet<QString>{QLatin1String(row.read)});
    } else {
        EXPECT_GT(files.size(), 20) << "every picture shown";
    }
}

INSTANTIATE_TEST_SUITE_P(Art, DamagedArtConsole, ::testing::ValuesIn(kDamages),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
