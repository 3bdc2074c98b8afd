#include "core/App.h"
#include "harness/Soak.h"
#include "platform/DisplayObject.h"
#include "platform/Driver.h"
#include "platform/Group.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"
#include "platform/art/Art.h"
#include "platform/art/JpegBands.h"
#include "platform/art/PictureDecoder.h"
#include "platform/fonts/Fonts.h"
#include "shell/SceneTable.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestApp.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>
#if TESSALINE_TEST_JPEG
#include <jpeglib.h>
#endif

namespace {

constexpr double kW = 320; // content units on the tests' 640 x 1136 screen
constexpr double kH = 568;
constexpr double kV = 0.29; // the button scale of that screen
constexpr double kTolerance = 1e-6;
constexpr int kSoakEvents = 400;
// The placeholder's frame and cross, drawn where a picture could not be loaded.
const QColor kPlaceholder(200, 0, 120);

enum class Fault {
    Missing,
    Empty,
    Truncated,
    NotAnImage,
    PastTheLimit,
    Damaged,
    Pipe,               // a named pipe, with no writer ever
    Device,             // a link to an endless device
    Folder,             // a folder by the file's name
    ProgressiveDamaged, // the picture made progressive, then damaged in the middle
    CmykDamaged,        // the picture in CMYK, then damaged in the middle
    Collection,         // a font made a collection of one font ("ttcf"), whole
    CollectionCutOff,   // that collection, cut off in the middle
};

// A collection of one font: its header, then the font, its tables' places counted from the
// collection's start.
QByteArray asCollection(const QByteArray &font) {
    constexpr int kHeader = 16; // "ttcf", version, one font, its place
    QByteArray out("ttcf");
    out.append(QByteArray::fromHex("000100000000000100000010")); // version 1, one, at 16
    QByteArray moved = font;
    const auto *p = reinterpret_cast<const uchar *>(font.constData());
    const int tables = p[4] << 8 | p[5];
    for (int i = 0; i < tables; ++i) {
        const int at = 12 + 16 * i + 8;
        const quint32 offset =
            quint32(p[at]) << 24 | quint32(p[at + 1]) << 16 | quint32(p[at + 2]) << 8 | p[at + 3];
        const quint32 shifted = offset + kHeader;
        for (int b = 0; b < 4; ++b)
            moved[at + b] = char(shifted >> (24 - 8 * b));
    }
    return out + moved;
}

// JPEGs that Qt's writer cannot make, encoded with the library itself.
enum class Coding { Progressive, Cmyk, CmykProgressive, Ycck };

#if TESSALINE_TEST_JPEG
// Libjpeg's own error handler would end the process; a fault here is the test's.
[[noreturn]] void onEncodeError(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    throw std::runtime_error(text);
}

QByteArray encodeAs(const QImage &picture, Coding coding) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const bool cmyk = coding != Coding::Progressive;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = onEncodeError;
    jpeg_create_compress(&info);
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = cmyk ? 4 : 3;
    info.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    if (coding == Coding::Ycck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    if (coding == Coding::Progressive || coding == Coding::CmykProgressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(rgb.width()) * std::size_t(info.input_components));
    while (info.next_scanline < info.image_height) {
        const uchar *in = rgb.constScanLine(int(info.next_scanline));
        for (int x = 0; x < rgb.width(); ++x) {
            const uchar *p = in + 3 * x;
            if (cmyk) {
                // Inverted, as Adobe's files hold it and Qt's reader reads it.
                const uchar k = std::max({p[0], p[1], p[2]});
                for (int c = 0; c < 3; ++c)
                    row[4 * x + c] = k == 0 ? 0 : uchar(255 * p[c] / k);
                row[4 * x + 3] = k;
            } else {
                std::copy(p, p + 3, row.begin() + 3 * x);
            }
        }
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(outSize));
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}
#endif

// A JPEG damaged in the middle, past its headers: a marker that has no place inside the coded
// data, which the general reader would show garbled and call whole.
QByteArray damagedInTheMiddle(QByteArray bytes) {
    const qsizetype middle = bytes.size() / 2;
    bytes[middle] = char(0xFF);
    bytes[middle + 1] = char(0xD5);
    return bytes;
}

// The middle of the coded data gone: the rest runs out before the picture does.
QByteArray middleTakenOut(QByteArray bytes) {
    return bytes.remove(bytes.size() / 3, bytes.size() / 3);
}

// The image allocation limit the limit's tests set, in MiB, and a photograph past it at 32
// bits a pixel (4.6 MiB).
constexpr int kTestLimitMiB = 4;
const QSize kPastTheLimit(1200, 1000);

QImage jpegPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, (x ^ y) % 256);
    }
    return image;
}

