#include "platform/art/PictureDecoder.h"

#include "platform/SafeFile.h"
#include "platform/art/AllocationLimit.h"
#include "platform/art/JpegBands.h"
#include "platform/art/JpegMarkers.h"
#include "platform/art/PngReader.h"
#include "platform/art/Resample.h"

#include <QBuffer>
#include <QImageReader>
#include <QThreadPool>
#include <algorithm>

namespace tl {

namespace {
// What a picture's file may hold: far past any picture that the allocation limit lets through.
constexpr qint64 kMostPictureFileBytes = qint64(256) << 20;
// Below about a megapixel a picture decodes in one band: the time bands save is smaller than
// what handing them out costs the other threads.
constexpr qint64 kBandedFromPixels = 1'000'000;
constexpr int kEighths = 8;

bool isJpeg(const QByteArray &bytes) {
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 &&
           uchar(bytes[2]) == 0xFF;
}

bool isPng(const QByteArray &bytes) {
    return bytes.startsWith("\x89PNG\r\n\x1a\n");
}

// The library's output size at m / 8: its own rounding, up.
QSize atEighths(QSize size, int m) {
    return {(size.width() * m + kEighths - 1) / kEighths,
            (size.height() * m + kEighths - 1) / kEighths};
}

// The least scale in eighths at which the library's picture is no smaller than `target`: one
// of those its fast transforms make (1, 2, 4 or 8 eighths; the others take twice as long for
// fewer pixels).
int eighthsFor(QSize size, QSize target) {
    for (int m = 1; m < kEighths; m *= 2) {
        const QSize at = atEighths(size, m);
        if (at.width() >= target.width() && at.height() >= target.height())
            return m;
    }
    return kEighths;
}

PictureDecoder::Result fault(const QString &why) {
    PictureDecoder::Result r;
    r.fault = why;
    return r;
}

// A build without the libraries: Qt's own readers, scaled as they read where they can, whole.
PictureDecoder::Result decodeWithQt(QByteArray bytes, const char *format, QSize pixels) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    if (!pixels.isEmpty())
        reader.setScaledSize(pixels);
    QImage image = reader.read();
    if (image.isNull())
        return fault(reader.errorString());
    if (!pixels.isEmpty() && image.size() != pixels)
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image = std::move(image).convertToFormat(
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    PictureDecoder::Result r;
    r.whole = image.size();
    r.rect = image.rect();
    r.image = std::move(image);
    return r;
}

PictureDecoder::Result decodeJpeg(const QByteArray &bytes, QSize pixels, QRect part,
                                  QThreadPool *helpers) {
    const jpegmarkers::Layout layout = jpegmarkers::read(bytes);
    if (!layout.complete && layout.ranOut)
        return fault(PictureDecoder::cutOff());
    const QSize own = layout.size;
    if (own.isEmpty()) {
        // No frame where the markers lead: the library says what it makes of the file.
        const jpegbands::Decoded d = jpegbands::decodeAny(bytes, kEighths);
        if (d.image.isNull() && !d.damaged) {
            return fault(
                QStringLiteral("it is not a JPEG picture the app reads: %1")
                    .arg(d.refused.isEmpty() ? QStringLiteral("it has no frame") : d.refused));
        }
        return fault(PictureDecoder::damaged());
    }
    const QSize target = pixels.isEmpty() ? own : pixels;
    const int m = eighthsFor(own, target);
    const QSize decoded = atEighths(own, m);
    const QRect whole(QPoint(0, 0), target);
    const QRect wanted = part.isNull() ? whole : part & whole;
    if (wanted.isEmpty())
        return fault(QStringLiteral("nothing of it is asked for"));
    // What is held at the end, whichever way it is decoded: the part asked for (the library's
    // own decode on the way is held to the limit as it is made).
    if (const QString why = pastAllocationLimit(wanted.size()); !why.isEmpty())
        return fault(why);
    const bool same = decoded == target;
    const Resample resample(decoded, target);
    const QRect source = same ? wanted : resample.sourceOf(wanted);
    // The library's own picture is held whole when decoded in bands, and only row by row on one
    // thread: held to the limit either way, so that the number of cores cannot decide.
    if (const QString why = pastAllocationLimit(source.size()); !why.isEmpty())
        return fault(why);
    const bool banded = helpers && qint64(source.width()) * source.height() >= kBandedFromPixels;
    const QRect cropped = source == QRect(QPoint(0, 0), decoded) ? QRect() : source;
    if (!banded && !same) {
        // On one thread, each row resampled as it comes: the library's picture is never held
        // whole beside the one it becomes.
        Resample::Rows rows(resample, wanted, QImage::Format_RGB32);
        const jpegbands::Decoded streamed =
            jpegbands::decodeRows(bytes, m, cropped, [&rows](const uchar *row) { rows.push(row); });
        if (streamed.damaged)
            return fault(PictureDecoder::damaged());
        if (streamed.whole == decoded && rows.done()) {
            PictureDecoder::Result r;
            r.whole = target;
            r.rect = wanted;
            r.image = rows.take();
            return r;
        }
    }
    jpegbands::Decoded d = jpegbands::decodePart(
        bytes, banded ? helpers : nullptr, banded ? helpers->maxThreadCount() + 1 : 1, m, cropped);
    if (d.image.isNull() && !d.damaged && d.refused.isEmpty() && d.pastLimit.isEmpty()) {
        // Progressive, CMYK and the like: whole, on this thread.
        d = jpegbands::decodeAny(bytes, m);
    }
    if (d.damaged)
        return fault(PictureDecoder::damaged());
    if (!d.pastLimit.isEmpty())
        return fault(d.pastLimit);
    if (d.image.isNull()) {
        return fault(
            d.refused.isEmpty()
                ? QStringLiteral("it is not a JPEG picture the app reads")
                : QStringLiteral("it is not a JPEG picture the app reads: %1").arg(d.refused));
    }
    if (d.whole != decoded)
        return fault(PictureDecoder::damaged()); // the header said one size, the data another
    PictureDecoder::Result r;
    r.whole = target;
    r.rect = wanted;
    if (same) {
        r.image = d.made == wanted ? std::move(d.image)
                                   : d.image.copy(wanted.translated(-d.made.topLeft()));
        return r;
    }
    r.image = resample.scale(d.image, d.made, wanted, helpers);
    if (r.image.isNull())
        return fault(QStringLiteral("there is not memory enough for it"));
    return r;
}

PictureDecoder::Result decodePng(const QByteArray &bytes, QSize pixels) {
    pngreader::Decoded d = pngreader::decode(bytes, pixels);
    if (d.cutOff)
        return fault(PictureDecoder::cutOff());
    if (!d.damaged.isEmpty())
        return fault(QStringLiteral("the file is damaged: %1").arg(d.damaged));
    if (d.image.isNull()) {
        return fault(
            d.refused.isEmpty()
                ? QStringLiteral("it is not a PNG picture the app reads")
                : QStringLiteral("it is not a PNG picture the app reads: %1").arg(d.refused));
    }
    PictureDecoder::Result r;
    r.whole = d.image.size();
    r.rect = d.image.rect();
    r.image = std::move(d.image);
    return r;
}

// A picture that is clear around what it draws (a bar across a screen-sized frame) is kept as
// what it draws: the rest is neither held nor blended in every frame.
constexpr double kTrimUpToShare = 0.75;

void trimClearEdges(PictureDecoder::Result &r) {
    const QImage &image = r.image;
    if (image.format() != QImage::Format_ARGB32_Premultiplied || image.isNull())
        return;
    int top = image.height();
    int bottom = -1;
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first < 0)
            continue;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (bottom < 0) {
        // Clear all over: one clear pixel stands for it.
        r.image = image.copy(0, 0, 1, 1);
        r.rect = QRect(r.rect.topLeft(), QSize(1, 1));
        return;
    }
    const QRect drawn(left, top, right - left + 1, bottom - top + 1);
    if (double(drawn.width()) * drawn.height() >
        kTrimUpToShare * double(image.width()) * image.height())
        return;
    r.image = image.copy(drawn);
    r.rect = drawn.translated(r.rect.topLeft());
}

} // namespace

