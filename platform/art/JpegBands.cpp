#include "platform/art/JpegBands.h"

#include "platform/art/AllocationLimit.h"

#include <QSysInfo>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>

#if TESSALINE_JPEG_BANDS
#include <csetjmp>
#include <cstdint>
#include <cstdio> // jpeglib.h needs FILE
#include <jerror.h>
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
// What reading a compressed byte costs against making a pixel, with libjpeg-turbo.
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

constexpr int kEndOfImage = 0xD9;

struct Failure {
    jpeg_error_mgr manager; // first, so that the library's pointer is also ours
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Failure *>(info->err)->jump, 1);
}

// Nothing is printed. Warnings are counted, and any of them is damage, but for bytes between
// the last scan and the end marker: the picture is all there, and only a decoder that reads on
// to the end (a progressive file's does) would see them.
void onEmit(j_common_ptr info, int level) {
    if (level >= 0)
        return; // a trace message
    if (info->err->msg_code == JWRN_EXTRANEOUS_DATA && info->err->msg_parm.i[1] == kEndOfImage)
        return;
    ++info->err->num_warnings;
}

// The library's own words for its last fault.
QString lastMessage(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX] = {};
    (*info->err->format_message)(info, text);
    return QString::fromLatin1(text);
}

struct Layout {
    int width = 0; // of the whole picture, at the scale asked
    int height = 0;
    int rowGroup = 0;    // rows per coded row of blocks
    int columnGroup = 0; // columns per coded column of blocks
    int eighths = 8;
    // The rows decoded, and the columns: all of them unless a part is asked for.
    int top = 0;
    int bottom = 0;
    int left = 0;
    int columns = 0;
    bool cropped() const { return columns != width; }
    bool whole() const { return !cropped() && top == 0 && bottom == height; }
};

// What the library is told before it starts: the scale, and the colour layout we keep.
void setUp(jpeg_decompress_struct &info, int eighths) {
    info.out_color_space = JCS_EXT_BGRX;
    info.scale_num = unsigned(eighths);
    info.scale_denom = 8;
}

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
        failure.manager.emit_message = onEmit;
    }
    void open(const QByteArray &bytes) {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()),
                     static_cast<unsigned long>(bytes.size()));
    }
    j_common_ptr common() { return reinterpret_cast<j_common_ptr>(&info); }
};

// A single-scan colour or grey picture, read as the general reader would read it.
bool readLayout(const QByteArray &bytes, int eighths, Layout *layout) {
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
        setUp(d.info, eighths);
        jpeg_calc_output_dimensions(&d.info);
        layout->eighths = eighths;
        layout->width = int(d.info.output_width);
        layout->height = int(d.info.output_height);
        layout->rowGroup = d.info.max_v_samp_factor * d.info.min_DCT_scaled_size;
        layout->columnGroup = d.info.max_h_samp_factor * d.info.min_DCT_scaled_size;
        layout->bottom = layout->height;
        layout->columns = layout->width;
    }
    const bool clean = d.failure.manager.num_warnings == 0;
    jpeg_destroy_decompress(&d.info);
    return plain && clean;
}

// The memory of a picture being decoded, shared by its image and the threads decoding into
// it: a thread that starts late may still be looking at it when the picture is done.
class Pixels {
public:
    explicit Pixels(std::size_t bytes);
    ~Pixels();
    Pixels(const Pixels &) = delete;
    Pixels &operator=(const Pixels &) = delete;
    uchar *data() const { return m_data; }

private:
    uchar *m_data = nullptr;
    void *m_mapping = nullptr;
    std::size_t m_mappedLength = 0;
};

Pixels::Pixels(std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    // Memory first touched costs a fault per page, here as much as decoding into it. In pages
    // of 2 MiB, where the system offers them, a picture takes a handful; the mapping ends with
    // the picture, so that its last, partial stretch stays in small pages and nothing is
    // wasted.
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
            m_mapping = start;
            m_mappedLength = length;
            m_data = start + kIntoPage;
            return;
        }
    }
#endif
    m_data = static_cast<uchar *>(std::malloc(bytes));
}