QByteArray jpegOf(QSize size, QImage::Format format = QImage::Format_RGB32) {
    const QImage image = jpegPicture(size);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(format).save(&buffer, "JPEG", 85);
    return bytes;
}

// Sets the image allocation limit for one test.
class AllocationLimit {
public:
    explicit AllocationLimit(int mib)
        : m_was(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(mib);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(m_was); }
    AllocationLimit(const AllocationLimit &) = delete;
    AllocationLimit &operator=(const AllocationLimit &) = delete;

private:
    int m_was;
};

// A whole app started on a copy of the built asset folder in which some files are broken.
class BrokenAssets {
public:
    BrokenAssets() {
        const QDir from(TestApp::assetDir());
        QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = dir.filePath(from.relativeFilePath(source));
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(source, target);
        }
    }
    ~BrokenAssets() {
        driver.reset();
        app.reset();
    }

    // Breaks the file and its high-resolution variants alike.
    void breakFile(const QString &name, Fault fault) const {
        const QFileInfo info(dir.filePath(name));
        for (const QString &suffix : {QString(), QStringLiteral("@2x"), QStringLiteral("@4x")}) {
            const QString path = info.path() + QLatin1Char('/') + info.completeBaseName() + suffix +
                                 QLatin1Char('.') + info.suffix();
            if (!QFile::exists(path))
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            file.close();
            ASSERT_TRUE(QFile::remove(path));
            if (fault == Fault::Missing)
                continue;
            if (fault == Fault::Pipe) {
                ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                continue;
            }
            if (fault == Fault::Device) {
                ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
                continue;
            }
            if (fault == Fault::Folder) {
                ASSERT_TRUE(QDir().mkpath(path));
                continue;
            }
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            if (fault == Fault::Truncated)
                file.write(bytes.left(bytes.size() / 2));
            else if (fault == Fault::Collection)
                file.write(asCollection(bytes));
            else if (fault == Fault::CollectionCutOff)
                file.write(asCollection(bytes).left(bytes.size() / 2));
            else if (fault == Fault::NotAnImage)
                file.write(QByteArray("This is no picture, only words.\n").repeated(20));
            else if (fault == Fault::PastTheLimit)
                file.write(jpegOf(kPastTheLimit));
            else if (fault == Fault::Damaged)
                file.write(damagedInTheMiddle(bytes));
#if TESSALINE_TEST_JPEG
            else if (fault == Fault::ProgressiveDamaged)
                file.write(
                    damagedInTheMiddle(encodeAs(QImage::fromData(bytes), Coding::Progressive)));
            else if (fault == Fault::CmykDamaged)
                file.write(damagedInTheMiddle(encodeAs(QImage::fromData(bytes), Coding::Cmyk)));
#endif
        }
    }

    void start() {
        messages.clear();
        AppOptions options;
        options.screen = {640, 1136};
        options.manualClock = true;
        options.launchUrls = false;
        options.assetRoot = dir.path();
        options.settings = TestApp::settings();
        app = std::make_unique<App>(options);
        registerScenes(*app);
        app->start();
        driver = std::make_unique<tl::Driver>(app->rt(), false);
        driver->wait(0);
    }

    void go(const QString &scene) const {
        if (scene == QLatin1String("fotografias")) {
            app->state.go = 71;
            app->state.pic = 3;
        }
        app->rt().scenes().gotoScene(scene);
        driver->wait(0);
    }

    QList<tl::DisplayObject *> drawing(const QString &file) const {
        QList<tl::DisplayObject *> found;
        visit(app->rt().stage().root(), [&](tl::DisplayObject *o) {
            if (o->file() == file)
                found.append(o);
        });
        return found;
    }

    // The warnings that begin with `prefix`, from the app's start on.
    int linesNaming(const QString &prefix) const {
        return messages.countStarting(prefix, QStringLiteral("tessaline.art"));
    }
    QString allLines() const {
        return messages.lines().join(QLatin1Char('\n'));
    }

    // A short soak on the broken folder: every invariant holds with the file broken.
    QString soak() const {
        QString report;
        QTextStream quiet(&report);
        Soak soak(*app, *driver, 5, &quiet);
        const auto soaked = soak.run(kSoakEvents);
        if (soaked)
            return {};
        return QStringLiteral("event %1: %2").arg(soaked.error().event).arg(soaked.error().what);
    }

    QTemporaryDir dir;
    MessageRecorder messages;
    std::unique_ptr<App> app;
    std::unique_ptr<tl::Driver> driver;

