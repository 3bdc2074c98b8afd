#include "platform/art/JpegBands.h"

#include "platform/art/PictureDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// A photograph-like picture: smooth colour with fine detail everywhere, so that every row of
// blocks codes something and a band that lands a row off shows.
QImage picture(QSize size, QImage::Format format = QImage::Format_RGB32) {
    QImage image(size, QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 28);
            line[x] = qRgb((x * 255 / size.width() + grain) % 256,
                           (y * 255 / size.height() + grain) % 256, ((x ^ y) + grain) % 256);
        }
    }
    return format == QImage::Format_RGB32 ? image : image.convertToFormat(format);
}

QByteArray jpeg(const QImage &image, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(82);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// What the general reader makes of the bytes, as the decoder keeps it.
QImage generalRead(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "jpg").read().convertToFormat(QImage::Format_RGB32);
}

// Damage that the library notices, inside the coded data (the middle of the file is well past
// the headers): a marker that has no place there.
QByteArray scrambled(QByteArray bytes) {
    const qsizetype middle = bytes.size() / 2;
    bytes[middle] = char(0xFF);
    bytes[middle + 1] = char(0xD5);
    return bytes;
}

class Helpers : public ::testing::Test {
protected:
    Helpers() { pool.setMaxThreadCount(5); }

    // The bytes as a file, decoded as the app decodes it: alone, or sharing bands with the
    // pool.
    tl::PictureDecoder::Result decodeFile(const QByteArray &bytes, QThreadPool *helpers,
                                          QSize pixels = {}, QRect part = {}) {
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        return tl::PictureDecoder::decode({path, pixels, part}, QImage::Format_RGB32,
                                          QImage::Format_ARGB32_Premultiplied, helpers);
    }

    QThreadPool pool;
    QTemporaryDir dir;
};

// --- Where the bands start ------------------------------------------------------------------

struct Plan {
    const char *label;
    int height;
    int rowGroup;
    int bands;
    double skipCost;
    int expectedBands;
};

void PrintTo(const Plan &p, std::ostream *os) {
    *os << p.label;
}

const Plan kPlans[] = {
    {"clipping", 1931, 16, 6, 0.45, 6},
    {"wideClipping", 1136, 16, 4, 0.55, 4},
    {"greyRows", 1000, 8, 4, 0.45, 4},
    {"freeSkips", 1024, 16, 4, 0.0, 4},
    {"oneBand", 1931, 16, 1, 0.45, 1},
    {"noBands", 1931, 16, 0, 0.45, 1},
    // Fewer row groups than bands: no band is empty, and the last ends inside its group.
    {"fewRows", 40, 16, 6, 0.45, 3},
    {"oneRowGroup", 16, 16, 6, 0.45, 1},
};

class BandStarts : public ::testing::TestWithParam<Plan> {};

TEST_P(BandStarts, CoverThePictureOnRowGroupsWithShorterBandsBelow) {
    const Plan p = GetParam();
    const QList<int> starts = tl::jpegbands::bandStarts(p.height, p.rowGroup, p.bands, p.skipCost);
    ASSERT_EQ(starts.size(), p.expectedBands);
    EXPECT_EQ(starts.first(), 0);
    QList<int> lengths;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1] : p.height;
        EXPECT_EQ(starts[i] % p.rowGroup, 0) << "band " << i;
        EXPECT_GT(end, starts[i]) << "band " << i << " is empty";
        lengths.append(end - starts[i]);
    }
    for (qsizetype i = 1; i < lengths.size(); ++i) {
        // Rounding to row groups may move a boundary by half a group either way.
        const int slack = p.rowGroup;
        if (p.skipCost > 0) {
            EXPECT_LE(lengths[i], lengths[i - 1] + slack) << "band " << i;
        } else {
            EXPECT_NEAR(lengths[i], lengths[0], slack) << "band " << i;
        }
    }
    if (p.skipCost > 0 && lengths.size() > 2) {
        EXPECT_LT(lengths.last(), lengths.first()) << "a band further down skips more";
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, BandStarts, ::testing::ValuesIn(kPlans),
                         [](const ::testing::TestParamInfo<Plan> &row) {
                             return std::string(row.param.label);
                         });