Pixels::~Pixels() {
#if defined(MADV_HUGEPAGE)
    if (m_mapping) {
        munmap(m_mapping, m_mappedLength);
        return;
    }
#endif
    std::free(m_data);
}

// An image over pixels that the image keeps alive through its cleanup's one pointer.
QImage imageOver(const std::shared_ptr<Pixels> &pixels, int width, int height, qsizetype stride) {
    return QImage(
        pixels->data(), width, height, stride, QImage::Format_RGB32,
        [](void *held) { delete static_cast<std::shared_ptr<Pixels> *>(held); },
        new std::shared_ptr<Pixels>(pixels));
}

// One picture's decoding, shared by the threads at work on it. Each thread decodes rows of
// blocks from its band's start on, as long as no other thread has taken the next one: a
// thread that finishes its band early goes on into the next, whose own thread, should it
// start late, finds the rows taken and stops. The thread that decodes the last rows of a
// whole picture also reads on to the end marker.
struct Work {
    QByteArray bytes;
    std::shared_ptr<Pixels> pixels;
    qsizetype stride = 0;
    Layout layout;
    int height = 0; // rows decoded, from the layout's top
    int rowGroup = 0;
    int groups = 0;
    std::unique_ptr<std::atomic_bool[]> taken; // one flag per row of blocks
    std::atomic_int left{0}; // rows of blocks not yet decoded, and the read to the end
    std::atomic_bool faulty{false};
    std::mutex mutex;
    std::condition_variable changed;

    bool over() const { return left.load() == 0 || faulty.load(); }
    void signal() {
        { const std::lock_guard<std::mutex> lock(mutex); }
        changed.notify_all();
    }
    void fail() {
        faulty = true;
        signal();
    }
    void doneOne() {
        if (left.fetch_sub(1) == 1)
            signal();
    }
};

// A band starting late checks this often, in rows of blocks, whether its rows were taken.
constexpr int kSkipStepGroups = 4;

// Decodes rows of blocks from `firstGroup` on, into the shared memory. BGRX with a 0xFF pad is
// RGB32 on a little-endian machine and, on any machine, what the library writes in the pad.
void decodeFrom(Work &w, int firstGroup) {
    if (w.taken[firstGroup].load() || w.over())
        return;
    Decoder d;
    if (setjmp(d.failure.jump)) {
        jpeg_destroy_decompress(&d.info);
        w.fail();
        return;
    }
    d.open(w.bytes);
    jpeg_read_header(&d.info, TRUE);
    setUp(d.info, w.layout.eighths);
    jpeg_start_decompress(&d.info);
    if (w.layout.cropped()) {
        // On the column groups' bounds, so that the library keeps them as they are.
        auto left = JDIMENSION(w.layout.left);
        auto columns = JDIMENSION(w.layout.columns);
        jpeg_crop_scanline(&d.info, &left, &columns);
        if (int(left) != w.layout.left || int(columns) != w.layout.columns)
            onError(d.common());
    }
    // Lines are counted from the picture's top, rows of the memory from the layout's.
    const auto lines = [&] { return int(d.info.output_scanline) - w.layout.top; };
    const int from = firstGroup * w.rowGroup;
    if (w.layout.top > 0 &&
        jpeg_skip_scanlines(&d.info, JDIMENSION(w.layout.top)) != JDIMENSION(w.layout.top))
        onError(d.common());
    while (lines() < from && !w.taken[firstGroup].load() && !w.over()) {
        const int step = std::min(from - lines(), kSkipStepGroups * w.rowGroup);
        if (jpeg_skip_scanlines(&d.info, JDIMENSION(step)) != JDIMENSION(step))
            onError(d.common());
    }
    bool last = false;
    if (lines() == from) {
        for (int g = firstGroup; g < w.groups; ++g) {
            if (d.failure.manager.num_warnings != 0) {
                w.fail();
                break;
            }
            if (w.faulty.load() || w.taken[g].exchange(true))
                break;
            const int end = std::min(w.height, (g + 1) * w.rowGroup);
            while (lines() < end) {
                JSAMPROW row = w.pixels->data() + w.stride * qsizetype(lines());
                if (jpeg_read_scanlines(&d.info, &row, 1) != 1)
                    onError(d.common());
            }
            if (d.failure.manager.num_warnings != 0) {
                w.fail();
                break;
            }
            last = g + 1 == w.groups;
            w.doneOne();
        }
    }
    if (last && w.layout.whole() && !w.faulty.load()) {
        // The markers after the scan, to the end: what they hold is judged as a progressive
        // file's decoder judges it, having read them all.
        jpeg_finish_decompress(&d.info);
        if (d.failure.manager.num_warnings != 0)
            w.fail();
        else
            w.doneOne();
    } else {
        jpeg_abort_decompress(&d.info);
    }
    jpeg_destroy_decompress(&d.info);
}