private:
    static void visit(QGraphicsItem *item, const std::function<void(tl::DisplayObject *)> &f) {
        for (QGraphicsItem *child : item->childItems()) {
            if (auto *object = dynamic_cast<tl::DisplayObject *>(child->toGraphicsObject())) {
                f(object);
                visit(child, f);
            }
        }
    }
};

// Whether the object, drawn on its own, shows the placeholder.
bool drawsPlaceholder(tl::DisplayObject *object) {
    const QRectF box = object->boundingRect();
    QImage image(box.size().toSize() + QSize(2, 2), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(-box.topLeft() + QPointF(1, 1));
    object->paint(&painter, nullptr, nullptr);
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == kPlaceholder)
                return true;
        }
    }
    return false;
}

struct Broken {
    const char *name;
    const char *file;
    Fault fault;
    const char *scene;         // where it is drawn
    QSizeF size;               // the size asked for, content units
    const char *why = nullptr; // what the line says of it, where it matters here
};

void PrintTo(const Broken &row, std::ostream *os) {
    *os << row.name;
}

const Broken kBroken[] = {
    {"slideMissing", "imagens/bg2.jpg", Fault::Missing, "scene1", {kW, kH}},
    {"homeButtonEmpty", "botoes/painel.png", Fault::Empty, "scene1", {163 * kV, 163 * kV}},
    {"toggleNotAnImage", "botoes/en.png", Fault::NotAnImage, "scene1", {0.05 * kH, 0.05 * kH}},
    {"topBarTruncated", "varios/branca.png", Fault::Truncated, "drovels", {kW, 0.1 * kH}},
    {"pictureNotAnImage",
     "imagens/sanquor.jpg",
     Fault::NotAnImage,
     "catalogo",
     {0.6 * kW, 0.84 * kW}},
    {"thumbnailMissing", "imagens/fotos/71/3.jpg", Fault::Missing, "go71", {0.2 * kW, 0.2 * kW}},
    {"photographTruncated", "imagens/catalogo/71/3.jpg", Fault::Truncated, "fotografias", {kW, kH}},
    {"clippingEmpty", "imagens/news/6.jpg", Fault::Empty, "news9", {1.47 * kH, kH}},
    {"slideDamaged", "imagens/bg2.jpg", Fault::Damaged, "scene1", {kW, kH}},
    {"thumbnailDamaged", "imagens/fotos/71/3.jpg", Fault::Damaged, "go71", {0.2 * kW, 0.2 * kW}},
    {"photographDamaged", "imagens/catalogo/71/3.jpg", Fault::Damaged, "fotografias", {kW, kH}},
    {"contactIconNotAnImage",
     "varios/mail.png",
     Fault::NotAnImage,
     "contactos",
     {80 * kV, 84 * kV}},
    // Nothing in the art folder can keep the app waiting: a pipe is never opened.
    {"slidePipe", "imagens/bg2.jpg", Fault::Pipe, "scene1", {kW, kH}, "it is not a regular file"},
    {"homeButtonPipe",
     "botoes/painel.png",
     Fault::Pipe,
     "scene1",
     {163 * kV, 163 * kV},
     "it is not a regular file"},
    {"photographDevice",
     "imagens/catalogo/71/3.jpg",
     Fault::Device,
     "fotografias",
     {kW, kH},
     "it is not a regular file"},
    {"clippingFolder",
     "imagens/news/6.jpg",
     Fault::Folder,
     "news9",
     {1.47 * kH, kH},
     "it is a folder"},
    // A clipping, drawn for the part that shows, and the backdrop, also decoded when idle.
    {"clippingPipe",
     "imagens/news/6.jpg",
     Fault::Pipe,
     "news9",
     {1.47 * kH, kH},
     "it is not a regular file"},
    {"backdropPipe",
     "varios/fundo3.jpg",
     Fault::Pipe,
     "news9",
     {kW, kH},
     "it is not a regular file"},
    {"slideEmpty", "imagens/bg2.jpg", Fault::Empty, "scene1", {kW, kH}, "the file is empty"},
    {"photographNotAnImage",
     "imagens/catalogo/71/3.jpg",
     Fault::NotAnImage,
     "fotografias",
     {kW, kH},
     "it is not a JPEG or PNG picture"},
    // Qt's reader draws these half grey and says nothing.
    {"slideProgressiveDamaged",
     "imagens/bg2.jpg",
     Fault::ProgressiveDamaged,
     "scene1",
     {kW, kH},
     "the file is damaged: the picture breaks off or is garbled"},
    {"thumbnailCmykDamaged",
     "imagens/fotos/71/3.jpg",
     Fault::CmykDamaged,
     "go71",
     {0.2 * kW, 0.2 * kW},
     "the file is damaged: the picture breaks off or is garbled"},
    {"photographProgressiveDamaged",
     "imagens/catalogo/71/3.jpg",
     Fault::ProgressiveDamaged,
     "fotografias",
     {kW, kH},
     "the file is damaged: the picture breaks off or is garbled"},
};

