#include "platform/art/Resample.h"

#include <QList>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tl {

namespace {
// Weights are fixed point with 8 bits, summing to one: a channel times a weight fits 16 bits, a
// row filtered across keeps 15 bits a channel (signed arithmetic takes it whole), and a
// filtered row times a weight fits 32.
constexpr int kWeightBits = 8;
constexpr int kOne = 1 << kWeightBits;
// Rows of the result below which sharing them out costs more than it saves.
constexpr int kRowsPerHelper = 64;
} // namespace

Resample::Taps Resample::tapsFor(int from, int to) {
    Taps t;
    t.first.reserve(to);
    t.count.reserve(to);
    t.offset.reserve(to);
    for (int i = 0; i < to; ++i) {
        t.offset.append(int(t.weights.size()));
        if (from == to) {
            t.first.append(i);
            t.count.append(1);
            t.weights.append(kOne);
            continue;
        }
        if (to < from) {
            // Shrinking: the source interval [i·from/to, (i+1)·from/to), in units of 1/to.
            const qint64 a = qint64(i) * from;
            const qint64 b = qint64(i + 1) * from;
            const int k0 = int(a / to);
            const int k1 = int(std::min<qint64>(from, (b + to - 1) / to));
            int sum = 0;
            int heaviest = 0;
            const qsizetype at = t.weights.size();
            for (int k = k0; k < k1; ++k) {
                const qint64 overlap =
                    std::min(b, qint64(k + 1) * to) - std::max(a, qint64(k) * to);
                const int w = int((overlap * kOne + from / 2) / from);
                t.weights.append(quint16(w));
                sum += w;
                if (w > t.weights[at + heaviest])
                    heaviest = k - k0;
            }
            // Exactly one in all, whatever the rounding did.
            t.weights[at + heaviest] = quint16(t.weights[at + heaviest] + (kOne - sum));
            t.first.append(k0);
            t.count.append(k1 - k0);
            continue;
        }
        // Growing: the two source pixels nearest the result pixel's centre, (2i+1)·from/(2·to)
        // less a half, in units of 1/(2·to).
        const qint64 centre = qint64(2 * i + 1) * from - to;
        const qint64 twice = qint64(2) * to;
        const int k0 = int(centre >= 0 ? centre / twice : -((-centre + twice - 1) / twice));
        const qint64 rest = centre - qint64(k0) * twice;
        const int w1 = int((rest * kOne + twice / 2) / twice);
        if (k0 < 0 || k0 + 1 >= from || w1 == 0 || w1 == kOne) {
            const int k = std::clamp(w1 == kOne ? k0 + 1 : k0, 0, from - 1);
            t.first.append(k);
            t.count.append(1);
            t.weights.append(kOne);
        } else {
            t.first.append(k0);
            t.count.append(2);
            t.weights.append(quint16(kOne - w1));
            t.weights.append(quint16(w1));
        }
    }
    // Every result pixel reads the same number of source pixels, two or three, some weighing
    // nothing: a row is then read in fixed steps, each pixel's weights side by side.
    int most = 0;
    for (int i = 0; i < to; ++i)
        most = std::max(most, t.count[i]);
    const int width = std::max(2, most);
    if (width <= 3 && from >= width) {
        Taps fixed;
        fixed.width = width;
        for (int i = 0; i < to; ++i) {
            QList<quint16> w(width, 0);
            for (int k = 0; k < t.count[i]; ++k)
                w[k] = t.weights[t.offset[i] + k];
            int first = t.first[i];
            // Padded on the right unless that runs past the row: then on the left.
            while (first + width > from) {
                --first;
                w.prepend(0);
                w.removeLast();
            }
            fixed.offset.append(int(fixed.weights.size()));
            fixed.first.append(first);
            fixed.count.append(width);
            for (int k = 0; k < width; ++k) {
                fixed.weights.append(w[k]);
            }
            // Four lanes a source pixel, in steps of eight lanes (two pixels) a load.
            for (int k = 0; k < 4; ++k) {
                const quint16 lane = k < width ? w[k] : 0;
                for (int l = 0; l < 4; ++l)
                    fixed.lanes.append(lane);
            }
        }
        return fixed;
    }
    return t;
}

