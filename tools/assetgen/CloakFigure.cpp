#include "tools/assetgen/CloakFigure.h"

#include "tools/assetgen/Cloth.h"
#include "tools/assetgen/Rng.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <array>

namespace assetgen {

namespace {

// In the figure's units (100 from soles to crown).
constexpr double kTwill = 0.55;      // twill period of the cloak's wool
constexpr double kHerringbone = 3.2; // width of one herringbone band
constexpr double kThreeQuarterSqueeze = 0.88;
constexpr double kStrideSpread = 3.2; // how far each foot moves out at a full stride
constexpr double kHeadY = -92.6;

const QColor kBoot(0x2a, 0x22, 0x1d);
const QColor kTrousers(0x2c, 0x2e, 0x35);
const QColor kSkirt(0x26, 0x25, 0x28);
const QColor kToggle(0x8a, 0x6a, 0x45);
const QColor kBrass(0xb5, 0x9b, 0x5a);

// The two furs of the collar, as the price simulator names them.
FurPile collarFur(Collar collar, std::uint64_t seed, double tuft) {
    if (collar == Collar::Lamb)
        return {QColor(0xec, 0xe3, 0xd2),
                QColor(0xfb, 0xf7, 0xef),
                QColor(0xcb, 0xbf, 0xa9),
                seed,
                tuft * 0.9,
                true};
    return {QColor(0xa8, 0x5e, 0x2c),
            QColor(0xe2, 0xbf, 0x96),
            QColor(0x6b, 0x3b, 0x1c),
            seed,
            tuft,
            false};
}

// A few wearers, so the catalogue is not one person in every colour.
struct Wearer {
    QColor skin;
    QColor hair;
    bool longHair;
};
constexpr std::size_t kWearers = 5;
const std::array<Wearer, kWearers> &wearers() {
    static const std::array<Wearer, kWearers> list = {{
        {QColor(0xe8, 0xc4, 0xa6), QColor(0x3b, 0x2a, 0x1f), true},
        {QColor(0xd9, 0xac, 0x88), QColor(0x1e, 0x18, 0x15), false},
        {QColor(0xf0, 0xd0, 0xb6), QColor(0x8c, 0x5a, 0x33), true},
        {QColor(0xb9, 0x87, 0x62), QColor(0x15, 0x12, 0x10), true},
        {QColor(0xe3, 0xbb, 0x99), QColor(0x6b, 0x4a, 0x2e), false},
    }};
    return list;
}

QPainterPath mirroredPath(const QPainterPath &path) {
    return QTransform::fromScale(-1, 1).map(path);
}

} // namespace

CloakFigure::CloakFigure(const QColor &wool, Cut cut, Collar collar, std::uint64_t seed)
    : m_wool(wool)
    , m_cut(cut)
    , m_collar(collar)
    , m_seed(seed) {
    const Wearer &wearer = wearers()[seed % kWearers];
    m_skin = wearer.skin;
    m_hair = wearer.hair;
    m_longHair = wearer.longHair;
    m_hoodUp = cut == Cut::Hooded;
}

CloakFigure::Shape CloakFigure::shape() const {
    switch (m_cut) {
    case Cut::Long:
    case Cut::Hooded:
        return {-8, 24, 0, 0, true, false, false, false, false};
    case Cut::Belted:
        return {-22, 20, -56, 12.5, false, true, true, false, false};
    case Cut::Short:
        return {-46, 17, 0, 0, false, true, false, true, false};
    case Cut::Cape:
        return {-50, 26.5, 0, 0, false, false, false, false, true};
    }
    return {};
}

void CloakFigure::wool(QPainter &painter, const QPainterPath &area, const QColor &colour,
                       std::uint64_t salt) const {
    Cloth::paintWool(painter, area, {colour, m_seed * 31 + salt, kTwill, kHerringbone, 1.0});
}

void CloakFigure::paint(QPainter &painter, QPointF feet, double height) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(feet);
    painter.scale(height / kHeight, height / kHeight);
    if (m_shadow > 0) {
        QRadialGradient shadow(0, 0, 28);
        shadow.setColorAt(0, QColor(0, 0, 0, int(255 * m_shadow)));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        painter.save();
        painter.scale(1, 0.13);
        painter.fillRect(QRectF(-28, -28, 56, 56), shadow);
        painter.restore();
    }
    if (m_mirrored)
        painter.scale(-1, 1);
    if (m_view == View::ThreeQuarter)
        painter.scale(kThreeQuarterSqueeze, 1);

