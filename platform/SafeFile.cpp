#include "platform/SafeFile.h"

#include "platform/OpenFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tl {

namespace {
// Names tried for the new file before giving up on the folder.
constexpr int kNameTries = 64;

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

Result<void> writeFileSafely(const OpenFolder &folder, const QString &name,
                             const std::function<bool(QIODevice &)> &write) {
    const QString path = folder.filePath(name);
    // The new file is made beside the old, so that the rename stays on one file system; a
    // leading dot keeps it out of the way of anyone listing the folder meanwhile.
    const QByteArray finalName = QFile::encodeName(name);
    QByteArray tempName;
    int fd = -1;
    int openError = 0;
    for (int i = 0; i < kNameTries && fd < 0; ++i) {
        tempName =
            '.' + finalName + '.' + QByteArray::number(QRandomGenerator::system()->generate(), 36);
        // O_EXCL: a name that exists, a symbolic link above all, is never opened. 0666 leaves
        // the permissions to the user's umask, as for any file the app makes.
        fd = ::openat(folder.descriptor(), tempName.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        openError = errno;
        if (fd < 0 && openError != EEXIST)
            break;
    }
    if (fd < 0)
        return Failure(QStringLiteral("cannot make a file in %1: %2")
                           .arg(folder.path(), systemError(openError)));
    const auto removeTemp = [&] { ::unlinkat(folder.descriptor(), tempName.constData(), 0); };

    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        removeTemp();
        return Failure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
    const bool written = write(file) && file.flush() && file.error() == QFileDevice::NoError;
    const QString writeError =
        file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("not written");
    file.close();
    const bool closed = file.error() == QFileDevice::NoError;
    if (!written || !closed) {
        removeTemp();
        return Failure(QStringLiteral("cannot write %1: %2")
                           .arg(path, written ? file.errorString() : writeError));
    }
    // The rename replaces the name itself: a link standing there goes, its target is untouched.
    if (::renameat(folder.descriptor(), tempName.constData(), folder.descriptor(),
                   finalName.constData()) != 0) {
        const int renameError = errno;
        removeTemp();
        return Failure(QStringLiteral("cannot write %1: %2").arg(path, systemError(renameError)));
    }
    return {};
}

Result<void> writeFileSafely(const QString &path, const std::function<bool(QIODevice &)> &write) {
    const QFileInfo target(path);
    const int fd = ::open(QFile::encodeName(target.absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Failure(QStringLiteral("cannot make a file in %1: %2")
                           .arg(target.absolutePath(), systemError(errno)));
    const OpenFolder folder = OpenFolder::adopt(fd, target.path());
    return writeFileSafely(folder, target.fileName(), write);
}

namespace {
QString sizeText(qint64 bytes) {
    if (bytes % (1 << 20) == 0)
        return QStringLiteral("%1 MiB").arg(bytes >> 20);
    return bytes % 1024 == 0 ? QStringLiteral("%1 KiB").arg(bytes / 1024)
                             : QStringLiteral("%1 bytes").arg(bytes);
}
// Whether a file of `info` may be read: a regular file of at most `maxBytes`.
Result<void> readable(const struct stat &info, qint64 maxBytes) {
    if (S_ISDIR(info.st_mode))
        return Failure(QStringLiteral("it is a folder"));
    if (!S_ISREG(info.st_mode))
        return Failure(QStringLiteral("it is not a regular file"));
    if (info.st_size > maxBytes)
        return Failure(QStringLiteral("it is larger than %1").arg(sizeText(maxBytes)));
    return {};
}
} // namespace

Result<QByteArray> readStreamSafely(int fd, qint64 maxBytes) {
    QByteArray bytes;
    // One byte past the limit tells a file at the limit from a longer one.
    constexpr qint64 kChunk = 64 * 1024;
    while (bytes.size() <= maxBytes) {
        const qint64 want = std::min(kChunk, maxBytes + 1 - bytes.size());
        const qsizetype at = bytes.size();
        bytes.resize(at + want);
        const ssize_t got = ::read(fd, bytes.data() + at, std::size_t(want));
        if (got < 0 && errno == EINTR) {
            bytes.resize(at);
            continue;
        }
        if (got < 0)
            return Failure(systemError(errno));
        bytes.resize(at + got);
        if (got == 0)
            return bytes;
    }
    return Failure(QStringLiteral("it is larger than %1").arg(sizeText(maxBytes)));
}

Result<QByteArray> readFileSafely(const QString &path, qint64 maxBytes) {
    if (!QFileInfo(path).isNativePath()) {
        // Inside the app's package (Android's assets, Qt's resources): files, and the app's own.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return Failure(file.errorString());
        QByteArray bytes = file.read(maxBytes + 1);
        if (bytes.size() > maxBytes)
            return Failure(QStringLiteral("it is larger than %1").arg(sizeText(maxBytes)));
        return bytes;
    }
    // What is not a regular file is refused before it is opened: opening a named pipe wakes
    // whoever waits to write into it, and opening a device may do anything.
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return Failure(systemError(errno));
    if (const Result<void> fits = readable(info, maxBytes); !fits)
        return Failure(fits.error());
    // Not blocking all the same, and checked again once open: the name may have been given to
    // a pipe in between, which would otherwise wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Failure(systemError(errno));
    const auto readOpen = [&]() -> Result<QByteArray> {
        if (::fstat(fd, &info) != 0)
            return Failure(systemError(errno));
        if (const Result<void> fits = readable(info, maxBytes); !fits)
            return Failure(fits.error());
        return readStreamSafely(fd, maxBytes);
    };
    Result<QByteArray> bytes = readOpen();
    ::close(fd);
    return bytes;
}

} // namespace tl
