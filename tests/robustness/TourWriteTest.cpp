#include "shell/Launch.h"
#include "shell/StoreShots.h"
#include "tests/support/TestProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Small shots: the tour's writing is under test, not its pictures.
const QSize kScreen(200, 356);
const QString kScreenArg = QStringLiteral("200x356");
constexpr int kShotsPerTour = 62;

// The app offscreen at a density, with the tests' art and settings.
TestProcess appAt(int density, const QStringList &args) {
    TestProcess app(args);
    app.offscreen().setEnv(QStringLiteral("QT_SCALE_FACTOR"), QString::number(density));
    app.withTestFiles();
    return app;
}

// The largest file the process may write, in bytes, as a full disk would stop it: set in the
// child before the app starts, a write past it then fails as on a full disk (the signal that
// would end the process instead is ignored, across exec too).
std::function<void()> fileSizeLimit(rlim_t limit) {
    return [limit] {
        const rlimit size{limit, limit};
        setrlimit(RLIMIT_FSIZE, &size);
        std::signal(SIGXFSZ, SIG_IGN);
    };
}

QStringList tourArgs(const QString &out) {
    return {QStringLiteral("--headless"), QStringLiteral("--tour"),
            QStringLiteral("--out"),      out,
            QStringLiteral("--screen"),   kScreenArg};
}

QByteArray contentOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every entry of a folder, hidden ones too: a half-written file must not stay behind.
QStringList entriesOf(const QString &dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The shots named on the error output as not written.
QStringList namedFailures(const QString &err) {
    static const QRegularExpression line(QStringLiteral(R"(^tessaline: cannot write (\S+\.png): )"),
                                         QRegularExpression::MultilineOption);
    QStringList names;
    for (auto it = line.globalMatch(err); it.hasNext();)
        names.append(QFileInfo(it.next().captured(1)).fileName());
    names.sort();
    return names;
}

// A whole shot: a PNG of the screen at the density asked for.
bool wholeShot(const QString &path, int density) {
    const QImage image(path, "PNG");
    return !image.isNull() && image.size() == kScreen * density;
}

class TourWrite : public ::testing::TestWithParam<int> {};

// A tour that cannot write some shots, or any, fails naming each, and leaves no file of their
// names behind: neither an empty nor a cut-off one, nor a changed one where a shot stood.
TEST_P(TourWrite, AShotNotWrittenFailsTheRunNamingIt) {
    const int density = GetParam();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("shots"));

    const ProcessOutcome whole = appAt(density, tourArgs(out)).run();
    ASSERT_EQ(whole.status, 0) << whole.err.toStdString();
    EXPECT_TRUE(whole.out.contains(QStringLiteral("Tour: %1 screens written").arg(kShotsPerTour)))
        << whole.out.toStdString();
    const QStringList shots = entriesOf(out);
    ASSERT_EQ(shots.size(), kShotsPerTour) << shots.join(QLatin1Char(' ')).toStdString();
    qint64 largest = 0;
    QHash<QString, QByteArray> before;
    for (const QString &shot : shots) {
        ASSERT_TRUE(wholeShot(QDir(out).filePath(shot), density)) << shot.toStdString();
        before.insert(shot, contentOf(QDir(out).filePath(shot)));
        largest = std::max(largest, QFileInfo(QDir(out).filePath(shot)).size());
    }
    QStringList largestShots;
    for (const QString &shot : shots) {
        if (before.value(shot).size() == largest)
            largestShots.append(shot);
    }
    ASSERT_LT(largestShots.size(), shots.size());

    // Room for every shot but the largest: those fail and keep what was there.
    const ProcessOutcome most =
        appAt(density, tourArgs(out)).inChild(fileSizeLimit(rlim_t(largest - 1))).run();
    EXPECT_EQ(most.status, 1);
    EXPECT_EQ(namedFailures(most.err), largestShots) << most.err.toStdString();
    EXPECT_TRUE(most.err.contains(QStringLiteral("the tour failed: %1 of %2 shots not written")
                                      .arg(largestShots.size())
                                      .arg(kShotsPerTour)))
        << most.err.toStdString();
    EXPECT_EQ(entriesOf(out), shots);
    for (const QString &shot : shots)
        EXPECT_EQ(contentOf(QDir(out).filePath(shot)), before.value(shot)) << shot.toStdString();

    // A disk with no room at all: every shot fails, and none is left in a fresh folder.
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    ASSERT_TRUE(QDir().mkpath(fresh));
    const ProcessOutcome none =
        appAt(density, tourArgs(fresh)).inChild(fileSizeLimit(rlim_t(0))).run();
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(namedFailures(none.err).size(), kShotsPerTour) << none.err.toStdString();
    EXPECT_TRUE(none.out.contains(QStringLiteral("Tour: 0 screens written")))
        << none.out.toStdString();
    EXPECT_EQ(entriesOf(fresh), QStringList());
}

