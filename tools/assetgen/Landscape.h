#pragma once

#include <QRectF>

class QPainter;

namespace assetgen {

// The home slideshow's photographs: the collection worn outdoors in the hills, from a
// frosty dawn to a snowy dusk. Slide n (1..8) is always the same scene.
class Landscape {
public:
    static constexpr int kSlides = 8;

    explicit Landscape(int slide);
    void paint(QPainter &painter, const QRectF &frame) const;

    // An outdoor scene without the figures, for the press photographs.
    void paintScenery(QPainter &painter, const QRectF &frame) const;
    void paintFigures(QPainter &painter, const QRectF &frame) const;

private:
    int m_slide;
};

} // namespace assetgen
