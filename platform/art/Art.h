#pragma once

#include "platform/art/ArtCache.h"
#include "platform/art/ArtLog.h"
#include "platform/art/PictureDecoder.h"

#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QSizeF>
#include <QStringList>
#include <functional>
#include <memory>

class QVariantAnimation;

namespace tl {

class AnimationClock;

// What a picture asks of the art: a name in the art folder, the density that chooses its file
// (device pixels per content unit), the device pixels it is shown at and the part of them that
// shows. Art::shown() and Art::own() make them; the same picture always makes the same one.
struct ArtRequest {
    QString name;
    double scale = 1;
    QSize pixels;       // empty: the file's own pixels
    QRect part;         // null: all of them
    bool later = false; // for what a later frame may show: it gives way
};

// What it gets: pixels that lie at `rect` in the whole picture of `whole` pixels.
struct ArtPiece {
    QPixmap pixmap;      // null: not there (yet), or failed
    bool failed = false; // the file could not be decoded (it has been named in a warning)
    QString file;        // the file read, from the art folder: "imagens/bg1@4x.jpg"
    QRect rect;
    QSize whole;
    bool isNull() const { return pixmap.isNull(); }
    bool isWhole() const { return rect == QRect(QPoint(0, 0), whole); }
};

struct ArtOptions {
    QString root;                          // the art folder
    const AnimationClock *clock = nullptr; // a manual one waits for the decoders at its frames
    qint64 keepLimitBytes = qint64(24) << 20;
    // Full-screen art of the first screen and the display scale it will be shown at: decoded
    // from the start on, while the rest of the app starts.
    QStringList firstArt;
    QSizeF firstArtUnits;
    double firstArtScale = 0;
};

// The one owner of pictures: it alone chooses the file for a density, decodes it on worker
// threads at the size it is shown at, keeps what was decoded up to a memory limit, decodes
// ahead what the display is about to show, and holds what is for later until the first frame.
// Pictures ask; finished art comes to them by a queued call, never by looking again.
class Art : public QObject {
    Q_OBJECT
public:
    explicit Art(const ArtOptions &options, QObject *parent = nullptr);
    ~Art() override;

    // Device pixels per content unit of the display; the requests made from now on follow it.
    void setDisplayScale(double scale);
    double displayScale() const { return m_scale; }

    // The request for a picture of `units` shown at `zoom` times the display scale, upright;
    // `part` (its own units, from its top-left corner) is what shows, null when it shows whole:
    // a large picture of which little shows is decoded for that part alone.
    ArtRequest shown(const QString &name, QSizeF units, QRectF part = {}, double zoom = 1) const;
    // The request for the file's own pixels at a density (art scaled as it is drawn).
    ArtRequest own(const QString &name, double scale) const;
    // The file a request reads, from the art folder.
    QString fileFor(const ArtRequest &request) const;

    // The art for a request now, for a first drawing: kept, or from a worker, waited for;
    // before the first frame is over never decoded on the calling thread.
    ArtPiece take(const ArtRequest &request);
    // The art if it is there now; else a null piece, and `arrived` is called with it once a
    // worker has it (a frame on the manual clock), as long as `context` lives.
    ArtPiece ask(const ArtRequest &request, QObject *context,
                 std::function<void(const ArtPiece &)> arrived);
    // Starts decoding what the display is about to show; nothing is told when it is done.
    void ahead(const ArtRequest &request);
    // Decodes it once the display has been idle a while, into the room left under the limit.
    void whenIdle(const ArtRequest &request);
    // Never lets a name's art go for the limit: art that many screens share.
    void keepAlways(const QString &name);

    // The next screen is about to be built: what was decoded ahead and is done is kept, what no
    // worker has begun and no one waits for is let go.
    void screenChanging();
    // The display changed (a screen was built, a frame painted): idle work waits again.
    void displayChanged();
    // The window has painted a frame; the first one's end lets go of what was held for it. On
    // the manual clock, whose frames nothing may paint, each of its frames counts as painted.
    void framePainted();
    bool heldForFirstFrame() const;

    // On the manual clock, art asked for is given a frame after it was asked for, and each frame
    // and screen waits for the workers (the default), so that what is drawn and held never
    // depends on their speed; not waited for, art is given once they have it, as on the
    // phone's clock.
    void setAwaitWorkers(bool await) { m_await = await; }
    bool awaitsWorkers() const { return m_await; }

    // The bytes of decoded art kept, and the limit on what no picture on the display holds.
    qint64 keptBytes() const;
    qint64 keepLimit() const;
    void setKeepLimit(qint64 bytes);

    // What happened to each picture, in order.
    const ArtLog &log() const { return m_log; }
    void clearLog() { m_log.clear(); }

private:
    struct State;
    struct Meta;
    void clockFrame();
    void deliver();
    // The manual clock waits for the workers at its frames and screens.
    bool settles() const;
    // Bytes a request's pixels take, and those of what is for later and not done yet.
    static qint64 bytesOf(const Meta &meta);
    qint64 laterBytes() const;
    // Frees what the cache let go, and says so in the log.
    void letGo(QList<ArtCache::Entry> gone);
    void startIdleWork();
    void release();
    // Starts a job for a request unless it is kept or under way; its key.
    QString start(const ArtRequest &request);
    ArtPiece keep(const QString &key, const Meta &meta, const PictureDecoder::Result &result,
                  bool onAppThread, bool trimmed = true);
    // The piece kept for a key; `wanted` by a picture: a failure is named then, once.
    ArtPiece pieceOf(const QString &key, bool wanted = true);
    void note(ArtEvent::What what, const Meta &meta, const QString &fault = {},
              bool onAppThread = false);

    double m_scale = 1;
    bool m_await = true;
    ArtLog m_log;
    std::unique_ptr<State> m_state;
    QVariantAnimation *m_idle = nullptr;
};

} // namespace tl
