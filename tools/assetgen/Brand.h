#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <array>

namespace assetgen {

// One colour of the collection, with its names in both languages.
struct WoolColour {
    QString pt;
    QString en;
    QColor base;
};

// The faces the art is lettered in; the app knows them by the same names.
enum class Face {
    Sans,    // "LiberationSans-Regular": body text, labels
    Hand,    // "goodfoot": casual hand-lettered accents
    Script,  // "Pacifico": the wordmark and headings
    Display, // "Simplifica": thin condensed titles
};

// The brand's look: the nine colours of the collection, the house colours that frame
// them, and the bundled fonts.
class Brand {
public:
    // The nine colours of the season's collection, in catalogue order.
    static const std::array<WoolColour, 9> &collection();

    // House colours. Gold and the label brown are the screens' own text colours, so the
    // art that surrounds those texts is matched to them.
    static QColor ink() { return QColor(0x2b, 0x27, 0x24); }   // warm near-black
    static QColor cream() { return QColor(0xf6, 0xf1, 0xe7); } // undyed wool
    static QColor gold() { return QColor(192, 177, 109); }     // screens' heading gold
    static QColor labelBrown() { return QColor(86, 77, 37); }  // sub-menu labels
    static QColor textGrey() { return QColor(50, 50, 50); }    // body text
    static QColor burgundy() { return collection()[0].base; }  // the brand's lead colour

    // Registers the four bundled font files found in dir; false if one is missing.
    static bool loadFonts(const QString &dir);
    // A bundled face at a size in the painter's units, unhinted so that text looks the
    // same at every output scale.
    static QFont font(Face face, double pixelSize, bool bold = false);
    // The largest size up to pixelSize at which text fits in width; spacing is the letter
    // spacing in percent, 100 for the face's own.
    static QFont fitted(Face face, double pixelSize, const QString &text, double width,
                        double spacing = 100, bool bold = false);
};

} // namespace assetgen