[[maybe_unused]] bool needsTheEncoder(Fault fault) {
    return fault == Fault::ProgressiveDamaged || fault == Fault::CmykDamaged;
}

class BrokenAsset : public ::testing::TestWithParam<Broken> {};

// A broken picture is drawn as a placeholder of the size asked for, named once on the
// console however often it is drawn, and the app goes on.
TEST_P(BrokenAsset, DrawsAPlaceholderSaysSoOnceAndGoesOn) {
    const Broken &row = GetParam();
#if !TESSALINE_TEST_JPEG
    if (needsTheEncoder(row.fault))
        GTEST_SKIP() << "no libjpeg to make the file with";
#endif
    const QString file = QString::fromLatin1(row.file);
    BrokenAssets a;
    a.breakFile(file, row.fault);
    a.start();
    const QString scene = QString::fromLatin1(row.scene);
    a.go(scene);

    const QList<tl::DisplayObject *> objects = a.drawing(file);
    ASSERT_FALSE(objects.isEmpty()) << "nothing draws " << row.file;
    for (tl::DisplayObject *object : objects) {
        const QSizeF size = object->sceneBoundingRect().size();
        EXPECT_NEAR(size.width(), row.size.width(), kTolerance);
        EXPECT_NEAR(size.height(), row.size.height(), kTolerance);
        EXPECT_TRUE(drawsPlaceholder(object));
    }

    // Away and back, and in the other language: drawn again, not named again.
    a.go(scene == QLatin1String("scene1") ? QStringLiteral("historia") : QStringLiteral("scene1"));
    a.go(scene);
    a.app->state.idio = 2;
    a.app->rt().scenes().reload();
    a.driver->wait(0);
    // Named by the file read, once, whatever else of its variants is broken too.
    tl::Art &art = a.app->rt().art();
    const QString read = art.fileFor(art.own(file, art.displayScale()));
    EXPECT_EQ(a.linesNaming(QStringLiteral("Image not loaded: ") + read), 1)
        << a.allLines().toStdString();
    EXPECT_EQ(a.linesNaming(QStringLiteral("Image not loaded: ")), 1);
    if (row.why) {
        EXPECT_EQ(
            a.linesNaming(
                QStringLiteral("Image not loaded: %1 (%2)").arg(read, QLatin1String(row.why))),
            1)
            << a.allLines().toStdString();
    }

    EXPECT_EQ(a.soak(), QString());
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenAsset, ::testing::ValuesIn(kBroken),
                         [](const auto &row) { return std::string(row.param.name); });

