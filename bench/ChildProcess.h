#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <sys/types.h>

// One run of a program as a whole process: how long it took from start to exit, in wall time
// and in CPU time, the most memory it ever held resident (from the kernel's accounting of the
// child), and its status.
struct ChildRun {
    int exitCode = -1; // -1 when it did not exit normally
    double wallMs = 0;
    double cpuMs = 0; // user and system time of all its threads
    qint64 peakKiB = 0;

    bool ok() const { return exitCode == 0; }
};

// Runs `program` with `args` and waits for it. Its standard output and error go to the
// files named (appended to), so that its trace lines stay out of the table. `environment`
// ("NAME=VALUE" each) is the child's whole environment; empty, it has this process's.
ChildRun runChild(const QString &program, const QStringList &args, const QString &outFile,
                  const QString &errFile, const QStringList &environment = {});

// The same, for a child whose output marks its progress: each time the lines of `outFile`
// (which must start empty) grow, the child is stopped, `onLines(pid, lines)` is called (to read
// /proc/PID of a process at a known step) and the child continued.
ChildRun runChildWatching(const QString &program, const QStringList &args, const QString &outFile,
                          const QString &errFile,
                          const std::function<void(pid_t, int lines)> &onLines,
                          const QStringList &environment = {});

// VmRSS and VmHWM of a running process from /proc/PID/status, in KiB (0 when unread).
struct Resident {
    qint64 nowKiB = 0;
    qint64 peakKiB = 0;
};
Resident residentOf(pid_t pid);
