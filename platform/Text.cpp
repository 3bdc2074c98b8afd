#include "platform/Text.h"

#include "platform/fonts/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace tl {

namespace {
// Wide enough that a box's height measure never truncates, in content units.
constexpr double kUnboundedHeight = 1e6;
// The raster engine caches glyphs up to this size in device pixels and draws larger ones as
// outlines.
constexpr double kCachedGlyphPx = 64;
// The words of a text: what lies between runs of white space, as a regular expression's \s
// finds it (a next-line control, U+0085, is none), split by hand: a regular expression is
// compiled (and translated to machine code) the first time it is used.
QList<QStringView> words(QStringView text) {
    const auto space = [](QChar c) { return c.isSpace() && c.unicode() != 0x0085; };
    QList<QStringView> found;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool gap = i == text.size() || space(text.at(i));
        if (gap && start >= 0) {
            found.append(text.mid(start, i - start));
            start = -1;
        } else if (!gap && start < 0) {
            start = i;
        }
    }
    return found;
}
} // namespace

Text::Text(Fonts &fonts, const QString &text, const QString &fontName, double size, double boxWidth,
           Align align, QGraphicsItem *parent)
    : DisplayObject(Kind::Text, parent)
    , m_fonts(fonts)
    , m_fontName(fontName)
    , m_size(size)
    , m_boxWidth(boxWidth)
    , m_align(align)
    , m_font(fonts.font(fontName, size)) {
    setText(text);
}

void Text::setText(const QString &text) {
    m_text = text;
    relayout();
}

void Text::setColor(const QColor &color) {
    m_color = color;
    update();
}

void Text::setAnchorX(double anchor) {
    prepareGeometryChange();
    m_anchorX = anchor;
}

int Text::flags() const {
    switch (m_align) {
    case Align::Left:
        return Qt::AlignLeft;
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

QTextOption Text::wrapOption() const {
    QTextOption option(Qt::Alignment(flags()) | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

void Text::relayout() {
    prepareGeometryChange();
    m_glyphs.clear();
    m_outlined.reset();
    if (m_boxWidth <= 0 && !m_text.contains(QLatin1Char('\n'))) {
        // One shaping gives both the width (the pen advance, as QFontMetricsF measures it) and
        // the glyphs that every paint draws.
        const ShapedLines::Line shaped = m_fonts.lines().line(m_fontName, m_size, m_text);
        m_extent = QSizeF(shaped.advance, shaped.height);
        m_glyphs = shaped.glyphs;
        return;
    }
    const QFontMetricsF metrics(m_font);
    if (m_boxWidth > 0) {
        m_breakWords = false;
        for (const QStringView word : words(m_text)) {
            if (metrics.horizontalAdvance(word.toString()) > m_boxWidth)
                m_breakWords = true;
        }
        if (m_breakWords) {
            // A word wider than the box would run out of it, cut where the box is clipped:
            // such a word breaks where it must, the others still at their spaces, and the
            // lines stack as the painter stacks them.
            QString broken = m_text;
            broken.replace(QLatin1Char('\n'), QChar::LineSeparator);
            QTextLayout layout(broken, m_font);
            layout.setTextOption(wrapOption());
            int lines = 0;
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(m_boxWidth);
                ++lines;
            }
            layout.endLayout();
            lines = qMax(1, lines);
            m_extent =
                QSizeF(m_boxWidth, lines * metrics.height() + (lines - 1) * metrics.leading());
            return;
        }
        const QRectF r = metrics.boundingRect(QRectF(0, 0, m_boxWidth, kUnboundedHeight),
                                              flags() | Qt::TextWordWrap, m_text);
        m_extent = QSizeF(m_boxWidth, qMax(r.height(), metrics.height()));
        return;
    }
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    double widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    m_extent = QSizeF(widest, metrics.height() + (lines.size() - 1) * metrics.lineSpacing());
}

QRectF Text::boundingRect() const {
    return QRectF(-m_anchorX * m_extent.width(), -m_extent.height() / 2, m_extent.width(),
                  m_extent.height());
}

void Text::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    const QRectF box = boundingRect();
    // The view draws every word of a long page, inside its scroll view's clip or not: most
    // stand outside it, and each of their glyphs would be cut away one by one. Ink may reach
    // past the box (a script's swashes), never by a whole size.
    if (painter->hasClipping() &&
        !painter->clipBoundingRect().intersects(box.adjusted(-m_size, -m_size, m_size, m_size)))
        return;
    painter->setPen(m_color);
    if (m_boxWidth <= 0 && !m_text.contains(QLatin1Char('\n'))) {
        const double px = m_font.pixelSize();
        if (px * px * std::abs(painter->deviceTransform().determinant()) <=
            kCachedGlyphPx * kCachedGlyphPx) {
            // The glyph runs carry their font.
            for (const QGlyphRun &run : std::as_const(m_glyphs))
                painter->drawGlyphRun(box.topLeft(), run);
            return;
        }
        if (!m_outlined) {
            m_outlined = std::make_unique<QStaticText>(m_text);
            m_outlined->setPerformanceHint(QStaticText::AggressiveCaching);
            m_outlined->setTextFormat(Qt::PlainText);
        }
        painter->setFont(m_font);
        painter->drawStaticText(box.topLeft(), *m_outlined);
        return;
    }
    painter->setFont(m_font);
    if (m_breakWords) {
        painter->drawText(box, m_text, wrapOption());
        return;
    }
    const int wrap = m_boxWidth > 0 ? Qt::TextWordWrap : 0;
    painter->drawText(box, flags() | Qt::AlignTop | wrap, m_text);
}

} // namespace tl
