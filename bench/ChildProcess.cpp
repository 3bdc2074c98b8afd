#include "bench/ChildProcess.h"

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

ChildRun runChild(const QString &program, const QStringList &args, const QString &outFile,
                  const QString &errFile) {
    std::vector<QByteArray> storage{program.toLocal8Bit()};
    storage.reserve(std::size_t(args.size()) + 1);
    for (const QString &arg : args)
        storage.push_back(arg.toLocal8Bit());
    std::vector<char *> argv;
    argv.reserve(storage.size() + 1);
    for (QByteArray &arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const QByteArray out = outFile.toLocal8Bit();
    const QByteArray err = errFile.toLocal8Bit();
    constexpr int kFlags = O_WRONLY | O_CREAT | O_APPEND;
    constexpr mode_t kMode = 0644;
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.constData(), kFlags, kMode);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.constData(), kFlags, kMode);

    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.peakKiB = usage.ru_maxrss;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
