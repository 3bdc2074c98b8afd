#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace tl {

class OpenFolder;

// Writes a file whole or not at all: `write` fills a new file made beside where it goes, so
// that it cannot be anything that was there before, and only a complete one is renamed to
// `name` inside `folder`. A symbolic link standing at the name is replaced, never followed;
// whatever stood there stays as it was when anything fails. Fails with the reason the file was
// not written (one line naming it).
//
// Not QSaveFile: it writes through a link standing at the name (into the file the link
// leads to), and it makes and renames by path, where a folder swapped for a link meanwhile
// would take the file elsewhere. The writing itself goes through a QFile all the same.
Result<void> writeFileSafely(const OpenFolder &folder, const QString &name,
                             const std::function<bool(QIODevice &)> &write);
// The same at `path`: into the folder that holds it as the path stands now.
Result<void> writeFileSafely(const QString &path, const std::function<bool(QIODevice &)> &write);

// Reads a whole file of at most `maxBytes`, refusing what is not a regular file (a folder, a
// device such as /dev/zero, a named pipe that would wait for a writer) before it is opened, and
// never waiting on it. Fails with the reason it was not read, in a few words.
Result<QByteArray> readFileSafely(const QString &path, qint64 maxBytes);
// The same for an open descriptor such as standard input, which may be a pipe: read up to
// `maxBytes`, refused past it.
Result<QByteArray> readStreamSafely(int fd, qint64 maxBytes);

} // namespace tl