// A link standing where a shot goes is replaced by the shot, never written through: neither
// the file it names nor a missing one it points to is touched.
TEST_P(TourWrite, ReplacesALinkInsteadOfFollowingIt) {
    const int density = GetParam();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("shots"));
    ASSERT_TRUE(QDir().mkpath(out));
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    writeFile(victim, "someone else's file\n");
    const QString nowhere = dir.filePath(QStringLiteral("nowhere.txt"));
    ASSERT_TRUE(QFile::link(victim, QDir(out).filePath(QStringLiteral("scene1.png"))));
    ASSERT_TRUE(QFile::link(nowhere, QDir(out).filePath(QStringLiteral("historia-en.png"))));

    const ProcessOutcome run = appAt(density, tourArgs(out)).run();
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(contentOf(victim), QByteArray("someone else's file\n"));
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    for (const QString &shot : {QStringLiteral("scene1.png"), QStringLiteral("historia-en.png")}) {
        const QFileInfo info(QDir(out).filePath(shot));
        EXPECT_FALSE(info.isSymLink()) << shot.toStdString();
        EXPECT_TRUE(wholeShot(info.filePath(), density)) << shot.toStdString();
    }
}

// With no display the app tours headless into a folder made for the run, only the user's,
// says where, and keeps it; a name planted in the temp folder is left alone.
TEST_P(TourWrite, WithoutADisplayWritesIntoAFreshPrivateFolder) {
    const int density = GetParam();
    QTemporaryDir tmp;
    const QString victimDir = tmp.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(QDir().mkpath(victimDir));
    const QString victim = QDir(victimDir).filePath(QStringLiteral("scene1.png"));
    writeFile(victim, "someone else's file\n");
    ASSERT_TRUE(QFile::link(victimDir, tmp.filePath(QStringLiteral("tessaline-tour"))));

    const ProcessOutcome run = appAt(density, {QStringLiteral("--screen"), kScreenArg})
                                   .setEnv(QStringLiteral("TMPDIR"), tmp.path())
                                   .withoutDisplay()
                                   .run();
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    static const QRegularExpression said(
        QStringLiteral(R"(no display found; running the tour headless into (\S+)\n)"));
    const auto m = said.match(run.err);
    ASSERT_TRUE(m.hasMatch()) << run.err.toStdString();
    const QFileInfo folder(m.captured(1));
    EXPECT_EQ(folder.absolutePath(), QFileInfo(tmp.path()).absoluteFilePath());
    EXPECT_TRUE(folder.fileName().startsWith(QStringLiteral("tessaline-tour-")))
        << folder.fileName().toStdString();
    EXPECT_TRUE(folder.isDir());
    EXPECT_FALSE(folder.isSymLink());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_TRUE(run.out.contains(QStringLiteral("Tour: %1 screens written to %2")
                                     .arg(kShotsPerTour)
                                     .arg(folder.absoluteFilePath())))
        << run.out.toStdString();
    EXPECT_EQ(entriesOf(folder.absoluteFilePath()).size(), kShotsPerTour);
    EXPECT_TRUE(
        wholeShot(QDir(folder.absoluteFilePath()).filePath(QStringLiteral("scene1.png")), density));
    EXPECT_EQ(contentOf(victim), QByteArray("someone else's file\n"));
    EXPECT_EQ(entriesOf(victimDir), QStringList{QStringLiteral("scene1.png")});
}

