#pragma once

#include <QString>
#include <functional>

class QIODevice;

namespace tl {

// Writes a file whole or not at all: `write` fills a new file beside `path`, created so that it
// cannot be anything that was there before, and only a complete one is renamed to `path`. A
// symbolic link at `path` is replaced, never followed; whatever stood there stays as it was
// when anything fails. Returns an empty string, or the reason the file was not written.
QString writeFileSafely(const QString &path, const std::function<bool(QIODevice &)> &write);

} // namespace tl
