#include "platform/Assets.h"

#include "platform/Logging.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>

namespace tl {

namespace {
constexpr double kScaleFor2x = 1.5;
constexpr double kScaleFor4x = 3.0;
// Decoded art kept beyond what the screen shows, at 2 device pixels per unit: the frame's art
// that every screen shares (9 MiB), the largest screen's own (a clipping of 9.4 MiB), and the
// screen before. Every MiB past that is a MiB more at the peak: with 32 MiB, guesses at the
// next screen filled the rest and the shipped tour peaked at 2.95 times the floor's memory.
constexpr qint64 kKeepLimitBytes = qint64(24) << 20;

// A font file larger than this is not one of the app's.
constexpr qint64 kMostFontBytes = qint64(32) << 20;

quint32 bigEndian32(const QByteArray &bytes, qsizetype at) {
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData()) + at;
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// Whether every table that a TrueType or OpenType file lists lies inside the file. A file cut
// off after its first tables registers as a font whose glyphs are missing: its texts would
// vanish instead of falling back.
bool sfntTablesWhole(const QByteArray &bytes) {
    constexpr qsizetype kHeader = 12;
    constexpr qsizetype kRecord = 16; // tag, checksum, offset, length
    if (bytes.startsWith("ttcf"))
        return true; // a collection: its fonts' own tables are read by the font system
    if (bytes.size() < kHeader)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype tables = qsizetype(p[4]) << 8 | p[5];
    if (tables == 0 || kHeader + tables * kRecord > bytes.size())
        return false;
    for (qsizetype i = 0; i < tables; ++i) {
        const qsizetype record = kHeader + i * kRecord;
        const quint64 end =
            quint64(bigEndian32(bytes, record + 8)) + bigEndian32(bytes, record + 12);
        if (end > quint64(bytes.size()))
            return false;
    }
    return true;
}

// The face's weight class straight from the file's OS/2 table (usWeightClass, the big-endian
// 16-bit value at byte 4 of the table), as os2Weight() reads it through a loaded face; -1 when
// the file has no such table or is a collection. Read from the bytes registered, it spares
// loading the whole face again in the first frame.
int os2WeightOf(const QByteArray &bytes) {
    constexpr qsizetype kHeader = 12;
    constexpr qsizetype kRecord = 16;
    if (bytes.startsWith("ttcf") || bytes.size() < kHeader)
        return -1;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype tables = qsizetype(p[4]) << 8 | p[5];
    for (qsizetype i = 0; i < tables && kHeader + (i + 1) * kRecord <= bytes.size(); ++i) {
        const qsizetype record = kHeader + i * kRecord;
        if (bytes.mid(record, 4) != "OS/2")
            continue;
        const quint64 at = bigEndian32(bytes, record + 8);
        if (at + 6 > quint64(bytes.size()))
            return -1;
        const int weight = (int(p[at + 4]) << 8) | p[at + 5];
        return weight >= 1 && weight <= 1000 ? weight : -1;
    }
    return -1;
}

qint64 bytesOf(const QPixmap &pixmap) {
    return qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8;
}

// Qt 6.4's QRawFont::weight() reads 400 for faces whose usWeightClass says otherwise (200 for
// the ExtraLight face we bundle), so the weight comes from the OS/2 table itself: usWeightClass
// is the big-endian 16-bit value at byte 4.
int os2Weight(const QRawFont &raw) {
    const QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() < 6)
        return raw.weight();
    const int weight = (quint8(os2[4]) << 8) | quint8(os2[5]);
    return weight >= 1 && weight <= 1000 ? weight : raw.weight();
}

} // namespace

Assets::Assets(QString root)
    : m_root(std::move(root))
    , m_keepLimit(kKeepLimitBytes) {}

void Assets::setRoot(const QString &root) {
    m_root = root;
    m_decoder.clear();
    m_idle.clear();
    m_always.clear();
    m_resolved.clear();
    m_sizes.clear();
    m_cache.clear();
    m_keptBytes = 0;
}

