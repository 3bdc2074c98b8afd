#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace tl {

// Lines of text shaped once for every text that shows them: the words of the justified pages
// repeat, in a page and from one visit to the next.
class ShapedLines {
public:
    // How a font is found for a name and a size (Fonts::font).
    using FontFor = std::function<QFont(const QString &name, double pixelSize)>;
    explicit ShapedLines(FontFor fontFor);

    // One line in the font, its pen advance (as QFontMetricsF measures it), its line height,
    // and its glyphs placed from the line's top-left corner.
    struct Line {
        double advance = 0;
        double height = 0;
        QList<QGlyphRun> glyphs;
    };
    Line line(const QString &font, double pixelSize, const QString &text) const;
    void clear() { m_lines.clear(); }

private:
    struct Key {
        QString font;
        int pixels;
        QString text;
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &key, size_t seed) {
        return qHashMulti(seed, key.font, key.pixels, key.text);
    }
    FontFor m_fontFor;
    mutable QHash<Key, Line> m_lines;
};

} // namespace tl