// Decodes a plain picture of `layout` in `bands` bands, the first on the calling thread and
// the others on `helpers`; `damaged` says whether a null image means that the library found
// the data damaged.
QImage decodeLaidOut(const QByteArray &bytes, const Layout &layout, QThreadPool *helpers, int bands,
                     bool *damaged) {
    auto work = std::make_shared<Work>();
    work->bytes = bytes;
    work->layout = layout;
    work->stride = qsizetype(layout.columns) * 4;
    work->height = layout.bottom - layout.top;
    work->rowGroup = layout.rowGroup;
    work->groups = (work->height + layout.rowGroup - 1) / layout.rowGroup;
    work->taken = std::make_unique<std::atomic_bool[]>(std::size_t(work->groups));
    work->left = work->groups + (layout.whole() ? 1 : 0);
    work->pixels = std::make_shared<Pixels>(std::size_t(work->stride) * std::size_t(work->height));
    if (!work->pixels->data())
        return {};
    QImage image = imageOver(work->pixels, layout.columns, work->height, work->stride);

    const QList<int> starts =
        helpers ? bandStarts(work->height, layout.rowGroup, bands,
                             // A skipped row reads all of its coded data and saves the
                             // making of only the part's columns.
                             skipCost(bytes.size(), qint64(layout.columns) * layout.height))
                : QList<int>{0};
    for (qsizetype i = 1; i < starts.size(); ++i)
        helpers->start([work, group = starts[i] / layout.rowGroup] { decodeFrom(*work, group); });
    decodeFrom(*work, 0);
    std::unique_lock<std::mutex> lock(work->mutex);
    work->changed.wait(lock, [&] { return work->over(); });
    *damaged = work->faulty;
    // On a fault a thread may still be writing: the memory stays until the last one is done.
    return work->faulty ? QImage() : image;
}

} // namespace

bool available() {
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian;
}

QSize scaledSize(const QByteArray &bytes, int eighths) {
    if (!available() || eighths < 1 || eighths > 8)
        return {};
    Decoder d;
    if (setjmp(d.failure.jump)) {
        jpeg_destroy_decompress(&d.info);
        return {};
    }
    d.open(bytes);
    jpeg_read_header(&d.info, TRUE);
    setUp(d.info, eighths);
    jpeg_calc_output_dimensions(&d.info);
    const QSize size(int(d.info.output_width), int(d.info.output_height));
    jpeg_destroy_decompress(&d.info);
    return size;
}

