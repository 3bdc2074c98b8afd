#include "platform/JpegBands.h"

#include <QSysInfo>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <latch>
#include <vector>

#if TESSALINE_JPEG_BANDS
#include <csetjmp>
#include <cstdint>
#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>
#include <sys/mman.h>
#include <unistd.h>
// Skipping rows and writing RGB32 directly are libjpeg-turbo's.
#if defined(JCS_EXTENSIONS) && defined(LIBJPEG_TURBO_VERSION_NUMBER)
#define TL_BANDS 1
#endif
#endif

namespace tl::jpegbands {

namespace {
// Below this many pixels a picture decodes faster than threads can be handed its bands.
constexpr qint64 kMinPixels = 300'000;
// What reading a compressed byte costs against making a pixel (measured on the art with
// libjpeg-turbo: about 9 ns against 1.5 ns).
constexpr double kByteToPixelCost = 6;
} // namespace

double skipCost(qint64 bytes, qint64 pixels) {
    if (bytes <= 0 || pixels <= 0)
        return 0.5;
    const double entropy = kByteToPixelCost * double(bytes) / double(pixels);
    return std::clamp(entropy / (entropy + 1), 0.1, 0.9);
}

QList<int> bandStarts(int height, int rowGroup, int bands, double skipCost) {
    QList<int> starts{0};
    if (height <= 0 || rowGroup <= 0 || bands <= 1)
        return starts;
    // Band i ends at T·(1 + r + … + r^i), r = 1 − skipCost, so that skipping to its start
    // and decoding it takes each band the same time T; the last one ends at the bottom.
    const double r = 1 - std::clamp(skipCost, 0.0, 1.0);
    double sum = 0;
    double term = 1;
    QList<double> ends;
    for (int i = 0; i < bands; ++i) {
        sum += term;
        ends.append(sum);
        term *= r;
    }
    for (int i = 0; i + 1 < bands; ++i) {
        const double end = ends[i] / sum * height;
        const int start = int(std::lround(end / rowGroup)) * rowGroup;
        if (start > starts.last() && start < height)
            starts.append(start);
    }
    return starts;
}

#if TL_BANDS

namespace {

struct Failure {
    jpeg_error_mgr manager; // first, so that the library's pointer is also ours
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Failure *>(info->err)->jump, 1);
}

// Warnings are counted by the library; any of them sends the file to the general reader.
void onMessage(j_common_ptr) {}

struct Layout {
    int width = 0;
    int height = 0;
    int rowGroup = 0; // rows per coded row of blocks
};

// What is shared by the header read and every band: a decoder whose faults jump back to the
// caller, which must have set the jump (setjmp) before open(). Functions using it hold
// nothing that needs destroying across the jump, and destroying a decoder never opened is
// harmless.
struct Decoder {
    jpeg_decompress_struct info{};
    Failure failure{};

    Decoder() {
        info.err = jpeg_std_error(&failure.manager);
        failure.manager.error_exit = onError;
        failure.manager.output_message = onMessage;
    }
    void open(const QByteArray &bytes) {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()),
                     static_cast<unsigned long>(bytes.size()));
    }
};

// A single-scan colour or grey picture, read as the general reader would read it.
bool readLayout(const QByteArray &bytes, Layout *layout) {
    Decoder d;
    if (setjmp(d.failure.jump)) {
        jpeg_destroy_decompress(&d.info);
        return false;
    }
    d.open(bytes);
    jpeg_read_header(&d.info, TRUE);
    const bool plain =
        !jpeg_has_multiple_scans(&d.info) &&
        (d.info.jpeg_color_space == JCS_YCbCr || d.info.jpeg_color_space == JCS_GRAYSCALE) &&
        d.info.scale_num == d.info.scale_denom;
    if (plain) {
        d.info.out_color_space = JCS_EXT_BGRX;
        jpeg_calc_output_dimensions(&d.info);
        layout->width = int(d.info.output_width);
        layout->height = int(d.info.output_height);
        layout->rowGroup = d.info.max_v_samp_factor * DCTSIZE;
    }
    const bool clean = d.failure.manager.num_warnings == 0;
    jpeg_destroy_decompress(&d.info);
    return plain && clean;
}

