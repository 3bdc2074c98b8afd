#include "platform/fonts/Fonts.h"

#include "platform/Logging.h"
#include "platform/SafeFile.h"
#include "platform/fonts/FontFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRawFont>

namespace tl {

namespace {
// A font file larger than this is not one of the app's.
constexpr qint64 kMostFontBytes = qint64(32) << 20;

bool fontFileName(const QString &file) {
    for (const char *ending : {".ttf", ".otf", ".ttc", ".otc"}) {
        if (file.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return true;
    }
    return false;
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

Fonts::Fonts(QString root)
    : m_root(std::move(root))
    , m_lines([this](const QString &name, double pixelSize) { return font(name, pixelSize); }) {}

void Fonts::registerAll() {
    m_fonts.clear();
    m_lines.clear();
    const QDir dir(QDir(m_root).filePath(QStringLiteral("fonts")));
    // Pipes and devices by a font's name are listed too (System), to be refused with a line.
    // Picked by name here: the folder's name filters would be compiled to regular
    // expressions, and translated to machine code, in every start.
    const QStringList files = dir.entryList(QDir::Files | QDir::System);
    for (const QString &file : files) {
        if (!fontFileName(file))
            continue;
        const Result<QByteArray> read = readFileSafely(dir.filePath(file), kMostFontBytes);
        const QByteArray bytes = read ? read.value() : QByteArray();
        QString fault = read ? QString() : read.error();
        if (fault.isEmpty() && !fontfile::tablesWhole(bytes))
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
        m_faces.insert(QFileInfo(file).completeBaseName(),
                       Face{families.first(), dir.filePath(file), fontfile::weightClass(bytes)});
    }
}

QFont Fonts::font(const QString &name, double pixelSize) const {
    const int pixels = qMax(1, qRound(pixelSize));
    const std::pair<QString, int> key(name, pixels);
    // One font per name and size: its copies share the font engines Qt found for it.
    if (const auto it = m_fonts.constFind(key); it != m_fonts.constEnd())
        return *it;
    const auto face = m_faces.constFind(name);
    QFont f(face == m_faces.constEnd() ? name : face->family);
    if (face != m_faces.constEnd()) {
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
