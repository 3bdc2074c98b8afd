#include "tests/support/Pictures.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <limits>

QImage detailedPicture(QSize size, QColor tint) {
    QImage image(size, QImage::Format_RGB32);
    quint32 noise = 2166136261u;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 29);
            // Lines every 6 pixels each way, over gradients: detail a coarse copy loses.
            const int lines = (x % 6 == 0 || y % 6 == 0) ? 60 : 0;
            const int r = (x * 200 / std::max(1, size.width()) + grain + lines) % 256;
            const int g = (y * 200 / std::max(1, size.height()) + grain + lines) % 256;
            const int b = ((x + y) * 100 / std::max(1, size.width()) + lines) % 256;
            line[x] = qRgb(r * tint.red() / 255, g * tint.green() / 255, b * tint.blue() / 255);
        }
    }
    return image;
}

bool writePicture(const QString &root, const QString &name, const QImage &picture) {
    const QString path = QDir(root).filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    const bool jpeg = name.endsWith(QLatin1String(".jpg"));
    return picture.save(path, jpeg ? "JPEG" : "PNG", jpeg ? 92 : -1);
}

double meanDifference(const QImage &a, const QImage &b) {
    if (a.size() != b.size() || a.isNull())
        return std::numeric_limits<double>::infinity();
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            sum += std::abs(qRed(p[col]) - qRed(q[col])) +
                   std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}

QImage shownAt(const QImage &file, QSize size) {
    return file.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}