// Decodes rows [from, to) into the image's memory. BGRX with a 0xFF pad is RGB32 on a
// little-endian machine and, on any machine, what the library writes in the pad.
bool decodeRows(const QByteArray &bytes, uchar *bits, qsizetype stride, int from, int to) {
    Decoder d;
    if (setjmp(d.failure.jump)) {
        jpeg_destroy_decompress(&d.info);
        return false;
    }
    d.open(bytes);
    jpeg_read_header(&d.info, TRUE);
    d.info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&d.info);
    if (from > 0 && jpeg_skip_scanlines(&d.info, JDIMENSION(from)) != JDIMENSION(from))
        onError(reinterpret_cast<j_common_ptr>(&d.info));
    while (int(d.info.output_scanline) < to) {
        JSAMPROW row = bits + stride * qsizetype(d.info.output_scanline);
        if (jpeg_read_scanlines(&d.info, &row, 1) != 1)
            onError(reinterpret_cast<j_common_ptr>(&d.info));
    }
    const bool clean = d.failure.manager.num_warnings == 0;
    jpeg_abort_decompress(&d.info);
    jpeg_destroy_decompress(&d.info);
    return clean;
}

// Memory first touched costs a fault per page, here as much as decoding into it. In pages of
// 2 MiB, where the system offers them, a picture takes a handful; the mapping ends with the
// picture, so that its last, partial stretch stays in small pages and nothing is wasted.
QImage largeImage(int width, int height) {
    const qsizetype stride = qsizetype(width) * 4;
    const std::size_t bytes = std::size_t(stride) * std::size_t(height);
#if defined(MADV_HUGEPAGE)
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    // The pixels start a little past the page, as the allocator's do: a picture copied to a
    // surface whose address is a few bytes further into its page is copied several times more
    // slowly (the processor takes each load for one of the stores just made).
    constexpr std::size_t kIntoPage = 64;
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t length = (kIntoPage + bytes + page - 1) / page * page;
    if (length >= kHugePage) {
        const std::size_t reserved = length + kHugePage;
        void *raw =
            mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw != MAP_FAILED) {
            auto *const first = static_cast<uchar *>(raw);
            const auto address = reinterpret_cast<std::uintptr_t>(first);
            auto *const start = first + ((kHugePage - address % kHugePage) % kHugePage);
            if (start > first)
                munmap(first, std::size_t(start - first));
            if (first + reserved > start + length)
                munmap(start + length, std::size_t(first + reserved - (start + length)));
            madvise(start, length, MADV_HUGEPAGE);
            // The mapping travels with the image, in its cleanup's one pointer.
            auto *mapping = new std::pair<void *, std::size_t>(start, length);
            return QImage(
                start + kIntoPage, width, height, stride, QImage::Format_RGB32,
                [](void *info) {
                    auto *m = static_cast<std::pair<void *, std::size_t> *>(info);
                    munmap(m->first, m->second);
                    delete m;
                },
                mapping);
        }
    }
#endif
    Q_UNUSED(bytes);
    return QImage(width, height, QImage::Format_RGB32);
}

} // namespace

bool available() {
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian;
}

QImage decode(const QByteArray &bytes, QThreadPool &helpers, int bands) {
    Layout layout;
    if (!available() || bands < 2 || !readLayout(bytes, &layout) ||
        qint64(layout.width) * layout.height < kMinPixels)
        return {};
    QImage image = largeImage(layout.width, layout.height);
    if (image.isNull())
        return {};
    // Taken once here: asking a shared image for its rows from several threads is a race.
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();

    const QList<int> starts =
        bandStarts(layout.height, layout.rowGroup, bands,
                   skipCost(bytes.size(), qint64(layout.width) * layout.height));
    const auto endOf = [&](qsizetype i) {
        return i + 1 < starts.size() ? starts[i + 1] : layout.height;
    };
    std::vector<char> clean(starts.size(), 0); // one flag per band, each set by its thread
    std::latch done(starts.size() - 1);
    for (qsizetype i = 1; i < starts.size(); ++i) {
        helpers.start([&, i] {
            clean[i] = decodeRows(bytes, bits, stride, starts[i], endOf(i));
            done.count_down();
        });
    }
    clean[0] = decodeRows(bytes, bits, stride, 0, endOf(0));
    done.wait();
    if (!std::all_of(clean.cbegin(), clean.cend(), [](char c) { return c != 0; }))
        return {};
    return image;
}

#else

bool available() {
    return false;
}

QImage decode(const QByteArray &, QThreadPool &, int) {
    return {};
}

#endif

} // namespace tl::jpegbands
