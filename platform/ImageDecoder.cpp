#include "platform/ImageDecoder.h"

#include "platform/JpegBands.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMutex>
#include <QPixmap>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>

namespace tl {

namespace {
// Qt decodes a JPEG that was cut off, padding it with grey, and reports no error. A whole
// one has the end-of-image marker after its last scan: inside a scan, a 0xFF byte is
// always followed by 0x00 or a restart marker, so the first 0xFF 0xD9 after the last
// start-of-scan marker is the end. Data that some cameras append after the end is allowed.
bool jpegComplete(const QByteArray &bytes) {
    // One pass from 0xFF to 0xFF (memchr skips the bytes between quickly): a photograph's
    // scan is most of its file.
    const char *const begin = bytes.constData();
    const char *const end = begin + bytes.size();
    bool scan = false;
    bool endAfterScan = false;
    for (const char *p = begin; p + 1 < end; ++p) {
        p = static_cast<const char *>(std::memchr(p, 0xFF, std::size_t(end - 1 - p)));
        if (!p)
            break;
        const auto marker = static_cast<unsigned char>(p[1]);
        if (marker == 0xDA) {
            scan = true;
            endAfterScan = false;
        } else if (marker == 0xD9 && scan) {
            endAfterScan = true;
        }
    }
    return scan && endAfterScan;
}

// A JPEG's size from its frame header, as the general reader reports it; invalid when the
// markers before the frame do not read. Asking the general reader loads its plugin, and
// what is decoded here never needs it.
QSize jpegFrameSize(const QByteArray &bytes) {
    const auto *const p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return {};
    qsizetype at = 2;
    while (at + 4 <= n) {
        if (p[at] != 0xFF)
            return {};
        const uchar marker = p[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // the end, or data before any frame
            return {};
        const qsizetype length = qsizetype(p[at + 2]) << 8 | p[at + 3];
        if (length < 2)
            return {};
        // Start-of-frame markers: every 0xC0-0xCF but the tables (C4, C8, CC).
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 9 > n)
                return {};
            const int height = int(p[at + 5]) << 8 | p[at + 6];
            const int width = int(p[at + 7]) << 8 | p[at + 8];
            return width > 0 && height > 0 ? QSize(width, height) : QSize();
        }
        at += 2 + length;
    }
    return {};
}

bool everyPixelOpaque(const QImage &image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

// A screen's few large pictures side by side, and a core left for the app's own thread.
constexpr int kMostWorkers = 4;
int workerCount() {
    return qBound(1, QThread::idealThreadCount() - 1, kMostWorkers);
}
// A picture the display waits for is decoded in up to this many bands at once: each band's
// skip to its start costs CPU time, and past three bands the few tenths of a millisecond more
// that a band saves cost far more of it (six bands took three to four times one band's CPU).
constexpr int kMostBands = 3;
// Below about a megapixel a picture decodes in one band: the time bands save is smaller than
// what handing them out costs the other threads.
constexpr qint64 kBandedFromPixels = 1'000'000;
// What a picture's file may hold: far past any picture that the allocation limit lets through.
constexpr qint64 kMostPictureFileBytes = qint64(256) << 20;
int bandHelperCount() {
    return qBound(0, QThread::idealThreadCount() - 1, kMostBands - 1);
}

QMutex watcherMutex;
std::function<void(const QString &)> &decodeWatcher() {
    static std::function<void(const QString &)> watcher;
    return watcher;
}
} // namespace

struct ImageDecoder::Job {
    QString path;
    Portion portion;
    QImage::Format opaque;
    QImage::Format alpha;
    Urgency urgency = Urgency::Soon;
    std::atomic_bool started{false};
    std::promise<Result> promise;
    std::shared_future<Result> result{promise.get_future().share()};

