#include "tools/assetgen/AppIcon.h"

#include "tools/assetgen/Brand.h"
#include "tools/assetgen/Cloth.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QSaveFile>
#include <functional>

namespace assetgen {

namespace {

// Below this many pixels a texture and a stitched edge are only noise.
constexpr int kDetailFrom = 48;
// Below this the rule under the letter would be a grey smear.
constexpr int kRuleFrom = 24;

QString hex(const QColor &colour) {
    return colour.name(QColor::HexRgb);
}

// SVG path data for a painter path, to two decimals: the same bytes on every run.
QString pathData(const QPainterPath &path) {
    QString out;
    const auto num = [](double v) { return QString::number(v, 'f', 2); };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            out += QStringLiteral("M%1 %2").arg(num(e.x), num(e.y));
            break;
        case QPainterPath::LineToElement:
            out += QStringLiteral("L%1 %2").arg(num(e.x), num(e.y));
            break;
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            out += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                       .arg(num(e.x), num(e.y), num(c2.x), num(c2.y), num(end.x), num(end.y));
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return out + QLatin1Char('Z');
}

} // namespace

AppIcon::Mark AppIcon::mark(double size, bool fullBleed) {
    Mark m;
    // Desktops show icons side by side: a small margin keeps the tile from touching its
    // neighbours, none at the smallest sizes where every pixel counts.
    const double margin = size >= kDetailFrom && !fullBleed ? size * 0.06 : 0;
    m.tile = QRectF(margin, margin, size - 2 * margin, size - 2 * margin);
    // Full bleed, the corners follow the ones iOS cuts, so that the stitched edge runs
    // along them.
    m.radius = m.tile.width() * (fullBleed ? 0.225 : 0.2);

    QPainterPath letter;
    letter.addText(0, 0, Brand::font(Face::Script, m.tile.height() * 0.78), QStringLiteral("T"));
    const QRectF box = letter.boundingRect();
    const bool ruled = size >= kRuleFrom;
    // The letter sits a little high when the rule takes the foot of the tile.
    const double height = m.tile.height() * (ruled ? 0.56 : 0.7);
    const double scale = height / box.height();
    const QPointF centre(m.tile.center().x(),
                         m.tile.top() + m.tile.height() * (ruled ? 0.44 : 0.5));
    QTransform place;
    place.translate(centre.x(), centre.y());
    place.scale(scale, scale);
    place.translate(-box.center().x(), -box.center().y());
    m.letter = place.map(letter);

    if (ruled) {
        const double thickness = std::max(1.0, m.tile.height() * 0.045);
        m.rule = QRectF(m.tile.center().x() - m.tile.width() * 0.27,
                        m.tile.top() + m.tile.height() * 0.8 - thickness / 2, m.tile.width() * 0.54,
                        thickness);
    }
    if (size >= kDetailFrom) {
        m.insetPen = m.tile.width() * 0.012;
        const double in = m.tile.width() * 0.055;
        m.inset = m.tile.adjusted(in, in, -in, -in);
    }
    return m;
}

void AppIcon::paint(QPainter &painter, int pixels, bool fullBleed) {
    const Mark m = mark(pixels, fullBleed);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    if (fullBleed)
        tile.addRect(m.tile);
    else
        tile.addRoundedRect(m.tile, m.radius, m.radius);
    if (pixels >= kDetailFrom) {
        Cloth::paintWool(painter, tile,
                         {Brand::burgundy(), 19, m.tile.width() / 90, m.tile.width() / 14, 0.8});
        Cloth::paintDrape(painter, tile, 0.6);
    } else {
        painter.fillPath(tile, Brand::burgundy());
    }
    if (!m.inset.isEmpty()) {
        QPen stitch(Brand::gold(), m.insetPen, Qt::DashLine);
        painter.setPen(stitch);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(m.inset, m.radius * 0.75, m.radius * 0.75);
    }
    // A soft shadow lifts the letter off the cloth, as the wordmark's does over a photograph.
    if (pixels >= kRuleFrom)
        painter.fillPath(m.letter.translated(0, pixels * 0.015), QColor(0, 0, 0, 70));
    painter.fillPath(m.letter, Brand::cream());
    if (!m.rule.isEmpty())
        painter.fillRect(m.rule, Brand::gold());
}

namespace {
// Android's adaptive icon: 108 dp a side, of which a circle of 66 dp is never masked away.
constexpr double kAdaptiveSide = 108;
constexpr double kAdaptiveSafe = 66;
} // namespace

void AppIcon::paintAdaptiveBackground(QPainter &painter, int pixels) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    square.addRect(0, 0, pixels, pixels);
    Cloth::paintWool(painter, square, {Brand::burgundy(), 19, pixels / 90.0, pixels / 14.0, 0.8});
    Cloth::paintDrape(painter, square, 0.6);
}

void AppIcon::paintAdaptiveForeground(QPainter &painter, int pixels) {
    // The full-bleed mark's letter and rule, laid out for a tile that just fits the circle
    // (its rule's ends, the farthest from the centre, stay inside it).
    const double tile = pixels * kAdaptiveSafe / kAdaptiveSide * 0.92;
    const Mark m = mark(tile, true);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.translate((pixels - tile) / 2, (pixels - tile) / 2);
    painter.fillPath(m.letter.translated(0, tile * 0.015), QColor(0, 0, 0, 70));
    painter.fillPath(m.letter, Brand::cream());
    if (!m.rule.isEmpty())
        painter.fillRect(m.rule, Brand::gold());
    painter.restore();
}

