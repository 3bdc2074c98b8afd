#pragma once

#include "platform/art/PictureDecoder.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

namespace tl {

// Decodes pictures on worker threads, by key, what the display is about to show before what a
// later frame may show. A finished picture stays until it is taken, on the thread that takes
// it, so that nothing the app does depends on which thread finished first.
class DecodeQueue {
public:
    struct Done {
        PictureDecoder::Result result;
        bool onAppThread = false;
    };
    enum class Outcome { Started, Held, Already };

    // `finished` is called on the worker thread that finishes a job.
    explicit DecodeQueue(std::function<void()> finished);
    ~DecodeQueue();
    DecodeQueue(const DecodeQueue &) = delete;
    DecodeQueue &operator=(const DecodeQueue &) = delete;

    // The formats the platform's pixmaps keep, without and with transparency.
    void setFormats(QImage::Format opaque, QImage::Format alpha);

    // Starts a job unless it is under way (then it may only become more urgent). One for later
    // is held while the first frame is (Held); past kMostHeld held, the oldest is let go and
    // its key put in `dropped`.
    Outcome start(const QString &key, const PictureDecoder::Wanted &wanted, bool later,
                  QString *dropped = nullptr);
    bool has(const QString &key) const { return m_jobs.contains(key); }
    bool isDone(const QString &key) const;
    // The job's outcome, taken out: waits for the worker at it, or, when none has begun it,
    // runs it here if `mayRunHere`, else moves it ahead of the others and waits. A key that is
    // not here is started first.
    Done take(const QString &key, const PictureDecoder::Wanted &wanted, bool mayRunHere);
    // The finished jobs, taken out, in the order of their keys; the others stay.
    QList<std::pair<QString, Done>> takeFinished();
    // Waits until every job is finished, those no worker has begun moved ahead of the others
    // (held ones too): what is done then never depends on how fast the workers were.
    void finishAll();
    // Lets go of the jobs that no worker has begun, but those `keep` says to keep; their keys.
    QStringList dropUnbegun(const std::function<bool(const QString &key)> &keep);

    // Held until the window's first frame: every picture decodes in one band, no band helper
    // thread is started (starting them costs more than the bands save), and what is for later
    // waits. Released, what waited starts: its keys.
    void hold() { m_held = true; }
    QStringList release();
    bool held() const { return m_held; }
    static constexpr qsizetype kMostHeld = 32;

    // Frees a picture's pixels on a worker thread: giving a large one back to the system takes
    // as long as a frame may. Or here, when `now`, so that the memory held at a moment is known.
    void letGo(QPixmap pixmap, bool now = false);

private:
    struct Job;
    // Decodes a job on the calling thread, into its result.
    void decode(Job &job);
    // Gives a job to the workers at a priority; `tell`: says so when it is done.
    void enqueue(const std::shared_ptr<Job> &job, int priority, bool tell);
    void run(const std::shared_ptr<Job> &job);

    std::function<void()> m_finished;
    QHash<QString, std::shared_ptr<Job>> m_jobs;
    QList<std::shared_ptr<Job>> m_waiting;
    std::atomic_bool m_held{false};
    std::atomic_bool m_banding{false}; // a picture is being decoded in bands
    QImage::Format m_opaque = QImage::Format_RGB32;
    QImage::Format m_alpha = QImage::Format_ARGB32_Premultiplied;
    bool m_pixmapsShareImages = true;
    QThreadPool m_pool;
    // Decodes bands of what the calling thread waits for; kept apart from the workers so that a
    // wait never queues behind work for later.
    QThreadPool m_bandHelpers;
};

} // namespace tl
