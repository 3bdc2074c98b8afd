#pragma once

#include "platform/Result.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace tl {

class OpenFolder;

struct ShotFailure {
    QString path;
    QString error; // one line, naming the file
};

// Writes screenshots as PNG files, each whole or not at all (see writeFileSafely), at zlib's
// fastest level (files about a fifth larger, written
// three to four times as fast), on worker threads: the event thread only grabs the picture.
class ShotWriter {
public:
    ShotWriter();
    ~ShotWriter(); // waits for every write it started

    // Starts writing `image` to `path`.
    void write(const QImage &image, const QString &path);
    // Starts writing `image` to the file `name` in `folder`, which is held open until then.
    void write(const QImage &image, std::shared_ptr<const OpenFolder> folder, const QString &name);
    // Waits for every write started so far; returns those that could not be written, in the
    // order they were asked for.
    QList<ShotFailure> finish();

    // Writes now, on this thread, the same way; fails with the reason it was not written.
    static Result<void> writeNow(const QImage &image, const QString &path);
    static Result<void> writeNow(const QImage &image, const OpenFolder &folder,
                                 const QString &name);

private:
    // Starts `job` once a writer is free, for the file known to the user as `path`.
    void start(const QString &path, std::function<Result<void>()> job);

    struct Pending {
        QString path;
        std::future<Result<void>> written;
    };
    QThreadPool m_pool;
    std::vector<Pending> m_pending;
};

} // namespace tl
