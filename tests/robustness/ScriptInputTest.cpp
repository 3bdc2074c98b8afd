#include "tests/support/TestProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Only a guard against a hung process.
constexpr int kGuardMs = 120 * 1000;
// What a script may hold, in bytes.
constexpr qint64 kMostScriptBytes = qint64(16) << 20;

enum class Source { File, Endless, Pipe, Folder, TooLarge, EndlessInput };

struct ScriptRow {
    const char *name;
    Source source;
    const char *script; // the file's lines, for Source::File
    const char *said;   // on the error output, "{path}" for the script's path
};

void PrintTo(const ScriptRow &row, std::ostream *os) {
    *os << row.name;
}

const ScriptRow kRows[] = {
    {"endlessDevice", Source::Endless, nullptr,
     "tessaline: cannot read script {path} (a regular file of at most 16 MiB): it is not a "
     "regular file"},
    {"namedPipe", Source::Pipe, nullptr,
     "tessaline: cannot read script {path} (a regular file of at most 16 MiB): it is not a "
     "regular file"},
    {"folder", Source::Folder, nullptr,
     "tessaline: cannot read script {path} (a regular file of at most 16 MiB): it is a folder"},
    {"pastTheSizeLimit", Source::TooLarge, nullptr,
     "tessaline: cannot read script {path} (a regular file of at most 16 MiB): it is larger "
     "than 16 MiB"},
    {"endlessStandardInput", Source::EndlessInput, nullptr,
     "tessaline: cannot read the script on standard input (at most 16 MiB): it is larger than "
     "16 MiB"},
    // Numbers past an int are no button: said, not converted.
    {"buttonBelowAnInt", Source::File, "location-error 1 closed\nalert-press -2147483648\n",
     "line 2: the alert has no button -2147483648"},
    {"buttonPastAnInt", Source::File, "location-error 1 closed\nalert-press 1e300\n",
     "line 2: the alert has no button 1e+300"},
    {"buttonPastAnIntByOne", Source::File, "location-error 1 closed\nalert-press 2147483648\n",
     "line 2: the alert has no button 2147483648"},
};

class ScriptInput : public ::testing::TestWithParam<ScriptRow> {};

// A script that is not a file to read, or too large to be one, is refused at once with one
// line, without waiting for a writer or reading forever; numbers no button has are said so.
TEST_P(ScriptInput, IsRefusedWithOneLine) {
    const ScriptRow &row = GetParam();
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("script.txt"));
    TestProcess process;
    switch (row.source) {
    case Source::File: {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(row.script);
        break;
    }
    case Source::Endless:
        path = QStringLiteral("/dev/zero");
        break;
    case Source::Pipe:
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Source::Folder:
        ASSERT_TRUE(QDir().mkpath(path));
        break;
    case Source::TooLarge: {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kMostScriptBytes + 1));
        break;
    }
    case Source::EndlessInput:
        path = QStringLiteral("-");
        process.inputFrom(QStringLiteral("/dev/zero"));
        break;
    }
    const ProcessOutcome r =
        process
            .addArgs({QStringLiteral("--headless"), QStringLiteral("--script"), path,
                      QStringLiteral("--out"), dir.filePath(QStringLiteral("shots"))})
            .withTestFiles()
            .offscreen()
            .guard(kGuardMs)
            .run();
    ASSERT_TRUE(r.finished) << "still running";
    const QString &err = r.err;
    EXPECT_EQ(r.status, 2);
    const QString said = QString::fromUtf8(row.said).replace(QStringLiteral("{path}"), path);
    EXPECT_TRUE(err.contains(said + QLatin1Char('\n'))) << err.toStdString();
    const bool unread = row.source != Source::File;
    if (unread) {
        EXPECT_EQ(err.count(QStringLiteral("tessaline: ")), 1) << err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptInput, ::testing::ValuesIn(kRows),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
