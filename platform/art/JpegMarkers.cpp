#include "platform/art/JpegMarkers.h"

#include <cstring>

namespace tl::jpegmarkers {

namespace {
constexpr uchar kMarker = 0xFF;
constexpr uchar kStartOfImage = 0xD8;
constexpr uchar kEndOfImage = 0xD9;
constexpr uchar kStartOfScan = 0xDA;

bool restart(uchar m) {
    return m >= 0xD0 && m <= 0xD7;
}
// Start-of-frame markers: every 0xC0-0xCF but the tables (C4 Huffman, C8 reserved, CC arithmetic).
bool frame(uchar m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}
} // namespace

Layout read(const QByteArray &bytes) {
    Layout layout;
    const auto *const p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 4 || p[0] != kMarker || p[1] != kStartOfImage)
        return layout;
    qsizetype at = 2;
    bool scanned = false;
    const auto ranOut = [&layout] {
        layout.ranOut = true;
        return layout;
    };
    while (true) {
        if (at + 2 > n)
            return ranOut();
        if (p[at] != kMarker)
            return layout; // no marker where the structure puts one
        const uchar marker = p[at + 1];
        if (marker == kMarker) { // fill byte
            ++at;
            continue;
        }
        if (marker == kEndOfImage) {
            layout.complete = scanned && layout.size.isValid();
            layout.end = at + 2;
            return layout;
        }
        if (marker == 0x01 || restart(marker)) { // no length
            at += 2;
            continue;
        }
        if (at + 4 > n)
            return ranOut();
        const qsizetype length = qsizetype(p[at + 2]) << 8 | p[at + 3];
        if (length < 2)
            return layout;
        if (at + 2 + length > n)
            return ranOut();
        if (frame(marker) && !layout.size.isValid() && length >= 7) {
            const int height = int(p[at + 5]) << 8 | p[at + 6];
            const int width = int(p[at + 7]) << 8 | p[at + 8];
            if (width > 0 && height > 0)
                layout.size = QSize(width, height);
        }
        at += 2 + length;
        if (marker != kStartOfScan)
            continue;
        scanned = true;
        // The coded data: a 0xFF in it is followed by 0x00 (a stuffed byte) or a restart
        // marker; any other marker ends it. Whatever is not a marker before that (even bytes a
        // writer left between the last scan and the end) belongs to the scan.
        while (at < n) {
            const auto *next =
                static_cast<const uchar *>(std::memchr(p + at, kMarker, std::size_t(n - at)));
            if (!next)
                return ranOut(); // the data runs to the end of the file: cut off
            at = next - p;
            if (at + 1 >= n)
                return ranOut();
            const uchar m = p[at + 1];
            if (m == 0x00 || restart(m) || m == kMarker) {
                at += m == kMarker ? 1 : 2;
                continue;
            }
            break;
        }
    }
}

} // namespace tl::jpegmarkers
