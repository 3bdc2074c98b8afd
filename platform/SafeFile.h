#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace tl {

class OpenFolder;

// Writes a file whole or not at all: `write` fills a new file made beside where it goes, so
// that it cannot be anything that was there before, and only a complete one is renamed to
// `name` inside `folder`. A symbolic link standing at the name is replaced, never followed;
// whatever stood there stays as it was when anything fails. Returns an empty string, or the
// reason the file was not written (one line naming it).
//
// Not QSaveFile: it writes through a link standing at the name (into the file the link
// leads to), and it makes and renames by path, where a folder swapped for a link meanwhile
// would take the file elsewhere. The writing itself goes through a QFile all the same.
QString writeFileSafely(const OpenFolder &folder, const QString &name,
                        const std::function<bool(QIODevice &)> &write);
// The same at `path`: into the folder that holds it as the path stands now.
QString writeFileSafely(const QString &path, const std::function<bool(QIODevice &)> &write);

// Reads a whole file of at most `maxBytes` into `bytes`, refusing what is not a regular file (a
// folder, a device such as /dev/zero, a named pipe that would wait for a writer) before it is
// opened, and never waiting on it. Returns an empty string, or the reason it was not read, in a few
// words.
QString readFileSafely(const QString &path, qint64 maxBytes, QByteArray *bytes);
// The same for an open descriptor such as standard input, which may be a pipe: read up to
// `maxBytes`, refused past it.
QString readStreamSafely(int fd, qint64 maxBytes, QByteArray *bytes);

} // namespace tl
