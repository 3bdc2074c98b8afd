#include "tests/support/Ink.h"

#include "platform/Text.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

constexpr double kInkScale = 4; // pixels a unit

} // namespace

QRectF inkOf(tl::Text *text) {
    const QRectF box = text->boundingRect();
    // Glyphs may reach out of the advance box (swashes, italics): room on every side.
    const double margin = text->fontSize();
    const QRectF area = box.adjusted(-margin, -margin, margin, margin);
    QImage image(QSize(int(std::ceil(area.width() * kInkScale)),
                       int(std::ceil(area.height() * kInkScale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(kInkScale, kInkScale);
        painter.translate(-area.topLeft());
        text->paint(&painter, nullptr, nullptr);
    }
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // A faint fringe is not what a reader sees of a letter.
            if (qAlpha(line[x]) < 96)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return QRectF(area.left() + left / kInkScale, area.top() + top / kInkScale,
                  (right - left + 1) / kInkScale, (bottom - top + 1) / kInkScale);
}
