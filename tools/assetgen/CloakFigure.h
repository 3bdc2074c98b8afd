#pragma once

#include "tools/assetgen/Catalogue.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <cstdint>

class QPainter;

namespace assetgen {

// Which side of the wearer the camera sees.
enum class View { Front, ThreeQuarter, Back };

// A person wearing a cloak, drawn as a fashion figure: the garment carries the detail
// (cut, wool, collar, hood, stitching), the wearer is a quiet silhouette.
class CloakFigure {
public:
    CloakFigure(const QColor &wool, Cut cut, Collar collar, std::uint64_t seed);

    void setView(View view) { m_view = view; }
    void setHoodUp(bool up) { m_hoodUp = up; }
    // Walking: 0 stands still, 1 is a full stride.
    void setStride(double stride) { m_stride = stride; }
    // Mirrors the figure, to face the other way in a three-quarter view.
    void setMirrored(bool mirrored) { m_mirrored = mirrored; }
    void setGroundShadow(double opacity) { m_shadow = opacity; }

    // Draws the figure standing on feet, height units tall from soles to crown.
    void paint(QPainter &painter, QPointF feet, double height) const;

    // The figure's own units: 100 from soles (y 0) to crown (y -100), centred on x 0.
    static constexpr double kHeight = 100;

private:
    struct Shape {
        double hemY;    // hem height, negative upwards
        double hemHalf; // half the hem's width
        double waistY;  // 0 when the cut has no waist
        double waistHalf;
        bool shoulderCape; // the drovel's short cape over the shoulders
        bool sleeves;
        bool belt;
        bool furLapels; // the samarra's collar running down the front
        bool skirt;     // a long dark skirt under a short cape
    };
    Shape shape() const;

    void paintLegs(QPainter &painter, const Shape &s) const;
    void paintHairBehind(QPainter &painter) const;
    void paintHoodDown(QPainter &painter) const;
    QPainterPath bodyPath(const Shape &s) const;
    void paintBody(QPainter &painter, const Shape &s) const;
    void paintSleeves(QPainter &painter, const Shape &s) const;
    void paintShoulderCape(QPainter &painter) const;
    void paintFront(QPainter &painter, const Shape &s) const;
    void paintHead(QPainter &painter) const;
    void paintHoodUp(QPainter &painter) const;
    void paintCollar(QPainter &painter, const Shape &s) const;
    void wool(QPainter &painter, const QPainterPath &area, const QColor &colour,
              std::uint64_t salt) const;

    QColor m_wool;
    Cut m_cut;
    Collar m_collar;
    std::uint64_t m_seed;
    QColor m_skin;
    QColor m_hair;
    bool m_longHair;
    View m_view = View::Front;
    bool m_hoodUp = false;
    bool m_mirrored = false;
    double m_stride = 0;
    double m_shadow = 0.35;
};

} // namespace assetgen