    const Shape s = shape();
    if (m_view != View::Back)
        paintHairBehind(painter);
    paintLegs(painter, s);
    if (!m_hoodUp && m_view != View::Back)
        paintHoodDown(painter);
    paintBody(painter, s);
    if (s.sleeves)
        paintSleeves(painter, s);
    if (s.shoulderCape)
        paintShoulderCape(painter);
    if (m_view != View::Back)
        paintFront(painter, s);
    paintCollar(painter, s);
    if (!m_hoodUp && m_view == View::Back)
        paintHoodDown(painter);
    paintHead(painter);
    if (m_view == View::Back && !m_hoodUp)
        paintHairBehind(painter);
    if (m_hoodUp)
        paintHoodUp(painter);
    painter.restore();
}

void CloakFigure::paintLegs(QPainter &painter, const Shape &s) const {
    painter.setPen(Qt::NoPen);
    const std::array<double, 2> legX = {-3.9 - m_stride * kStrideSpread,
                                        3.9 + m_stride * kStrideSpread};
    if (s.skirt) {
        QPainterPath skirt;
        skirt.moveTo(-9.5, -53);
        skirt.cubicTo(-11, -35, -12.5, -20, -13.5 - m_stride * 2, -9);
        skirt.quadTo(0, -7.5, 13.5 + m_stride * 2, -9);
        skirt.cubicTo(12.5, -20, 11, -35, 9.5, -53);
        skirt.closeSubpath();
        painter.fillPath(skirt, kSkirt);
        Cloth::paintDrape(painter, skirt, 0.8);
    }
    const double bootTop = s.belt ? -20 : -12;
    for (double x : legX) {
        if (s.hemY < -14 && !s.skirt) {
            QPainterPath leg;
            leg.moveTo(x - 2.9, s.hemY + 2);
            leg.lineTo(x + 2.9, s.hemY + 2);
            leg.lineTo(x + 2.3, bootTop + 1);
            leg.lineTo(x - 2.3, bootTop + 1);
            leg.closeSubpath();
            painter.fillPath(leg, kTrousers);
            Cloth::paintDrape(painter, leg, 0.7);
        }
        QPainterPath boot;
        boot.addRoundedRect(QRectF(x - 2.5, bootTop, 5.0, -bootTop - 1.2), 1.2, 1.2);
        boot.addEllipse(QPointF(x + (m_view == View::Back ? 0 : 0.6), -1.3), 3.1, 1.4);
        boot.setFillRule(Qt::WindingFill);
        painter.fillPath(boot.simplified(), kBoot);
        painter.fillRect(QRectF(x - 2.2, bootTop + 0.6, 1.2, -bootTop - 3),
                         QColor(255, 255, 255, 28));
    }
}

void CloakFigure::paintHairBehind(QPainter &painter) const {
    if (!m_longHair)
        return;
    // Seen from behind the hair ends higher, so the hood on the back stays in view.
    const double end = m_view == View::Back ? -81 : -73.5;
    QPainterPath hair;
    hair.moveTo(-6.2, -95);
    hair.cubicTo(-8.8, -88, -8.6, end + 6, -7.6, end);
    hair.quadTo(0, end + 1.5, 7.6, end);
    hair.cubicTo(8.6, end + 6, 8.8, -88, 6.2, -95);
    hair.closeSubpath();
    painter.fillPath(hair, m_hair);
    Cloth::paintDrape(painter, hair, 0.6);
}

void CloakFigure::paintHoodDown(QPainter &painter) const {
    QPainterPath hood;
    if (m_view == View::Back) {
        // Lying on the back between the shoulder blades.
        hood.moveTo(-9.5, -84);
        hood.cubicTo(-12.5, -76, -5, -65.5, 0, -63.5);
        hood.cubicTo(5, -65.5, 12.5, -76, 9.5, -84);
        hood.closeSubpath();
        wool(painter, hood, m_wool.darker(106), 5);
        Cloth::paintDrape(painter, hood, 0.9);
        painter.setPen(QPen(m_wool.darker(150), 0.45));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(hood);
        painter.drawLine(QPointF(0, -83), QPointF(0, -64));
        return;
    }
    // Gathered behind the neck, seen over the shoulders.
    hood.moveTo(-9.5, -82);
    hood.cubicTo(-11.8, -88, -8.2, -92.8, 0, -91.2);
    hood.cubicTo(8.2, -92.8, 11.8, -88, 9.5, -82);
    hood.closeSubpath();
    wool(painter, hood, m_wool.darker(125), 5);
}

