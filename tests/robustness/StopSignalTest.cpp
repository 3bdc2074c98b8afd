#include "shell/StoreShots.h"
#include "tests/support/TestProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Only a guard against a hung process.
constexpr int kGuardMs = 240 * 1000;
constexpr int kShotsPerTour = 62;
constexpr int kScriptShots = 40;

// A script of many shots, each followed by a line of output.
QByteArray manyShots() {
    QByteArray script;
    for (int i = 1; i <= kScriptShots; ++i)
        script += "go news" + QByteArray::number(1 + i % 9) + "\nwait 300\nshot s" +
                  QByteArray::number(i) + "\nstate\n";
    return script;
}

enum class Run { Tour, AllPhones, Script };

QStringList argsFor(Run run, const QString &out) {
    switch (run) {
    case Run::Tour:
        return {QStringLiteral("--headless"), QStringLiteral("--tour"), QStringLiteral("--screen"),
                QStringLiteral("200x356"),    QStringLiteral("--out"),  out};
    case Run::AllPhones:
        return {QStringLiteral("--headless"), QStringLiteral("--tour"),
                QStringLiteral("--all-phones"), QStringLiteral("--out"), out};
    case Run::Script:
        break;
    }
    return {QStringLiteral("--headless"),
            QStringLiteral("--script"),
            QStringLiteral("-"),
            QStringLiteral("--screen"),
            QStringLiteral("200x356"),
            QStringLiteral("--out"),
            out};
}

// The most shots a run writes.
int shotsOf(Run run) {
    return run == Run::Tour     ? kShotsPerTour
           : run == Run::Script ? kScriptShots
                                : int(tourShapes().size()) * kShotsPerTour;
}

// In the child, before the app starts: the stop signals as a terminal leaves them, whatever
// the test runner was started with; `ignored` as nohup leaves it.
std::function<void()> signalsAsInATerminal(int ignored = 0) {
    return [ignored] {
        for (const int s : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
            std::signal(s, s == ignored ? SIG_IGN : SIG_DFL);
    };
}

// Every file under `dir` (hidden ones too, in every phone's folder), as paths from it.
QStringList filesUnder(const QString &dir) {
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(dir).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// A PNG written to its end (its last chunk is IEND) that reads as a picture.
bool wholePng(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    static const QByteArray kEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return bytes.startsWith("\x89PNG") && bytes.endsWith(kEnd) && !QImage(path).isNull();
}

// What a stopped run left: whole shots of their own names and nothing else, fewer than all.
void expectWholeShotsOnly(const QString &out, Run run) {
    const QStringList files = filesUnder(out);
    EXPECT_GT(files.size(), 0) << "stopped before its first shot";
    EXPECT_LT(files.size(), shotsOf(run)) << "not stopped";
    for (const QString &file : files) {
        EXPECT_FALSE(QFileInfo(file).fileName().startsWith(QLatin1Char('.'))) << file.toStdString();
        EXPECT_TRUE(file.endsWith(QLatin1String(".png"))) << file.toStdString();
        EXPECT_TRUE(wholePng(QDir(out).filePath(file))) << file.toStdString();
    }
}

struct SignalRow {
    const char *name;
    Run run;
    int signal;
    const char *awaited; // on standard output, before the signal is sent
};

void PrintTo(const SignalRow &row, std::ostream *os) {
    *os << row.name;
}

const SignalRow kSignals[] = {
    {"tourTerminated", Run::Tour, SIGTERM, "Tour: 5/62 "},
    {"tourInterrupted", Run::Tour, SIGINT, "Tour: 5/62 "},
    {"tourHungUp", Run::Tour, SIGHUP, "Tour: 5/62 "},
    {"allPhonesTerminated", Run::AllPhones, SIGTERM, "Tour: ipad 3/62 "},
    {"allPhonesInterrupted", Run::AllPhones, SIGINT, "Tour: ipad 3/62 "},
    {"allPhonesHungUp", Run::AllPhones, SIGHUP, "Tour: ipad 3/62 "},
    {"scriptTerminated", Run::Script, SIGTERM, "\"scene\""},
    {"scriptInterrupted", Run::Script, SIGINT, "\"scene\""},
};

class StopSignal : public ::testing::TestWithParam<SignalRow> {};

// A run told to stop while it writes shots stops before its next one, leaves every shot it
// started whole and no part of one, and ends by the signal it was sent.
TEST_P(StopSignal, EndsByTheSignalWithEveryShotWhole) {
    const SignalRow &row = GetParam();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("shots"));
    const int signal = row.signal;
    const ProcessOutcome r =
        TestProcess(argsFor(row.run, out))
            .withTestFiles()
            .offscreen()
            .withRuntimeFolder()
            .input(row.run == Run::Script ? manyShots() : QByteArray())
            .inChild(signalsAsInATerminal())
            .whenOutputHas(QString::fromUtf8(row.awaited),
                           [signal](qint64 pid) { ::kill(pid_t(pid), signal); })
            .guard(kGuardMs)
            .run();
    ASSERT_TRUE(r.finished) << "still running";
    EXPECT_EQ(r.signal, row.signal) << "exit status " << r.status << ": " << r.err.toStdString();
    expectWholeShotsOnly(out, row.run);
}

INSTANTIATE_TEST_SUITE_P(Runs, StopSignal, ::testing::ValuesIn(kSignals),
                         [](const auto &row) { return std::string(row.param.name); });

// Started with hang-ups ignored (nohup), the run is not stopped by one: every shot is written.
TEST(StopSignalIgnored, LeavesTheRunToFinish) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("shots"));
    const ProcessOutcome r = TestProcess(argsFor(Run::Tour, out))
                                 .withTestFiles()
                                 .offscreen()
                                 .withRuntimeFolder()
                                 .inChild(signalsAsInATerminal(SIGHUP))
                                 .whenOutputHas(QStringLiteral("Tour: 5/62 "),
                                                [](qint64 pid) { ::kill(pid_t(pid), SIGHUP); })
                                 .guard(kGuardMs)
                                 .run();
    ASSERT_TRUE(r.finished) << "still running";
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(filesUnder(out).size(), kShotsPerTour);
}

