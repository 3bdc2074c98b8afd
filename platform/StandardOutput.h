#pragma once

#include "platform/Result.h"

#include <QFile>
#include <QString>
#include <QTextStream>

namespace tl {

// Standard output as the app writes its reports (script lines, the tour's progress, the soak's
// figures, --help): straight to descriptor 1, each flush one write of its own, so that a write
// the system refuses (a full disk, a closed or broken pipe) is known and fails the run.
class StandardOutput {
public:
    StandardOutput();
    StandardOutput(const StandardOutput &) = delete;
    StandardOutput &operator=(const StandardOutput &) = delete;

    QTextStream &stream() { return m_stream; }
    // Flushes: whether everything written so far has reached standard output, else the
    // system's reason for the first write that did not.
    Result<void> flush();

    // Keeps descriptors 0, 1 and 2 taken before anything opens a file: one the process was
    // started without would go to the next file opened (Qt's own wake-up descriptor), and
    // reports meant for the user would be written into it. A missing one is taken by a
    // descriptor that refuses what it was for, so reading or writing it fails as before.
    // Call first thing in main.
    static void holdStandardDescriptors();

private:
    QFile m_file;
    QTextStream m_stream;
};

// Flushes `stream`: whether all it was given reached its device, else why not, in the device's
// words.
Result<void> flushStream(QTextStream &stream);

} // namespace tl