QPainterPath CloakFigure::bodyPath(const Shape &s) const {
    const double flare = m_stride * 2.5; // the hem swings out with the stride
    QPainterPath body;
    body.moveTo(-6.5, -85.5);
    body.cubicTo(-10, -85, -13.5, -83, -14.5, -79.5);
    if (s.waistY < 0) {
        body.cubicTo(-15.8, -72, -s.waistHalf - 1.5, s.waistY - 8, -s.waistHalf, s.waistY);
        body.cubicTo(-s.waistHalf - 1, s.waistY + 10, -s.hemHalf + 1, s.hemY - 10,
                     -s.hemHalf - flare, s.hemY);
    } else {
        body.cubicTo(-17, -64, -s.hemHalf + 1.5, s.hemY - 18, -s.hemHalf - flare, s.hemY);
    }
    body.cubicTo(-s.hemHalf * 0.5, s.hemY + 3.2, s.hemHalf * 0.5, s.hemY + 3.2, s.hemHalf + flare,
                 s.hemY);
    if (s.waistY < 0) {
        body.cubicTo(s.hemHalf - 1, s.hemY - 10, s.waistHalf + 1, s.waistY + 10, s.waistHalf,
                     s.waistY);
        body.cubicTo(s.waistHalf + 1.5, s.waistY - 8, 15.8, -72, 14.5, -79.5);
    } else {
        body.cubicTo(s.hemHalf - 1.5, s.hemY - 18, 17, -64, 14.5, -79.5);
    }
    body.cubicTo(13.5, -83, 10, -85, 6.5, -85.5);
    body.quadTo(0, -83.8, -6.5, -85.5);
    body.closeSubpath();
    return body;
}

void CloakFigure::paintBody(QPainter &painter, const Shape &s) const {
    const QPainterPath body = bodyPath(s);
    wool(painter, body, m_wool, 1);

    // Folds fall from the shoulders and open towards the hem.
    Rng rng(m_seed * 7 + 3);
    constexpr int kFolds = 6;
    for (int i = 0; i < kFolds; ++i) {
        const double t = (i + 0.5) / kFolds;
        const double top = -9 + 18 * t + rng.range(-1, 1);
        const double bottom = (-s.hemHalf + 2) + (2 * s.hemHalf - 4) * t + rng.range(-1.5, 1.5);
        const double half = rng.range(1.8, 3.2);
        const double startY = s.waistY < 0 ? s.waistY + 2 : -76;
        QPainterPath wedge;
        wedge.moveTo(top - 0.5, startY);
        wedge.lineTo(top + 0.5, startY);
        wedge.lineTo(bottom + half, s.hemY + 4);
        wedge.lineTo(bottom - half, s.hemY + 4);
        wedge.closeSubpath();
        QLinearGradient fold(bottom - half, 0, bottom + half, 0);
        const bool shadow = i % 2 == 0;
        const QColor tone = shadow ? QColor(0, 0, 0, 60) : QColor(255, 255, 255, 26);
        fold.setColorAt(0, QColor(tone.red(), tone.green(), tone.blue(), 0));
        fold.setColorAt(0.5, tone);
        fold.setColorAt(1, QColor(tone.red(), tone.green(), tone.blue(), 0));
        painter.fillPath(wedge.intersected(body), fold);
    }
    Cloth::paintDrape(painter, body);

    QPainterPath hem;
    const double flare = m_stride * 2.5;
    hem.moveTo(-s.hemHalf - flare, s.hemY);
    hem.cubicTo(-s.hemHalf * 0.5, s.hemY + 3.2, s.hemHalf * 0.5, s.hemY + 3.2, s.hemHalf + flare,
                s.hemY);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_wool.darker(160), 0.55, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(hem);
    // The hand-finished hem: a line of stitches just above the edge.
    painter.setPen(QPen(QColor(255, 255, 255, 70), 0.3, Qt::DashLine, Qt::RoundCap));
    painter.drawPath(hem.translated(0, -1.3));
}

