#include "tools/assetgen/StudioPhoto.h"

#include "tools/assetgen/Brand.h"
#include "tools/assetgen/CloakFigure.h"
#include "tools/assetgen/Cloth.h"
#include "tools/assetgen/Rng.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <array>

namespace assetgen {

namespace {

// How the photographer took photograph k (1..8) of every model.
struct Shot {
    View view;
    bool mirrored;
    double stride;
    int hood;      // 0 as the cut is worn, 1 up, -1 down
    QPointF focus; // figure point at the centre of the frame (figure units)
    double span;   // figure units across the frame's height
    double thumbY; // figure height at the thumbnail's centre
    bool darkBackdrop;
};

const std::array<Shot, 8> kShots = {{
    {View::Front, false, 0.0, 0, {0, -50}, 118, -64, false},
    {View::ThreeQuarter, false, 0.3, 0, {0, -50}, 118, -64, true},
    {View::Back, false, 0.0, 0, {0, -50}, 118, -66, false},
    {View::Front, false, 0.0, 0, {0, -68}, 48, -72, false},
    {View::ThreeQuarter, true, 0.8, 0, {0, -50}, 124, -62, true},
    {View::Front, false, 0.0, -1, {3, -77}, 24, -77, false},
    {View::Front, false, 0.0, 1, {0, -50}, 118, -66, true},
    {View::Back, true, 0.4, -1, {0, -62}, 84, -66, false},
}};

constexpr double kThumbCrop = 0.92; // share of the photograph's width a thumbnail shows

QColor mix(const QColor &a, const QColor &b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

const Shot &shotFor(int photo) {
    return kShots[std::size_t((photo - 1) % int(kShots.size()))];
}

CloakFigure figureFor(const Model &model, const Shot &shot) {
    const QColor wool = Brand::collection()[std::size_t(model.colour)].base;
    CloakFigure figure(wool, model.cut, model.collar, std::uint64_t(model.number));
    figure.setView(shot.view);
    figure.setMirrored(shot.mirrored);
    figure.setStride(shot.stride);
    if (shot.hood != 0)
        figure.setHoodUp(shot.hood > 0);
    return figure;
}

} // namespace

StudioPhoto::StudioPhoto(const Model &model, int photo)
    : m_model(model)
    , m_photo(photo) {}

void StudioPhoto::paintScene(QPainter &painter, const QRectF &frame) const {
    const Shot &shot = shotFor(m_photo);
    const QColor wool = Brand::collection()[std::size_t(m_model.colour)].base;
    const double scale = frame.height() / shot.span;
    const QPointF feet(frame.center().x() - shot.focus.x() * scale,
                       frame.center().y() - shot.focus.y() * scale);

    // The paper sweep: a wall that curves into the floor under the figure's feet.
    const QColor wall = shot.darkBackdrop ? mix(QColor(0x4e, 0x4b, 0x47), wool, 0.16)
                                          : mix(QColor(0xf0, 0xeb, 0xe2), wool, 0.10);
    const QColor floor = shot.darkBackdrop ? mix(QColor(0x33, 0x31, 0x2e), wool, 0.14)
                                           : mix(QColor(0xd6, 0xce, 0xc1), wool, 0.14);
    QLinearGradient sweep(0, frame.top(), 0, frame.bottom());
    const double horizon =
        std::clamp((feet.y() - 12 * scale - frame.top()) / frame.height(), 0.05, 1.5);
    sweep.setColorAt(0, wall.lighter(106));
    sweep.setColorAt(std::min(horizon, 1.0) * 0.9, wall);
    if (horizon < 1) {
        sweep.setColorAt(std::min(horizon + 0.08, 1.0), floor);
        sweep.setColorAt(1, floor.darker(106));
    }
    painter.fillRect(frame, sweep);
    QRadialGradient light(frame.center().x(), frame.top() + frame.height() * 0.38,
                          frame.height() * 0.75);
    light.setColorAt(0, QColor(255, 255, 255, shot.darkBackdrop ? 30 : 45));
    light.setColorAt(0.6, QColor(255, 255, 255, 0));
    light.setColorAt(1, QColor(0, 0, 0, 60));
    painter.fillRect(frame, light);

    CloakFigure figure = figureFor(m_model, shot);
    figure.setGroundShadow(shot.darkBackdrop ? 0.5 : 0.3);
    figure.paint(painter, feet, CloakFigure::kHeight * scale);
}

void StudioPhoto::paintNumber(QPainter &painter, const QRectF &frame, double badgeRadius,
                              bool withModel) const {
    const Shot &shot = shotFor(m_photo);
    const QPointF centre(frame.left() + badgeRadius * 2.1, frame.bottom() - badgeRadius * 2.1);
    painter.save();
    painter.setPen(QPen(QColor(255, 255, 255, 200), badgeRadius * 0.1));
    painter.setBrush(QColor(0x2b, 0x27, 0x24, 190));
    painter.drawEllipse(centre, badgeRadius, badgeRadius);
    painter.setPen(Brand::cream());
    painter.setFont(Brand::font(Face::Sans, badgeRadius * 1.15, true));
    const QRectF badge(centre.x() - badgeRadius, centre.y() - badgeRadius, 2 * badgeRadius,
                       2 * badgeRadius);
    painter.drawText(badge, Qt::AlignCenter, QString::number(m_photo));
    if (withModel) {
        QFont font = Brand::font(Face::Sans, badgeRadius * 0.75);
        font.setLetterSpacing(QFont::PercentageSpacing, 130);
        painter.setFont(font);
        painter.setPen(shot.darkBackdrop ? QColor(255, 255, 255, 190) : QColor(0, 0, 0, 150));
        const QRectF text(centre.x() + badgeRadius * 1.5, centre.y() - badgeRadius,
                          frame.width() * 0.6, 2 * badgeRadius);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("TESSALINE  ·  %1").arg(m_model.label));
    }
    painter.restore();
}

void StudioPhoto::paint(QPainter &painter, const QRectF &frame) const {
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    paintScene(painter, frame);
    paintNumber(painter, frame, frame.width() * 0.034, true);
    painter.restore();
}

void StudioPhoto::paintThumbnail(QPainter &painter, const QRectF &square) const {
    const Shot &shot = shotFor(m_photo);
    // The photograph at the size where kThumbCrop of its width fills the square, placed so
    // that the thumbnail's centre falls on the shot's point of interest.
    const double width = square.width() / kThumbCrop;
    const double height = width / kAspect;
    const double scale = height / shot.span;
    const double focusOffset = (shot.focus.y() - shot.thumbY) * scale;
    const QRectF photo(square.center().x() - width / 2,
                       square.center().y() - height / 2 + focusOffset, width, height);
    painter.save();
    painter.setClipRect(square, Qt::IntersectClip);
    paintScene(painter, photo);
    paintNumber(painter, square, square.width() * 0.085, false);
    painter.restore();
}

void StudioPhoto::paintRow(QPainter &painter, const QRectF &frame, const Model &model) {
    const WoolColour &colour = Brand::collection()[std::size_t(model.colour)];
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath strip;
    strip.addRect(frame);
    Cloth::paintWool(painter, strip,
                     {colour.base, std::uint64_t(model.number) * 5 + 2, frame.height() / 40,
                      frame.height() / 10, 0.8});
    QLinearGradient fade(frame.left(), 0, frame.right(), 0);
    fade.setColorAt(0, QColor(0, 0, 0, 70));
    fade.setColorAt(0.6, QColor(0, 0, 0, 0));
    painter.fillRect(frame, fade);

    // The model's first photograph, cropped to the upper body, behind a slanted edge.
    const double cut = frame.left() + frame.width() * 0.56;
    QPainterPath window;
    window.moveTo(cut + frame.height() * 0.25, frame.top());
    window.lineTo(frame.right(), frame.top());
    window.lineTo(frame.right(), frame.bottom());
    window.lineTo(cut, frame.bottom());
    window.closeSubpath();
    painter.fillPath(window.translated(-frame.height() * 0.05, 0), QColor(0, 0, 0, 60));
    painter.save();
    painter.setClipPath(window, Qt::IntersectClip);
    const double photoWidth = frame.width() * 0.5;
    const double photoHeight = photoWidth / kAspect;
    const QRectF photo(frame.right() - photoWidth * 0.92, frame.center().y() - photoHeight * 0.36,
                       photoWidth, photoHeight);
    StudioPhoto(model, 1).paintScene(painter, photo);
    painter.restore();
    painter.setPen(QPen(Brand::gold(), frame.height() * 0.018));
    painter.drawLine(QPointF(cut, frame.bottom()),
                     QPointF(cut + frame.height() * 0.25, frame.top()));

    // The label: the model's number in the house script, its colour in both languages. It
    // starts clear of the round back glyph that the model page lays over the row's left end.
    const double left = frame.left() + frame.width() * 0.25;
    painter.setPen(QColor(255, 255, 255, 200));
    painter.setFont(Brand::font(Face::Sans, frame.height() * 0.13));
    painter.drawText(QRectF(left, frame.top() + frame.height() * 0.12, frame.width() * 0.5,
                            frame.height() * 0.18),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("MODELO · MODEL"));
    painter.setPen(Brand::cream());
    painter.setFont(Brand::font(Face::Script, frame.height() * 0.36));
    painter.drawText(QRectF(left, frame.top() + frame.height() * 0.26, frame.width() * 0.5,
                            frame.height() * 0.46),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Nº %1").arg(model.label));
    const QString colourName =
        QStringLiteral("%1 / %2").arg(colour.pt.toUpper(), colour.en.toUpper());
    const QRectF nameBox(left, frame.top() + frame.height() * 0.72,
                         cut - left - frame.height() * 0.1, frame.height() * 0.16);
    QFont caps = Brand::fitted(Face::Sans, frame.height() * 0.11, colourName, nameBox.width(), 125);
    painter.setFont(caps);
    painter.setPen(QColor(255, 255, 255, 220));
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, colourName);
    painter.restore();
}

void StudioPhoto::paintCollection(QPainter &painter, const QRectF &frame) {
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath table;
    table.addRect(frame);
    Cloth::paintWool(painter, table,
                     {QColor(0xe6, 0xdf, 0xd3), 901, frame.width() / 120, frame.width() / 25, 0.5});
    QRadialGradient light(frame.center().x(), frame.top() + frame.height() * 0.3, frame.height());
    light.setColorAt(0, QColor(255, 255, 255, 50));
    light.setColorAt(1, QColor(0, 0, 0, 70));
    painter.fillRect(frame, light);

    // Nine folded cloaks, the widest at the bottom, each a little askew.
    const auto &colours = Brand::collection();
    const double unit = frame.width() / 192;
    const double layer = 19.5 * unit;
    const double baseY = frame.bottom() - 22 * unit;
    Rng rng(777);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const double width = (150 - 4.0 * double(i)) * unit;
        const double x = frame.center().x() - width / 2 + rng.range(-4, 4) * unit;
        const double y = baseY - layer * double(i + 1);
        const QRectF face(x, y, width, layer * 0.96);
        QPainterPath fold;
        fold.addRoundedRect(face, layer * 0.45, layer * 0.45);
        painter.fillPath(fold.translated(1.5 * unit, 2 * unit), QColor(0, 0, 0, 60));
        Cloth::paintWool(painter, fold, {colours[i].base, 40 + i, 1.3 * unit, 5 * unit, 0.9});
        QLinearGradient roll(0, face.top(), 0, face.bottom());
        roll.setColorAt(0, QColor(255, 255, 255, 60));
        roll.setColorAt(0.35, QColor(255, 255, 255, 0));
        roll.setColorAt(0.8, QColor(0, 0, 0, 20));
        roll.setColorAt(1, QColor(0, 0, 0, 90));
        painter.fillPath(fold, roll);
        painter.setPen(QPen(colours[i].base.lighter(150), 0.5 * unit, Qt::DashLine));
        painter.drawLine(QPointF(face.left() + layer * 0.5, face.bottom() - 2.6 * unit),
                         QPointF(face.right() - layer * 0.5, face.bottom() - 2.6 * unit));
    }
    // A lamb collar and the brand's tag on top of the stack.
    const double topY = baseY - layer * double(colours.size());
    QPainterPath collar;
    collar.addEllipse(QPointF(frame.center().x() - 18 * unit, topY - 2 * unit), 30 * unit,
                      8 * unit);
    collar = collar.subtracted([&] {
        QPainterPath hole;
        hole.addEllipse(QPointF(frame.center().x() - 18 * unit, topY - 3 * unit), 17 * unit,
                        4 * unit);
        return hole;
    }());
    Cloth::paintFur(painter, collar,
                    {QColor(0xec, 0xe3, 0xd2), QColor(0xfb, 0xf7, 0xef), QColor(0xcb, 0xbf, 0xa9),
                     5, 1.6 * unit, true});
    const QRectF tag(frame.center().x() + 22 * unit, topY - 14 * unit, 44 * unit, 20 * unit);
    painter.setPen(QPen(QColor(0x6b, 0x55, 0x3a), 0.6 * unit));
    painter.drawLine(QPointF(tag.left(), tag.center().y()),
                     QPointF(tag.left() - 14 * unit, topY + 6 * unit));
    painter.setBrush(QColor(0xc9, 0xa8, 0x7c));
    painter.drawRoundedRect(tag, 2 * unit, 2 * unit);
    painter.setPen(Brand::ink());
    painter.setFont(Brand::font(Face::Script, 10 * unit));
    painter.drawText(tag, Qt::AlignCenter, QStringLiteral("Tessaline"));
    painter.restore();
}

} // namespace assetgen
