#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>

class QThreadPool;

namespace tl::jpegbands {

// A JPEG's rows are coded one after another, so one decoder cannot be split; but a decoder
// can skip rows at a fraction of what decoding them costs. Several decoders, each starting
// further down and decoding fewer rows, therefore finish a large picture together in about
// half the time of one, and share the cost of first touching its memory.

// Whether this build can decode with the library (it needs libjpeg-turbo).
bool available();

// What skipping a row costs against decoding it, for a file of `bytes` holding `pixels`: the
// reading of its compressed data, which no skip avoids, against everything else.
double skipCost(qint64 bytes, qint64 pixels);

// The first row of each band, for a picture of `height` rows decoded in at most `bands`
// bands whose boundaries fall on multiples of `rowGroup` rows; the bands further down are
// shorter, by what skipping to their start costs.
QList<int> bandStarts(int height, int rowGroup, int bands, double skipCost);

// What a decode gave: the pixels (opaque RGB32) of `made` in the whole picture of `whole`
// pixels at the scale asked; a null image when there are none.
struct Decoded {
    QImage image;
    QRect made;
    QSize whole;
    // The library found the picture's data damaged (garbled, or breaking off before its end).
    bool damaged = false;
    // Why a file is not one the library reads at all (not a JPEG, a header it refuses), in its
    // own words; empty otherwise.
    QString refused;
    // Why it is not decoded although it could be: it would take more memory than a picture may.
    QString pastLimit;
};

// The whole picture's size at `eighths` / 8 of its own (1 to 8; the library scales in its
// transform), from the header; invalid when the header does not read.
QSize scaledSize(const QByteArray &bytes, int eighths);

// A baseline (single-scan) colour or grey picture, at `eighths` / 8, and of that only the
// pixels of `part` when it is not null (rows above and below it are skipped or never read,
// columns beside it never transformed); a large one in up to `bands` bands shared with
// `helpers` when given. The pixels are those the whole picture has there, whatever the number
// of bands. A null image, not damaged and not refused, for a file this does not decode (other
// codings, or no libjpeg-turbo in the build): decodeAny() reads those. A picture past the
// image allocation limit is refused. Decoding the whole picture reads on to the end marker,
// so that a verdict on what follows the last scan is that of decodeAny().
Decoded decodePart(const QByteArray &bytes, QThreadPool *helpers, int bands, int eighths,
                   QRect part = {});

// The same as decodePart for one thread, each row handed to `row` as it is decoded instead of
// being kept: the rows of `part` (at `eighths` / 8), top to bottom, each with its columns from
// part's left. The result holds no image; `made` says what was handed.
Decoded decodeRows(const QByteArray &bytes, int eighths, QRect part,
                   const std::function<void(const uchar *row)> &row);

// Any JPEG the library reads (progressive, CMYK and YCCK as Qt's reader shows them, grey),
// whole, at `eighths` / 8, on the calling thread, read through to its end marker. Bytes a writer
// left between the last scan and the end marker are no damage, in any coding.
Decoded decodeAny(const QByteArray &bytes, int eighths);

} // namespace tl::jpegbands