void CloakFigure::paintSleeves(QPainter &painter, const Shape &s) const {
    QPainterPath sleeve;
    sleeve.moveTo(-13.6, -80.5);
    sleeve.cubicTo(-17.6, -74, -19.6, -62, -19.2, -50);
    sleeve.lineTo(-14.2, -49);
    sleeve.cubicTo(-14.2, -60, -12.6, -70, -11, -76);
    sleeve.closeSubpath();
    for (const QPainterPath &side : {sleeve, mirroredPath(sleeve)}) {
        wool(painter, side, m_wool.darker(104), 2);
        Cloth::paintDrape(painter, side, 1.1);
    }
    // Hands, and the cuffs finished in the collar's fur on the samarra.
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_skin.darker(105));
    painter.drawEllipse(QPointF(-16.6, -47.4), 1.8, 2.2);
    painter.drawEllipse(QPointF(16.6, -47.4), 1.8, 2.2);
    if (s.furLapels) {
        QPainterPath cuff;
        cuff.addRoundedRect(QRectF(-19.6, -52.4, 5.8, 2.6), 1, 1);
        cuff.addRoundedRect(QRectF(13.8, -52.4, 5.8, 2.6), 1, 1);
        Cloth::paintFur(painter, cuff, collarFur(m_collar, m_seed * 13 + 1, 0.6));
    }
}

void CloakFigure::paintShoulderCape(QPainter &painter) const {
    QPainterPath cape;
    cape.moveTo(-7, -85.5);
    cape.cubicTo(-11, -85, -15, -83, -16, -79);
    cape.cubicTo(-19.5, -74, -21.5, -67, -21, -61);
    cape.quadTo(-10.5, -57.2, 0, -58.2);
    cape.quadTo(10.5, -57.2, 21, -61);
    cape.cubicTo(21.5, -67, 19.5, -74, 16, -79);
    cape.cubicTo(15, -83, 11, -85, 7, -85.5);
    cape.closeSubpath();
    painter.fillPath(cape.translated(0.5, 1.5), QColor(0, 0, 0, 55));
    wool(painter, cape, m_wool.darker(103), 3);
    Cloth::paintDrape(painter, cape, 0.8);

    QPainterPath edge;
    edge.moveTo(-21, -61);
    edge.quadTo(-10.5, -57.2, 0, -58.2);
    edge.quadTo(10.5, -57.2, 21, -61);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_wool.darker(160), 0.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(edge);
    painter.setPen(QPen(m_wool.lighter(150), 0.3, Qt::DashLine, Qt::RoundCap));
    painter.drawPath(edge.translated(0, -1.2));
}

void CloakFigure::paintFront(QPainter &painter, const Shape &s) const {
    const double x = m_view == View::ThreeQuarter ? 4.5 : 0;
    QPainterPath opening;
    opening.moveTo(x, -83.5);
    opening.cubicTo(x + 0.3, -60, x - 0.3, -30, x + 0.2, s.hemY + 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_wool.darker(170), 0.55, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(opening);
    painter.setPen(QPen(QColor(255, 255, 255, 50), 0.3));
    painter.drawPath(opening.translated(0.55, 0));

    painter.setPen(QPen(m_wool.darker(200), 0.2));
    if (s.shoulderCape || s.skirt) {
        // Wooden toggles on the cape, a brass clasp at the neck of the short cape.
        const std::array<double, 3> toggles = {-79, -72, -65};
        const std::size_t count = s.skirt ? 1 : toggles.size();
        for (std::size_t i = 0; i < count; ++i) {
            painter.setBrush(s.skirt ? kBrass : kToggle);
            painter.drawRoundedRect(QRectF(x - 1.4, toggles[i] - 0.5, 2.8, 1.0), 0.5, 0.5);
        }
    }
    if (s.belt) {
        QPainterPath belt;
        belt.addRect(QRectF(-s.waistHalf - 0.4, s.waistY - 1.3, 2 * s.waistHalf + 0.8, 2.6));
        wool(painter, belt.intersected(bodyPath(s)), m_wool.darker(135), 6);
        painter.setBrush(kBrass);
        painter.drawRoundedRect(QRectF(x - 1.5, s.waistY - 1.5, 3.0, 3.0), 0.5, 0.5);
    }
    if (m_cut == Cut::Long && m_view == View::Front) {
        // A hand holding the cloak closed.
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_skin.darker(104));
        painter.drawEllipse(QPointF(x + 1.4, -55.5), 1.7, 2.0);
    }
}

