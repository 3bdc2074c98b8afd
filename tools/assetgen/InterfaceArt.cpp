#include "tools/assetgen/InterfaceArt.h"

#include "tools/assetgen/Brand.h"
#include "tools/assetgen/Cloth.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace assetgen {

namespace {

QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

} // namespace

void InterfaceArt::paintTopBar(QPainter &painter, const QRectF &frame) {
    QLinearGradient paper(0, frame.top(), 0, frame.bottom());
    paper.setColorAt(0, QColor(0xff, 0xfe, 0xfb));
    paper.setColorAt(1, QColor(0xf4, 0xef, 0xe6));
    painter.fillRect(frame, paper);
    const double rule = frame.height() * 0.035;
    painter.fillRect(QRectF(frame.left(), frame.bottom() - rule * 2.2, frame.width(), rule),
                     Brand::gold());
    painter.fillRect(QRectF(frame.left(), frame.bottom() - rule * 0.6, frame.width(), rule * 0.6),
                     withAlpha(Brand::ink(), 60));
}

void InterfaceArt::paintLogo(QPainter &painter, const QRectF &frame) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QString word = QStringLiteral("Tessaline");
    const QRectF wordBox(frame.left(), frame.top(), frame.width(), frame.height() * 0.72);
    const QFont script =
        Brand::fitted(Face::Script, frame.height() * 0.6, word, frame.width() * 0.94);
    // A soft shadow so the light wordmark reads over any photograph.
    painter.setFont(script);
    for (int i = 3; i >= 1; --i) {
        painter.setPen(QColor(0, 0, 0, 40));
        painter.drawText(wordBox.translated(frame.height() * 0.012 * i, frame.height() * 0.018 * i),
                         Qt::AlignCenter, word);
    }
    painter.setPen(Brand::cream());
    painter.drawText(wordBox, Qt::AlignCenter, word);

    const QString line = QStringLiteral("DROVELS  ·  LÃ DA SERRA");
    const QRectF lineBox(frame.left(), frame.top() + frame.height() * 0.7, frame.width(),
                         frame.height() * 0.2);
    painter.setFont(
        Brand::fitted(Face::Sans, frame.height() * 0.13, line, frame.width() * 0.7, 140));
    painter.setPen(QColor(0, 0, 0, 80));
    painter.drawText(lineBox.translated(frame.height() * 0.01, frame.height() * 0.015),
                     Qt::AlignCenter, line);
    painter.setPen(Brand::gold().lighter(115));
    painter.drawText(lineBox, Qt::AlignCenter, line);
    const double ruleY = frame.top() + frame.height() * 0.7;
    painter.fillRect(QRectF(frame.center().x() - frame.width() * 0.3, ruleY, frame.width() * 0.6,
                            frame.height() * 0.012),
                     withAlpha(Brand::gold(), 200));
}

void InterfaceArt::paintPlainBackground(QPainter &painter, const QRectF &frame) {
    QLinearGradient wash(0, frame.top(), 0, frame.bottom());
    wash.setColorAt(0, Brand::burgundy().darker(130));
    wash.setColorAt(1, Brand::ink());
    painter.fillRect(frame, wash);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(Brand::fitted(Face::Script, frame.width() * 0.2, QStringLiteral("Tessaline"),
                                  frame.width() * 0.7));
    painter.setPen(QColor(255, 255, 255, 36));
    painter.drawText(frame, Qt::AlignCenter, QStringLiteral("Tessaline"));
}

