#include "bench/ChildProcess.h"

#include <QFile>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

// Starts `program`, its output appended to the files named; 0 on failure.
pid_t spawn(const QString &program, const QStringList &args, const QString &outFile,
            const QString &errFile, const QStringList &environment) {
    std::vector<QByteArray> storage{program.toLocal8Bit()};
    storage.reserve(std::size_t(args.size()) + 1);
    for (const QString &arg : args)
        storage.push_back(arg.toLocal8Bit());
    std::vector<char *> argv;
    argv.reserve(storage.size() + 1);
    for (QByteArray &arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envStorage;
    envStorage.reserve(std::size_t(environment.size()));
    for (const QString &entry : environment)
        envStorage.push_back(entry.toLocal8Bit());
    std::vector<char *> envp;
    envp.reserve(envStorage.size() + 1);
    for (QByteArray &entry : envStorage)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const QByteArray out = outFile.toLocal8Bit();
    const QByteArray err = errFile.toLocal8Bit();
    constexpr int kFlags = O_WRONLY | O_CREAT | O_APPEND;
    constexpr mode_t kMode = 0644;
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.constData(), kFlags, kMode);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.constData(), kFlags, kMode);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(),
                                    environment.isEmpty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&files);
    return spawned == 0 ? pid : 0;
}

void finish(ChildRun &run, int status, const rusage &usage,
            std::chrono::steady_clock::time_point start) {
    run.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const auto ms = [](const timeval &t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.peakKiB = usage.ru_maxrss;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int linesIn(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count('\n'));
}

} // namespace

ChildRun runChild(const QString &program, const QStringList &args, const QString &outFile,
                  const QString &errFile, const QStringList &environment) {
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawn(program, args, outFile, errFile, environment);
    if (pid == 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    finish(run, status, usage, start);
    return run;
}

ChildRun runChildWatching(const QString &program, const QStringList &args, const QString &outFile,
                          const QString &errFile,
                          const std::function<void(pid_t, int lines)> &onLines,
                          const QStringList &environment) {
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawn(program, args, outFile, errFile, environment);
    if (pid == 0)
        return run;
    int seen = 0;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (done < 0)
            return run;
        if (const int lines = linesIn(outFile); lines > seen) {
            kill(pid, SIGSTOP);
            onLines(pid, lines);
            kill(pid, SIGCONT);
            seen = lines;
        }
        // A millisecond between looks: a step of the child's script takes several.
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
    finish(run, status, usage, start);
    return run;
}

Resident residentOf(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    Resident r;
    if (!file.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const auto field = [&line](const char *name) {
            return line.mid(qsizetype(std::strlen(name)))
                .trimmed()
                .split(' ')
                .value(0)
                .toLongLong();
        };
        if (line.startsWith("VmRSS:"))
            r.nowKiB = field("VmRSS:");
        else if (line.startsWith("VmHWM:"))
            r.peakKiB = field("VmHWM:");
    }
    return r;
}