void Assets::setDisplayScale(double scale) {
    if (scale != m_displayScale)
        m_resolved.clear();
    m_displayScale = scale;
}

void Assets::setKeepLimit(qint64 bytes) {
    m_keepLimit = bytes;
    trim();
}

QString Assets::suffixFor(double displayScale) {
    if (displayScale >= kScaleFor4x)
        return QStringLiteral("@4x");
    if (displayScale >= kScaleFor2x)
        return QStringLiteral("@2x");
    return {};
}

QString Assets::resolve(const QString &name) const {
    if (const auto it = m_resolved.constFind(name); it != m_resolved.constEnd())
        return *it;
    QString path = pathWith(name, suffixFor(m_displayScale));
    m_resolved.insert(name, path);
    return path;
}

QString Assets::resolveAt(const QString &name, double displayScale) const {
    const QString suffix = suffixFor(displayScale);
    return suffix == suffixFor(m_displayScale) ? resolve(name) : pathWith(name, suffix);
}

QString Assets::pathWith(const QString &name, const QString &suffix) const {
    QString plain = QDir(m_root).filePath(name);
    if (!suffix.isEmpty()) {
        const QFileInfo info(plain);
        QString variant = info.path() + QLatin1Char('/') + info.completeBaseName() + suffix +
                          QLatin1Char('.') + info.suffix();
        if (QFileInfo::exists(variant)) {
            m_names.insert(variant, name);
            return variant;
        }
    }
    m_names.insert(plain, name);
    return plain;
}

void Assets::decodeAheadAt(const QString &name, double displayScale,
                           ImageDecoder::Urgency urgency) {
    const QString path = resolveAt(name, displayScale);
    if (!m_cache.contains(path))
        m_decoder.ahead(path, urgency);
}

bool Assets::aheadOrKeptAt(const QString &name, double displayScale) const {
    const QString path = resolveAt(name, displayScale);
    return m_cache.contains(path) || m_decoder.isAhead(path);
}

QPixmap Assets::imageFromWorker(const QString &name, double displayScale, bool awaitWorker,
                                bool *ready) {
    const QString path = resolveAt(name, displayScale);
    *ready = true;
    if (auto it = m_cache.find(path); it != m_cache.end()) {
        it->lastUse = ++m_uses;
        return it->pixmap;
    }
    // Started anew if it was let go before any worker began it.
    m_decoder.ahead(path, ImageDecoder::Urgency::Soon);
    if (!m_decoder.isDone(path)) {
        if (!awaitWorker) {
            *ready = false;
            return {};
        }
        m_decoder.awaitWorker(path);
    }
    return keep(QDir(m_root).relativeFilePath(path), path, m_decoder.take(path));
}

QPixmap Assets::image(const QString &name) {
    const QString path = resolve(name);
    if (auto it = m_cache.find(path); it != m_cache.end()) {
        it->lastUse = ++m_uses;
        return it->pixmap;
    }
    return keep(name, path, m_decoder.take(path));
}

void Assets::decodeAhead(const QString &name, ImageDecoder::Urgency urgency) {
    const QString path = resolve(name);
    if (!m_cache.contains(path))
        m_decoder.ahead(path, urgency);
}

void Assets::decodePartAhead(const QString &name, const ImageDecoder::Portion &portion) {
    const QString path = resolve(name);
    if (!m_cache.contains(path))
        m_decoder.ahead(path, ImageDecoder::Urgency::Soon, portion);
}

QPixmap Assets::part(const QString &name, const ImageDecoder::Portion &portion, QRect *made,
                     QSize *whole) {
    const QString path = resolve(name);
    if (m_cache.contains(path)) {
        QPixmap kept = image(name);
        *made = kept.rect();
        *whole = kept.size();
        return kept;
    }
    ImageDecoder::Result decoded = m_decoder.take(path, portion);
    if (!decoded.fault.isEmpty())
        return {};
    *made = decoded.rect;
    *whole = decoded.whole;
    return QPixmap::fromImage(std::move(decoded.image), Qt::NoOpaqueDetection);
}

