#include "platform/art/Art.h"

#include "platform/Clock.h"
#include "platform/Logging.h"
#include "platform/art/ArtCache.h"
#include "platform/art/ArtFiles.h"
#include "platform/art/DecodeQueue.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSet>
#include <QVariantAnimation>
#include <cmath>

namespace tl {

namespace {
// The display counts as idle once it has changed nothing for this long, on the app's clock, ms:
// the frames of a screen's entrance and its motions come first.
constexpr int kIdleAfterMs = 250;
// Device pixels around a part asked for, beyond what shows: what a smooth filter reads at its
// edges, and a turn's rounding.
constexpr int kPartMarginPx = 2;
// A picture is decoded for the part that shows alone when it has at least this many device
// pixels (a smaller one decodes in about the time the part would take) ...
constexpr qint64 kPartFromPixels = 1'000'000;
// ... and at most this share of it shows.
constexpr double kPartUpToShown = 0.7;
// The part's edges are taken on a grid this fine, in units, so that the same part reached
// by other arithmetic (a screen's guess at it, the picture's own) asks for the same pixels.
constexpr double kPartGrid = 1.0 / 1024;

double onGrid(double v) {
    return std::round(v / kPartGrid) * kPartGrid;
}
} // namespace

// What the owner remembers of a request under way: enough to keep and to log what comes.
struct Art::Meta {
    QString name;
    QString file;
    QSize pixels;
    QRect part;
    bool later = false;
    PictureDecoder::Wanted wanted;
};

struct Art::State {
    struct Waiter {
        ArtRequest request;
        QPointer<QObject> context;
        std::function<void(const ArtPiece &)> arrived;
        qint64 askedAtMs = 0;
    };

    State(const ArtOptions &options, std::function<void()> finished)
        : files(options.root)
        , cache(options.keepLimitBytes)
        , queue(std::move(finished))
        , clock(options.clock) {}

    qint64 now() const { return clock ? clock->now() : 0; }
    bool manual() const { return clock && clock->mode() == AnimationClock::Mode::Manual; }

    ArtFiles files;
    ArtCache cache;
    DecodeQueue queue;
    const AnimationClock *clock;
    QHash<QString, Meta> meta;             // by key, while under way
    QHash<QString, QList<Waiter>> waiters; // by key
    QList<std::pair<QString, Meta>> idle;  // decoded once the display is idle
    QSet<QString> named;                   // files that failed and were named
};

Art::Art(const ArtOptions &options, QObject *parent)
    : QObject(parent) {
    m_state = std::make_unique<State>(options, [self = QPointer<Art>(this)] {
        // On the worker: the owner looks at what is done on its own thread, queued.
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self && !(self->m_state->manual() && self->m_await))
                    self->deliver();
            },
            Qt::QueuedConnection);
    });
    // What the platform's pixmaps keep, so that making one from a decoded picture copies
    // nothing; without a GUI, images are what they keep.
    QImage::Format opaque = QImage::Format_RGB32;
    QImage::Format alpha = QImage::Format_ARGB32_Premultiplied;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QImage sample(1, 1, QImage::Format_RGB32);
        sample.fill(Qt::white);
        opaque = QPixmap::fromImage(sample).toImage().format();
        QImage clear(1, 1, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        alpha = QPixmap::fromImage(clear).toImage().format();
    }
    m_state->queue.setFormats(opaque, alpha);
    // The first frame's pictures decode in one band each, and what a later frame may show
    // waits: both free once the window has drawn.
    m_state->queue.hold();
    if (options.clock)
        connect(options.clock, &AnimationClock::moved, this, &Art::clockFrame);

    // A constant animation as a delay, so that it runs on the app's clock.
    m_idle = new QVariantAnimation(this);
    m_idle->setStartValue(0);
    m_idle->setEndValue(0);
    m_idle->setDuration(kIdleAfterMs);
    connect(m_idle, &QAbstractAnimation::finished, this, &Art::startIdleWork);

    if (options.firstArtScale > 0) {
        m_scale = options.firstArtScale;
        for (const QString &name : options.firstArt)
            ahead(shown(name, options.firstArtUnits));
    }
}

Art::~Art() = default;

void Art::setDisplayScale(double scale) {
    m_scale = scale;
}