Resample::Resample(QSize from, QSize to)
    : m_from(from)
    , m_to(to)
    , m_across(tapsFor(from.width(), to.width()))
    , m_down(tapsFor(from.height(), to.height())) {}

QRect Resample::sourceOf(const QRect &part) const {
    const QRect r = part & QRect(QPoint(0, 0), m_to);
    if (r.isEmpty())
        return {};
    const auto span = [](const Taps &t, int from, int to) {
        int lo = t.first[from];
        int hi = t.first[from] + t.count[from];
        for (int i = from; i < to; ++i) {
            lo = std::min(lo, t.first[i]);
            hi = std::max(hi, t.first[i] + t.count[i]);
        }
        return std::pair<int, int>(lo, hi);
    };
    const auto [x0, x1] = span(m_across, r.left(), r.right() + 1);
    const auto [y0, y1] = span(m_down, r.top(), r.bottom() + 1);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// One source row filtered across into the result's columns from `columnFrom`: four 16-bit
// channels a pixel, each the sum of the source channels times their weights.
void filterAcross(const quint32 *row, int rowLeft, const QList<int> &first, const QList<int> &count,
                  const QList<int> &offset, const QList<quint16> &weights, int width,
                  const QList<quint16> &lanes, int columnFrom, int columns, quint16 *out) {
#if defined(__SSE2__)
    if (width == 2 || width == 3) {
        // Two pixels side by side, each channel times its pixel's weight, the halves added;
        // a third on its own.
        const __m128i zero = _mm_setzero_si128();
        const int *f = first.constData() + columnFrom;
        const auto *w = reinterpret_cast<const __m128i *>(lanes.constData()) + 2 * columnFrom;
        const quint32 *base = row - rowLeft;
        for (int c = 0; c < columns; ++c) {
            const quint32 *p = base + f[c];
            const __m128i px =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)), zero);
            __m128i m = _mm_mullo_epi16(px, _mm_loadu_si128(w + 2 * c));
            m = _mm_add_epi16(m, _mm_srli_si128(m, 8));
            if (width == 3) {
                const __m128i third = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p[2])), zero);
                m = _mm_add_epi16(m, _mm_mullo_epi16(third, _mm_loadu_si128(w + 2 * c + 1)));
            }
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + 4 * c), _mm_srli_epi16(m, 1));
        }
        return;
    }
#endif
    const int *f = first.constData() + columnFrom;
    const int *n = count.constData() + columnFrom;
    const int *o = offset.constData() + columnFrom;
    const quint16 *w = weights.constData();
    for (int c = 0; c < columns; ++c) {
        const quint32 *p = row + (f[c] - rowLeft);
        const quint16 *wc = w + o[c];
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        __m128i sum = zero;
        for (int k = 0; k < n[c]; ++k) {
            const __m128i px = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p[k])), zero);
            sum = _mm_add_epi16(sum, _mm_mullo_epi16(px, _mm_set1_epi16(short(wc[k]))));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + 4 * c), _mm_srli_epi16(sum, 1));
#else
        quint32 b = 0, g = 0, r = 0, a = 0;
        for (int k = 0; k < n[c]; ++k) {
            const quint32 px = p[k];
            const quint32 wk = wc[k];
            b += wk * (px & 0xff);
            g += wk * ((px >> 8) & 0xff);
            r += wk * ((px >> 16) & 0xff);
            a += wk * (px >> 24);
        }
        out[4 * c] = quint16(b >> 1);
        out[4 * c + 1] = quint16(g >> 1);
        out[4 * c + 2] = quint16(r >> 1);
        out[4 * c + 3] = quint16(a >> 1);
#endif
    }
}