QSize Assets::pixelSize(const QString &name) const {
    const QString path = resolve(name);
    if (const auto it = m_sizes.constFind(path); it != m_sizes.constEnd())
        return *it;
    const QSize size = QImageReader(path).size();
    m_sizes.insert(path, size);
    return size;
}

void Assets::decodeWhenIdle(const QString &name) {
    if (!m_idle.contains(name) && !m_cache.contains(resolve(name)))
        m_idle.append(name);
}

void Assets::decodeIdleWork() {
    // Art that is always kept goes first; a guess at what a later screen shows goes only into
    // the room left under the keep limit. Past it, each guess would push out a picture the
    // app has shown or be let go unseen, and until it is taken it holds a whole picture
    // beside the kept ones (a model page's photographs: 2.8 MiB each at 2 device pixels per
    // unit, up to nine of them).
    qint64 room = m_keepLimit - m_keptBytes;
    QStringList guesses;
    for (const QString &name : std::as_const(m_idle)) {
        const QString path = resolve(name);
        if (m_cache.contains(path))
            continue;
        if (!m_always.contains(path)) {
            guesses.append(path);
            continue;
        }
        room -= decodedBytes(path);
        m_decoder.ahead(path, ImageDecoder::Urgency::Later);
    }
    for (const QString &path : std::as_const(guesses)) {
        const qint64 bytes = decodedBytes(path);
        if (bytes > room)
            continue;
        room -= bytes;
        m_decoder.ahead(path, ImageDecoder::Urgency::Later);
    }
    m_idle.clear();
}

qint64 Assets::decodedBytes(const QString &path) {
    // From the file's header: a picture becomes 32 bits a pixel.
    const QSize size = QImageReader(path).size();
    return size.isValid() ? qint64(size.width()) * size.height() * 4 : 0;
}

void Assets::keepDecodedAhead() {
    for (auto &[path, decoded] : m_decoder.collect()) {
        if (decoded.fault.isEmpty() && !m_cache.contains(path))
            keep(m_names.value(path, path), path, std::move(decoded));
    }
}

QPixmap Assets::keep(const QString &name, const QString &path, ImageDecoder::Result decoded) {
    QPixmap pixmap;
    if (!decoded.fault.isEmpty()) {
        qCWarning(lcArt, "Image not loaded: %s (%s)", qUtf8Printable(name),
                  qUtf8Printable(decoded.fault));
    } else {
        // The decoder made it in the pixmap's own format, with its transparency checked.
        pixmap = QPixmap::fromImage(std::move(decoded.image), Qt::NoOpaqueDetection);
    }
    // A failed name is kept too, so that it is reported once and not decoded again.
    m_cache.insert(path, Kept{pixmap, ++m_uses});
    m_keptBytes += bytesOf(pixmap);
    trim();
    return pixmap;
}

void Assets::keepAlways(const QString &name) {
    m_always.insert(resolve(name));
}

bool Assets::holds(const QString &name) const {
    const auto it = m_cache.constFind(resolve(name));
    return it != m_cache.constEnd() && !it->pixmap.isNull();
}

void Assets::trim() {
    if (m_keptBytes <= m_keepLimit)
        return;
    // Only this cache holds a detached pixmap: nothing on the display draws it.
    QList<std::pair<quint64, QString>> unheld;
    for (auto it = m_cache.cbegin(); it != m_cache.cend(); ++it) {
        if (!it->pixmap.isNull() && it->pixmap.isDetached() && !m_always.contains(it.key()))
            unheld.append({it->lastUse, it.key()});
    }
    std::sort(unheld.begin(), unheld.end());
    for (const auto &[lastUse, path] : unheld) {
        if (m_keptBytes <= m_keepLimit)
            break;
        QPixmap pixmap = m_cache.take(path).pixmap;
        m_keptBytes -= bytesOf(pixmap);
        m_decoder.letGo(std::move(pixmap));
    }
}