namespace {

// The layout for the part of a picture: a column group more each side, for the library fills a
// cropped row's first and last columns from less of their colour than the whole row gives
// them (left out after, every pixel of the part is as the whole picture has it), and from the
// row group the part starts in. Rows skipped are exact. False when nothing of it is there.
bool layOutPart(Layout &layout, QRect part, QRect *wanted) {
    const QRect picture(0, 0, layout.width, layout.height);
    *wanted = part.isNull() ? picture : part & picture;
    if (wanted->isEmpty())
        return false;
    if (*wanted != picture) {
        const int g = layout.columnGroup;
        const int left = std::max(0, (wanted->left() - 1) / g * g - g);
        const int right = std::min(layout.width, wanted->right() + 1 + g);
        layout.left = left;
        layout.columns = right - left;
        layout.top = wanted->top() / layout.rowGroup * layout.rowGroup;
        layout.bottom = wanted->bottom() + 1;
    }
    return true;
}

// The work of decodeRows(), in a frame of its own that the library's faults jump back to:
// whatever it changes lives outside it, and `row` runs only between the library's calls.
void readRows(const QByteArray &bytes, const Layout &layout, const QRect &wanted,
              const std::function<void(const uchar *)> &row, QList<uchar> &line, bool &damaged) {
    Decoder d;
    if (setjmp(d.failure.jump)) {
        jpeg_destroy_decompress(&d.info);
        damaged = true;
        return;
    }
    d.open(bytes);
    jpeg_read_header(&d.info, TRUE);
    setUp(d.info, layout.eighths);
    jpeg_start_decompress(&d.info);
    if (layout.cropped()) {
        auto left = JDIMENSION(layout.left);
        auto columns = JDIMENSION(layout.columns);
        jpeg_crop_scanline(&d.info, &left, &columns);
        if (int(left) != layout.left || int(columns) != layout.columns)
            onError(d.common());
    }
    if (layout.top > 0 &&
        jpeg_skip_scanlines(&d.info, JDIMENSION(layout.top)) != JDIMENSION(layout.top))
        onError(d.common());
    line.resize(qsizetype(layout.columns) * 4);
    const qsizetype into = qsizetype(wanted.left() - layout.left) * 4;
    while (int(d.info.output_scanline) < layout.bottom) {
        const int y = int(d.info.output_scanline);
        JSAMPROW out = line.data();
        if (jpeg_read_scanlines(&d.info, &out, 1) != 1)
            onError(d.common());
        if (d.failure.manager.num_warnings != 0) {
            damaged = true;
            jpeg_destroy_decompress(&d.info);
            return;
        }
        if (y >= wanted.top())
            row(line.constData() + into);
    }
    if (layout.whole()) {
        // On to the end marker, as decodeAny() reads it.
        jpeg_finish_decompress(&d.info);
        damaged = d.failure.manager.num_warnings != 0;
    } else {
        jpeg_abort_decompress(&d.info);
    }
    jpeg_destroy_decompress(&d.info);
}

} // namespace

Decoded decodeRows(const QByteArray &bytes, int eighths, QRect part,
                   const std::function<void(const uchar *)> &row) {
    Decoded r;
    Layout layout;
    if (!available() || eighths < 1 || eighths > 8 || !readLayout(bytes, eighths, &layout))
        return r;
    r.whole = QSize(layout.width, layout.height);
    QRect wanted;
    if (!layOutPart(layout, part, &wanted))
        return r;
    QList<uchar> line;
    readRows(bytes, layout, wanted, row, line, r.damaged);
    if (!r.damaged)
        r.made = wanted;
    return r;
}

Decoded decodePart(const QByteArray &bytes, QThreadPool *helpers, int bands, int eighths,
                   QRect part) {
    Decoded r;
    Layout layout;
    if (!available() || eighths < 1 || eighths > 8 || !readLayout(bytes, eighths, &layout))
        return r;
    const QRect picture(0, 0, layout.width, layout.height);
    r.whole = picture.size();
    QRect wanted;
    if (!layOutPart(layout, part, &wanted))
        return r;
    r.pastLimit = pastAllocationLimit({layout.columns, layout.bottom - layout.top});
    if (!r.pastLimit.isEmpty())
        return r;
    // A small picture decodes faster alone than handed out in bands.
    const qint64 pixels = qint64(layout.columns) * (layout.bottom - layout.top);
    const bool shared = helpers && bands > 1 && pixels >= kMinPixels;
    QImage decoded =
        decodeLaidOut(bytes, layout, shared ? helpers : nullptr, shared ? bands : 1, &r.damaged);
    if (decoded.isNull())
        return r;
    r.made = wanted;
    if (wanted == picture) {
        r.image = std::move(decoded);
        return r;
    }
    // The part's own pixels, in the same memory: the image's copies keep it alive.
    const int x = wanted.left() - layout.left;
    const int y = wanted.top() - layout.top;
    auto *held = new QImage(std::move(decoded));
    auto *bits = const_cast<uchar *>(held->constBits());
    r.image = QImage(
        bits + qsizetype(y) * held->bytesPerLine() + qsizetype(x) * 4, wanted.width(),
        wanted.height(), held->bytesPerLine(), QImage::Format_RGB32,
        [](void *image) { delete static_cast<QImage *>(image); }, held);
    return r;
}

