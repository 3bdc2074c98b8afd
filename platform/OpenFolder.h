#pragma once

#include "platform/Result.h"

#include <QString>
#include <memory>
#include <utility>

namespace tl {

// A folder held open from the moment it is opened: files are made in it by its descriptor,
// not by its path, so that whatever takes the path's place afterwards (another folder, a link
// to one) changes nothing of where they go.
class OpenFolder {
public:
    // Opens the folder at `path`, made first if missing (with the folders above it). The path
    // above it is taken as it stands now; the folder itself must not be a symbolic link. Fails
    // with the reason (one line naming the folder) when it cannot be opened.
    static Result<std::shared_ptr<const OpenFolder>> open(const QString &path);
    // The folder `name` inside this one, made if missing, opened the same way.
    Result<std::shared_ptr<const OpenFolder>> child(const QString &name) const;

    // Takes over `fd`, a folder opened by the caller, known to the user as `path`.
    static OpenFolder adopt(int fd, QString path) { return OpenFolder(fd, std::move(path)); }

    ~OpenFolder();
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;

    int descriptor() const { return m_fd; }
    // The path it was opened by, to name it and its files to the user.
    const QString &path() const { return m_path; }
    QString filePath(const QString &name) const;
    // Whether a file can be made in it, and why not: a new file is made and removed.
    Result<void> writable() const;

private:
    OpenFolder(int fd, QString path);
    // `name` inside the folder `parent`, made if missing, never through a link.
    static Result<std::shared_ptr<const OpenFolder>> openIn(int parent, const QString &name,
                                                            const QString &path);

    int m_fd;
    QString m_path;
};

} // namespace tl