void Assets::registerFonts() {
    m_fonts.clear();
    m_shaped.clear();
    const QDir dir(QDir(m_root).filePath(QStringLiteral("fonts")));
    // Pipes and devices by a font's name are listed too (System), to be refused with a line.
    // Picked by name here: the folder's name filters would be compiled to regular
    // expressions, and translated to machine code, in every start.
    const QStringList files = dir.entryList(QDir::Files | QDir::System);
    for (const QString &file : files) {
        if (!file.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive) &&
            !file.endsWith(QLatin1String(".otf"), Qt::CaseInsensitive))
            continue;
        const Result<QByteArray> read = readFileSafely(dir.filePath(file), kMostFontBytes);
        const QByteArray bytes = read ? read.value() : QByteArray();
        QString fault = read ? QString() : read.error();
        if (fault.isEmpty() && !sfntTablesWhole(bytes))
            fault = QStringLiteral("its tables run past the end of the file");
        // Registered from the bytes checked, not read again.
        const int id = fault.isEmpty() ? QFontDatabase::addApplicationFontFromData(bytes) : -1;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty()) {
            // Its texts fall back to the default font.
            if (fault.isEmpty())
                qCWarning(lcArt, "Font not loaded: fonts/%s", qUtf8Printable(file));
            else
                qCWarning(lcArt, "Font not loaded: fonts/%s (%s)", qUtf8Printable(file),
                          qUtf8Printable(fault));
            continue;
        }
        m_families.insert(QFileInfo(file).completeBaseName(),
                          Face{families.first(), dir.filePath(file), os2WeightOf(bytes)});
    }
}

QFont Assets::font(const QString &name, double pixelSize) const {
    const int pixels = qMax(1, qRound(pixelSize));
    const std::pair<QString, int> key(name, pixels);
    // One font per name and size: its copies share the font engines Qt found for it.
    if (const auto it = m_fonts.constFind(key); it != m_fonts.constEnd())
        return *it;
    const auto face = m_families.constFind(name);
    QFont f(face == m_families.constEnd() ? name : face->family);
    if (face != m_families.constEnd()) {
        // Reading it loads the whole face: not before a text needs it.
        if (face->weight < 0) {
            const QRawFont raw(face->file, 12);
            face->weight = raw.isValid() ? os2Weight(raw) : int(QFont::Normal);
        }
        f.setWeight(QFont::Weight(face->weight));
    }
    f.setPixelSize(pixels);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
    m_fonts.insert(key, f);
    return f;
}

Assets::ShapedLine Assets::shapedLine(const QString &name, double pixelSize,
                                      const QString &text) const {
    LineKey key{name, qMax(1, qRound(pixelSize)), text};
    if (const auto it = m_shaped.constFind(key); it != m_shaped.constEnd())
        return *it;
    const QFont f = font(name, pixelSize);
    ShapedLine shaped;
    shaped.height = QFontMetricsF(f).height();
    QTextLayout layout(text, f);
    layout.setCacheEnabled(true); // the glyphs are read from the shaping just done
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLeadingIncluded(true);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    if (line.isValid()) {
        shaped.advance = line.horizontalAdvance();
        shaped.glyphs = line.glyphRuns();
    }
    // Texts made at run time (figures, names typed) would otherwise add up without end; the
    // app's own texts in both languages are a few thousand lines.
    constexpr qsizetype kMostShapedLines = 16384;
    if (m_shaped.size() >= kMostShapedLines)
        m_shaped.clear();
    m_shaped.insert(std::move(key), shaped);
    return shaped;
}

} // namespace tl
