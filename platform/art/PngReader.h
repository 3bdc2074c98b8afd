#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace tl::pngreader {

// What a decode gave: the picture at the size asked, RGB32 when every pixel is opaque and
// premultiplied ARGB32 otherwise; or a null image and why.
struct Decoded {
    QImage image;
    QSize whole;         // the file's own size, when its header reads
    bool cutOff = false; // the data ends before the picture does
    QString damaged;     // the data is damaged: the library's words for it
    QString refused;     // not a PNG the library reads: why
};

// Whether this build has the library.
bool available();

// Decodes a PNG file's bytes, scaled to `to` pixels (its own size when empty) as it is read,
// one row at a time: a file whose picture is far larger than `to` needs memory for `to`
// alone (an interlaced one excepted, which is read whole first). The image allocation limit
// holds for what is allocated. Nothing is printed.
Decoded decode(const QByteArray &bytes, QSize to = {});

} // namespace tl::pngreader