struct PipeRow {
    const char *name;
    Run run;
};

void PrintTo(const PipeRow &row, std::ostream *os) {
    *os << row.name;
}

class ReaderGone : public ::testing::TestWithParam<PipeRow> {};

// `tessaline ... | head -n 1`: once the reader has its line and goes, the run stops as for any
// stop signal and ends by SIGPIPE (a shell's 141), its shots whole.
TEST_P(ReaderGone, EndsByBrokenPipeWithEveryShotWhole) {
    const PipeRow &row = GetParam();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("shots"));
    const QString bash = QStringLiteral("/bin/bash");
    if (!QFile::exists(bash))
        GTEST_SKIP() << "needs " << bash.toStdString() << " to run the app into head";
    const QStringList app =
        QStringList{QStringLiteral(TESSALINE_BINARY)} + argsFor(row.run, out) + testFileArgs();
    const ProcessOutcome r =
        TestProcess(
            bash, QStringList{QStringLiteral("-c"),
                              QStringLiteral(R"("$0" "$@" | head -n 1; exit "${PIPESTATUS[0]}")")} +
                      app)
            .offscreen()
            .withRuntimeFolder()
            .input(row.run == Run::Script ? manyShots() : QByteArray())
            .inChild(signalsAsInATerminal())
            .guard(kGuardMs)
            .run();
    ASSERT_TRUE(r.finished) << "still running";
    EXPECT_EQ(r.status, 128 + SIGPIPE) << r.err.toStdString();
    EXPECT_EQ(r.outLines().size(), 1) << r.out.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("tessaline"))) << r.err.toStdString();
    expectWholeShotsOnly(out, row.run);
}

INSTANTIATE_TEST_SUITE_P(Runs, ReaderGone,
                         ::testing::Values(PipeRow{"tour", Run::Tour},
                                           PipeRow{"allPhones", Run::AllPhones},
                                           PipeRow{"script", Run::Script}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