// A photograph past the image allocation limit is a broken picture like any other, whatever
// the machine: every decoder keeps the one limit, so that the number of cores cannot decide.
TEST(PictureTooLarge, IsAPlaceholderNamedOnce) {
    const AllocationLimit limit(kTestLimitMiB);
    BrokenAssets a;
    a.breakFile(QStringLiteral("imagens/bg2.jpg"), Fault::PastTheLimit);
    a.start();
    const QList<tl::DisplayObject *> objects = a.drawing(QStringLiteral("imagens/bg2.jpg"));
    ASSERT_FALSE(objects.isEmpty());
    for (tl::DisplayObject *object : objects)
        EXPECT_TRUE(drawsPlaceholder(object));
    tl::Art &art = a.app->rt().art();
    const QString read =
        art.fileFor(art.own(QStringLiteral("imagens/bg2.jpg"), art.displayScale()));
    // What it would take: the file's picture, or the picture at the size shown where that is
    // larger.
    int named = 0;
    for (const QString &line : a.messages.lines(QStringLiteral("tessaline.art"))) {
        const bool pastIt =
            line.startsWith(QStringLiteral("Image not loaded: %1 (").arg(read)) &&
            line.endsWith(QStringLiteral(" MiB, more than the 4 MiB a picture may take)"));
        named += pastIt ? 1 : 0;
    }
    EXPECT_EQ(named, 1) << a.allLines().toStdString();
    EXPECT_EQ(a.soak(), QString());
}

struct Sized {
    const char *name;
    QSize size;
    QImage::Format format; // as written: a grey JPEG is read as 8 bits a pixel
    bool fits;
};

void PrintTo(const Sized &row, std::ostream *os) {
    *os << row.name;
}

const Sized kSized[] = {
    {"pastTheLimit", kPastTheLimit, QImage::Format_RGB32, false},
    // A grey one would fit as the reader makes it, but not as it is kept.
    {"greyPastTheLimitAsKept", kPastTheLimit, QImage::Format_Grayscale8, false},
    {"atTheLimit", {1024, 1024}, QImage::Format_RGB32, true},
    {"wellUnder", {800, 600}, QImage::Format_RGB32, true},
};

// The helper threads a decode shares bands with: none, one, or five.
constexpr int kHelperCounts[] = {0, 1, 5};

tl::PictureDecoder::Result decodeWith(const QString &path, int helpers, QThreadPool &pool) {
    pool.setMaxThreadCount(std::max(1, helpers));
    return tl::PictureDecoder::decode({path, {}, {}}, QImage::Format_RGB32,
                                      QImage::Format_ARGB32_Premultiplied,
                                      helpers > 0 ? &pool : nullptr);
}

class PictureSize : public ::testing::TestWithParam<std::tuple<Sized, int>> {};

