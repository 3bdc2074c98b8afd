#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tl {

namespace {
// Names tried for the new file before giving up on the folder.
constexpr int kNameTries = 64;

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

QString writeFileSafely(const QString &path, const std::function<bool(QIODevice &)> &write) {
    const QFileInfo target(path);
    // The new file is made beside the old, so that the rename stays on one file system; a
    // leading dot keeps it out of the way of anyone listing the folder meanwhile.
    const QString stem = target.absolutePath() + QStringLiteral("/.") + target.fileName();
    QString tempPath;
    int fd = -1;
    int openError = 0;
    for (int i = 0; i < kNameTries && fd < 0; ++i) {
        tempPath = stem + QLatin1Char('.') +
                   QString::number(QRandomGenerator::system()->generate(), 36);
        // O_EXCL: a name that exists, a symbolic link above all, is never opened. 0666 leaves
        // the permissions to the user's umask, as for any file the app makes.
        fd = ::open(QFile::encodeName(tempPath).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        openError = errno;
        if (fd < 0 && openError != EEXIST)
            break;
    }
    if (fd < 0)
        return QStringLiteral("cannot make a file in %1: %2")
            .arg(target.absolutePath(), systemError(openError));

    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(QFile::encodeName(tempPath).constData());
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    }
    const bool written = write(file) && file.flush() && file.error() == QFileDevice::NoError;
    const QString writeError = file.error() != QFileDevice::NoError ? file.errorString()
                                                                     : QStringLiteral("not written");
    file.close();
    const bool closed = file.error() == QFileDevice::NoError;
    if (!written || !closed) {
        ::unlink(QFile::encodeName(tempPath).constData());
        return QStringLiteral("cannot write %1: %2")
            .arg(path, written ? file.errorString() : writeError);
    }
    // rename() replaces the name itself: a link standing there goes, its target is untouched.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(path).constData()) !=
        0) {
        const int renameError = errno;
        ::unlink(QFile::encodeName(tempPath).constData());
        return QStringLiteral("cannot write %1: %2").arg(path, systemError(renameError));
    }
    return {};
}

} // namespace tl