TEST(SkipCost, GrowsWithTheCodedBytesOfAPixel) {
    const qint64 pixels = 1'000'000;
    double before = 0;
    for (const qint64 bytes : {10'000, 100'000, 200'000, 1'000'000}) {
        const double cost = tl::jpegbands::skipCost(bytes, pixels);
        EXPECT_GT(cost, before) << bytes << " bytes";
        EXPECT_GT(cost, 0);
        EXPECT_LT(cost, 1);
        before = cost;
    }
    EXPECT_GT(tl::jpegbands::skipCost(0, pixels), 0) << "an empty file still plans bands";
    EXPECT_LT(tl::jpegbands::skipCost(pixels, 0), 1);
}

// --- What the bands decode -------------------------------------------------------------------

struct Kind {
    const char *label;
    QSize size;
    QImage::Format format;
};

void PrintTo(const Kind &k, std::ostream *os) {
    *os << k.label;
}

const Kind kKinds[] = {
    {"colour", QSize(1000, 720), QImage::Format_RGB32},
    // Neither side a whole number of blocks: the last band ends inside a row group.
    {"colourOddSize", QSize(1001, 703), QImage::Format_RGB32},
    {"wide", QSize(1900, 400), QImage::Format_RGB32},
    {"grey", QSize(900, 700), QImage::Format_Grayscale8},
};

class SameAsTheGeneralReader : public Helpers, public ::testing::WithParamInterface<Kind> {};

TEST_P(SameAsTheGeneralReader, InAnyNumberOfBands) {
    if (!tl::jpegbands::available())
        GTEST_SKIP() << "this build decodes no bands";
    const Kind k = GetParam();
    const QByteArray bytes = jpeg(picture(k.size, k.format));
    const QImage expected = generalRead(bytes);
    ASSERT_FALSE(expected.isNull());
    for (const int bands : {2, 3, 4, 6}) {
        const QImage banded = tl::jpegbands::decodePart(bytes, &pool, bands, 8).image;
        ASSERT_FALSE(banded.isNull()) << bands << " bands";
        EXPECT_EQ(banded.format(), QImage::Format_RGB32);
        EXPECT_TRUE(banded == expected) << bands << " bands: pixels differ";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SameAsTheGeneralReader, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind> &row) {
                             return std::string(row.param.label);
                         });

// A band whose thread has not started when the band above is done is decoded by the thread
// above: the picture never waits for a helper.
TEST(BandsTakenOver, WhenNoHelperStartsThePictureIsStillWhole) {
    if (!tl::jpegbands::available())
        GTEST_SKIP() << "this build decodes no bands";
    QThreadPool busy;
    busy.setMaxThreadCount(1);
    QSemaphore release;
    busy.start([&release] { release.acquire(); });

    const QByteArray bytes = jpeg(picture(QSize(1000, 720)));
    const QImage banded = tl::jpegbands::decodePart(bytes, &busy, 4, 8).image;
    release.release();
    busy.waitForDone(); // the late bands find their rows taken and stop
    ASSERT_FALSE(banded.isNull());
    EXPECT_TRUE(banded == generalRead(bytes));
}

struct Refused {
    const char *label;
    QByteArray (*bytes)();
    bool damaged; // the library found damage, rather than a file it does not decode in bands
};

void PrintTo(const Refused &r, std::ostream *os) {
    *os << r.label;
}

const QSize kLarge(1000, 720);

const Refused kRefused[] = {
    {"progressive", [] { return jpeg(picture(kLarge), true); }, false},
    {"cutOff", [] { return jpeg(picture(kLarge)).chopped(5000); }, true},
    {"damaged", [] { return scrambled(jpeg(picture(kLarge))); }, true},
    {"headerOnly", [] { return jpeg(picture(kLarge)).left(300); }, false},
    {"notAJpeg", [] { return QByteArray(4096, 'x'); }, false},
    {"empty", [] { return QByteArray(); }, false},
};

class NotDecodedInBands : public Helpers, public ::testing::WithParamInterface<Refused> {};

TEST_P(NotDecodedInBands, WhatIsNotAWholePlainPicture) {
    const tl::jpegbands::Decoded d = tl::jpegbands::decodePart(GetParam().bytes(), &pool, 4, 8);
    EXPECT_TRUE(d.image.isNull());
    EXPECT_EQ(d.damaged, GetParam().damaged);
}

INSTANTIATE_TEST_SUITE_P(Files, NotDecodedInBands, ::testing::ValuesIn(kRefused),
                         [](const auto &row) { return std::string(row.param.label); });

// The decoder of every coding reads what the banded one leaves: progressive, CMYK as Qt's
// reader shows it (inverted, as Adobe writes it), grey; the same pixels as Qt's reader.
struct Coding {
    const char *label;
    QByteArray (*bytes)();
};

void PrintTo(const Coding &c, std::ostream *os) {
    *os << c.label;
}

const Coding kCodings[] = {
    {"progressive", [] { return jpeg(picture(kLarge), true); }},
    {"progressiveGrey",
     [] { return jpeg(picture(QSize(300, 200), QImage::Format_Grayscale8), true); }},
    {"baseline", [] { return jpeg(picture(kLarge)); }},
    {"small", [] { return jpeg(picture(QSize(64, 48))); }},
};

class EveryCoding : public ::testing::TestWithParam<Coding> {};

TEST_P(EveryCoding, SameAsTheGeneralReader) {
    if (!tl::jpegbands::available())
        GTEST_SKIP() << "this build has no libjpeg-turbo";
    const QByteArray bytes = GetParam().bytes();
    const tl::jpegbands::Decoded d = tl::jpegbands::decodeAny(bytes, 8);
    ASSERT_FALSE(d.image.isNull()) << d.refused.toStdString();
    EXPECT_FALSE(d.damaged);
    EXPECT_TRUE(d.image == generalRead(bytes));
}

INSTANTIATE_TEST_SUITE_P(Files, EveryCoding, ::testing::ValuesIn(kCodings),
                         [](const auto &row) { return std::string(row.param.label); });

// --- Through the decoder ---------------------------------------------------------------------

// Whether the decoder shares a picture out in bands or not, the app gets the same pixels and
// hears of the same fault.
class DecoderWithBands : public Helpers, public ::testing::WithParamInterface<Refused> {};

TEST_P(DecoderWithBands, GivesWhatTheDecoderAloneGives) {
    const QByteArray bytes = GetParam().bytes();
    const auto alone = decodeFile(bytes, nullptr);
    const auto shared = decodeFile(bytes, &pool);
    EXPECT_EQ(shared.fault, alone.fault);
    EXPECT_EQ(shared.image.isNull(), alone.image.isNull());
    EXPECT_TRUE(shared.image == alone.image);
}

const Refused kThroughTheDecoder[] = {
    {"whole", [] { return jpeg(picture(kLarge)); }, false},
    {"odd", [] { return jpeg(picture(QSize(1001, 703))); }, false},
    {"cutOff", [] { return jpeg(picture(kLarge)).chopped(5000); }, false},
    {"damaged", [] { return scrambled(jpeg(picture(kLarge))); }, true},
    {"headerOnly", [] { return jpeg(picture(kLarge)).left(300); }, false},
};

INSTANTIATE_TEST_SUITE_P(Files, DecoderWithBands, ::testing::ValuesIn(kThroughTheDecoder),
                         [](const auto &row) { return std::string(row.param.label); });

// A cut-off JPEG, which the general reader pads with grey and calls whole, is a fault; data
// after the end of the picture is not.
struct Ending {
    const char *label;
    QByteArray (*bytes)();
    bool whole;
};

void PrintTo(const Ending &e, std::ostream *os) {
    *os << e.label;
}

// Random bytes after the end marker, with the two bytes of a scan's start among them, as a
// phone's motion photo holds its video.
QByteArray withMotionVideo(QByteArray bytes) {
    QByteArray video(256 * 1024, 0);
    quint32 noise = 7;
    for (char &c : video) {
        noise = noise * 1664525u + 1013904223u;
        c = char(noise >> 24);
    }
    video[1000] = char(0xFF);
    video[1001] = char(0xDA);
    return bytes + video;
}

// Bytes a writer left between the last scan and the end marker.
QByteArray junkBeforeTheEnd(QByteArray bytes) {
    return bytes.insert(bytes.size() - 2, QByteArray("not a marker"));
}

const Ending kEndings[] = {
    {"whole", [] { return jpeg(picture(kLarge)); }, true},
    {"dataAppended", [] { return jpeg(picture(kLarge)) + QByteArray(3000, 'z'); }, true},
    {"motionVideoAppended", [] { return withMotionVideo(jpeg(picture(kLarge))); }, true},
    {"progressiveMotionVideoAppended", [] { return withMotionVideo(jpeg(picture(kLarge), true)); },
     true},
    // One verdict in either coding: the picture is all there.
    {"junkBeforeTheEnd", [] { return junkBeforeTheEnd(jpeg(picture(kLarge))); }, true},
    {"progressiveJunkBeforeTheEnd", [] { return junkBeforeTheEnd(jpeg(picture(kLarge), true)); },
     true},
    {"endMarkerOnly", [] { return jpeg(picture(kLarge)).chopped(2); }, false},
    {"cutOffInTheScan", [] { return jpeg(picture(kLarge)).chopped(5000); }, false},
    // The end of the first scan is no end: the later scans are missing.
    {"progressiveCutOff",
     [] {
         const QByteArray bytes = jpeg(picture(kLarge), true);
         return bytes.left(bytes.lastIndexOf(QByteArrayView("\xFF\xDA", 2)) + 40);
     },
     false},
};

class Ends : public Helpers, public ::testing::WithParamInterface<Ending> {};

TEST_P(Ends, ACutOffPictureIsAFault) {
    const QByteArray bytes = GetParam().bytes();
    for (QThreadPool *helpers : {static_cast<QThreadPool *>(nullptr), &pool}) {
        const auto r = decodeFile(bytes, helpers);
        EXPECT_EQ(r.fault.isEmpty(), GetParam().whole) << qPrintable(r.fault);
        EXPECT_EQ(!r.image.isNull(), GetParam().whole);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Ends, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending> &row) {
                             return std::string(row.param.label);
                         });

} // namespace