// Alone, on one helper or on five, the decoder gives the same answer: the picture, or the
// fault naming the limit before any pixel memory is taken.
TEST_P(PictureSize, DecidesTheSameOnAnyNumberOfCores) {
    const auto &[row, helpers] = GetParam();
    const AllocationLimit limit(kTestLimitMiB);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    const QByteArray bytes = jpegOf(row.size, row.format);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QThreadPool pool;
    const tl::PictureDecoder::Result r = decodeWith(path, helpers, pool);
    if (row.fits) {
        EXPECT_EQ(r.fault, QString());
        EXPECT_EQ(r.image.size(), row.size);
    } else {
        EXPECT_TRUE(r.image.isNull());
        EXPECT_TRUE(r.fault.endsWith(QStringLiteral("more than the 4 MiB a picture may take")))
            << r.fault.toStdString();
        // The banded decoder keeps the limit on its own too.
        EXPECT_TRUE(tl::jpegbands::decodePart(bytes, &pool, helpers + 1, 8).image.isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureSize,
                         ::testing::Combine(::testing::ValuesIn(kSized),
                                            ::testing::ValuesIn(kHelperCounts)),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param).name) + "_helpers" +
                                    std::to_string(std::get<1>(row.param));
                         });

// Segments that a camera or an editor writes before the frame header, inserted after the
// start-of-image marker.
QByteArray withBeforeFrame(const QByteArray &jpeg, const QByteArray &segments) {
    return jpeg.left(2) + segments + jpeg.mid(2);
}

QByteArray segment(uchar marker, qsizetype payload) {
    QByteArray s("\xFF");
    s.append(char(marker));
    const qsizetype length = payload + 2;
    s.append(char(length >> 8)).append(char(length & 0xFF));
    s.append(QByteArray(payload, 'x'));
    return s;
}

struct Header {
    const char *name;
    QByteArray (*make)(const QByteArray &jpeg);
};

void PrintTo(const Header &row, std::ostream *os) {
    *os << row.name;
}

const Header kHeaders[] = {
    {"asWritten", [](const QByteArray &j) { return j; }},
    // An EXIF block near the largest a segment holds.
    {"largeAppSegment",
     [](const QByteArray &j) { return withBeforeFrame(j, segment(0xE1, 65000)); }},
    {"commentAndFillBytes",
     [](const QByteArray &j) {
         return withBeforeFrame(j,
                                segment(0xFE, 40) + QByteArray("\xFF\xFF\xFF") + segment(0xEE, 12));
     }},
    // A segment whose length runs past the file: no reader finds the frame.
    {"lengthPastTheEnd",
     [](const QByteArray &j) { return withBeforeFrame(j, QByteArray("\xFF\xE2\xFF\xFF")); }},
};

class JpegHeader : public ::testing::TestWithParam<Header> {};