ArtRequest Art::shown(const QString &name, QSizeF units, QRectF part, double zoom) const {
    ArtRequest r;
    r.name = name;
    r.scale = m_scale * zoom;
    r.pixels = QSize(std::max(1, int(std::lround(units.width() * r.scale))),
                     std::max(1, int(std::lround(units.height() * r.scale))));
    const qint64 pixels = qint64(r.pixels.width()) * r.pixels.height();
    const double shownShare =
        units.isEmpty() ? 1 : part.width() * part.height() / (units.width() * units.height());
    if (part.isNull() || units.isEmpty() || pixels < kPartFromPixels || shownShare > kPartUpToShown)
        return r;
    const double sx = r.pixels.width() / units.width();
    const double sy = r.pixels.height() / units.height();
    const QRect whole(QPoint(0, 0), r.pixels);
    const int left = int(std::floor(onGrid(part.left()) * sx)) - kPartMarginPx;
    const int top = int(std::floor(onGrid(part.top()) * sy)) - kPartMarginPx;
    const int right = int(std::ceil(onGrid(part.right()) * sx)) + kPartMarginPx;
    const int bottom = int(std::ceil(onGrid(part.bottom()) * sy)) + kPartMarginPx;
    const QRect shownPart = QRect(left, top, right - left, bottom - top) & whole;
    if (shownPart != whole)
        r.part = shownPart.isEmpty() ? QRect(0, 0, 1, 1) : shownPart;
    return r;
}

ArtRequest Art::own(const QString &name, double scale) const {
    ArtRequest r;
    r.name = name;
    r.scale = scale;
    return r;
}

QString Art::fileFor(const ArtRequest &request) const {
    return m_state->files.fileFor(request.name, request.scale).shown;
}

namespace {
QString keyOf(const QString &path, const ArtRequest &r) {
    const QString size = r.pixels.isEmpty()
                             ? QStringLiteral("own")
                             : QStringLiteral("%1x%2").arg(r.pixels.width()).arg(r.pixels.height());
    if (r.part.isNull())
        return path + QLatin1Char('|') + size;
    return QStringLiteral("%1|%2|%3,%4,%5x%6")
        .arg(path, size)
        .arg(r.part.x())
        .arg(r.part.y())
        .arg(r.part.width())
        .arg(r.part.height());
}
} // namespace

void Art::note(ArtEvent::What what, const Meta &meta, const QString &fault, bool onAppThread) {
    m_log.add(ArtEvent{what, meta.name, meta.file, meta.pixels, meta.part, meta.later, onAppThread,
                       m_state->now(), fault});
}

QString Art::start(const ArtRequest &request) {
    const ArtFiles::File file = m_state->files.fileFor(request.name, request.scale);
    const QString key = keyOf(file.path, request);
    if (m_state->cache.contains(key))
        return key;
    Meta meta{request.name,   file.shown,
              request.pixels, request.part,
              request.later,  PictureDecoder::Wanted{file.path, request.pixels, request.part}};
    // What a later frame may show is decoded ahead only into the room the memory limit leaves
    // beside what is kept and what is on its way; large pictures kept are let go for it, the
    // frame's small art is not.
    if (request.later && !m_state->queue.has(key)) {
        const qint64 wanted = laterBytes() + bytesOf(meta);
        letGo(m_state->cache.makeRoom(wanted));
        if (m_state->cache.unheldBytes() + wanted > m_state->cache.limit())
            return key;
    }
    QString dropped;
    const DecodeQueue::Outcome outcome =
        m_state->queue.start(key, meta.wanted, request.later, &dropped);
    if (outcome == DecodeQueue::Outcome::Already) {
        if (!request.later && m_state->meta.contains(key))
            m_state->meta[key].later = false;
        return key;
    }
    note(outcome == DecodeQueue::Outcome::Held ? ArtEvent::What::Held : ArtEvent::What::Asked,
         meta);
    m_state->meta.insert(key, meta);
    if (!dropped.isEmpty()) {
        note(ArtEvent::What::Dropped, m_state->meta.value(dropped));
        m_state->meta.remove(dropped);
    }
    return key;
}

ArtPiece Art::keep(const QString &key, const Meta &meta, const PictureDecoder::Result &result,
                   bool onAppThread, bool trimmed) {
    note(result.image.isNull() ? ArtEvent::What::Failed : ArtEvent::What::Decoded, meta,
         result.fault, onAppThread);
    ArtCache::Entry entry;
    if (!result.image.isNull()) {
        // The decoder made it in the pixmap's own format, with its transparency checked.
        entry.pixmap = QPixmap::fromImage(result.image, Qt::NoOpaqueDetection);
    }
    entry.name = meta.name;
    entry.file = meta.file;
    entry.rect = result.rect;
    entry.whole = result.whole;
    entry.fault = result.fault;
    letGo(m_state->cache.keep(key, entry, trimmed));
    m_state->meta.remove(key);
    return pieceOf(key, false);
}

