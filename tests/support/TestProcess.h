#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

// How a program run by a test ended.
struct ProcessOutcome {
    bool finished = false; // false: still running at the guard, and then killed
    int status = -1;       // the exit code; -1 when it crashed or did not finish
    int signal = 0;        // the signal that ended it, if one did
    QString out;           // standard output (with standard error when merged)
    QString err;
    // Standard output's lines, the empty ones left out.
    QStringList outLines() const;
};

// One run of a program to its end, as the tests start the app's own binary (or a tool beside
// it): the arguments, what changes in the test's own environment, standard input, and a guard
// against a hung process. Set up by chained calls, then run():
//
//   const ProcessOutcome r = TestProcess({"--headless",
//   "--tour"}).offscreen().withTestFiles().run();
class TestProcess {
public:
    // Only a guard against a hung process: long enough for a tour on a slow machine.
    static constexpr int kGuardMs = 300 * 1000;

    // The app's binary with these arguments.
    explicit TestProcess(QStringList args = {});
    // Another program.
    TestProcess(QString program, QStringList args);

    TestProcess &setEnv(const QString &name, const QString &value);
    TestProcess &unsetEnv(const QString &name);
    // Qt's offscreen platform: nothing the run does can open a window.
    TestProcess &offscreen();
    // No display to find, X11 or Wayland.
    TestProcess &withoutDisplay();
    // A runtime folder of its own when the test has none, as a desktop session has (without
    // one Qt warns on a line of its own).
    TestProcess &withRuntimeFolder();
    // The tests' own art and settings (--assets, --settings), after the arguments.
    TestProcess &withTestFiles();
    TestProcess &addArgs(const QStringList &args);
    TestProcess &inFolder(const QString &folder);
    // Written to standard input, which is then closed.
    TestProcess &input(const QByteArray &bytes);
    // Standard input read from a file instead.
    TestProcess &inputFrom(const QString &file);
    // Standard error into `out`, in the order written.
    TestProcess &mergeOutput();
    // Runs in the child before the program starts (limits, signals).
    TestProcess &inChild(std::function<void()> modifier);
    TestProcess &guard(int ms);
    // Once standard output holds `text`, `action` runs once with the program's process id
    // (to send it a signal, say); the program's output is read as it comes meanwhile.
    TestProcess &whenOutputHas(const QString &text, std::function<void(qint64 pid)> action);

    ProcessOutcome run() const;

private:
    QString m_program;
    QStringList m_args;
    QList<std::pair<QString, std::optional<QString>>> m_env; // nullopt removes the variable
    bool m_runtimeFolder = false;
    QString m_folder;
    QByteArray m_input;
    QString m_inputFile;
    bool m_merge = false;
    std::function<void()> m_inChild;
    int m_guardMs = kGuardMs;
    QString m_awaited;
    std::function<void(qint64)> m_onAwaited;
};

// Standard error held one line, starting with `said`; or nothing at all where `said` is null.
void expectOneLineSaid(const QString &err, const char *said);

// The tests' art folder and settings file as the app's options: --assets DIR --settings FILE.
QStringList testFileArgs();
// Writes, in `folder`, a configuration for Qt's offscreen platform of one phone-shaped screen
// (400x800 at 1 device pixel a pixel) and returns its path; empty if it could not be written.
QString writeOffscreenPhone(const QString &folder);