QString PictureDecoder::damaged() {
    return QStringLiteral("the file is damaged: the picture breaks off or is garbled");
}

QString PictureDecoder::cutOff() {
    return QStringLiteral("the file ends before the picture does");
}

PictureDecoder::Result PictureDecoder::decode(const Wanted &wanted, QImage::Format opaque,
                                              QImage::Format alpha, QThreadPool *bandHelpers) {
    // Read once, through the check that refuses pipes and devices before they are opened.
    tl::Result<QByteArray> read = readFileSafely(wanted.path, kMostPictureFileBytes);
    if (!read)
        return fault(read.error());
    const QByteArray bytes = std::move(read).value();
    if (bytes.isEmpty())
        return fault(QStringLiteral("the file is empty"));
    Result r;
    if (isJpeg(bytes) && !jpegbands::available())
        r = decodeWithQt(bytes, "jpeg", wanted.pixels);
    else if (isJpeg(bytes))
        r = decodeJpeg(bytes, wanted.pixels, wanted.part, bandHelpers);
    else if (isPng(bytes) && !pngreader::available())
        r = decodeWithQt(bytes, "png", wanted.pixels);
    else if (isPng(bytes))
        r = decodePng(bytes, wanted.pixels);
    else
        return fault(QStringLiteral("it is not a JPEG or PNG picture"));
    if (r.image.isNull())
        return r;
    trimClearEdges(r);
    // As the platform's pixmaps keep it, so that making one copies nothing.
    const bool clear = r.image.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage::Format kept = clear ? alpha : opaque;
    if (r.image.format() != kept)
        r.image = std::move(r.image).convertToFormat(kept);
    return r;
}

} // namespace tl
