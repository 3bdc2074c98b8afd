#include "platform/Assets.h"

#include "platform/Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRawFont>
#include <algorithm>

namespace tl {

namespace {
constexpr double kScaleFor2x = 1.5;
constexpr double kScaleFor4x = 3.0;
// Decoded art kept beyond what the screen shows: a screen's worth at 2 device pixels per
// unit, and the frame's art that every screen shares.
constexpr qint64 kKeepLimitBytes = qint64(32) << 20;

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
    QString plain = QDir(m_root).filePath(name);
    const QString suffix = suffixFor(m_displayScale);
    if (!suffix.isEmpty()) {
        const QFileInfo info(plain);
        QString variant = info.path() + QLatin1Char('/') + info.completeBaseName() + suffix +
                          QLatin1Char('.') + info.suffix();
        if (QFileInfo::exists(variant)) {
            m_resolved.insert(name, variant);
            m_names.insert(variant, name);
            return variant;
        }
    }
    m_resolved.insert(name, plain);
    m_names.insert(plain, name);
    return plain;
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

void Assets::decodeWhenIdle(const QString &name) {
    if (!m_idle.contains(name) && !m_cache.contains(resolve(name)))
        m_idle.append(name);
}

void Assets::decodeIdleWork() {
    for (const QString &name : std::as_const(m_idle)) {
        const QString path = resolve(name);
        if (!m_cache.contains(path))
            m_decoder.ahead(path, ImageDecoder::Urgency::Later);
    }
    m_idle.clear();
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
        const QString line = QStringLiteral("Image not loaded: %1 (%2)").arg(name, decoded.fault);
        console(line);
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
    const QDir dir(QDir(m_root).filePath(QStringLiteral("fonts")));
    const QStringList files =
        dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files);
    for (const QString &file : files) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty()) {
            console(QStringLiteral("Font not loaded: fonts/%1").arg(file));
            continue;
        }
        m_families.insert(QFileInfo(file).completeBaseName(),
                          Face{families.first(), dir.filePath(file)});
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

} // namespace tl
