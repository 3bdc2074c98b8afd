#include "platform/art/PngReader.h"

#include "platform/art/AllocationLimit.h"
#include "platform/art/Resample.h"

#include <QList>
#include <QSysInfo>
#include <algorithm>
#include <csetjmp>
#include <cstring>
#if TESSALINE_PNG_READER
#include <png.h>
#endif

namespace tl::pngreader {

#if TESSALINE_PNG_READER

bool available() {
    return true;
}

namespace {

// What the library's callbacks share: the bytes being read and where a fault goes.
struct Reading {
    const QByteArray *bytes = nullptr;
    qsizetype at = 0;
    bool ranOut = false;
    QString fault;
    std::jmp_buf jump;
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto *reading = static_cast<Reading *>(png_get_error_ptr(png));
    if (reading->fault.isEmpty())
        reading->fault = QString::fromLatin1(message);
    std::longjmp(reading->jump, 1);
}

// Warnings are about what the picture does not need (a colour profile it holds wrong, say).
void onWarning(png_structp, png_const_charp) {}

void onRead(png_structp png, png_bytep into, png_size_t length) {
    auto *reading = static_cast<Reading *>(png_get_io_ptr(png));
    const qsizetype left = reading->bytes->size() - reading->at;
    if (qsizetype(length) > left) {
        reading->ranOut = true;
        png_error(png, "the file ends before the picture does");
    }
    std::memcpy(into, reading->bytes->constData() + reading->at, length);
    reading->at += qsizetype(length);
}

// A row of BGRA with straight alpha made premultiplied, in place.
void premultiply(uchar *row, int width) {
    auto *p = reinterpret_cast<quint32 *>(row);
    for (int x = 0; x < width; ++x)
        p[x] = qPremultiply(p[x]);
}

bool everyPixelOpaque(const QImage &image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

// One row, or false when the library gave up on the file. Its own jump: the rows are read from
// inside the scaling, whose frames the library's fault must not jump over.
bool readRow(Reading &reading, png_structp png, uchar *into) {
    if (setjmp(reading.jump))
        return false;
    png_read_row(png, into, nullptr);
    return true;
}

// The decode itself, its outcome in `r` and the library's structures in `png`/`info`:
// whatever it changes lives outside the frame that the library's faults jump back to.
void read(Reading &reading, png_structp png, png_infop info, QSize to, Decoded &r,
          QList<uchar> &row, QImage &whole) {
    if (setjmp(reading.jump))
        return;
    png_set_read_fn(png, &reading, onRead);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colour = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    r.whole = QSize(int(std::min<png_uint_32>(width, 1u << 30)),
                    int(std::min<png_uint_32>(height, 1u << 30)));
    const QSize target = to.isEmpty() ? r.whole : to;
    const bool alpha = (colour & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // As BGRA bytes (a QImage's pixels on a little-endian machine), 8 bits a channel.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        png_set_bgr(png);
    else
        png_set_swap_alpha(png);
    if (!alpha)
        png_set_filler(png, 0xff,
                       QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FILLER_AFTER
                                                                     : PNG_FILLER_BEFORE);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(width) * 4) {
        r.refused = QStringLiteral("its pixels are laid out in a way the app does not read");
        return;
    }
    const QImage::Format format =
        alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const bool scaled = target != r.whole;
    // Read whole where the rows come in several passes, or where nothing is scaled.
    const bool readWhole = passes > 1 || !scaled;
    r.refused = pastAllocationLimit(readWhole ? r.whole : target);
    if (r.refused.isEmpty() && readWhole && scaled)
        r.refused = pastAllocationLimit(target);
    if (!r.refused.isEmpty())
        return;
    if (readWhole) {
        whole = QImage(r.whole, format);
        if (whole.isNull()) {
            r.refused = QStringLiteral("there is not memory enough for it");
            return;
        }
        for (int pass = 0; pass < passes; ++pass) {
            for (int y = 0; y < r.whole.height(); ++y) {
                if (!readRow(reading, png, whole.scanLine(y)))
                    return;
            }
        }
        if (alpha) {
            for (int y = 0; y < r.whole.height(); ++y)
                premultiply(whole.scanLine(y), r.whole.width());
        }
        r.image = scaled
                      ? Resample(r.whole, target)
                            .scale(whole, QRect(QPoint(0, 0), r.whole), QRect(QPoint(0, 0), target))
                      : whole;
        whole = QImage();
        return;
    }
    row.resize(qsizetype(width) * 4);
    r.image = Resample(r.whole, target).scaleRows(format, [&]() -> const uchar * {
        if (!readRow(reading, png, row.data()))
            return nullptr;
        if (alpha)
            premultiply(row.data(), int(width));
        return row.constData();
    });
}

} // namespace

Decoded decode(const QByteArray &bytes, QSize to) {
    Decoded r;
    if (bytes.size() < 8 ||
        png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.constData()), 0, 8)) {
        r.refused = QStringLiteral("it is not a PNG picture");
        return r;
    }
    Reading reading;
    reading.bytes = &bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, onError, onWarning);
    if (!png) {
        r.refused = QStringLiteral("there is not memory enough for it");
        return r;
    }
    png_infop info = png_create_info_struct(png);
    QList<uchar> row;
    QImage whole;
    if (info)
        read(reading, png, info, to, r, row, whole);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!reading.fault.isEmpty()) {
        r.image = QImage();
        if (reading.ranOut)
            r.cutOff = true;
        else if (r.whole.isValid())
            r.damaged = reading.fault;
        else
            r.refused = reading.fault;
        return r;
    }
    if (!r.refused.isEmpty()) {
        r.image = QImage();
        return r;
    }
    // A picture with an alpha channel whose every pixel is opaque needs no blending.
    if (r.image.format() == QImage::Format_ARGB32_Premultiplied && everyPixelOpaque(r.image))
        r.image.reinterpretAsFormat(QImage::Format_RGB32);
    return r;
}

#else

bool available() {
    return false;
}

Decoded decode(const QByteArray &, QSize) {
    return {};
}

#endif

} // namespace tl::pngreader
