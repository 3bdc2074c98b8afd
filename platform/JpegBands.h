#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>

class QThreadPool;

namespace tl::jpegbands {

// A JPEG's rows are coded one after another, so one decoder cannot be split; but a decoder
// can skip rows at a fraction of what decoding them costs. Several decoders, each starting
// further down and decoding fewer rows, therefore finish a large picture together in about
// half the time of one, and share the cost of first touching its memory.

// Whether this build can decode in bands (it needs libjpeg-turbo).
bool available();

// What skipping a row costs against decoding it, for a file of `bytes` holding `pixels`: the
// reading of its compressed data, which no skip avoids, against everything else.
double skipCost(qint64 bytes, qint64 pixels);

// The first row of each band, for a picture of `height` rows decoded in at most `bands`
// bands whose boundaries fall on multiples of `rowGroup` rows; the bands further down are
// shorter, by what skipping to their start costs.
QList<int> bandStarts(int height, int rowGroup, int bands, double skipCost);

// Decodes a whole baseline JPEG into an opaque RGB32 image, the first band on the calling
// thread and the others on `helpers`. Returns a null image when the file is not one this
// decodes (progressive, CMYK, small, past the image allocation limit that every decoder
// keeps, damaged in any way, or no libjpeg-turbo in the build): the general reader then
// decodes it, and reports what is wrong with it.
QImage decode(const QByteArray &bytes, QThreadPool &helpers, int bands);

// Decodes any baseline JPEG whose header reads clean as decode() does: a large one in up to
// `bands` bands shared with `helpers` when given, any other on the calling thread alone. A
// null image with `damaged` set means the library found the picture's data damaged (garbled
// or breaking off); without it, the file is not one this decodes and the general reader is
// asked. The answer is the same whatever the number of bands.
QImage decodePlain(const QByteArray &bytes, QThreadPool *helpers, int bands, bool *damaged);

// Less of a picture, for less work: at `eighths` / 8 of its size (1 to 8; the library scales in
// its transform), and of that only the pixels of `part` when it is not null (rows above and
// below it are skipped or never read, columns beside it never transformed). The image holds
// exactly the pixels of `part` that lie in the picture, the same as those the whole picture
// has there at that scale; `made`, when given, says where they lie in it, and `whole` the
// size of the whole picture at that scale. Otherwise as decodePlain.
QImage decodePart(const QByteArray &bytes, QThreadPool *helpers, int bands, bool *damaged,
                  int eighths, QRect part, QRect *made, QSize *whole);

// Whether the library, reading through the coded data of any JPEG (progressive, CMYK or any
// other that decodePlain leaves to the general reader), finds it damaged: garbled, or
// breaking off before the picture ends. The general reader shows such damage grey and says
// nothing. False when the header itself does not read (the general reader names that), and
// in a build without libjpeg-turbo.
bool dataDamaged(const QByteArray &bytes);

} // namespace tl::jpegbands