// A folder swapped for a link to another while the tour writes (by whoever owns the folder
// above it) changes nothing: every shot goes into the folder opened at the start, none
// through the link.
TEST_P(TourWrite, WritesIntoTheFolderOpenedAtTheStart) {
    const int density = GetParam();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("share/shots"));
    const QString moved = dir.filePath(QStringLiteral("share/shots-before"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    bool swapped = false;
    const ProcessOutcome run =
        appAt(density, tourArgs(out))
            .whenOutputHas(
                QStringLiteral("Tour: 3/62 "),
                [&](qint64) { swapped = QDir().rename(out, moved) && QFile::link(elsewhere, out); })
            .run();
    ASSERT_TRUE(swapped);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(entriesOf(elsewhere), QStringList());
    const QStringList shots = entriesOf(moved);
    EXPECT_EQ(shots.size(), kShotsPerTour) << shots.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(wholeShot(QDir(moved).filePath(QStringLiteral("news18-en.png")), density));
}

INSTANTIATE_TEST_SUITE_P(Densities, TourWrite, ::testing::Values(1, 2, 3),
                         [](const auto &row) { return "x" + std::to_string(row.param); });

// Each phone's folder, and each store size's, is made in the folder opened at the start,
// whatever stands at its path by then.
TEST(TourAllPhones, WritesEveryPhoneIntoTheFolderOpenedAtTheStart) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("shots"));
    const QString moved = dir.filePath(QStringLiteral("shots-before"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    bool swapped = false;
    const ProcessOutcome run =
        appAt(1, {QStringLiteral("--headless"), QStringLiteral("--tour"),
                  QStringLiteral("--all-phones"), QStringLiteral("--out"), out})
            .whenOutputHas(
                QStringLiteral("Tour: ipad 3/62 "),
                [&](qint64) { swapped = QDir().rename(out, moved) && QFile::link(elsewhere, out); })
            .run();
    ASSERT_TRUE(swapped);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(entriesOf(elsewhere), QStringList());
    for (const PhoneShape &phone : tourShapes())
        EXPECT_EQ(entriesOf(QDir(moved).filePath(QLatin1String(phone.name))).size(), kShotsPerTour)
            << phone.name;
}

// Every phone's tour, and each store size's, writes into a folder of its own: one that cannot be
// made fails the run, naming it, and nothing is drawn for it.
TEST(TourAllPhones, AFolderThatCannotBeMadeFailsTheRun) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("shots"));
    ASSERT_TRUE(QDir().mkpath(out));
    // A file where each phone's folder would go.
    for (const PhoneShape &phone : tourShapes())
        writeFile(QDir(out).filePath(QLatin1String(phone.name)), "in the way\n");

    const ProcessOutcome run =
        appAt(1, {QStringLiteral("--headless"), QStringLiteral("--tour"),
                  QStringLiteral("--all-phones"), QStringLiteral("--out"), out})
            .run();
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    for (const PhoneShape &phone : tourShapes()) {
        const QString folder = QDir(out).filePath(QLatin1String(phone.name));
        EXPECT_TRUE(
            run.err.contains(QStringLiteral("tessaline: cannot make the folder %1\n").arg(folder)))
            << run.err.toStdString();
        EXPECT_EQ(contentOf(folder), QByteArray("in the way\n"));
    }
    const qsizetype shots = kShotsPerTour * tourShapes().size();
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("the tour failed: %1 of %1 shots not written").arg(shots)))
        << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Tour: 0 screens written")))
        << run.out.toStdString();
}

// The folder given for the shots is never a link, at the start either: a link is followed by
// nothing, and says what to give instead. Nothing is written where it leads.
TEST(TourFolder, ALinkForTheFolderIsRefused) {
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real"));
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QFile::link(real, link));
    const ProcessOutcome run = appAt(1, tourArgs(link)).withRuntimeFolder().run();
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, QStringLiteral("tessaline: cannot write into %1: it is a symbolic link "
                                      "(give the folder it leads to)\n")
                           .arg(link));
    EXPECT_EQ(entriesOf(real), QStringList());
}