// One result row from the filtered rows it reads, in order, with their weights: each channel
// the sum of theirs times the weights, back to 8 bits, rounded.
void filterDown(const quint16 *const *rows, const quint16 *w, int n, int columns, bool opaque,
                quint32 *out) {
    const int channels = columns * 4;
    int c = 0;
#if defined(__SSE2__)
    // Rows two by two: each channel of one beside the other's, times their two weights, added.
    constexpr int kMostTaps = 64;
    if (n <= kMostTaps) {
        __m128i weights[kMostTaps / 2 + 1];
        int pairs = 0;
        for (int k = 0; k + 1 < n; k += 2)
            weights[pairs++] = _mm_set1_epi32(int(quint32(w[k + 1]) << 16 | w[k]));
        const __m128i lastWeight = _mm_set1_epi32(int(w[n - 1]));
        const __m128i half = _mm_set1_epi32(1 << 14);
        const __m128i zero = _mm_setzero_si128();
        for (; c + 8 <= channels; c += 8) {
            __m128i lo = half;
            __m128i hi = half;
            for (int k = 0, p = 0; k + 1 < n; k += 2, ++p) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[k] + c));
                const __m128i b =
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[k + 1] + c));
                lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), weights[p]));
                hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), weights[p]));
            }
            if (n % 2) {
                const __m128i a =
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[n - 1] + c));
                lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, zero), lastWeight));
                hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, zero), lastWeight));
            }
            lo = _mm_srli_epi32(lo, 15);
            hi = _mm_srli_epi32(hi, 15);
            const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(lo, hi), zero);
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + c / 4), bytes);
        }
    }
#endif
    for (; c < channels; c += 4) {
        quint32 v[4];
        for (int ch = 0; ch < 4; ++ch) {
            quint32 sum = 1u << 14;
            for (int k = 0; k < n; ++k)
                sum += quint32(w[k]) * rows[k][c + ch];
            v[ch] = sum >> 15;
        }
        out[c / 4] = v[3] << 24 | v[2] << 16 | v[1] << 8 | v[0];
    }
    if (opaque) {
        for (int x = 0; x < columns; ++x)
            out[x] |= 0xff000000u;
    }
}

// The filtered rows a run of result rows reads, each made once and kept while a later result
// row may still read it (source rows are read top to bottom).
class RowRing {
public:
    RowRing(int capacity, int columns)
        : m_rows(capacity)
        , m_index(capacity, -1)
        , m_columns(columns) {
        for (auto &row : m_rows)
            row.resize(qsizetype(columns) * 4);
    }
    // The filtered row for source row `y`, made by `make` when it is not held.
    template <typename Make> const quint16 *row(int y, const Make &make) {
        const int slot = y % int(m_rows.size());
        if (m_index[slot] != y) {
            make(y, m_rows[slot].data());
            m_index[slot] = y;
        }
        return m_rows[slot].constData();
    }

private:
    QList<QList<quint16>> m_rows;
    QList<int> m_index;
    int m_columns;
};

int maxCount(const QList<int> &count, int from, int to) {
    int most = 1;
    for (int i = from; i < to; ++i)
        most = std::max(most, count[i]);
    return most;
}

} // namespace

void Resample::scaleRowRange(const QImage &source, const QRect &sourceRect, const QRect &part,
                             int rowFrom, int rowTo, QImage *out) const {
    const int columns = part.width();
    const bool opaque = source.format() == QImage::Format_RGB32;
    RowRing ring(maxCount(m_down.count, part.top() + rowFrom, part.top() + rowTo), columns);
    const auto make = [&](int y, quint16 *into) {
        const auto *row =
            reinterpret_cast<const quint32 *>(source.constScanLine(y - sourceRect.y()));
        filterAcross(row, sourceRect.x(), m_across.first, m_across.count, m_across.offset,
                     m_across.weights, m_across.width, m_across.lanes, part.left(), columns, into);
    };
    QList<const quint16 *> rows;
    for (int j = rowFrom; j < rowTo; ++j) {
        const int i = part.top() + j;
        const int n = m_down.count[i];
        rows.resize(n);
        for (int k = 0; k < n; ++k)
            rows[k] = ring.row(m_down.first[i] + k, make);
        filterDown(rows.constData(), m_down.weights.constData() + m_down.offset[i], n, columns,
                   opaque, reinterpret_cast<quint32 *>(out->scanLine(j)));
    }
}

