#include "platform/Text.h"

#include "platform/Assets.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tl {

namespace {
// Wide enough that a box's height measure never truncates, in content units.
constexpr double kUnboundedHeight = 1e6;
} // namespace

Text::Text(Assets &assets, const QString &text, const QString &fontName, double size,
           double boxWidth, Align align, QGraphicsItem *parent)
    : DisplayObject(Kind::Text, parent)
    , m_fontName(fontName)
    , m_size(size)
    , m_boxWidth(boxWidth)
    , m_align(align)
    , m_font(assets.font(fontName, size)) {
    m_static.setPerformanceHint(QStaticText::AggressiveCaching);
    m_static.setTextFormat(Qt::PlainText);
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

void Text::relayout() {
    prepareGeometryChange();
    const QFontMetricsF metrics(m_font);
    if (m_boxWidth > 0) {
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
    // Laid out at its first paint, for the painter's own transform: a layout made now would
    // be for the identity and made again there.
    if (lines.size() == 1)
        m_static.setText(m_text);
}

QRectF Text::boundingRect() const {
    return QRectF(-m_anchorX * m_extent.width(), -m_extent.height() / 2, m_extent.width(),
                  m_extent.height());
}

void Text::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    painter->setFont(m_font);
    painter->setPen(m_color);
    const QRectF box = boundingRect();
    if (m_boxWidth <= 0 && !m_text.contains(QLatin1Char('\n'))) {
        painter->drawStaticText(box.topLeft(), m_static);
        return;
    }
    const int wrap = m_boxWidth > 0 ? Qt::TextWordWrap : 0;
    painter->drawText(box, flags() | Qt::AlignTop | wrap, m_text);
}

} // namespace tl
