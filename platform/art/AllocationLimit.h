#pragma once

#include <QSize>
#include <QString>

namespace tl {

// The one limit on a decoded picture's memory, for every decoder: Qt's image allocation limit
// (QImageReader::setAllocationLimit, in MiB; 0 for none). Empty when a picture of `size` at
// `bitsPerPixel` fits, else why it does not, in words for a warning.
QString pastAllocationLimit(QSize size, int bitsPerPixel = 32);

} // namespace tl
