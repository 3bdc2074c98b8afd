#pragma once

#include <QByteArray>
#include <QSize>

namespace tl::jpegmarkers {

// What a JPEG's markers say, read by walking them as a decoder does: segment by segment, the
// coded data of each scan up to the next marker that is not a restart, until the end marker.
struct Layout {
    QSize size;            // from the frame header; invalid when none reads
    bool complete = false; // the end marker comes after a scan, where the structure puts it
    qsizetype end = 0;     // bytes up to and including the end marker, when complete
    // The bytes ran out before the end marker (a file cut off), rather than holding something
    // that is not a marker where one belongs.
    bool ranOut = false;
};

// Whatever follows the end marker (a phone's motion video, another picture) is not the
// picture's and is not read: bytes there, FF DA or not, change nothing.
Layout read(const QByteArray &bytes);

} // namespace tl::jpegmarkers