// The size the allocation limit is held to is the frame's, wherever the frame header lies:
// a size read wrong lets a picture past the limit through, or refuses one under it.
TEST_P(JpegHeader, SizeIsTheFrames) {
    const Header &row = GetParam();
    const AllocationLimit limit(kTestLimitMiB);
    QTemporaryDir dir;
    for (const QSize size : {kPastTheLimit, QSize(800, 600)}) {
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        const QByteArray bytes = row.make(jpegOf(size));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        QBuffer buffer;
        buffer.setData(bytes);
        const QSize asQtReadsIt = QImageReader(&buffer, "jpg").size();
        const tl::PictureDecoder::Result r = tl::PictureDecoder::decode(
            {path, {}, {}}, QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied);
        if (!asQtReadsIt.isValid()) {
            // No frame to be found: no size is made up, and the picture is not shown.
            EXPECT_TRUE(r.image.isNull());
            EXPECT_FALSE(r.fault.contains(QStringLiteral("pixels take"))) << r.fault.toStdString();
        } else if (size == kPastTheLimit) {
            EXPECT_TRUE(r.image.isNull());
            EXPECT_TRUE(r.fault.startsWith(QStringLiteral("%1 x %2 pixels take")
                                               .arg(asQtReadsIt.width())
                                               .arg(asQtReadsIt.height())))
                << r.fault.toStdString();
        } else {
            EXPECT_EQ(r.fault, QString());
            EXPECT_EQ(r.image.size(), size);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, JpegHeader, ::testing::ValuesIn(kHeaders),
                         [](const auto &row) { return std::string(row.param.name); });

struct Damage {
    const char *name;
    QSize size;
    QByteArray (*damage)(QByteArray);
    const char *fault;
};

void PrintTo(const Damage &row, std::ostream *os) {
    *os << row.name;
}

const QString kDamaged =
    QStringLiteral("the file is damaged: the picture breaks off or is garbled");
const QString kCutOff = QStringLiteral("the file ends before the picture does");

const Damage kDamages[] = {
    {"largeGarbled", {1200, 900}, damagedInTheMiddle, "damaged"},
    {"largeMiddleTakenOut", {1200, 900}, middleTakenOut, "damaged"},
    // Too small to share out in bands: decoded alone, and checked all the same.
    {"smallGarbled", {200, 150}, damagedInTheMiddle, "damaged"},
    {"smallMiddleTakenOut", {200, 150}, middleTakenOut, "damaged"},
    {"largeCutOff", {1200, 900}, [](QByteArray b) { return b.chopped(b.size() / 3); }, "cutOff"},
};

class DamagedPicture : public ::testing::TestWithParam<std::tuple<Damage, int>> {};

// A picture damaged in the middle is a fault as a cut-off one is, alone or shared out in
// bands on one helper or five: no picture, and the same words every time.
TEST_P(DamagedPicture, IsAFaultOnAnyNumberOfCores) {
    const auto &[row, helpers] = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(row.damage(jpegOf(row.size)));
    }
    const QString expected =
        QLatin1String(row.fault) == QLatin1String("damaged") ? kDamaged : kCutOff;
    QThreadPool pool;
    const tl::PictureDecoder::Result r = decodeWith(path, helpers, pool);
    EXPECT_TRUE(r.image.isNull());
    EXPECT_EQ(r.fault, expected);
}

INSTANTIATE_TEST_SUITE_P(Pictures, DamagedPicture,
                         ::testing::Combine(::testing::ValuesIn(kDamages),
                                            ::testing::ValuesIn(kHelperCounts)),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param).name) + "_helpers" +
                                    std::to_string(std::get<1>(row.param));
                         });

struct Coded {
    const char *name;
    Coding coding;
    QSize size;
    QByteArray (*damage)(QByteArray); // null: left whole
};

void PrintTo(const Coded &row, std::ostream *os) {
    *os << row.name;
}

QByteArray cutOff(QByteArray bytes) {
    return bytes.chopped(bytes.size() / 3);
}

const Coded kCoded[] = {
    {"progressiveWhole", Coding::Progressive, {1200, 900}, nullptr},
    {"progressiveGarbled", Coding::Progressive, {1200, 900}, damagedInTheMiddle},
    {"progressiveMiddleTakenOut", Coding::Progressive, {1200, 900}, middleTakenOut},
    {"progressiveSmallGarbled", Coding::Progressive, {200, 150}, damagedInTheMiddle},
    {"progressiveCutOff", Coding::Progressive, {1200, 900}, cutOff},
    {"cmykWhole", Coding::Cmyk, {800, 600}, nullptr},
    {"cmykGarbled", Coding::Cmyk, {800, 600}, damagedInTheMiddle},
    {"cmykMiddleTakenOut", Coding::Cmyk, {800, 600}, middleTakenOut},
    {"cmykProgressiveWhole", Coding::CmykProgressive, {800, 600}, nullptr},
    {"cmykProgressiveGarbled", Coding::CmykProgressive, {800, 600}, damagedInTheMiddle},
    {"ycckWhole", Coding::Ycck, {800, 600}, nullptr},
    {"ycckGarbled", Coding::Ycck, {800, 600}, damagedInTheMiddle},
};

class CodedPicture : public ::testing::TestWithParam<Coded> {};

