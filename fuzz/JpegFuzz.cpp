// The app's JPEG decoding on arbitrary bytes. The banded decoder must give one answer in any
// number of bands (the picture, "damaged", or "not one it decodes"); the decoder of every coding
// must give the same answer as the banded one wherever that one decodes, both ways; a part must
// have the whole picture's pixels; and a picture that Qt's reader also makes must have its
// pixels (a colour profile is carried by Qt's picture and changes none of them).
#include "platform/art/JpegBands.h"

#include <QBuffer>
#include <QImageReader>
#include <QThreadPool>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QThreadPool *g_helpers = nullptr;
// Small enough that a header claiming a huge picture is refused quickly.
constexpr int kFuzzLimitMiB = 64;

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "jpeg_fuzz: %s\n", what);
    std::abort();
}

// Whether two opaque pictures have the same pixels, whatever else they carry.
bool samePixels(const QImage &a, const QImage &b) {
    if (a.size() != b.size())
        return false;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row) {
        if (std::memcmp(x.constScanLine(row), y.constScanLine(row), std::size_t(x.width()) * 4) !=
            0)
            return false;
    }
    return true;
}

QImage generalRead(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpg");
    return reader.read();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    QImageReader::setAllocationLimit(kFuzzLimitMiB);
    g_helpers = new QThreadPool; // reachable until exit: no teardown races libFuzzer's exit
    g_helpers->setMaxThreadCount(3);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using tl::jpegbands::Decoded;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Decoded alone = tl::jpegbands::decodePart(bytes, nullptr, 1, 8);
    const Decoded inBands = tl::jpegbands::decodePart(bytes, g_helpers, 4, 8);
    if (alone.image.isNull() != inBands.image.isNull())
        fail("one band and four disagree on whether there is a picture");
    if (alone.damaged != inBands.damaged)
        fail("one band and four disagree on whether the picture is damaged");
    if (!samePixels(alone.image, inBands.image))
        fail("one band and four give different pixels");
    if (alone.damaged && !alone.image.isNull())
        fail("a damaged picture was given");

    // Where the banded decoder decodes the file at all, the decoder of every coding says the
    // same of it, either way round, and makes the same pixels.
    const Decoded any = tl::jpegbands::decodeAny(bytes, 8);
    const bool plain = !alone.image.isNull() || alone.damaged;
    if (plain && any.damaged != alone.damaged)
        fail("the decoders of one coding and of every coding disagree on damage");
    if (plain && !samePixels(any.image, alone.image))
        fail("the decoders of one coding and of every coding give different pixels");
    if (any.damaged && !any.image.isNull())
        fail("a damaged picture was given by the decoder of every coding");

    // A part at a smaller scale has the pixels the whole has there.
    if (!alone.image.isNull() && size > 0) {
        const int eighths = 1 + data[size - 1] % 8;
        const Decoded whole = tl::jpegbands::decodePart(bytes, nullptr, 1, eighths);
        if (whole.image.isNull())
            fail("a picture decoded whole does not decode scaled");
        const QRect part(whole.whole.width() / 4, whole.whole.height() / 3,
                         std::max(1, whole.whole.width() / 2),
                         std::max(1, whole.whole.height() / 3));
        const Decoded piece = tl::jpegbands::decodePart(bytes, g_helpers, 4, eighths, part);
        if (!piece.image.isNull() && !samePixels(piece.image, whole.image.copy(piece.made)))
            fail("a part has pixels other than the whole's");
    }

    // Where Qt's reader makes a picture too it has the same pixels. Qt's reader refuses some
    // files that the library decodes without a warning (it is stricter about what precedes
    // the picture): the app then shows what the library made of them.
    if (!any.image.isNull()) {
        const QImage general = generalRead(bytes);
        if (!general.isNull() && !samePixels(general, any.image))
            fail("pixels other than the general reader's");
    }
    return 0;
}
