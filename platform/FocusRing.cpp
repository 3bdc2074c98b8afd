#include "platform/FocusRing.h"

#include <QPainter>
#include <QPainterPath>

namespace tl {

namespace {
// Above whatever else stands in the same parent.
constexpr double kOnTop = 1e6;
} // namespace

FocusRing::FocusRing(const Style &style, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_style(style) {
    setZValue(kOnTop);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptTouchEvents(false);
}

double FocusRing::reach() const {
    return m_style.gap + m_style.bandWidth + 2 * m_style.edgeWidth;
}

void FocusRing::surround(QGraphicsItem *parent, const QRectF &sceneRect) {
    if (parent != parentItem())
        setParentItem(parent);
    const QRectF local = parent ? parent->mapRectFromScene(sceneRect) : sceneRect;
    if (sceneRect == m_target && local == m_local)
        return;
    prepareGeometryChange();
    m_target = sceneRect;
    m_local = local;
}

QRectF FocusRing::ringRect() const {
    const double middle = m_style.gap + m_style.edgeWidth + m_style.bandWidth / 2;
    return m_local.adjusted(-middle, -middle, middle, middle);
}

QRectF FocusRing::boundingRect() const {
    const double out = reach();
    return m_local.adjusted(-out, -out, out, out);
}

void FocusRing::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    if (m_local.isEmpty())
        return;
    QPainterPath path;
    const double corner = m_style.radius + m_style.gap;
    path.addRoundedRect(ringRect(), corner, corner);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    // The edges: a wider stroke of their colour, the band drawn over its middle.
    QPen edge(m_style.edge, m_style.bandWidth + 2 * m_style.edgeWidth);
    edge.setJoinStyle(Qt::RoundJoin);
    painter->setPen(edge);
    painter->drawPath(path);
    QPen band(m_style.band, m_style.bandWidth);
    band.setJoinStyle(Qt::RoundJoin);
    painter->setPen(band);
    painter->drawPath(path);
}

} // namespace tl