void InterfaceArt::paintContentPanel(QPainter &painter, const QRectF &frame) {
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = frame.width() * 0.035;
    const double edge = frame.width() * 0.004;
    const QRectF sheet = frame.adjusted(edge, edge, -edge, -edge);
    painter.setPen(QPen(withAlpha(Brand::ink(), 50), edge));
    painter.setBrush(QColor(0xfb, 0xf8, 0xf2, 222));
    painter.drawRoundedRect(sheet, radius, radius);
    const double inset = frame.width() * 0.018;
    painter.setPen(QPen(withAlpha(Brand::gold(), 170), edge * 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(sheet.adjusted(inset, inset, -inset, -inset), radius * 0.7,
                            radius * 0.7);
}

void InterfaceArt::paintArticleBackdrop(QPainter &painter, const QRectF &frame) {
    QPainterPath all;
    all.addRect(frame);
    Cloth::paintWool(painter, all,
                     {QColor(0x33, 0x30, 0x2e), 303, frame.width() / 150, frame.width() / 28, 0.9});
    QRadialGradient vignette(frame.center(), frame.height() * 0.7);
    vignette.setColorAt(0, QColor(255, 255, 255, 18));
    vignette.setColorAt(1, QColor(0, 0, 0, 110));
    painter.fillRect(frame, vignette);
}

void InterfaceArt::paintMenuBackground(QPainter &painter, const QRectF &frame, double bandShare) {
    const double bandHeight = frame.height() * bandShare;
    const QRectF band(frame.left(), frame.center().y() - bandHeight / 2, frame.width(), bandHeight);
    QLinearGradient felt(0, band.top(), 0, band.bottom());
    felt.setColorAt(0, Brand::ink().lighter(130));
    felt.setColorAt(1, Brand::ink());
    painter.fillRect(band, felt);
    const double rule = bandHeight * 0.06;
    painter.fillRect(QRectF(band.left(), band.bottom() - rule, band.width(), rule), Brand::gold());
}

void InterfaceArt::paintPageIndicator(QPainter &painter, const QRectF &frame, int lit) {
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr int kDots = 8;
    const double pitch = frame.width() / kDots;
    for (int i = 1; i <= kDots; ++i) {
        const QPointF centre(frame.left() + pitch * (i - 0.5), frame.center().y());
        const bool on = i == lit;
        const double radius = frame.height() * (on ? 0.4 : 0.27);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 70));
        painter.drawEllipse(centre + QPointF(0, frame.height() * 0.06), radius, radius);
        painter.setPen(QPen(on ? Brand::gold() : QColor(0, 0, 0, 80), frame.height() * 0.07));
        painter.setBrush(on ? Brand::cream() : QColor(255, 255, 255, 130));
        painter.drawEllipse(centre, radius, radius);
    }
}

void InterfaceArt::paintSwitchBand(QPainter &painter, const QRectF &frame) {
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = frame.height() * 0.5;
    QLinearGradient band(0, frame.top(), 0, frame.bottom());
    band.setColorAt(0, withAlpha(Brand::gold().lighter(150), 120));
    band.setColorAt(1, withAlpha(Brand::gold(), 150));
    painter.setPen(QPen(withAlpha(Brand::gold().darker(120), 200), frame.height() * 0.04));
    painter.setBrush(band);
    painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), radius, radius);
}

void InterfaceArt::paintNewsDivider(QPainter &painter, const QRectF &frame) {
    QLinearGradient rule(frame.left(), 0, frame.right(), 0);
    rule.setColorAt(0, withAlpha(Brand::gold(), 0));
    rule.setColorAt(0.2, Brand::gold());
    rule.setColorAt(0.8, Brand::gold());
    rule.setColorAt(1, withAlpha(Brand::gold(), 0));
    painter.fillRect(frame, rule);
}

