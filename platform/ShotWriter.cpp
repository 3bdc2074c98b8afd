#include "platform/ShotWriter.h"

#include "platform/OpenFolder.h"
#include "platform/SafeFile.h"

#include <QImageWriter>
#include <algorithm>
#include <chrono>
#include <memory>

namespace tl {

namespace {
// Qt reads a PNG's quality 80 to 89 as zlib level 1.
constexpr int kFastestPngQuality = 85;
// Encoding is all CPU; more threads than this only crowd a small machine, and each picture in
// flight holds a whole screen.
constexpr int kMaxWriters = 2;
// Pictures waiting for a writer, per writer: each holds a whole screen's pixels.
constexpr int kQueuedPerWriter = 0;
} // namespace

ShotWriter::ShotWriter() {
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, kMaxWriters));
}

ShotWriter::~ShotWriter() {
    m_pool.waitForDone();
}

namespace {
bool writePng(const QImage &image, QIODevice &file) {
    QImageWriter writer(&file, "png");
    writer.setQuality(kFastestPngQuality);
    return writer.write(image);
}
} // namespace

Result<void> ShotWriter::writeNow(const QImage &image, const QString &path) {
    return writeFileSafely(path, [&image](QIODevice &file) { return writePng(image, file); });
}

Result<void> ShotWriter::writeNow(const QImage &image, const OpenFolder &folder,
                                  const QString &name) {
    return writeFileSafely(folder, name,
                           [&image](QIODevice &file) { return writePng(image, file); });
}

void ShotWriter::write(const QImage &image, const QString &path) {
    start(path, [image, path] { return writeNow(image, path); });
}

void ShotWriter::write(const QImage &image, std::shared_ptr<const OpenFolder> folder,
                       const QString &name) {
    const QString path = folder->filePath(name);
    start(path,
          [image, folder = std::move(folder), name] { return writeNow(image, *folder, name); });
}

void ShotWriter::start(const QString &path, std::function<Result<void>()> job) {
    // Taking shots faster than they are written would hold every one of them in memory.
    const auto busy = [](const Pending &p) {
        return p.written.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    };
    const auto limit = std::ptrdiff_t(m_pool.maxThreadCount()) * (1 + kQueuedPerWriter);
    while (std::count_if(m_pending.begin(), m_pending.end(), busy) >= limit)
        std::find_if(m_pending.begin(), m_pending.end(), busy)->written.wait();
    auto done = std::make_shared<std::promise<Result<void>>>();
    m_pending.push_back({path, done->get_future()});
    m_pool.start([job = std::move(job), done] { done->set_value(job()); });
}

QList<ShotFailure> ShotWriter::finish() {
    QList<ShotFailure> failed;
    for (Pending &p : m_pending) {
        if (const Result<void> written = p.written.get(); !written)
            failed.append({p.path, written.error()});
    }
    m_pending.clear();
    return failed;
}

} // namespace tl
