#include "platform/fonts/ShapedLines.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace tl {

namespace {
// Texts made at run time (figures, names typed) would otherwise add up without end; the app's
// own texts in both languages are a few thousand lines.
constexpr qsizetype kMostLines = 16384;
} // namespace

ShapedLines::ShapedLines(FontFor fontFor)
    : m_fontFor(std::move(fontFor)) {}

ShapedLines::Line ShapedLines::line(const QString &font, double pixelSize,
                                    const QString &text) const {
    Key key{font, qMax(1, qRound(pixelSize)), text};
    if (const auto it = m_lines.constFind(key); it != m_lines.constEnd())
        return *it;
    const QFont f = m_fontFor(font, pixelSize);
    Line shaped;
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
    if (m_lines.size() >= kMostLines)
        m_lines.clear();
    m_lines.insert(std::move(key), shaped);
    return shaped;
}

} // namespace tl