ArtPiece Art::pieceOf(const QString &key, bool wanted) {
    const ArtCache::Entry *entry = m_state->cache.find(key);
    if (!entry)
        return {};
    ArtPiece piece{entry->pixmap, entry->pixmap.isNull(), entry->file, entry->rect, entry->whole};
    // Named once, when it is first wanted: what is only decoded ahead is never named.
    if (wanted && piece.failed && !m_state->named.contains(entry->file)) {
        m_state->named.insert(entry->file);
        qCWarning(lcArt, "Image not loaded: %s (%s)", qUtf8Printable(entry->file),
                  qUtf8Printable(entry->fault));
    }
    return piece;
}

ArtPiece Art::take(const ArtRequest &request) {
    const QString key = start(request);
    if (m_state->cache.contains(key))
        return pieceOf(key);
    const Meta meta = m_state->meta.value(key);
    // Before the first frame is over the app's thread builds it: it never decodes a picture.
    const DecodeQueue::Done done = m_state->queue.take(key, meta.wanted, !m_state->queue.held());
    keep(key, meta, done.result, done.onAppThread);
    return pieceOf(key);
}

ArtPiece Art::ask(const ArtRequest &request, QObject *context,
                  std::function<void(const ArtPiece &)> arrived) {
    const QString key = start(request);
    // On the manual clock a frame always passes first, whatever the workers did meanwhile.
    const bool manual = m_state->manual() && m_await;
    if (!manual && m_state->cache.contains(key))
        return pieceOf(key);
    QList<State::Waiter> &waiting = m_state->waiters[key];
    waiting.removeIf(
        [context](const State::Waiter &w) { return !w.context || w.context == context; });
    waiting.append(State::Waiter{request, context, std::move(arrived), m_state->now()});
    if (!manual && m_state->queue.isDone(key))
        QMetaObject::invokeMethod(this, &Art::deliver, Qt::QueuedConnection);
    return {};
}

void Art::ahead(const ArtRequest &request) {
    start(request);
}

void Art::whenIdle(const ArtRequest &request) {
    const ArtFiles::File file = m_state->files.fileFor(request.name, request.scale);
    const QString key = keyOf(file.path, request);
    if (m_state->cache.contains(key) || m_state->queue.has(key))
        return;
    for (const auto &[k, meta] : std::as_const(m_state->idle)) {
        if (k == key)
            return;
    }
    Meta meta{request.name,   file.shown,
              request.pixels, request.part,
              true,           PictureDecoder::Wanted{file.path, request.pixels, request.part}};
    m_state->idle.append({key, meta});
}

void Art::keepAlways(const QString &name) {
    m_state->cache.keepAlways(name);
}

void Art::startIdleWork() {
    // Art that is always kept goes first; a guess at what a later screen shows goes only into
    // the room left under the keep limit. Past it, each guess would push out a picture the
    // app has shown or be let go unseen.
    qint64 room = m_state->cache.limit() - m_state->cache.unheldBytes() - laterBytes();
    const QList<std::pair<QString, Meta>> idle = std::exchange(m_state->idle, {});
    QList<std::pair<QString, Meta>> guesses;
    for (const auto &[key, meta] : idle) {
        if (m_state->cache.contains(key) || m_state->queue.has(key))
            continue;
        if (!m_state->cache.isAlways(meta.name)) {
            guesses.append({key, meta});
            continue;
        }
        room -= bytesOf(meta);
        m_state->queue.start(key, meta.wanted, true);
        m_state->meta.insert(key, meta);
        note(ArtEvent::What::Asked, meta);
    }
    for (const auto &[key, meta] : std::as_const(guesses)) {
        if (bytesOf(meta) > room)
            continue;
        room -= bytesOf(meta);
        m_state->queue.start(key, meta.wanted, true);
        m_state->meta.insert(key, meta);
        note(ArtEvent::What::Asked, meta);
    }
}

void Art::screenChanging() {
    // A screen's guesses at what comes after it go with it; art many screens share stays asked.
    m_state->idle.removeIf([this](const std::pair<QString, Meta> &idle) {
        return !m_state->cache.isAlways(idle.second.name);
    });
    // On the manual clock what is kept never depends on how fast the workers were.
    if (settles())
        m_state->queue.finishAll();
    // What the screens before held and let go is kept to the limit again: a visit that found
    // all its art kept keeps nothing new, and nothing else would trim it.
    letGo(m_state->cache.settle());
    for (auto &[key, done] : m_state->queue.takeFinished())
        // Kept for the screen about to be built, which may take it: not let go before the next
        // change of screen.
        keep(key, m_state->meta.value(key), done.result, done.onAppThread, false);
    const QStringList dropped = m_state->queue.dropUnbegun([this](const QString &key) {
        const auto it = m_state->waiters.constFind(key);
        if (it == m_state->waiters.constEnd())
            return false;
        for (const State::Waiter &w : *it) {
            if (w.context)
                return true;
        }
        return false;
    });
    for (const QString &key : dropped) {
        note(ArtEvent::What::Dropped, m_state->meta.value(key));
        m_state->meta.remove(key);
    }
}

