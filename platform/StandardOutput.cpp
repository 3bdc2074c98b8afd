#include "platform/StandardOutput.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tl {

StandardOutput::StandardOutput() {
    // Unbuffered: the stream's own buffer is the only one, and each flush reaches the system.
    m_file.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered,
                QFileDevice::DontCloseHandle);
    m_stream.setDevice(&m_file);
}

Result<void> StandardOutput::flush() {
    return flushStream(m_stream);
}

void StandardOutput::holdStandardDescriptors() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // Open in the direction the descriptor is not used in: it is taken, and every read of
        // standard input or write of standard output or error still fails ("Bad file
        // descriptor"). The lowest free number is the one missing, as those below it are open.
        const int held = ::open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY));
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

Result<void> flushStream(QTextStream &stream) {
    stream.flush();
    if (stream.status() == QTextStream::Ok)
        return {};
    if (const auto *file = qobject_cast<const QFileDevice *>(stream.device());
        file && file->error() != QFileDevice::NoError)
        return Failure(file->errorString());
    return Failure(QStringLiteral("the output took only part of what was written"));
}

} // namespace tl
