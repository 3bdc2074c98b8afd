#include "platform/Assets.h"

#include "platform/Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QRawFont>

namespace tl {

namespace {
constexpr double kScaleFor2x = 1.5;
constexpr double kScaleFor4x = 3.0;

// Qt decodes a JPEG that was cut off, padding it with grey, and reports no error. A whole
// one has the end-of-image marker after its last scan: inside a scan, a 0xFF byte is
// always followed by 0x00 or a restart marker, so the first 0xFF 0xD9 after the last
// start-of-scan marker is the end. Data that some cameras append after the end is allowed.
bool jpegComplete(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const qsizetype lastScan = bytes.lastIndexOf(QByteArrayView("\xFF\xDA", 2));
    return lastScan >= 0 && bytes.indexOf(QByteArrayView("\xFF\xD9", 2), lastScan) >= 0;
}
} // namespace

Assets::Assets(QString root)
    : m_root(std::move(root)) {}

void Assets::setRoot(const QString &root) {
    m_root = root;
    m_cache.clear();
}

QString Assets::suffixFor(double displayScale) {
    if (displayScale >= kScaleFor4x)
        return QStringLiteral("@4x");
    if (displayScale >= kScaleFor2x)
        return QStringLiteral("@2x");
    return {};
}

QString Assets::resolve(const QString &name) const {
    QString plain = QDir(m_root).filePath(name);
    const QString suffix = suffixFor(m_displayScale);
    if (!suffix.isEmpty()) {
        const QFileInfo info(plain);
        QString variant = info.path() + QLatin1Char('/') + info.completeBaseName() + suffix +
                                QLatin1Char('.') + info.suffix();
        if (QFileInfo::exists(variant))
            return variant;
    }
    return plain;
}

QPixmap Assets::image(const QString &name) {
    const QString path = resolve(name);
    if (auto it = m_cache.constFind(path); it != m_cache.constEnd())
        return *it;
    QImageReader reader(path);
    const QByteArray format = reader.format(); // the reader forgets it once it has read
    QImage decoded = reader.read();
    QString fault = decoded.isNull() ? reader.errorString() : QString();
    if (fault.isEmpty() && (format == "jpeg" || format == "jpg") && !jpegComplete(path))
        fault = QStringLiteral("the file ends before the picture does");
    QPixmap pixmap;
    if (!fault.isEmpty()) {
        const QString line = QStringLiteral("Image not loaded: %1 (%2)").arg(name, fault);
        console(line);
    } else {
        pixmap = QPixmap::fromImage(std::move(decoded));
    }
    // A failed name is cached too, so that it is reported once and not decoded again.
    m_cache.insert(path, pixmap);
    return pixmap;
}

void Assets::registerFonts() {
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
        const QRawFont raw(dir.filePath(file), 12);
        m_families.insert(
            QFileInfo(file).completeBaseName(),
            Face{families.first(), raw.isValid() ? raw.weight() : int(QFont::Normal)});
    }
}

QFont Assets::font(const QString &name, double pixelSize) const {
    const auto face = m_families.constFind(name);
    QFont f(face == m_families.constEnd() ? name : face->family);
    if (face != m_families.constEnd())
        f.setWeight(QFont::Weight(face->weight));
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
    return f;
}

} // namespace tl
