#include "tools/assetgen/ButtonArt.h"

#include "tools/assetgen/Brand.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace assetgen {

namespace {

constexpr double kLabelSpacing = 108; // letter spacing of button labels, in percent

QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

QLinearGradient plate(const QRectF &frame, const QColor &colour) {
    QLinearGradient gradient(0, frame.top(), 0, frame.bottom());
    gradient.setColorAt(0, colour.lighter(118));
    gradient.setColorAt(1, colour.darker(112));
    return gradient;
}

} // namespace

void ButtonArt::paintSection(QPainter &painter, const QRectF &frame, const QString &label,
                             bool pressed) {
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = frame.height() * 0.04;
    const QRectF body = frame.adjusted(inset, inset, -inset, -inset);
    const double radius = frame.height() * 0.18;
    const QColor fill = pressed ? Brand::gold() : Brand::ink();
    painter.setPen(QPen(pressed ? Brand::gold().darker(130) : QColor(255, 255, 255, 40),
                        frame.height() * 0.03));
    painter.setBrush(plate(body, fill));
    painter.drawRoundedRect(body, radius, radius);
    if (pressed) {
        // Lit from within: a glow along the top edge.
        QLinearGradient glow(0, body.top(), 0, body.center().y());
        glow.setColorAt(0, QColor(255, 255, 255, 110));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawRoundedRect(body, radius, radius);
    }
    const QRectF text = body.adjusted(frame.height() * 0.2, 0, -frame.height() * 0.2, 0);
    painter.setFont(
        Brand::fitted(Face::Sans, frame.height() * 0.42, label, text.width(), kLabelSpacing, true));
    painter.setPen(pressed ? Brand::ink() : Brand::cream());
    painter.drawText(text, Qt::AlignCenter, label);
}

void ButtonArt::paintLanguage(QPainter &painter, const QRectF &frame, const QString &code,
                              bool lit) {
    painter.setRenderHint(QPainter::Antialiasing);
    const double ring = frame.width() * 0.06;
    const QRectF disc = frame.adjusted(ring, ring, -ring, -ring);
    painter.setPen(QPen(lit ? Brand::gold().darker(125) : Brand::ink(), ring));
    painter.setBrush(lit ? QBrush(plate(disc, Brand::gold()))
                         : QBrush(withAlpha(Brand::cream(), 200)));
    painter.drawEllipse(disc);
    painter.setFont(Brand::fitted(Face::Sans, frame.height() * 0.4, code, disc.width() * 0.8,
                                  kLabelSpacing, true));
    painter.setPen(lit ? Qt::white : Brand::ink());
    painter.drawText(disc, Qt::AlignCenter, code);
}

void ButtonArt::paintAction(QPainter &painter, const QRectF &frame, const QString &label,
                            bool pressed) {
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = frame.height() * 0.05;
    const QRectF body = frame.adjusted(inset, inset, -inset, -inset);
    const double radius = body.height() / 2;
    const QColor fill = pressed ? Brand::burgundy().darker(150) : Brand::burgundy();
    painter.setPen(QPen(Brand::gold(), frame.height() * 0.04));
    painter.setBrush(pressed ? QBrush(fill) : QBrush(plate(body, fill)));
    painter.drawRoundedRect(body, radius, radius);
    if (pressed) {
        // Pressed in: the shadow falls inside the top edge.
        QLinearGradient inner(0, body.top(), 0, body.top() + body.height() * 0.4);
        inner.setColorAt(0, QColor(0, 0, 0, 90));
        inner.setColorAt(1, QColor(0, 0, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(inner);
        painter.drawRoundedRect(body, radius, radius);
    }
    const QRectF text = body.adjusted(radius, 0, -radius, 0);
    painter.setFont(
        Brand::fitted(Face::Sans, frame.height() * 0.42, label, text.width(), 115, true));
    painter.setPen(pressed ? Brand::gold() : Brand::cream());
    painter.drawText(text.translated(0, pressed ? frame.height() * 0.03 : 0), Qt::AlignCenter,
                     label);
}

void ButtonArt::paintRound(QPainter &painter, const QRectF &frame, Glyph glyph, bool pressed) {
    painter.setRenderHint(QPainter::Antialiasing);
    const double ring = frame.width() * 0.05;
    const QRectF disc = frame.adjusted(ring, ring, -ring, -ring);
    const QColor fill = pressed ? Brand::burgundy().darker(140) : Brand::cream();
    painter.setPen(QPen(pressed ? Brand::gold() : withAlpha(Brand::ink(), 150), ring));
    painter.setBrush(plate(disc, fill));
    painter.drawEllipse(disc);
    const double glyphBox = disc.width() * 0.56;
    paintGlyph(painter,
               QRectF(disc.center().x() - glyphBox / 2, disc.center().y() - glyphBox / 2, glyphBox,
                      glyphBox),
               glyph, pressed ? Brand::cream() : Brand::burgundy());
}

void ButtonArt::paintOverlay(QPainter &painter, const QRectF &frame, Glyph glyph, bool atRight,
                             double cornerRadius, bool pressed) {
    painter.setRenderHint(QPainter::Antialiasing);
    if (pressed) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 95));
        painter.drawRoundedRect(frame, cornerRadius, cornerRadius);
    }
    const double radius = std::min(frame.height() * 0.26, frame.width() * 0.1);
    const double x = atRight ? frame.right() - radius * 2.0 : frame.left() + radius * 2.0;
    const QPointF centre(x, frame.center().y());
    painter.setPen(QPen(pressed ? Brand::gold() : withAlpha(Brand::ink(), 90), radius * 0.1));
    painter.setBrush(pressed ? Brand::gold() : withAlpha(Brand::cream(), 225));
    painter.drawEllipse(centre, radius, radius);
    const double box = radius * 1.1;
    paintGlyph(painter, QRectF(centre.x() - box / 2, centre.y() - box / 2, box, box), glyph,
               pressed ? Brand::ink() : Brand::burgundy());
}