namespace {

// The work of decodeAny(), its outcome in `r`: whatever it changes lives outside the frame
// that the library's faults jump back to.
void readAny(const QByteArray &bytes, int eighths, Decoded &r, std::shared_ptr<Pixels> &pixels,
             bool &inData) {
    Decoder d;
    if (setjmp(d.failure.jump)) {
        // Past the header a fault is damage; before it, the file is not one the library reads.
        if (!inData)
            r.refused = lastMessage(d.common());
        r.damaged = inData;
        r.image = QImage();
        jpeg_destroy_decompress(&d.info);
        return;
    }
    d.open(bytes);
    jpeg_read_header(&d.info, TRUE);
    const J_COLOR_SPACE coded = d.info.jpeg_color_space;
    const bool cmyk = coded == JCS_CMYK || coded == JCS_YCCK;
    if (!cmyk && coded != JCS_YCbCr && coded != JCS_GRAYSCALE && coded != JCS_RGB) {
        r.refused = QStringLiteral("its colours are coded in a way the app does not read");
        jpeg_destroy_decompress(&d.info);
        return;
    }
    setUp(d.info, eighths);
    if (cmyk)
        d.info.out_color_space = JCS_CMYK;
    jpeg_calc_output_dimensions(&d.info);
    const QSize size(int(d.info.output_width), int(d.info.output_height));
    r.whole = size;
    r.pastLimit = pastAllocationLimit(size);
    if (!r.pastLimit.isEmpty() || size.isEmpty()) {
        jpeg_destroy_decompress(&d.info);
        return;
    }
    inData = true;
    const qsizetype stride = qsizetype(size.width()) * 4;
    pixels = std::make_shared<Pixels>(std::size_t(stride) * std::size_t(size.height()));
    if (!pixels->data()) {
        jpeg_destroy_decompress(&d.info);
        return;
    }
    r.image = imageOver(pixels, size.width(), size.height(), stride);
    jpeg_start_decompress(&d.info); // a progressive file's scans are all read here
    while (d.info.output_scanline < d.info.output_height) {
        uchar *line = pixels->data() + stride * qsizetype(d.info.output_scanline);
        JSAMPROW row = line;
        if (jpeg_read_scanlines(&d.info, &row, 1) != 1)
            onError(d.common());
        if (cmyk) {
            // As Qt's reader shows it: inverted, as Adobe's files hold it, each colour times
            // the black. In place, as each pixel has four bytes either way.
            auto *out = reinterpret_cast<QRgb *>(line);
            for (int x = 0; x < size.width(); ++x) {
                const uchar *in = line + 4 * x;
                const int k = in[3];
                out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
            }
        }
    }
    jpeg_finish_decompress(&d.info);
    r.damaged = d.failure.manager.num_warnings != 0;
    jpeg_destroy_decompress(&d.info);
    if (r.damaged)
        r.image = QImage();
    else
        r.made = QRect(QPoint(0, 0), size);
}

} // namespace

Decoded decodeAny(const QByteArray &bytes, int eighths) {
    Decoded r;
    if (!available() || eighths < 1 || eighths > 8)
        return r;
    std::shared_ptr<Pixels> pixels;
    bool inData = false;
    readAny(bytes, eighths, r, pixels, inData);
    return r;
}

#else

bool available() {
    return false;
}

QSize scaledSize(const QByteArray &, int) {
    return {};
}

Decoded decodePart(const QByteArray &, QThreadPool *, int, int, QRect) {
    return {};
}

Decoded decodeRows(const QByteArray &, int, QRect, const std::function<void(const uchar *)> &) {
    return {};
}

Decoded decodeAny(const QByteArray &, int) {
    return {};
}

#endif

} // namespace tl::jpegbands
