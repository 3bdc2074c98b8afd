#include "platform/art/DecodeQueue.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>

namespace tl {

namespace {
// A screen's few large pictures side by side, and a core left for the app's own thread.
constexpr int kMostWorkers = 4;
// A picture the display waits for is decoded in up to this many bands at once: each band's
// skip to its start costs CPU time, and past three bands the little more a band saves costs
// far more of it.
constexpr int kMostBands = 3;

int workerCount() {
    return qBound(1, QThread::idealThreadCount() - 1, kMostWorkers);
}
int bandHelperCount() {
    return qBound(0, QThread::idealThreadCount() - 1, kMostBands - 1);
}
// The pool's priorities: what the display waits for, what it is about to show, what a later
// frame may show, memory given back.
constexpr int kFirst = 3;
constexpr int kSoon = 2;
constexpr int kLater = 1;
constexpr int kFreeing = 0;
} // namespace

struct DecodeQueue::Job {
    QString key;
    PictureDecoder::Wanted wanted;
    bool later = false;
    std::atomic_bool started{false};
    bool onAppThread = false; // set by whoever runs it, before the result is set
    std::promise<PictureDecoder::Result> promise;
    std::shared_future<PictureDecoder::Result> result{promise.get_future().share()};
};

DecodeQueue::DecodeQueue(std::function<void()> finished)
    : m_finished(std::move(finished)) {
    m_pool.setMaxThreadCount(workerCount());
    m_bandHelpers.setMaxThreadCount(std::max(1, bandHelperCount()));
    m_bandHelpers.setExpiryTimeout(-1); // ready at once when a wait comes
}

DecodeQueue::~DecodeQueue() {
    // What no worker has begun is not begun; what one has, ends first.
    m_pool.clear();
    m_pool.waitForDone();
    m_bandHelpers.waitForDone();
}

void DecodeQueue::setFormats(QImage::Format opaque, QImage::Format alpha) {
    m_opaque = opaque;
    m_alpha = alpha;
    // Pixmaps kept in memory as images hand out their own pixels; others a new copy each time.
    QImage sample(1, 1, opaque);
    sample.fill(Qt::white);
    const QPixmap pixmap = QPixmap::fromImage(sample);
    m_pixmapsShareImages = pixmap.toImage().constBits() == pixmap.toImage().constBits();
}

void DecodeQueue::decode(Job &job) {
    // What the display is about to show is decoded in bands, one picture at a time: each holds
    // the library's whole picture beside the one it becomes, and one is what a frame waits for.
    // What is for later leaves the helpers free.
    const bool banded =
        !job.later && !m_held.load() && bandHelperCount() > 0 && !m_banding.exchange(true);
    job.promise.set_value(
        PictureDecoder::decode(job.wanted, m_opaque, m_alpha, banded ? &m_bandHelpers : nullptr));
    if (banded)
        m_banding = false;
}

void DecodeQueue::enqueue(const std::shared_ptr<Job> &job, int priority, bool tell) {
    // Whichever of its runs begins first does the work; the others find it begun.
    m_pool.start(
        [this, job, tell] {
            if (job->started.exchange(true))
                return;
            decode(*job);
            if (tell && m_finished)
                m_finished();
        },
        priority);
}

void DecodeQueue::run(const std::shared_ptr<Job> &job) {
    enqueue(job, job->later ? kLater : kSoon, true);
}

DecodeQueue::Outcome DecodeQueue::start(const QString &key, const PictureDecoder::Wanted &wanted,
                                        bool later, QString *dropped) {
    if (const auto it = m_jobs.constFind(key); it != m_jobs.constEnd()) {
        // Wanted sooner than asked before: a second run goes ahead of the first.
        if (!later && (*it)->later && !(*it)->started) {
            (*it)->later = false;
            m_waiting.removeAll(*it);
            run(*it);
        }
        return Outcome::Already;
    }
    auto job = std::make_shared<Job>();
    job->key = key;
    job->wanted = wanted;
    job->later = later;
    m_jobs.insert(key, job);
    // The first frame's own pictures and its paint go first: on a phone's few cores a
    // neighbouring slide decoded beside them costs the start as much as the slide shown.
    if (later && m_held) {
        if (m_waiting.size() >= kMostHeld) {
            const std::shared_ptr<Job> oldest = m_waiting.takeFirst();
            m_jobs.remove(oldest->key);
            if (dropped)
                *dropped = oldest->key;
        }
        m_waiting.append(job);
        return Outcome::Held;
    }
    run(job);
    return Outcome::Started;
}

bool DecodeQueue::isDone(const QString &key) const {
    const auto it = m_jobs.constFind(key);
    return it != m_jobs.constEnd() && (*it)->started &&
           (*it)->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

DecodeQueue::Done DecodeQueue::take(const QString &key, const PictureDecoder::Wanted &wanted,
                                    bool mayRunHere) {
    std::shared_ptr<Job> job = m_jobs.value(key);
    if (!job) {
        start(key, wanted, false);
        job = m_jobs.value(key);
    }
    m_jobs.remove(key);
    m_waiting.removeAll(job);
    if (mayRunHere && !job->started.exchange(true)) {
        job->onAppThread = true;
        decode(*job);
    } else if (!job->started) {
        // Whatever waits for it goes first.
        enqueue(job, kFirst, false);
    }
    Done done;
    done.result = job->result.get();
    done.onAppThread = job->onAppThread;
    return done;
}

QList<std::pair<QString, DecodeQueue::Done>> DecodeQueue::takeFinished() {
    QList<std::pair<QString, Done>> done;
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        const Job &job = **it;
        if (job.started &&
            job.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            done.append({it.key(), Done{job.result.get(), job.onAppThread}});
            it = m_jobs.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(done.begin(), done.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    return done;
}

void DecodeQueue::finishAll() {
    for (const std::shared_ptr<Job> &job : std::as_const(m_jobs)) {
        if (!job->started)
            enqueue(job, kFirst, false);
    }
    m_waiting.clear();
    for (const std::shared_ptr<Job> &job : std::as_const(m_jobs))
        job->result.wait();
}

QStringList DecodeQueue::dropUnbegun(const std::function<bool(const QString &)> &keep) {
    QStringList dropped;
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        Job &job = **it;
        if (!job.started && !(keep && keep(it.key())) && !job.started.exchange(true)) {
            // Begun by no one, and now by no one.
            m_waiting.removeAll(*it);
            dropped.append(it.key());
            it = m_jobs.erase(it);
        } else {
            ++it;
        }
    }
    return dropped;
}

QStringList DecodeQueue::release() {
    m_held = false;
    QStringList started;
    for (const std::shared_ptr<Job> &job : std::as_const(m_waiting)) {
        run(job);
        started.append(job->key);
    }
    m_waiting.clear();
    return started;
}

void DecodeQueue::letGo(QPixmap pixmap, bool now) {
    if (now || !m_pixmapsShareImages || !pixmap.isDetached())
        return; // freed here, or by whoever else holds it
    QImage pixels = pixmap.toImage();
    pixmap = QPixmap();
    m_pool.start([pixels = std::move(pixels)]() mutable { pixels = QImage(); }, kFreeing);
}

} // namespace tl