    // Runs once, on whichever thread comes first; the other finds it started.
    void run(QThreadPool *bandHelpers) {
        if (!started.exchange(true))
            promise.set_value(decode(path, opaque, alpha, bandHelpers, portion));
    }
};

ImageDecoder::ImageDecoder() {
    m_pool.setMaxThreadCount(workerCount());
    m_bandHelpers.setMaxThreadCount(std::max(1, bandHelperCount()));
    m_bandHelpers.setExpiryTimeout(-1); // ready at once when a wait comes
}

ImageDecoder::~ImageDecoder() {
    // What no worker has begun is not begun; what one has, ends first.
    m_pool.clear();
    m_pool.waitForDone();
    m_bandHelpers.waitForDone();
}

void ImageDecoder::chooseFormats() {
    if (m_opaque != QImage::Format_Invalid)
        return;
    m_opaque = QImage::Format_RGB32;
    m_alpha = QImage::Format_ARGB32_Premultiplied;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // Ask the platform's pixmaps which formats they keep.
    QImage opaque(1, 1, QImage::Format_RGB32);
    opaque.fill(Qt::white);
    m_opaque = QPixmap::fromImage(opaque).toImage().format();
    QImage clear(1, 1, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    m_alpha = QPixmap::fromImage(clear).toImage().format();
    // Pixmaps kept in memory as images hand out their own pixels; others a new copy each time.
    const QPixmap sample = QPixmap::fromImage(opaque.convertToFormat(m_opaque));
    m_pixmapsShareImages = sample.toImage().constBits() == sample.toImage().constBits();
}

QThreadPool *ImageDecoder::bandHelpersFor(Urgency urgency) {
    // What the display waits for is decoded in bands; what may be shown later leaves the
    // helpers free for it.
    return urgency == Urgency::Soon && !m_heldForFirstFrame && bandHelperCount() > 0
               ? &m_bandHelpers
               : nullptr;
}

QString ImageDecoder::key(const QString &path, const Portion &portion) {
    if (portion.whole())
        return path;
    const QRect &r = portion.rect;
    return QStringLiteral("%1\n%2/8 %3,%4 %5x%6")
        .arg(path)
        .arg(portion.eighths)
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

void ImageDecoder::start(const std::shared_ptr<Job> &job) {
    m_pool.start([job, helpers = bandHelpersFor(job->urgency)] { job->run(helpers); },
                 int(job->urgency));
}

void ImageDecoder::holdForFirstFrame(bool held) {
    m_heldForFirstFrame = held;
    if (held)
        return;
    for (const std::shared_ptr<Job> &job : std::as_const(m_waiting)) {
        // Not dropped by a collect() or a clear() meanwhile, nor taken (either leaves it out
        // of the jobs); a second run would find it begun in any case.
        if (m_jobs.value(key(job->path, job->portion)) == job)
            start(job);
    }
    m_waiting.clear();
}

bool ImageDecoder::isWaiting(const QString &path) const {
    const std::shared_ptr<Job> job = m_jobs.value(path);
    return job && !job->started && job->urgency == Urgency::Later && m_waiting.contains(job);
}

void ImageDecoder::ahead(const QString &path, Urgency urgency, const Portion &portion) {
    const QString name = key(path, portion);
    if (const auto it = m_jobs.constFind(name); it != m_jobs.constEnd()) {
        // Wanted sooner than asked before: a second run goes ahead of the first, and
        // whichever begins first does the work.
        if (urgency == Urgency::Soon && (*it)->urgency == Urgency::Later && !(*it)->started) {
            (*it)->urgency = Urgency::Soon;
            start(*it);
        }
        return;
    }
    chooseFormats();
    auto job = std::make_shared<Job>();
    job->path = path;
    job->portion = portion;
    job->opaque = m_opaque;
    job->alpha = m_alpha;
    job->urgency = urgency;
    m_jobs.insert(name, job);
    // The first frame's own pictures and its paint go first: on a phone's few cores a
    // neighbouring slide decoded beside them costs the start as much as the slide shown.
    if (urgency == Urgency::Later && m_heldForFirstFrame)
        m_waiting.append(job);
    else
        start(job);
}

ImageDecoder::Result ImageDecoder::take(const QString &path, const Portion &portion) {
    const std::shared_ptr<Job> job = m_jobs.take(key(path, portion));
    if (!job) {
        chooseFormats();
        return decode(path, m_opaque, m_alpha, bandHelpersFor(Urgency::Soon), portion);
    }
    job->run(bandHelpersFor(Urgency::Soon));
    return job->result.get();
}

QList<std::pair<QString, ImageDecoder::Result>> ImageDecoder::collect() {
    QList<std::pair<QString, Result>> done;
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        Job &job = **it;
        if (!job.started.exchange(true)) {
            it = m_jobs.erase(it); // begun by no one, and now by no one
        } else if (job.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            // A portion was for one drawing of the screen before.
            if (job.portion.whole())
                done.append({it.key(), job.result.get()});
            it = m_jobs.erase(it);
        } else {
            ++it;
        }
    }
    return done;
}

void ImageDecoder::clear() {
    m_jobs.clear();
    m_waiting.clear();
}

void ImageDecoder::letGo(QPixmap pixmap) {
    chooseFormats();
    if (!m_pixmapsShareImages || !pixmap.isDetached())
        return; // freed here, or by whoever else holds it
    QImage pixels = pixmap.toImage();
    pixmap = QPixmap();
    m_pool.start([pixels = std::move(pixels)]() mutable { pixels = QImage(); },
                 int(Urgency::Later) - 1);
}

bool ImageDecoder::isDone(const QString &path, const Portion &portion) const {
    const auto it = m_jobs.constFind(key(path, portion));
    return it != m_jobs.constEnd() && (*it)->started &&
           (*it)->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void ImageDecoder::awaitWorker(const QString &path, const Portion &portion) {
    const QString name = key(path, portion);
    if (!m_jobs.contains(name))
        return;
    // Whatever waits for it goes first, ahead of what may be shown later.
    ahead(path, Urgency::Soon, portion);
    m_jobs.value(name)->result.wait();
}

void ImageDecoder::setDecodeWatcher(std::function<void(const QString &)> watcher) {
    const QMutexLocker lock(&watcherMutex);
    decodeWatcher() = std::move(watcher);
}

QString ImageDecoder::pastAllocationLimit(QSize size, int bitsPerPixel) {
    const int limitMiB = QImageReader::allocationLimit();
    if (limitMiB <= 0)
        return {};
    // As Qt's readers count: whole 32-bit words a row.
    const qint64 bytesPerLine = (qint64(std::max(0, size.width())) * bitsPerPixel + 31) / 32 * 4;
    const qint64 bytes = bytesPerLine * std::max(0, size.height());
    if (bytes <= qint64(limitMiB) << 20)
        return {};
    return QStringLiteral("%1 x %2 pixels take %3 MiB, more than the %4 MiB a picture may take")
        .arg(size.width())
        .arg(size.height())
        .arg((bytes + (1 << 20) - 1) >> 20)
        .arg(limitMiB);
}

ImageDecoder::Result ImageDecoder::decode(const QString &path, QImage::Format opaque,
                                          QImage::Format alpha, QThreadPool *bandHelpers,
                                          const Portion &portion) {
    {
        const QMutexLocker lock(&watcherMutex);
        if (decodeWatcher())
            decodeWatcher()(path);
    }
    Result r;
    // Read once: the decoder and the completeness check share the bytes. A named pipe or a
    // device in the art folder is refused unopened: opening one could keep the app waiting.
    tl::Result<QByteArray> read = readFileSafely(path, kMostPictureFileBytes);
    if (!read) {
        r.fault = read.error();
        return r;
    }
    QByteArray bytes = std::move(read).value();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLower().toLatin1());
    const QByteArray format = reader.format(); // the reader forgets it once it has read
    const bool jpeg = format == "jpeg" || format == "jpg";
    // A PNG is the reader's own format. Left to find a reader for it, it first asks every
    // plugin whether it reads PNG, which loads each of them (GIF, ICO, JPEG) on the way.
    if (format == "png" && bytes.startsWith("\x89PNG\r\n\x1a\n"))
        reader.setAutoDetectImageFormat(false);
    // What the reader makes, or what it becomes here (32 bits a pixel), whichever is larger:
    // the outcome is the same whichever decoder would run, on any number of cores. A JPEG
    // becomes at most 32 bits a pixel in any reader.
    const QSize jpegSize = jpeg ? jpegFrameSize(bytes) : QSize();
    const QSize size = jpegSize.isValid() ? jpegSize : reader.size();
    if (size.isValid()) {
        const int readerBits =
            jpegSize.isValid() ? 32
                               : int(QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel());
        r.fault = pastAllocationLimit(size, std::max(32, readerBits));
        if (!r.fault.isEmpty())
            return r;
    }
    const bool complete = jpeg && jpegComplete(bytes);
    if (complete && opaque == QImage::Format_RGB32) {
        // The general reader shows damaged data grey or garbled and says nothing; the library
        // behind it does, to a decoder of our own. A small picture decodes in one band.
        QThreadPool *helpers =
            size.isValid() && qint64(size.width()) * size.height() >= kBandedFromPixels
                ? bandHelpers
                : nullptr;
        bool damaged = false;
        QImage direct = jpegbands::decodePart(bytes, helpers,
                                              helpers ? helpers->maxThreadCount() + 1 : 1,
                                              &damaged, portion.eighths, portion.rect, &r.rect,
                                              &r.whole);
        if (!direct.isNull()) {
            r.image = std::move(direct);
            return r;
        }
        if (damaged) {
            r.fault = QStringLiteral("the file is damaged: the picture breaks off or is garbled");
            return r;
        }
    }
    // Progressive and CMYK files, among others, are the general reader's; the library reads
    // their data through first, as the reader would not say what it found.
    if (complete && jpegbands::dataDamaged(bytes)) {
        r.fault = QStringLiteral("the file is damaged: the picture breaks off or is garbled");
        return r;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        r.fault = reader.errorString();
        return r;
    }
    if (jpeg && !complete) {
        r.fault = QStringLiteral("the file ends before the picture does");
        return r;
    }
    // As a pixmap would keep it: a picture whose every pixel is opaque needs no blending.
    if (image.hasAlphaChannel()) {
        image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image = std::move(image).convertToFormat(everyPixelOpaque(image) ? opaque : alpha);
    } else {
        image = std::move(image).convertToFormat(opaque);
    }
    r.rect = image.rect();
    r.whole = image.size();
    r.image = std::move(image);
    return r;
}

} // namespace tl