QByteArray AppIcon::svg() {
    constexpr int kSize = 256;
    const Mark m = mark(kSize);
    const QColor wool = Brand::burgundy();
    QString out;
    out += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                          "viewBox=\"0 0 %1 %1\">\n")
               .arg(kSize);
    out += QStringLiteral(
               "  <defs><linearGradient id=\"drape\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
               "<stop offset=\"0\" stop-color=\"%1\"/><stop offset=\"1\" stop-color=\"%2\"/>"
               "</linearGradient></defs>\n")
               .arg(hex(wool.lighter(115)), hex(wool.darker(140)));
    const auto num = [](double v) { return QString::number(v, 'f', 2); };
    out += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
                          "fill=\"url(#drape)\"/>\n")
               .arg(num(m.tile.x()), num(m.tile.y()), num(m.tile.width()), num(m.tile.height()),
                    num(m.radius));
    out += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
                          "fill=\"none\" stroke=\"%6\" stroke-width=\"%7\" "
                          "stroke-dasharray=\"%8 %8\"/>\n")
               .arg(num(m.inset.x()), num(m.inset.y()), num(m.inset.width()), num(m.inset.height()),
                    num(m.radius * 0.75), hex(Brand::gold()), num(m.insetPen), num(m.insetPen * 4));
    out += QStringLiteral("  <path transform=\"translate(0 %1)\" fill=\"#000000\" "
                          "fill-opacity=\"0.27\" d=\"%2\"/>\n")
               .arg(num(kSize * 0.015), pathData(m.letter));
    out += QStringLiteral("  <path fill=\"%1\" d=\"%2\"/>\n")
               .arg(hex(Brand::cream()), pathData(m.letter));
    out += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
               .arg(num(m.rule.x()), num(m.rule.y()), num(m.rule.width()), num(m.rule.height()),
                    hex(Brand::gold()));
    out += QStringLiteral("</svg>\n");
    return out.toUtf8();
}

QStringList AppIcon::writePhoneArt(const QString &dir) {
    QStringList errors;
    // A square picture of `size` pixels; opaque ones (iOS cuts its own rounded corners out of
    // an icon with no transparency) start from the wool's colour.
    const auto save = [&](const QString &relative, int size, bool opaque,
                          const std::function<void(QPainter &)> &draw) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(opaque ? Brand::burgundy() : QColor(Qt::transparent));
        {
            QPainter painter(&image);
            draw(painter);
        }
        const QString path = QDir(dir).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QSaveFile file(path);
        QImageWriter writer(&file, "png");
        const QImage out = image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        if (!file.open(QIODevice::WriteOnly) || !writer.write(out) || !file.commit())
            errors << QStringLiteral("%1: %2").arg(path, file.errorString());
    };
    const auto write = [&](const QString &relative, int size, bool opaque) {
        save(relative, size, opaque, [&](QPainter &painter) { paint(painter, size, opaque); });
    };
    // Android's launcher densities: 48 dp at 1, 1.5, 2, 3 and 4 pixels per dp.
    const std::pair<const char *, int> densities[] = {
        {"mdpi", 48}, {"hdpi", 72}, {"xhdpi", 96}, {"xxhdpi", 144}, {"xxxhdpi", 192}};
    for (const auto &[name, size] : densities) {
        const QString folder = QStringLiteral("android/res/mipmap-%1/").arg(QLatin1String(name));
        write(folder + QStringLiteral("icon.png"), size, false);
        const int side = size * int(kAdaptiveSide) / 48;
        save(folder + QStringLiteral("icon_background.png"), side, false,
             [side](QPainter &painter) { paintAdaptiveBackground(painter, side); });
        save(folder + QStringLiteral("icon_foreground.png"), side, false,
             [side](QPainter &painter) { paintAdaptiveForeground(painter, side); });
    }
    // Android 8 and later take the adaptive icon over the pictures of the same name.
    const QString adaptive = QDir(dir).filePath(QStringLiteral("android/res/mipmap-anydpi-v26/icon.xml"));
    QDir().mkpath(QFileInfo(adaptive).path());
    QSaveFile xml(adaptive);
    if (!xml.open(QIODevice::WriteOnly) ||
        xml.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                  "<adaptive-icon xmlns:android=\"http://schemas.android.com/apk/res/android\">\n"
                  "    <background android:drawable=\"@mipmap/icon_background\"/>\n"
                  "    <foreground android:drawable=\"@mipmap/icon_foreground\"/>\n"
                  "</adaptive-icon>\n") < 0 ||
        !xml.commit())
        errors << QStringLiteral("%1: %2").arg(adaptive, xml.errorString());
    write(QStringLiteral("ios/AppIcon.png"), 1024, true);
    // 180 points on the launch screen at 3 pixels per point.
    write(QStringLiteral("ios/LaunchMark.png"), 540, false);
    return errors;
}

QStringList AppIcon::writeTheme(const QString &dir) {
    QStringList errors;
    const auto save = [&](const QString &relative, const std::function<bool(QSaveFile &)> &write) {
        const QString path = QDir(dir).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !write(file) || !file.commit())
            errors << QStringLiteral("%1: %2").arg(path, file.errorString());
    };
    for (const int size : kSizes) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            paint(painter, size);
        }
        save(QStringLiteral("hicolor/%1x%1/apps/%2.png").arg(size).arg(id()), [&](QSaveFile &file) {
            QImageWriter writer(&file, "png");
            return writer.write(image.convertToFormat(QImage::Format_ARGB32));
        });
    }
    save(QStringLiteral("hicolor/scalable/apps/%1.svg").arg(id()),
         [](QSaveFile &file) { return file.write(svg()) >= 0; });
    return errors;
}

} // namespace assetgen
