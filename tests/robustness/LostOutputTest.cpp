#include "tests/support/TestProcess.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Only a guard against a hung process.
constexpr int kGuardMs = 120 * 1000;
constexpr int kShotsPerTour = 62;

// Where standard output goes: a disk with no room left, or nowhere, closed before the app
// starts (`>&-`), so that the next file the app opens would take its number.
enum class Sink { Full, Closed };

struct LostRow {
    const char *name;
    const char *args;   // split at spaces; {dir} is a fresh folder
    const char *script; // standard input, for --script -
    Sink sink;
    int status;
    const char *said; // the one line on standard error; null: nothing is said
};

void PrintTo(const LostRow &row, std::ostream *os) {
    *os << row.name;
}

constexpr const char *kFull = "cannot write to standard output: No space left on device";
constexpr const char *kClosed = "cannot write to standard output: Bad file descriptor";

const LostRow kRows[] = {
    {"scriptToAFullDisk", "--headless --script -", "wait 10\nstate\nstate\n", Sink::Full, 2,
     "line 2: cannot write to standard output: No space left on device"},
    {"scriptToNowhere", "--headless --script -", "wait 10\nstate\nstate\n", Sink::Closed, 2,
     "line 2: cannot write to standard output: Bad file descriptor"},
    // Nothing written, nothing lost.
    {"quietScriptToNowhere", "--headless --script -", "wait 10\n", Sink::Closed, 0, nullptr},
    {"tourToAFullDisk", "--headless --tour --screen 200x356 --out {dir}/shots", "", Sink::Full, 1,
     kFull},
    {"tourToNowhere", "--headless --tour --screen 200x356 --out {dir}/shots", "", Sink::Closed, 1,
     kClosed},
    {"soakToAFullDisk", "--headless --soak 20 --seed 1", "", Sink::Full, 1, kFull},
    {"soakToNowhere", "--headless --soak 20 --seed 1", "", Sink::Closed, 1, kClosed},
    {"helpToAFullDisk", "--help", "", Sink::Full, 1, kFull},
    {"helpToNowhere", "--help", "", Sink::Closed, 1, kClosed},
    {"versionToAFullDisk", "--version", "", Sink::Full, 1, kFull},
    {"versionToNowhere", "--version", "", Sink::Closed, 1, kClosed},
};

class LostOutput : public ::testing::TestWithParam<LostRow> {};

// What the run writes and the system refuses fails the run, said in one line; nothing of it
// goes anywhere else (with standard output closed, into the next file the app opened).
TEST_P(LostOutput, FailsTheRunInOneLine) {
    const LostRow &row = GetParam();
    QTemporaryDir dir;
    const QStringList args = QString::fromUtf8(row.args)
                                 .replace(QStringLiteral("{dir}"), dir.path())
                                 .split(QLatin1Char(' '));
    const Sink sink = row.sink;
    const ProcessOutcome r = TestProcess(args)
                                 .withTestFiles()
                                 .offscreen()
                                 .withRuntimeFolder()
                                 .input(row.script)
                                 .inChild([sink] {
                                     if (sink == Sink::Closed) {
                                         ::close(STDOUT_FILENO);
                                         return;
                                     }
                                     const int full = ::open("/dev/full", O_WRONLY);
                                     ::dup2(full, STDOUT_FILENO);
                                     ::close(full);
                                 })
                                 .guard(kGuardMs)
                                 .run();
    ASSERT_TRUE(r.finished) << "still running";
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, row.status) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    if (!row.said) {
        EXPECT_FALSE(r.err.contains(QStringLiteral("cannot write"))) << r.err.toStdString();
        return;
    }
    EXPECT_EQ(r.err.count(QStringLiteral("cannot write")), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(row.said) + QLatin1Char('\n')))
        << r.err.toStdString();
    // The tour's own work is done all the same: only its report was lost.
    if (args.contains(QStringLiteral("--tour"))) {
        const QDir shots(dir.filePath(QStringLiteral("shots")));
        EXPECT_EQ(shots.entryList(QDir::Files | QDir::Hidden).size(), kShotsPerTour);
        EXPECT_FALSE(QImage(shots.filePath(QStringLiteral("scene1.png"))).isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, LostOutput, ::testing::ValuesIn(kRows),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
