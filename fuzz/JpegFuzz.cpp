// The app's JPEG decoding on arbitrary bytes, against Qt's reader on the same bytes. The
// decoder of our own must give one answer in any number of bands (the picture, "damaged", or
// "not one it decodes"), and a picture both give must be the same, pixel for pixel.
#include "platform/ImageDecoder.h"
#include "platform/JpegBands.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QThreadPool>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QThreadPool *g_helpers = nullptr;
// Small enough that a header claiming a huge picture is refused quickly.
constexpr int kFuzzLimitMiB = 64;

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "jpegbands: %s\n", what);
    std::abort();
}

QImage generalRead(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpg");
    const QImage image = reader.read();
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    QImageReader::setAllocationLimit(kFuzzLimitMiB);
    g_helpers = new QThreadPool; // reachable until exit: no teardown races libFuzzer's exit
    g_helpers->setMaxThreadCount(3);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    bool damagedAlone = false;
    bool damagedInBands = false;
    const QImage alone = tl::jpegbands::decodePlain(bytes, nullptr, 1, &damagedAlone);
    const QImage inBands = tl::jpegbands::decodePlain(bytes, g_helpers, 4, &damagedInBands);
    if (alone.isNull() != inBands.isNull())
        fail("one band and four disagree on whether there is a picture");
    if (damagedAlone != damagedInBands)
        fail("one band and four disagree on whether the picture is damaged");
    if (alone != inBands)
        fail("one band and four give different pixels");
    if (damagedAlone && !alone.isNull())
        fail("a damaged picture was given");
    // The check that progressive and CMYK files get reads the same data the same way.
    const bool damagedByCheck = tl::jpegbands::dataDamaged(bytes);
    if (damagedAlone && !damagedByCheck)
        fail("the data check finds no damage where the decoder did");
    // Where both give a picture it is the same one. Qt's reader refuses some files that the
    // library decodes without a warning (it is stricter about what precedes the picture): the
    // app then shows what the library made of them.
    if (!alone.isNull()) {
        const QImage general = generalRead(bytes);
        if (!general.isNull() && (general.size() != alone.size() || general != alone))
            fail("pixels other than the general reader's");
    }
    return 0;
}
