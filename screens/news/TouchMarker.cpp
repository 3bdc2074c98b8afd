#include "screens/news/TouchMarker.h"

TouchMarker::TouchMarker(qint64 id, QGraphicsItem *parent)
    : tl::Circle(kRadius, parent)
    , m_id(id) {
    setStroke(QColor(255, 0, 0), kStroke);
    setFill(QColor(0, 0, 255));
    setOpacity(kOpacity);
    // What the display tree lists it as.
    setName(QStringLiteral("touchpoint"));
}