// --- Parts of a picture ---------------------------------------------------------------------

// A part of a picture, at a scale, holds the pixels that the whole picture at that scale has
// there, in any number of bands: its columns are cropped, its rows skipped or never read.
struct PartCase {
    const char *label;
    Kind kind;
    int eighths;
    QRect part;
    QRect made; // where it lies in the whole picture at that scale
};

void PrintTo(const PartCase &c, std::ostream *os) {
    *os << c.label;
}

const PartCase kParts[] = {
    {"inside", kKinds[0], 8, QRect(100, 37, 333, 401), QRect(100, 37, 333, 401)},
    {"topLeft", kKinds[0], 8, QRect(0, 0, 500, 360), QRect(0, 0, 500, 360)},
    // Past the right and bottom edges of a picture of no whole number of blocks.
    {"pastTheEdges", kKinds[1], 8, QRect(900, 600, 200, 200), QRect(900, 600, 101, 103)},
    {"columnsOnly", kKinds[2], 8, QRect(1217, 0, 640, 400), QRect(1217, 0, 640, 400)},
    {"rowsOnly", kKinds[0], 8, QRect(0, 333, 1000, 200), QRect(0, 333, 1000, 200)},
    {"grey", kKinds[3], 8, QRect(450, 10, 300, 650), QRect(450, 10, 300, 650)},
    {"halfSize", kKinds[0], 4, QRect(50, 20, 300, 300), QRect(50, 20, 300, 300)},
    {"sixEighths", kKinds[1], 6, QRect(333, 111, 400, 300), QRect(333, 111, 400, 300)},
    {"wholeAtScale", kKinds[1], 6, QRect(), QRect(0, 0, 751, 528)},
};

