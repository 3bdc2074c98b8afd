#include "tests/support/TestProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

QStringList ProcessOutcome::outLines() const {
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TestProcess::TestProcess(QStringList args)
    : TestProcess(QStringLiteral(TESSALINE_BINARY), std::move(args)) {}

TestProcess::TestProcess(QString program, QStringList args)
    : m_program(std::move(program))
    , m_args(std::move(args)) {}

TestProcess &TestProcess::setEnv(const QString &name, const QString &value) {
    m_env.append({name, value});
    return *this;
}

TestProcess &TestProcess::unsetEnv(const QString &name) {
    m_env.append({name, std::nullopt});
    return *this;
}

TestProcess &TestProcess::offscreen() {
    return setEnv(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
}

TestProcess &TestProcess::withoutDisplay() {
    return unsetEnv(QStringLiteral("DISPLAY")).unsetEnv(QStringLiteral("WAYLAND_DISPLAY"));
}

TestProcess &TestProcess::withRuntimeFolder() {
    m_runtimeFolder = true;
    return *this;
}

TestProcess &TestProcess::withTestFiles() {
    return addArgs(testFileArgs());
}

TestProcess &TestProcess::addArgs(const QStringList &args) {
    m_args += args;
    return *this;
}

TestProcess &TestProcess::inFolder(const QString &folder) {
    m_folder = folder;
    return *this;
}

TestProcess &TestProcess::input(const QByteArray &bytes) {
    m_input = bytes;
    return *this;
}

TestProcess &TestProcess::inputFrom(const QString &file) {
    m_inputFile = file;
    return *this;
}

TestProcess &TestProcess::mergeOutput() {
    m_merge = true;
    return *this;
}

TestProcess &TestProcess::inChild(std::function<void()> modifier) {
    m_inChild = std::move(modifier);
    return *this;
}

TestProcess &TestProcess::guard(int ms) {
    m_guardMs = ms;
    return *this;
}

TestProcess &TestProcess::whenOutputHas(const QString &text,
                                        std::function<void(qint64 pid)> action) {
    m_awaited = text;
    m_onAwaited = std::move(action);
    return *this;
}

ProcessOutcome TestProcess::run() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : m_env) {
        if (value)
            env.insert(name, *value);
        else
            env.remove(name);
    }
    QTemporaryDir runtime;
    if (m_runtimeFolder && !env.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    QProcess process;
    process.setProcessEnvironment(env);
    if (!m_folder.isEmpty())
        process.setWorkingDirectory(m_folder);
    if (m_merge)
        process.setProcessChannelMode(QProcess::MergedChannels);
    if (!m_inputFile.isEmpty())
        process.setStandardInputFile(m_inputFile);
    if (m_inChild)
        process.setChildProcessModifier(m_inChild);
    process.start(m_program, m_args);
    if (m_inputFile.isEmpty()) {
        process.write(m_input);
        process.closeWriteChannel();
    }
    ProcessOutcome outcome;
    QDeadlineTimer guard(m_guardMs);
    QByteArray out;
    if (m_onAwaited) {
        const QByteArray awaited = m_awaited.toUtf8();
        while (!out.contains(awaited) && process.state() != QProcess::NotRunning &&
               !guard.hasExpired()) {
            process.waitForReadyRead(int(std::max<qint64>(1, guard.remainingTime())));
            out += process.readAllStandardOutput();
        }
        // Never 0 or less: kill() would take those for a whole group of processes.
        if (out.contains(awaited) && process.processId() > 0)
            m_onAwaited(process.processId());
    }
    if (!process.waitForFinished(int(std::max<qint64>(1, guard.remainingTime())))) {
        process.kill();
        process.waitForFinished();
        return outcome;
    }
    outcome.finished = true;
    const bool crashed = process.exitStatus() != QProcess::NormalExit;
    outcome.status = crashed ? -1 : process.exitCode();
    // Qt gives the signal's number as the exit code of a program a signal ended.
    outcome.signal = crashed ? process.exitCode() : 0;
    outcome.out = QString::fromUtf8(out + process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

QString writeOffscreenPhone(const QString &folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("phone.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(R"({"screens": [{"name": "phone", "x": 0, "y": 0, "width": 400, "height": 800,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    return file.error() == QFile::NoError ? path : QString();
}

void expectOneLineSaid(const QString &err, const char *said) {
    if (said) {
        EXPECT_TRUE(err.startsWith(QString::fromUtf8(said))) << err.toStdString();
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
    } else {
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    }
}

QStringList testFileArgs() {
    return {QStringLiteral("--assets"), QStringLiteral(TESSALINE_TEST_ASSET_DIR),
            QStringLiteral("--settings"), QStringLiteral(TESSALINE_TEST_SETTINGS_FILE)};
}
