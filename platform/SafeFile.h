#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace tl {

// Writes a file whole or not at all: `write` fills a new file beside `path`, created so that it
// cannot be anything that was there before, and only a complete one is renamed to `path`. A
// symbolic link at `path` is replaced, never followed; whatever stood there stays as it was
// when anything fails. Returns an empty string, or the reason the file was not written.
QString writeFileSafely(const QString &path, const std::function<bool(QIODevice &)> &write);

// Reads a whole file of at most `maxBytes` into `bytes`, refusing what is not a regular file (a
// folder, a device such as /dev/zero, a named pipe that would wait for a writer) before it is
// opened, and never waiting on it. Returns an empty string, or the reason it was not read, in a few words.
QString readFileSafely(const QString &path, qint64 maxBytes, QByteArray *bytes);
// The same for an open descriptor such as standard input, which may be a pipe: read up to
// `maxBytes`, refused past it.
QString readStreamSafely(int fd, qint64 maxBytes, QByteArray *bytes);

} // namespace tl