// Progressive and CMYK files, which only Qt's reader decodes, are faults when damaged as
// baseline ones are, where that reader would make a picture of them and say nothing; whole,
// they decode as before. A cut-off one is said to end early, as any JPEG is.
TEST_P(CodedPicture, DamageIsAFaultWholeIsAPicture) {
#if TESSALINE_TEST_JPEG
    const Coded &row = GetParam();
    const QByteArray whole = encodeAs(jpegPicture(row.size), row.coding);
    const QByteArray bytes = row.damage ? row.damage(whole) : whole;
    if (row.damage && row.damage != cutOff) {
        // What this is about: the general reader makes a picture of the damaged file.
        QImage silent;
        ASSERT_TRUE(silent.loadFromData(bytes, "JPEG")) << "the damage is not a silent one";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QThreadPool pool;
    const tl::PictureDecoder::Result r = tl::PictureDecoder::decode(
        {path, {}, {}}, QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, &pool);
    if (!row.damage) {
        EXPECT_EQ(r.fault, QString());
        EXPECT_EQ(r.image.size(), row.size);
    } else {
        EXPECT_TRUE(r.image.isNull());
        EXPECT_EQ(r.fault, row.damage == cutOff ? kCutOff : kDamaged);
    }
#else
    GTEST_SKIP() << "no libjpeg to make the file with";
#endif
}

INSTANTIATE_TEST_SUITE_P(Pictures, CodedPicture, ::testing::ValuesIn(kCoded),
                         [](const auto &row) { return std::string(row.param.name); });

struct BrokenFontRow {
    const char *name;
    const char *file;
    Fault fault;
};

void PrintTo(const BrokenFontRow &row, std::ostream *os) {
    *os << row.name;
}

const BrokenFontRow kBrokenFonts[] = {
    {"empty", "goodfoot.otf", Fault::Empty},
    // Cut off after its first tables: the font system would take it, and its texts vanish.
    {"cutOff", "goodfoot.otf", Fault::Truncated},
    {"cutOffTrueType", "Pacifico.ttf", Fault::Truncated},
    // A collection is checked as a font is, each font's tables inside the file.
    {"cutOffCollection", "LiberationSans-Regular.ttf", Fault::CollectionCutOff},
    {"notAFont", "goodfoot.otf", Fault::NotAnImage},
    {"namedPipe", "goodfoot.otf", Fault::Pipe},
};

class BrokenFont : public ::testing::TestWithParam<BrokenFontRow> {};

// A font file that cannot be read, or is cut off, is named once; the texts that use it
// still stand, in another font, and the app goes on.
TEST_P(BrokenFont, IsNamedAndTheTextsStillShow) {
    const BrokenFontRow &row = GetParam();
    const QString file = QStringLiteral("fonts/") + QLatin1String(row.file);
    BrokenAssets a;
    a.breakFile(file, row.fault);
    a.start();
    EXPECT_EQ(a.linesNaming(QStringLiteral("Font not loaded: ") + file), 1)
        << a.allLines().toStdString();
    a.go(QStringLiteral("historia"));
    int labels = 0;
    for (const tl::DisplayObject *text : a.drawing({})) {
        if (text->kind() == tl::DisplayObject::Kind::Text &&
            text->name().startsWith(QStringLiteral("entryLabel"))) {
            ++labels;
            EXPECT_GT(text->boundingRect().width(), 0) << text->textContent().toStdString();
        }
    }
    EXPECT_EQ(labels, 4);
    EXPECT_EQ(a.soak(), QString());
}

INSTANTIATE_TEST_SUITE_P(Fonts, BrokenFont, ::testing::ValuesIn(kBrokenFonts),
                         [](const auto &row) { return std::string(row.param.name); });

// A whole collection of one font is a font like any other: registered, not named.
TEST(FontCollection, WholeIsRegistered) {
    BrokenAssets a;
    a.breakFile(QStringLiteral("fonts/LiberationSans-Regular.ttf"), Fault::Collection);
    a.start();
    EXPECT_EQ(a.linesNaming(QStringLiteral("Font not loaded: ")), 0) << a.allLines().toStdString();
    EXPECT_TRUE(a.app->rt().fonts().has(QStringLiteral("LiberationSans-Regular")));
}

} // namespace