class Parts : public Helpers, public ::testing::WithParamInterface<PartCase> {};

TEST_P(Parts, HoldWhatTheWholePictureHasThere) {
    if (!tl::jpegbands::available())
        GTEST_SKIP() << "this build decodes no bands";
    const PartCase c = GetParam();
    const QByteArray bytes = jpeg(picture(c.kind.size, c.kind.format));
    const tl::jpegbands::Decoded all = tl::jpegbands::decodePart(bytes, nullptr, 1, c.eighths);
    ASSERT_FALSE(all.image.isNull());
    EXPECT_FALSE(all.damaged);
    EXPECT_EQ(all.image.size(), all.whole);
    for (const int bands : {1, 3}) {
        const tl::jpegbands::Decoded part =
            tl::jpegbands::decodePart(bytes, bands > 1 ? &pool : nullptr, bands, c.eighths, c.part);
        ASSERT_FALSE(part.image.isNull()) << bands << " bands";
        EXPECT_EQ(part.made, c.made) << bands << " bands";
        EXPECT_EQ(part.whole, all.whole);
        EXPECT_EQ(part.image.size(), part.made.size());
        EXPECT_TRUE(part.image == all.image.copy(part.made)) << bands << " bands: pixels differ";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Parts, ::testing::ValuesIn(kParts),
                         [](const ::testing::TestParamInfo<PartCase> &row) {
                             return std::string(row.param.label);
                         });

// Through the decoder, a part of a picture at the size it is shown at is what the whole picture
// at that size has there, in any coding: scaled by the library, resampled, then cropped.
struct ShownPart {
    const char *label;
    bool progressive;
    QSize pixels;
    QRect part;
};

void PrintTo(const ShownPart &c, std::ostream *os) {
    *os << c.label;
}

class PartShown : public Helpers, public ::testing::WithParamInterface<ShownPart> {};

TEST_P(PartShown, HoldsWhatTheWholeShownHasThere) {
    const ShownPart c = GetParam();
    const QByteArray bytes = jpeg(picture(kLarge), c.progressive);
    const auto whole = decodeFile(bytes, &pool, c.pixels);
    ASSERT_TRUE(whole.fault.isEmpty()) << whole.fault.toStdString();
    ASSERT_EQ(whole.image.size(), c.pixels);
    for (QThreadPool *helpers : {static_cast<QThreadPool *>(nullptr), &pool}) {
        const auto part = decodeFile(bytes, helpers, c.pixels, c.part);
        ASSERT_TRUE(part.fault.isEmpty()) << part.fault.toStdString();
        EXPECT_EQ(part.rect, c.part & QRect(QPoint(0, 0), c.pixels));
        EXPECT_EQ(part.whole, c.pixels);
        EXPECT_TRUE(part.image == whole.image.copy(part.rect)) << "pixels differ";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartShown,
    ::testing::Values(ShownPart{"ownSize", false, kLarge, QRect(100, 37, 333, 401)},
                      ShownPart{"shrunk", false, QSize(843, 607), QRect(100, 37, 333, 401)},
                      ShownPart{"grown", false, QSize(1337, 963), QRect(500, 300, 600, 663)},
                      ShownPart{"halfAndABit", false, QSize(531, 383), QRect(0, 0, 300, 383)},
                      ShownPart{"progressiveShrunk", true, QSize(843, 607),
                                QRect(10, 20, 300, 300)}),
    [](const auto &row) { return std::string(row.param.label); });

TEST_F(Helpers, APartOffThePictureIsNothing) {
    if (!tl::jpegbands::available())
        GTEST_SKIP() << "this build has no libjpeg-turbo";
    const tl::jpegbands::Decoded d = tl::jpegbands::decodePart(jpeg(picture(QSize(600, 400))),
                                                               &pool, 3, 8, QRect(700, 0, 50, 50));
    EXPECT_TRUE(d.image.isNull());
    EXPECT_FALSE(d.damaged);
}