struct TempRow {
    const char *name;
    bool headless; // --headless --tour; else the window with no display to open it on
    bool aFile;    // TMPDIR names a file; else nothing at all
    const char *said;
};

void PrintTo(const TempRow &row, std::ostream *os) {
    *os << row.name;
}

const TempRow kTempRows[] = {
    {"windowTmpdirMissing", false, false,
     "tessaline: cannot make a folder for the tour under {tmp} (TMPDIR): there is no such folder"},
    {"tourTmpdirMissing", true, false,
     "tessaline: cannot make a folder for the tour under {tmp} (TMPDIR): there is no such folder"},
    {"windowTmpdirAFile", false, true,
     "tessaline: cannot make a folder for the tour under {tmp}: Not a directory"},
    {"tourTmpdirAFile", true, true,
     "tessaline: cannot make a folder for the tour under {tmp}: Not a directory"},
};

class TourTemporaryFolder : public ::testing::TestWithParam<TempRow> {};

// A temporary folder that is not there fails the tour in one line; the tour's folder is never
// made in the folder the app was started from instead.
TEST_P(TourTemporaryFolder, ThatIsNoFolderFailsTheTourInOneLine) {
    const TempRow &row = GetParam();
    QTemporaryDir dir;
    const QString here = dir.filePath(QStringLiteral("here"));
    ASSERT_TRUE(QDir().mkpath(here));
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    if (row.aFile)
        writeFile(tmp, "not a folder\n");
    QStringList args{QStringLiteral("--screen"), kScreenArg};
    if (row.headless)
        args = QStringList{QStringLiteral("--headless"), QStringLiteral("--tour")} + args;
    const ProcessOutcome run = appAt(1, args)
                                   .setEnv(QStringLiteral("TMPDIR"), tmp)
                                   .withoutDisplay()
                                   .withRuntimeFolder()
                                   .inFolder(here)
                                   .run();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, QString::fromUtf8(row.said).replace(QStringLiteral("{tmp}"), tmp) +
                           QLatin1Char('\n'));
    EXPECT_EQ(entriesOf(here), QStringList());
    EXPECT_EQ(QFileInfo(tmp).isFile(), row.aFile);
}

INSTANTIATE_TEST_SUITE_P(Runs, TourTemporaryFolder, ::testing::ValuesIn(kTempRows),
                         [](const auto &row) { return std::string(row.param.name); });

struct RefusedStartRow {
    const char *name;
    const char *args; // split at spaces; {dir} is a fresh folder
    const char *said;
};

void PrintTo(const RefusedStartRow &row, std::ostream *os) {
    *os << row.name;
}

const RefusedStartRow kRefusedStarts[] = {
    {"nmeaMissing", "--nmea /nonexistent/replay.nmea",
     "tessaline: cannot replay /nonexistent/replay.nmea: there is no such file"},
    {"settingsMissing", "--settings {dir}/none.json", "none.json"},
    {"artMissing", "--assets {dir}/none", "tessaline: no art folder at {dir}/none"},
};

class RefusedStart : public ::testing::TestWithParam<RefusedStartRow> {};

// With no display, a start refused for what it was given makes no tour folder first: the
// temporary folder is left as it was.
TEST_P(RefusedStart, MakesNoTourFolder) {
    const RefusedStartRow &row = GetParam();
    QTemporaryDir dir;
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    const QStringList args = QString::fromUtf8(row.args)
                                 .replace(QStringLiteral("{dir}"), dir.path())
                                 .split(QLatin1Char(' '));
    // The row's own option comes last and wins over the tests' art and settings.
    const ProcessOutcome run = appAt(1, {QStringLiteral("--screen"), kScreenArg})
                                   .addArgs(args)
                                   .setEnv(QStringLiteral("TMPDIR"), tmp)
                                   .withoutDisplay()
                                   .withRuntimeFolder()
                                   .run();
    EXPECT_GT(run.status, 0);
    EXPECT_TRUE(
        run.err.contains(QString::fromUtf8(row.said).replace(QStringLiteral("{dir}"), dir.path())))
        << run.err.toStdString();
    EXPECT_EQ(entriesOf(tmp), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Starts, RefusedStart, ::testing::ValuesIn(kRefusedStarts),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
