#pragma once

#include <QString>
#include <QStringList>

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
// files named (appended to), so that its trace lines stay out of the table.
ChildRun runChild(const QString &program, const QStringList &args, const QString &outFile,
                  const QString &errFile);
