#pragma once

#include "platform/DisplayObject.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QStaticText>
#include <QTextOption>
#include <memory>

namespace tl {

class Fonts;

// A text in one font and size. Without a box width it is one line per "\n" and as wide as
// its longest line; with a box width it wraps inside the box and aligns within it (a word
// wider than the box breaks where it must). The position is the point that the horizontal
// anchor names (0 left edge, 0.5 centre, 1 right edge) and the vertical centre.
class Text : public DisplayObject {
    Q_OBJECT
public:
    enum class Align { Left, Center, Right };

    Text(Fonts &fonts, const QString &text, const QString &fontName, double size,
         double boxWidth = 0, Align align = Align::Left, QGraphicsItem *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    QString textContent() const override { return m_text; }
    QString fontName() const override { return m_fontName; }
    double fontSize() const override { return m_size; }

    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    void setAnchorX(double anchor);
    double anchorX() const { return m_anchorX; }

    // The readable extent of the text (the box width where there is a box).
    double width() const { return m_extent.width(); }
    double height() const { return m_extent.height(); }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    void relayout();
    int flags() const;
    QTextOption wrapOption() const;

    Fonts &m_fonts;
    QString m_text;
    QString m_fontName;
    double m_size;
    double m_boxWidth;
    Align m_align;
    QFont m_font;
    QColor m_color = Qt::white;
    double m_anchorX = 0.5;
    QSizeF m_extent;
    bool m_breakWords = false; // a word is wider than the box
    // A one-line text, shaped once: its glyphs and their places from the top-left corner.
    QList<QGlyphRun> m_glyphs;
    // Glyphs too large for the raster engine's glyph cache are drawn as outlines, which a
    // static text draws as it always did; made at the first such paint.
    std::unique_ptr<QStaticText> m_outlined;
};

} // namespace tl