void ButtonArt::paintGlyph(QPainter &painter, const QRectF &box, Glyph glyph,
                           const QColor &colour) {
    const double s = box.width();
    const double stroke = s * 0.14;
    QPen pen(colour, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.save();
    painter.translate(box.topLeft());
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Next:
        painter.drawPolyline(
            QPolygonF({{s * 0.36, s * 0.15}, {s * 0.7, s * 0.5}, {s * 0.36, s * 0.85}}));
        break;
    case Glyph::Back:
        painter.drawPolyline(
            QPolygonF({{s * 0.64, s * 0.15}, {s * 0.3, s * 0.5}, {s * 0.64, s * 0.85}}));
        break;
    case Glyph::Open:
        painter.drawLine(QPointF(s * 0.5, s * 0.15), QPointF(s * 0.5, s * 0.85));
        painter.drawLine(QPointF(s * 0.15, s * 0.5), QPointF(s * 0.85, s * 0.5));
        break;
    case Glyph::Close:
        painter.drawLine(QPointF(s * 0.15, s * 0.5), QPointF(s * 0.85, s * 0.5));
        break;
    case Glyph::Article: {
        // A folded newspaper: a sheet with a headline and lines of text.
        painter.setPen(QPen(colour, stroke * 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawRoundedRect(QRectF(s * 0.1, s * 0.12, s * 0.8, s * 0.76), s * 0.06, s * 0.06);
        painter.fillRect(QRectF(s * 0.22, s * 0.24, s * 0.56, s * 0.14), colour);
        for (int i = 0; i < 3; ++i)
            painter.drawLine(QPointF(s * 0.22, s * (0.5 + 0.12 * i)),
                             QPointF(s * (i == 2 ? 0.55 : 0.78), s * (0.5 + 0.12 * i)));
        break;
    }
    case Glyph::Video: {
        QPainterPath play;
        play.moveTo(s * 0.3, s * 0.14);
        play.lineTo(s * 0.86, s * 0.5);
        play.lineTo(s * 0.3, s * 0.86);
        play.closeSubpath();
        painter.setPen(QPen(colour, stroke * 0.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(colour);
        painter.drawPath(play);
        break;
    }
    case Glyph::Web:
        painter.setFont(
            Brand::fitted(Face::Sans, s * 0.5, QStringLiteral("www"), s * 1.05, 100, true));
        painter.drawText(QRectF(-s * 0.1, 0, s * 1.2, s), Qt::AlignCenter, QStringLiteral("www"));
        break;
    case Glyph::Facebook:
        painter.setFont(Brand::font(Face::Sans, s * 1.05, true));
        painter.drawText(QRectF(0, s * 0.04, s, s), Qt::AlignCenter, QStringLiteral("f"));
        break;
    case Glyph::Reset: {
        // A circular arrow: three quarters of a ring with an arrow head.
        const QRectF ring(s * 0.15, s * 0.15, s * 0.7, s * 0.7);
        painter.drawArc(ring, 90 * 16, 270 * 16);
        QPainterPath head;
        head.moveTo(s * 0.5, s * 0.0);
        head.lineTo(s * 0.74, s * 0.15);
        head.lineTo(s * 0.5, s * 0.3);
        head.closeSubpath();
        painter.setBrush(colour);
        painter.drawPath(head);
        break;
    }
    case Glyph::Menu:
        for (int i = 0; i < 3; ++i)
            painter.drawLine(QPointF(s * 0.12, s * (0.22 + 0.22 * i)),
                             QPointF(s * 0.88, s * (0.22 + 0.22 * i)));
        painter.setPen(colour);
        painter.setFont(Brand::fitted(Face::Sans, s * 0.22, QStringLiteral("MENU"), s, 120, true));
        painter.drawText(QRectF(0, s * 0.8, s, s * 0.3), Qt::AlignCenter, QStringLiteral("MENU"));
        break;
    }
    painter.restore();
}

} // namespace assetgen
