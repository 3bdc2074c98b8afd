#include "platform/OpenFolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tl {

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Names tried for the probe's file before giving up on the folder.
constexpr int kNameTries = 64;

} // namespace

OpenFolder::OpenFolder(int fd, QString path)
    : m_fd(fd)
    , m_path(std::move(path)) {}

OpenFolder::~OpenFolder() {
    ::close(m_fd);
}

QString OpenFolder::filePath(const QString &name) const {
    return QDir(m_path).filePath(name);
}

Result<std::shared_ptr<const OpenFolder>> OpenFolder::open(const QString &path) {
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
    const QString above = slash <= 0 ? QStringLiteral("/") : absolute.left(slash);
    const QString name = absolute.mid(slash + 1);
    if (!QDir().mkpath(above))
        return Failure(QStringLiteral("cannot make the folder %1").arg(path));
    // The folders above are followed as they stand now, once.
    const int parent =
        ::open(QFile::encodeName(above).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) {
        const int why = errno;
        return Failure(
            why == ENOTDIR
                ? QStringLiteral("cannot make the folder %1").arg(path)
                : QStringLiteral("cannot open the folder %1: %2").arg(above, systemError(why)));
    }
    if (name.isEmpty()) // the root itself
        return std::shared_ptr<const OpenFolder>(new OpenFolder(parent, path));
    auto folder = openIn(parent, name, path);
    ::close(parent);
    return folder;
}

Result<std::shared_ptr<const OpenFolder>> OpenFolder::child(const QString &name) const {
    return openIn(m_fd, name, filePath(name));
}

Result<std::shared_ptr<const OpenFolder>> OpenFolder::openIn(int parent, const QString &name,
                                                             const QString &path) {
    const QByteArray encoded = QFile::encodeName(name);
    // 0777 leaves the permissions to the user's umask, as for any folder the app makes.
    if (::mkdirat(parent, encoded.constData(), 0777) != 0 && errno != EEXIST)
        return Failure(
            QStringLiteral("cannot make the folder %1: %2").arg(path, systemError(errno)));
    // O_NOFOLLOW: a link standing at the name, or put there since, is refused, not followed.
    const int fd =
        ::openat(parent, encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        struct stat info {};
        const bool link = ::fstatat(parent, encoded.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISLNK(info.st_mode);
        if (link)
            return Failure(QStringLiteral("cannot write into %1: it is a symbolic link (give the "
                                          "folder it leads to)")
                               .arg(path));
        if (why == ENOTDIR)
            return Failure(QStringLiteral("cannot make the folder %1").arg(path));
        return Failure(QStringLiteral("cannot open the folder %1: %2").arg(path, systemError(why)));
    }
    return std::shared_ptr<const OpenFolder>(new OpenFolder(fd, path));
}

Result<void> OpenFolder::writable() const {
    int why = 0;
    for (int i = 0; i < kNameTries; ++i) {
        const QByteArray name =
            ".tessaline-" + QByteArray::number(QRandomGenerator::system()->generate(), 36);
        const int fd = ::openat(m_fd, name.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlinkat(m_fd, name.constData(), 0);
            return {};
        }
        why = errno;
        if (why != EEXIST)
            break;
    }
    return Failure(QStringLiteral("cannot write into %1: %2").arg(m_path, systemError(why)));
}

} // namespace tl