void Art::displayChanged() {
    if (m_state->idle.isEmpty())
        return;
    m_idle->stop();
    m_idle->start();
}

void Art::framePainted() {
    displayChanged();
    // Let go once the frame is flushed too: the paint signals before its flush.
    if (m_state->queue.held())
        QMetaObject::invokeMethod(this, &Art::release, Qt::QueuedConnection);
}

void Art::release() {
    if (!m_state->queue.held())
        return;
    for (const QString &key : m_state->queue.release())
        note(ArtEvent::What::Started, m_state->meta.value(key));
}

bool Art::heldForFirstFrame() const {
    return m_state->queue.held();
}

bool Art::settles() const {
    return m_state->manual() && m_await;
}

void Art::clockFrame() {
    if (!m_state->manual())
        return;
    // Nothing paints the manual clock's frames: each ends as a painted one does.
    if (m_state->queue.held())
        release();
    // Each frame waits for the workers: what a frame shows, and what is held after it, never
    // depends on how fast they were.
    if (settles())
        m_state->queue.finishAll();
    deliver();
}

void Art::deliver() {
    const qint64 now = m_state->now();
    const bool manual = m_state->manual() && m_await;
    QList<std::pair<std::function<void(const ArtPiece &)>, ArtPiece>> calls;
    QList<QPointer<QObject>> contexts;
    for (auto it = m_state->waiters.begin(); it != m_state->waiters.end();) {
        const QString key = it.key();
        QList<State::Waiter> &waiting = *it;
        waiting.removeIf([](const State::Waiter &w) { return !w.context; });
        // On the manual clock, a frame after it was asked for: what is drawn never depends on
        // how fast a worker was.
        const auto due = [&](const State::Waiter &w) {
            return !manual || now - w.askedAtMs >= AnimationClock::kFrameMs;
        };
        const bool anyDue = std::any_of(waiting.cbegin(), waiting.cend(), due);
        if (waiting.isEmpty() || !anyDue) {
            it = waiting.isEmpty() ? m_state->waiters.erase(it) : std::next(it);
            continue;
        }
        ArtPiece piece;
        if (m_state->cache.contains(key)) {
            piece = pieceOf(key);
        } else if (m_state->queue.has(key) && (manual || m_state->queue.isDone(key))) {
            const Meta meta = m_state->meta.value(key);
            // Taken from the worker: waited for on the manual clock, never decoded here.
            const DecodeQueue::Done done = m_state->queue.take(key, meta.wanted, false);
            keep(key, meta, done.result, done.onAppThread);
            piece = pieceOf(key);
        } else {
            // Let go meanwhile (held back past the most that may wait): asked again.
            if (!m_state->queue.has(key))
                start(waiting.first().request);
            ++it;
            continue;
        }
        QList<State::Waiter> later;
        for (State::Waiter &w : waiting) {
            if (due(w)) {
                calls.append({std::move(w.arrived), piece});
                contexts.append(w.context);
            } else {
                later.append(std::move(w));
            }
        }
        if (later.isEmpty()) {
            it = m_state->waiters.erase(it);
        } else {
            waiting = std::move(later);
            ++it;
        }
    }
    for (qsizetype i = 0; i < calls.size(); ++i) {
        if (contexts[i])
            calls[i].first(calls[i].second);
    }
}

qint64 Art::keptBytes() const {
    return m_state->cache.bytes();
}

qint64 Art::keepLimit() const {
    return m_state->cache.limit();
}

void Art::setKeepLimit(qint64 bytes) {
    letGo(m_state->cache.setLimit(bytes));
}

void Art::letGo(QList<ArtCache::Entry> gone) {
    for (ArtCache::Entry &entry : gone) {
        if (entry.pixmap.isNull())
            continue;
        m_log.add(ArtEvent{ArtEvent::What::LetGo,
                           entry.name,
                           entry.file,
                           entry.whole,
                           {},
                           false,
                           false,
                           m_state->now(),
                           {}});
        m_state->queue.letGo(std::move(entry.pixmap), settles());
    }
}

qint64 Art::bytesOf(const Meta &meta) {
    const QSize size = meta.part.isNull() ? meta.pixels : meta.part.size();
    return qint64(size.width()) * size.height() * 4;
}

qint64 Art::laterBytes() const {
    // Under way: what is done waits to be shown or kept, as few as the screen has pictures.
    qint64 bytes = 0;
    for (auto it = m_state->meta.cbegin(); it != m_state->meta.cend(); ++it) {
        if (it->later && !m_state->queue.isDone(it.key()))
            bytes += bytesOf(*it);
    }
    return bytes;
}

} // namespace tl
