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

void FocusRing::surround(QGraphicsItem *parent, const QRectF &target, const QRectF &bounds) {
    if (parent != parentItem())
        setParentItem(parent);
    const double out = reach();
    QRectF outer = target.adjusted(-out, -out, out, out);
    outer.setLeft(qMax(outer.left(), bounds.left()));
    outer.setTop(qMax(outer.top(), bounds.top()));
    outer.setRight(qMin(outer.right(), bounds.right()));
    outer.setBottom(qMin(outer.bottom(), bounds.bottom()));
    const double in = m_style.edgeWidth + m_style.bandWidth / 2;
    const QRectF band = outer.adjusted(in, in, -in, -in);
    const QRectF local = parent ? parent->mapRectFromScene(band) : band;
    if (target == m_target && band == m_band && local == m_local)
        return;
    prepareGeometryChange();
    m_target = target;
    m_band = band;
    m_local = local;
}

QRectF FocusRing::boundingRect() const {
    const double out = m_style.edgeWidth + m_style.bandWidth / 2;
    return m_local.adjusted(-out, -out, out, out);
}

void FocusRing::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    if (m_local.isEmpty())
        return;
    QPainterPath path;
    const double corner = m_style.radius + m_style.gap;
    path.addRoundedRect(m_local, corner, corner);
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