void CloakFigure::paintHead(QPainter &painter) const {
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_skin.darker(115));
    painter.drawRect(QRectF(-2.3, -88.5, 4.6, 4.5));
    if (m_view == View::Back) {
        painter.setBrush(m_hair);
        painter.drawEllipse(QPointF(0, kHeadY), 5.5, 6.6);
        if (!m_longHair)
            painter.drawEllipse(QPointF(0, -96.8), 2.6, 2.4); // a bun
        return;
    }
    const double turn = m_view == View::ThreeQuarter ? 0.9 : 0;
    if (!m_longHair) {
        painter.setBrush(m_hair);
        painter.drawEllipse(QPointF(-turn * 0.8, -98.6), 2.5, 2.2); // bun behind the crown
    }
    QPainterPath face;
    face.addEllipse(QPointF(turn * 0.5, kHeadY), 5.1, 6.3);
    painter.fillPath(face, m_skin);
    QLinearGradient shade(-5, 0, 5, 0);
    shade.setColorAt(0.5, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 40));
    painter.fillPath(face, shade);

    QPainterPath hair;
    hair.moveTo(-5.7, -91.2);
    hair.cubicTo(-6.2, -97.5, -2.5, -99.7, 0.3, -99.4);
    hair.cubicTo(4.1, -99.3, 6.3, -96.5, 5.7, -91.2);
    hair.cubicTo(4.8, -94.6, 2.6 + turn, -96.2, turn, -96.1);
    hair.cubicTo(-2.6 + turn, -96.2, -4.8, -94.4, -5.7, -91.2);
    hair.closeSubpath();
    painter.fillPath(hair, m_hair);
}

void CloakFigure::paintHoodUp(QPainter &painter) const {
    QPainterPath outer;
    outer.addEllipse(QPointF(0, kHeadY - 0.3), 8.4, 9.7);
    QPainterPath drape;
    drape.moveTo(-8.2, -90);
    drape.lineTo(-10.8, -82);
    drape.lineTo(10.8, -82);
    drape.lineTo(8.2, -90);
    drape.closeSubpath();
    outer = outer.united(drape);
    if (m_view == View::Back) {
        wool(painter, outer, m_wool, 4);
        Cloth::paintDrape(painter, outer, 0.9);
        painter.setPen(QPen(m_wool.darker(150), 0.45));
        painter.drawLine(QPointF(0, -102), QPointF(0, -83));
        return;
    }
    const double turn = m_view == View::ThreeQuarter ? 0.9 : 0;
    QPainterPath opening;
    opening.addEllipse(QPointF(0.2 + turn, kHeadY + 0.6), 4.7, 5.9);
    const QPainterPath hood = outer.subtracted(opening);
    wool(painter, hood, m_wool, 4);
    Cloth::paintDrape(painter, hood, 0.9);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 70), 1.0));
    painter.drawPath(opening);
}

void CloakFigure::paintCollar(QPainter &painter, const Shape &s) const {
    QPainterPath collar;
    if (m_view == View::Back) {
        collar.addEllipse(QPointF(0, -84), s.furLapels ? 11 : 9.6, s.furLapels ? 4.6 : 3.8);
    } else {
        collar.addEllipse(QPointF(0, -84.4), 9.6, 4.1);
        if (s.furLapels) {
            const double x = m_view == View::ThreeQuarter ? 4.5 : 0;
            QPainterPath lapel;
            lapel.moveTo(-7.5, -84);
            lapel.lineTo(-10.2, -80);
            lapel.cubicTo(-9.4, -72, -6.2, -64, x - 0.8, -60);
            lapel.lineTo(x, -63);
            lapel.cubicTo(x - 2.2, -70, -4.8, -78, -3.5, -84);
            lapel.closeSubpath();
            QPainterPath right;
            right.moveTo(7.5, -84);
            right.lineTo(10.2, -80);
            right.cubicTo(9.4, -72, 6.2 + x, -64, x + 0.8, -60);
            right.lineTo(x, -63);
            right.cubicTo(x + 2.2, -70, 4.8, -78, 3.5, -84);
            right.closeSubpath();
            collar = collar.united(lapel).united(right);
        }
    }
    painter.fillPath(collar.translated(0.3, 1.0), QColor(0, 0, 0, 50));
    Cloth::paintFur(painter, collar, collarFur(m_collar, m_seed * 11 + 7, 0.8));
}

} // namespace assetgen
