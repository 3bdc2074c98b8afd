#pragma once

#include "platform/ImageDecoder.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tl {

// Loads the app's images by their names ("imagens/bg1.jpg") from one asset folder,
// choosing the high-resolution variant for the display scale, and keeps what it decoded up
// to a limit: past it, the images that no one else holds any more go, the longest unused
// first. Also registers the bundled fonts and finds them by the names the screens use.
class Assets {
public:
    explicit Assets(QString root = {});

    QString root() const { return m_root; }
    void setRoot(const QString &root);

    // Device pixels per content unit; decides "@2x" (from 1.5) and "@4x" (from 3).
    void setDisplayScale(double scale);
    double displayScale() const { return m_displayScale; }

    // The variant suffix for a display scale: "", "@2x" or "@4x".
    static QString suffixFor(double displayScale);
    // The path of the file the loader reads for a name: the variant if it exists, else the plain
    // file.
    QString resolve(const QString &name) const;

    // The path read for a name where it is drawn at another display scale (enlarged by the
    // fingers, say).
    QString resolveAt(const QString &name, double displayScale) const;
    // Starts decoding the image for a name at a display scale on a worker, unless it is kept.
    void decodeAheadAt(const QString &name, double displayScale,
                       ImageDecoder::Urgency urgency = ImageDecoder::Urgency::Soon);
    // Whether that image is being decoded ahead, or was and waits to be asked for, or is kept.
    bool aheadOrKeptAt(const QString &name, double displayScale) const;
    // The image for a name at a display scale, never decoded on the calling thread: kept, or
    // finished by a worker. Otherwise a worker starts on it and a null pixmap comes back with
    // `*ready` false; with `awaitWorker` the call waits for the worker instead.
    QPixmap imageFromWorker(const QString &name, double displayScale, bool awaitWorker,
                            bool *ready);
    // On the manual clock, whatever waits for a worker waits at the frame that takes it, so
    // that what is drawn never depends on how fast the worker was: that clock's frames are
    // not a person's.
    void setAwaitWorkers(bool await) { m_awaitWorkers = await; }
    bool awaitsWorkers() const { return m_awaitWorkers; }

    // The decoded image for a name. A file that is missing or cannot be decoded gives a
    // null pixmap and one warning naming the file (tessaline.art, once per name).
    QPixmap image(const QString &name);
    // Starts decoding an image on another thread, so that it is ready, or nearly, when it is
    // first asked for; what it shows and says then is the same. What may be shown later gives
    // way to what the display is about to show.
    void decodeAhead(const QString &name,
                     ImageDecoder::Urgency urgency = ImageDecoder::Urgency::Soon);
    // The same for a portion of its picture (ImageDecoder::Portion), which is never kept: it
    // is decoded for one drawing, and taken by part().
    void decodePartAhead(const QString &name, const ImageDecoder::Portion &portion);
    // A portion of the image for a name, as decoded ahead or decoded now: `made` is where it
    // lies in the whole picture, of size `whole` at the portion's scale. The whole image
    // when it is kept (or when the file's kind has no portions). A null pixmap when it cannot
    // be decoded; the whole image names the fault when it is asked for.
    QPixmap part(const QString &name, const ImageDecoder::Portion &portion, QRect *made,
                 QSize *whole);
    // The pixel size of the file read for a name, from its header (read once); invalid when
    // it cannot be read.
    QSize pixelSize(const QString &name) const;
    // The same for an image that a later screen may show: it waits until the display is idle
    // (decodeIdleWork()) and gives way to what the display is about to show; unless it is
    // always kept, it is decoded only if it fits in the room left under the keep limit.
    void decodeWhenIdle(const QString &name);
    bool hasIdleWork() const { return !m_idle.isEmpty(); }
    void decodeIdleWork();
    // Keeps what was decoded ahead and is done, and lets go of what no worker has begun; never
    // waits. A file that failed is not kept: it is named when it is first asked for.
    void keepDecodedAhead();
    // Whether an image is being decoded ahead, or was and waits to be asked for.
    bool decodingAhead(const QString &name) const { return m_decoder.isAhead(resolve(name)); }
    // Whether it is ahead, held back until the window's first frame.
    bool waitingForFirstFrame(const QString &name) const {
        return m_decoder.isWaiting(resolve(name));
    }
    // Until the window's first frame: pictures decode in one band each, with no helper thread
    // started, and what may be shown later waits (ImageDecoder::holdForFirstFrame).
    void holdForFirstFrame(bool held) { m_decoder.holdForFirstFrame(held); }
    bool heldForFirstFrame() const { return m_decoder.heldForFirstFrame(); }
    // Whether the decoded image for a name is kept.
    bool holds(const QString &name) const;
    // Keeps an image once decoded, past the limit too: art that many screens share.
    void keepAlways(const QString &name);
    // The bytes of decoded pixels kept, and the limit past which unheld ones go.
    qint64 keptBytes() const { return m_keptBytes; }
    void setKeepLimit(qint64 bytes);
    qint64 keepLimit() const { return m_keepLimit; }

    // Registers every font file under fonts/ by the file's base name.
    void registerFonts();
    // A font by its app name ("Pacifico"), sized in content units, unhinted so that
    // measurements do not depend on the machine's configuration.
    QFont font(const QString &name, double pixelSize) const;
    bool hasFont(const QString &name) const { return m_families.contains(name); }

    // One line of text in font(name, pixelSize), shaped once for every text that shows it:
    // its pen advance (as QFontMetricsF measures it), its line height, and its glyphs placed
    // from the line's top-left corner. The words of the justified pages repeat, in a page and
    // from one visit to the next.
    struct ShapedLine {
        double advance = 0;
        double height = 0;
        QList<QGlyphRun> glyphs;
    };
    ShapedLine shapedLine(const QString &name, double pixelSize, const QString &text) const;

private:
    struct Kept {
        QPixmap pixmap;
        quint64 lastUse;
    };
    QPixmap keep(const QString &name, const QString &path, ImageDecoder::Result decoded);
    // The variant with `suffix` when it exists, else the plain file.
    QString pathWith(const QString &name, const QString &suffix) const;
    void trim();
    static qint64 decodedBytes(const QString &path);

    QString m_root;
    double m_displayScale = 1;
    bool m_awaitWorkers = false;
    mutable QHash<QString, QString> m_resolved; // name to path, for the display scale
    mutable QHash<QString, QString> m_names;    // and back
    mutable QHash<QString, QSize> m_sizes;      // by path
    ImageDecoder m_decoder;
    QStringList m_idle;           // names to decode ahead once the display is idle
    QSet<QString> m_always;       // paths never let go
    QHash<QString, Kept> m_cache; // by path
    quint64 m_uses = 0;
    qint64 m_keptBytes = 0;
    qint64 m_keepLimit;
    struct Face {
        QString family;
        QString file;
        // The file's own, so that an installed face of the same family is not taken instead;
        // from its OS/2 table when registered, else read when the font is first asked for
        // (-1 until then).
        mutable int weight = -1;
    };
    QHash<QString, Face> m_families;
    mutable QHash<std::pair<QString, int>, QFont> m_fonts; // by name and pixel size
    struct LineKey {
        QString font;
        int pixels;
        QString text;
        bool operator==(const LineKey &) const = default;
    };
    friend size_t qHash(const LineKey &key, size_t seed) {
        return qHashMulti(seed, key.font, key.pixels, key.text);
    }
    mutable QHash<LineKey, ShapedLine> m_shaped;
};

} // namespace tl
