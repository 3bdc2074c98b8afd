#include "platform/art/AllocationLimit.h"

#include <QImageReader>
#include <algorithm>

namespace tl {

QString pastAllocationLimit(QSize size, int bitsPerPixel) {
    const int limitMiB = QImageReader::allocationLimit();
    if (limitMiB <= 0)
        return {};
    // As Qt's readers count: whole 32-bit words a row.
    const qint64 bytesPerLine = (qint64(std::max(0, size.width())) * bitsPerPixel + 31) / 32 * 4;
    const qint64 bytes = bytesPerLine * std::max(0, size.height());
    if (bytes <= qint64(limitMiB) << 20)
        return {};
    return QStringLiteral("%1 x %2 pixels take %3 MiB, more than the %4 MiB a picture may take")
        .arg(size.width())
        .arg(size.height())
        .arg((bytes + (1 << 20) - 1) >> 20)
        .arg(limitMiB);
}

} // namespace tl