void InterfaceArt::paintSubMenuBar(QPainter &painter, const QRectF &frame) {
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = frame.height() * 0.16;
    const double shadow = frame.height() * 0.06;
    const QRectF bar = frame.adjusted(0, 0, 0, -shadow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawRoundedRect(bar.translated(0, shadow), radius, radius);
    QLinearGradient paper(0, bar.top(), 0, bar.bottom());
    paper.setColorAt(0, QColor(0xff, 0xfe, 0xfb));
    paper.setColorAt(1, QColor(0xf1, 0xeb, 0xe0));
    painter.setPen(QPen(withAlpha(Brand::gold(), 200), frame.height() * 0.025));
    painter.setBrush(paper);
    painter.drawRoundedRect(bar, radius, radius);
    // The brand's colour as a tab on the left, clear of the label.
    QPainterPath tab;
    tab.addRoundedRect(QRectF(bar.left(), bar.top(), bar.height() * 0.22, bar.height()), radius,
                       radius);
    QPainterPath clip;
    clip.addRoundedRect(bar, radius, radius);
    painter.fillPath(tab.intersected(clip), Brand::burgundy());
}

void InterfaceArt::paintContactIcon(QPainter &painter, const QRectF &frame, ContactIcon icon) {
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = frame.width() * 0.22;
    painter.setPen(Qt::NoPen);
    QLinearGradient tile(0, frame.top(), 0, frame.bottom());
    tile.setColorAt(0, Brand::burgundy().lighter(120));
    tile.setColorAt(1, Brand::burgundy().darker(115));
    painter.setBrush(tile);
    painter.drawRoundedRect(frame, radius, radius);

    const double s = frame.width() * 0.6;
    const QRectF box(frame.center().x() - s / 2, frame.center().y() - s / 2, s, s);
    const QColor ink = Brand::cream();
    QPen pen(ink, s * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
    case ContactIcon::Site:
        // A globe: the outline, a meridian and the equator.
        painter.drawEllipse(box);
        painter.drawEllipse(box.adjusted(s * 0.28, 0, -s * 0.28, 0));
        painter.drawLine(QPointF(box.left(), box.center().y()),
                         QPointF(box.right(), box.center().y()));
        break;
    case ContactIcon::Facebook:
        painter.setFont(Brand::font(Face::Sans, s * 1.25, true));
        painter.drawText(box.adjusted(0, s * 0.08, 0, s * 0.08), Qt::AlignCenter,
                         QStringLiteral("f"));
        break;
    case ContactIcon::Instagram:
        painter.drawRoundedRect(box, s * 0.28, s * 0.28);
        painter.drawEllipse(box.center(), s * 0.22, s * 0.22);
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(box.right() - s * 0.22, box.top() + s * 0.22), s * 0.04,
                            s * 0.04);
        break;
    case ContactIcon::Mail: {
        const QRectF envelope = box.adjusted(0, s * 0.15, 0, -s * 0.15);
        painter.drawRect(envelope);
        painter.drawPolyline(QPolygonF(
            {envelope.topLeft(), QPointF(envelope.center().x(), envelope.center().y() + s * 0.05),
             envelope.topRight()}));
        break;
    }
    case ContactIcon::Call: {
        // A handset, tilted.
        QPainterPath handset;
        handset.moveTo(box.left() + s * 0.12, box.top() + s * 0.1);
        handset.cubicTo(box.left() - s * 0.05, box.top() + s * 0.45, box.left() + s * 0.5,
                        box.bottom() + s * 0.02, box.right() - s * 0.1, box.bottom() - s * 0.12);
        painter.setPen(QPen(ink, s * 0.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(handset);
        painter.setPen(QPen(ink, s * 0.34, Qt::SolidLine, Qt::RoundCap));
        painter.drawPoint(QPointF(box.left() + s * 0.16, box.top() + s * 0.14));
        painter.drawPoint(QPointF(box.right() - s * 0.14, box.bottom() - s * 0.16));
        break;
    }
    case ContactIcon::Home: {
        QPainterPath house;
        house.moveTo(box.left(), box.top() + s * 0.48);
        house.lineTo(box.center().x(), box.top() + s * 0.05);
        house.lineTo(box.right(), box.top() + s * 0.48);
        painter.drawPath(house);
        painter.drawPolyline(QPolygonF({QPointF(box.left() + s * 0.16, box.top() + s * 0.4),
                                        QPointF(box.left() + s * 0.16, box.bottom()),
                                        QPointF(box.right() - s * 0.16, box.bottom()),
                                        QPointF(box.right() - s * 0.16, box.top() + s * 0.4)}));
        painter.drawRect(
            QRectF(box.center().x() - s * 0.1, box.bottom() - s * 0.32, s * 0.2, s * 0.32));
        break;
    }
    }
}

} // namespace assetgen
