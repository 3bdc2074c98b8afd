#pragma once

#include <QColor>
#include <QPainterPath>
#include <cstdint>

class QPainter;

namespace assetgen {

// A woven wool cloth: felted mottling over a herringbone twill.
struct WoolWeave {
    QColor base;
    std::uint64_t seed = 1;
    double twill = 1.0;  // period of the twill lines, in the painter's units
    double band = 6.0;   // width of one herringbone band, in the painter's units
    double mottle = 1.0; // strength of the felted unevenness, 1 for wool
};

// Fur for collars: a base colour with tufts scattered over and around the area.
struct FurPile {
    QColor base;
    QColor tips;  // the lighter ends of the hairs
    QColor roots; // the shadow between tufts
    std::uint64_t seed = 1;
    double tuft = 1.0;  // tuft radius, in the painter's units
    bool curly = false; // lamb: round curls; fox: long strands
};

// Fills areas with cloth and fur, drawn in the painter's current coordinates so that
// the texture scales with the object: a close-up shows the weave, a thumbnail the
// colour. The texture is computed per device pixel and fades detail that the pixel
// grid could not show, so small images do not shimmer with moiré.
class Cloth {
public:
    static void paintWool(QPainter &painter, const QPainterPath &area, const WoolWeave &weave);
    static void paintFur(QPainter &painter, const QPainterPath &area, const FurPile &fur);
    // Soft shading over an area: lit on the left, in shadow on the right and at the foot.
    static void paintDrape(QPainter &painter, const QPainterPath &area, double strength = 1);
};

} // namespace assetgen
