#include "tests/support/TestProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // The clock a whole script may run, each wait within its own bound: a day in all.
    {"waitsPastADay", Source::File, "wait 86400000\nwait 1\n",
     "line 2: a script runs the clock 86400000 ms (24 hours) at most, and this line would take "
     "it to 86400001 ms"},
    {"dragsPastADay", Source::File, "wait 86399000\ntap 10 10\ndrag 10 10 20 20 100\n",
     "line 3: a script runs the clock 86400000 ms (24 hours) at most, and this line would take "
     "it to 86400600 ms"},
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

struct FolderRow {
    const char *name;
    const char *folder; // where the app starts; {dir} is a fresh folder, {file} a file in it
    const char *out;    // --out, or null for none
    const char *script;
    int status;
    const char *said; // the start of standard error's one line; null: nothing is said
    const char *shot; // a shot that must have been written, or null
};

void PrintTo(const FolderRow &row, std::ostream *os) {
    *os << row.name;
}

// /proc takes no new file, from root or anyone else.
const FolderRow kFolderRows[] = {
    {"noShotWhereNothingCanBeWritten", "/proc", nullptr, "state\n", 0, nullptr, nullptr},
    {"aShotWhereNothingCanBeWritten", "/proc", nullptr, "state\nshot a\n", 2,
     "line 2: cannot make a file in .: ", nullptr},
    {"noShotUnderAFile", "{dir}", "{file}/shots", "state\n", 0, nullptr, nullptr},
    {"aShotUnderAFile", "{dir}", "{file}/shots", "state\nshot a\n", 2,
     "line 2: cannot make the folder {file}/shots", nullptr},
    {"aShotIntoAFolderToMake", "{dir}", "{dir}/new/shots", "shot a\n", 0, nullptr,
     "{dir}/new/shots/a.png"},
    {"aDayOfClockInAll", "{dir}", nullptr, "wait 43200000\nwait 43200000\nstate\n", 0, nullptr,
     nullptr},
};

class ScriptFolder : public ::testing::TestWithParam<FolderRow> {};

// A script's folder is asked for only once a shot is written into it: a script that takes
// none runs from anywhere, as the installed app from "/" does for a user who cannot write there.
TEST_P(ScriptFolder, IsAskedForAtTheFirstShot) {
    const FolderRow &row = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain.txt"));
    {
        QFile plain(file);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.write("not a folder\n");
    }
    const auto fill = [&](const char *text) {
        return QString::fromUtf8(text)
            .replace(QStringLiteral("{dir}"), dir.path())
            .replace(QStringLiteral("{file}"), file);
    };
    QStringList args{QStringLiteral("--headless"), QStringLiteral("--script"), QStringLiteral("-")};
    if (row.out)
        args << QStringLiteral("--out") << fill(row.out);
    const ProcessOutcome r = TestProcess(args)
                                 .withTestFiles()
                                 .offscreen()
                                 .withRuntimeFolder()
                                 .inFolder(fill(row.folder))
                                 .input(row.script)
                                 .guard(kGuardMs)
                                 .run();
    ASSERT_TRUE(r.finished) << "still running";
    EXPECT_EQ(r.status, row.status) << r.err.toStdString();
    if (row.said) {
        EXPECT_TRUE(r.err.startsWith(fill(row.said))) << r.err.toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    } else {
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
    if (row.shot) {
        EXPECT_TRUE(QFileInfo(fill(row.shot)).isFile());
    }
    EXPECT_EQ(QFileInfo(file).isFile(), true);
}

INSTANTIATE_TEST_SUITE_P(Folders, ScriptFolder, ::testing::ValuesIn(kFolderRows),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
