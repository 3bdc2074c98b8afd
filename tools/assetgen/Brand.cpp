#include "tools/assetgen/Brand.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRawFont>

namespace assetgen {

namespace {

struct LoadedFace {
    QString family;
    QFont::Weight weight = QFont::Normal;
};

// Filled once by loadFonts() before any worker thread starts, read-only afterwards.
std::array<LoadedFace, 4> &loadedFaces() {
    static std::array<LoadedFace, 4> faces;
    return faces;
}

constexpr std::array<const char *, 4> kFontFiles = {
    "LiberationSans-Regular.ttf",
    "goodfoot.otf",
    "Pacifico.ttf",
    "Simplifica.otf",
};

// The resolution Qt gives a new QImage, which all art is drawn into.
constexpr double kImageDpi = 96;

} // namespace

const std::array<WoolColour, 9> &Brand::collection() {
    static const std::array<WoolColour, 9> colours = {{
        {QStringLiteral("Vinho"), QStringLiteral("Burgundy"), QColor(0x7c, 0x22, 0x2e)},
        {QStringLiteral("Mostarda"), QStringLiteral("Mustard"), QColor(0xc8, 0x93, 0x2c)},
        {QStringLiteral("Floresta"), QStringLiteral("Forest"), QColor(0x2f, 0x51, 0x3b)},
        {QStringLiteral("Marinho"), QStringLiteral("Navy"), QColor(0x22, 0x30, 0x52)},
        {QStringLiteral("Carvão"), QStringLiteral("Charcoal"), QColor(0x3d, 0x3c, 0x3f)},
        {QStringLiteral("Camelo"), QStringLiteral("Camel"), QColor(0xb0, 0x84, 0x55)},
        {QStringLiteral("Terracota"), QStringLiteral("Terracotta"), QColor(0xb4, 0x55, 0x3a)},
        {QStringLiteral("Ameixa"), QStringLiteral("Plum"), QColor(0x62, 0x2f, 0x55)},
        {QStringLiteral("Petróleo"), QStringLiteral("Teal"), QColor(0x1f, 0x60, 0x66)},
    }};
    return colours;
}

bool Brand::loadFonts(const QString &dir) {
    for (std::size_t i = 0; i < kFontFiles.size(); ++i) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(kFontFiles[i]);
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0)
            return false;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            return false;
        // The weight comes from the file itself, so that a system copy of another weight
        // of the same family can never be picked instead.
        const QRawFont raw(path, 12);
        loadedFaces()[i] = {families.first(), QFont::Weight(raw.weight())};
    }
    return true;
}

QFont Brand::font(Face face, double pixelSize, bool bold) {
    const LoadedFace &loaded = loadedFaces()[std::size_t(face)];
    QFont font(loaded.family);
    font.setWeight(bold ? QFont::Bold : loaded.weight);
    // Point sizes take fractions where pixel sizes do not; every image is drawn at the
    // default 96 dots per inch, so the conversion is exact.
    font.setPointSizeF(qMax(0.5, pixelSize) * 72.0 / kImageDpi);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
    return font;
}

} // namespace assetgen

namespace assetgen {

QFont Brand::fitted(Face face, double pixelSize, const QString &text, double width, double spacing,
                    bool bold) {
    constexpr double kStep = 0.95; // each try is this much smaller than the one before
    constexpr int kTries = 40;
    QFont candidate;
    double size = pixelSize;
    for (int i = 0; i < kTries; ++i, size *= kStep) {
        candidate = font(face, size, bold);
        candidate.setLetterSpacing(QFont::PercentageSpacing, spacing);
        if (QFontMetricsF(candidate).horizontalAdvance(text) <= width)
            break;
    }
    return candidate;
}

} // namespace assetgen
