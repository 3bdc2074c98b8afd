#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>

namespace tl {

// What is wanted of a file: the whole picture (the default), or the pixels of `rect` at
// eighths / 8 of its size. A JPEG that the library decodes gives just that; any other file
// gives its whole picture, which its result says.
struct ImagePortion {
    int eighths = 8;
    QRect rect; // in pixels at that scale; null for the whole picture
    bool whole() const { return eighths == 8 && rect.isNull(); }
    bool operator==(const ImagePortion &) const = default;
};

// Decodes image files into images that become pixmaps without another conversion, either on
// the asking thread or ahead of time on worker threads. A file decoded ahead is handed over
// only when it is taken, on the thread that takes it, so that nothing the app does depends
// on which thread finished first.
class ImageDecoder {
public:
    struct Result {
        QImage image; // null when the file could not be decoded
        QString fault;
        // Where the image lies in the whole picture as decoded (see Portion), and the
        // whole picture's size at that scale: the image's own rectangle for a whole one.
        QRect rect;
        QSize whole;
    };
    using Portion = ImagePortion;
    // What the display is about to show goes before what may be shown later.
    enum class Urgency { Later = 0, Soon = 1 };

    ImageDecoder();
    ~ImageDecoder();
    ImageDecoder(const ImageDecoder &) = delete;
    ImageDecoder &operator=(const ImageDecoder &) = delete;

    // Starts decoding a file on a worker thread, unless it is under way or waiting to be
    // taken (then it may only become more urgent).
    void ahead(const QString &path, Urgency urgency = Urgency::Soon, const Portion &portion = {});
    bool isAhead(const QString &path, const Portion &portion = {}) const {
        return m_jobs.contains(key(path, portion));
    }
    // Whether it is ahead but waits for the window's first frame to start.
    bool isWaiting(const QString &path) const;
    // The decoded file: what a worker made of it, waiting for it if it is still at work, or
    // decoded now when nothing started it.
    Result take(const QString &path, const Portion &portion = {});
    // Hands over, by path, the whole files that workers have finished, drops those that no
    // worker has begun and every portion, and leaves those under way; never waits.
    QList<std::pair<QString, Result>> collect();
    // Forgets what was decoded ahead.
    void clear();
    // Frees a picture's pixels on a worker thread: giving a large one back to the system
    // takes as long as a frame may.
    void letGo(QPixmap pixmap);

    // Held until the window's first frame: every picture decodes in one band, no band helper
    // thread is started (starting them costs more than the bands save), and what may be shown
    // later waits (it is ahead all the same, and decoded at once if taken). Let go, what
    // waited starts.
    void holdForFirstFrame(bool held);
    bool heldForFirstFrame() const { return m_heldForFirstFrame; }

    // Reads and decodes a file on the calling thread, a large photograph in bands shared with
    // `bandHelpers` when given; safe on any thread. A picture past the allocation limit is
    // refused from its header, whichever way it would be decoded.
    static Result decode(const QString &path, QImage::Format opaque, QImage::Format alpha,
                         QThreadPool *bandHelpers = nullptr, const Portion &portion = {});

    // Whether a worker has finished a file that was started ahead: taking it waits for nothing.
    bool isDone(const QString &path, const Portion &portion = {}) const;
    // Waits until a worker has decoded a file started ahead, never decoding it on the calling
    // thread; returns at once when it is not ahead.
    void awaitWorker(const QString &path, const Portion &portion = {});
    // Told the path of every file decoded, on the thread that decodes it, as it begins (tests
    // see which thread decodes what). Empty: no one is told.
    static void setDecodeWatcher(std::function<void(const QString &path)> watcher);

    // The one limit on a decoded picture's memory, for every decoder: Qt's image reader's
    // allocation limit (QImageReader::setAllocationLimit, in MiB; 0 for none).
    // Empty when a picture of `size` at `bitsPerPixel` fits, else why it does not.
    static QString pastAllocationLimit(QSize size, int bitsPerPixel);

private:
    struct Job;
    // A job's name: the path for a whole picture, the path and the portion for any other.
    static QString key(const QString &path, const Portion &portion);
    void chooseFormats();
    void start(const std::shared_ptr<Job> &job);
    QThreadPool *bandHelpersFor(Urgency urgency);

    QHash<QString, std::shared_ptr<Job>> m_jobs;
    QThreadPool m_pool;
    // Decodes bands of what the calling thread waits for; kept apart from the workers so
    // that a wait never queues behind work for later.
    QThreadPool m_bandHelpers;
    bool m_heldForFirstFrame = false;
    QList<std::shared_ptr<Job>> m_waiting; // for later, held back for the first frame
    // What the platform's pixmaps hold, without and with transparency.
    QImage::Format m_opaque = QImage::Format_Invalid;
    QImage::Format m_alpha = QImage::Format_Invalid;
    bool m_pixmapsShareImages = false; // a pixmap's image is its own memory, not a copy
};

} // namespace tl