QImage Resample::scale(const QImage &source, const QRect &sourceRect, const QRect &part,
                       QThreadPool *helpers) const {
    const QRect wanted = part & QRect(QPoint(0, 0), m_to);
    if (wanted.isEmpty() || source.isNull() || !sourceRect.contains(sourceOf(wanted)) ||
        source.size() != sourceRect.size() ||
        (source.format() != QImage::Format_RGB32 &&
         source.format() != QImage::Format_ARGB32_Premultiplied))
        return {};
    if (m_from == m_to && sourceRect == QRect(QPoint(0, 0), m_from))
        return wanted == sourceRect ? source : source.copy(wanted);
    QImage out(wanted.size(), source.format());
    if (out.isNull())
        return {};
    const int rows = wanted.height();
    const int parts =
        helpers ? std::clamp(rows / kRowsPerHelper, 1, helpers->maxThreadCount() + 1) : 1;
    if (parts == 1) {
        scaleRowRange(source, sourceRect, wanted, 0, rows, &out);
        return out;
    }
    // The first run on this thread, the others on the helpers; waited for here.
    std::mutex mutex;
    std::condition_variable done;
    int left = parts - 1;
    for (int p = 1; p < parts; ++p) {
        const int from = rows * p / parts;
        const int to = rows * (p + 1) / parts;
        helpers->start([&, from, to] {
            scaleRowRange(source, sourceRect, wanted, from, to, &out);
            const std::lock_guard<std::mutex> lock(mutex);
            if (--left == 0)
                done.notify_all();
        });
    }
    scaleRowRange(source, sourceRect, wanted, 0, rows / parts, &out);
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return left == 0; });
    return out;
}

Resample::Rows::Rows(const Resample &resample, const QRect &part, QImage::Format format)
    : m_resample(resample)
    , m_part(part & QRect(QPoint(0, 0), resample.m_to))
    , m_source(resample.sourceOf(m_part))
    , m_out(m_part.size(), format)
    , m_pushed(m_source.top())
    , m_next(m_part.top()) {
    const int capacity = maxCount(resample.m_down.count, m_part.top(), m_part.bottom() + 1) + 1;
    m_ring.resize(capacity);
    for (auto &row : m_ring)
        row.resize(qsizetype(m_part.width()) * 4);
}

void Resample::Rows::push(const uchar *row) {
    if (done() || m_out.isNull())
        return;
    const Taps &across = m_resample.m_across;
    const Taps &down = m_resample.m_down;
    const int y = m_pushed++;
    const int slot = y % int(m_ring.size());
    filterAcross(reinterpret_cast<const quint32 *>(row), m_source.left(), across.first,
                 across.count, across.offset, across.weights, across.width, across.lanes,
                 m_part.left(), m_part.width(), m_ring[slot].data());
    const bool opaque = m_out.format() == QImage::Format_RGB32;
    const quint16 *rows[64];
    while (!done()) {
        const int j = m_next;
        const int n = down.count[j];
        if (down.first[j] + n > m_pushed || n > 64)
            break;
        for (int k = 0; k < n; ++k)
            rows[k] = m_ring[(down.first[j] + k) % int(m_ring.size())].constData();
        filterDown(rows, down.weights.constData() + down.offset[j], n, m_part.width(), opaque,
                   reinterpret_cast<quint32 *>(m_out.scanLine(j - m_part.top())));
        ++m_next;
    }
}

QImage Resample::scaleRows(QImage::Format format,
                           const std::function<const uchar *()> &nextRow) const {
    if (m_to.isEmpty() ||
        (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied))
        return {};
    Rows rows(*this, QRect(QPoint(0, 0), m_to), format);
    while (!rows.done()) {
        const uchar *row = nextRow();
        if (!row)
            return {};
        rows.push(row);
    }
    return rows.take();
}

} // namespace tl
