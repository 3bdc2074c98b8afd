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
// row filtered across keeps 16 bits a channel, and a filtered row times a weight fits 32.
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
    // One pixel read is two, the other weighing nothing: every row then reads in pairs.
    if (from >= 2) {
        Taps paired;
        paired.pairs = true;
        for (int i = 0; i < to; ++i) {
            const int n = t.count[i];
            if (n > 2) {
                paired.pairs = false;
                break;
            }
            int k = t.first[i];
            quint16 w0 = t.weights[t.offset[i]];
            quint16 w1 = n == 2 ? t.weights[t.offset[i] + 1] : 0;
            if (n == 1 && k + 1 >= from) {
                --k;
                w1 = w0;
                w0 = 0;
            }
            paired.offset.append(int(paired.weights.size()));
            paired.first.append(k);
            paired.count.append(2);
            paired.weights.append(w0);
            paired.weights.append(w1);
            for (int lane = 0; lane < 4; ++lane)
                paired.lanes.append(w0);
            for (int lane = 0; lane < 4; ++lane)
                paired.lanes.append(w1);
        }
        if (paired.pairs)
            return paired;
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
                  const QList<int> &offset, const QList<quint16> &weights,
                  const QList<quint16> &lanes, int columnFrom, int columns, quint16 *out) {
#if defined(__SSE2__)
    if (!lanes.isEmpty()) {
        // Two pixels side by side, each channel times its pixel's weight, the halves added.
        const __m128i zero = _mm_setzero_si128();
        const int *f = first.constData() + columnFrom;
        const auto *w = reinterpret_cast<const __m128i *>(lanes.constData()) + columnFrom;
        const quint32 *base = row - rowLeft;
        for (int c = 0; c < columns; ++c) {
            const __m128i px = _mm_unpacklo_epi8(
                _mm_loadl_epi64(reinterpret_cast<const __m128i *>(base + f[c])), zero);
            __m128i m = _mm_mullo_epi16(px, _mm_loadu_si128(w + c));
            m = _mm_add_epi16(m, _mm_srli_si128(m, 8));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + 4 * c), m);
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
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + 4 * c), sum);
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
        out[4 * c] = quint16(b);
        out[4 * c + 1] = quint16(g);
        out[4 * c + 2] = quint16(r);
        out[4 * c + 3] = quint16(a);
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
    const __m128i half = _mm_set1_epi32(1 << 15);
    for (; c + 8 <= channels; c += 8) {
        __m128i lo = half;
        __m128i hi = half;
        for (int k = 0; k < n; ++k) {
            const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[k] + c));
            const __m128i wk = _mm_set1_epi16(short(w[k]));
            const __m128i low = _mm_mullo_epi16(h, wk);
            const __m128i high = _mm_mulhi_epu16(h, wk);
            lo = _mm_add_epi32(lo, _mm_unpacklo_epi16(low, high));
            hi = _mm_add_epi32(hi, _mm_unpackhi_epi16(low, high));
        }
        lo = _mm_srli_epi32(lo, 16);
        hi = _mm_srli_epi32(hi, 16);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(lo, hi), _mm_setzero_si128());
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + c / 4), bytes);
    }
#endif
    for (; c < channels; c += 4) {
        quint32 v[4];
        for (int ch = 0; ch < 4; ++ch) {
            quint32 sum = 1u << 15;
            for (int k = 0; k < n; ++k)
                sum += quint32(w[k]) * rows[k][c + ch];
            v[ch] = sum >> 16;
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
                     m_across.weights, m_across.lanes, part.left(), columns, into);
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

QImage Resample::scaleRows(QImage::Format format,
                           const std::function<const uchar *()> &nextRow) const {
    if (m_to.isEmpty() ||
        (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied))
        return {};
    QImage out(m_to, format);
    if (out.isNull())
        return {};
    const int columns = m_to.width();
    RowRing ring(maxCount(m_down.count, 0, m_to.height()), columns);
    int read = 0; // source rows read so far
    bool broken = false;
    const auto make = [&](int y, quint16 *into) {
        const uchar *row = nullptr;
        while (read <= y && !broken) {
            row = nextRow();
            broken = !row;
            ++read;
        }
        if (broken) {
            std::fill(into, into + qsizetype(columns) * 4, quint16(0));
            return;
        }
        filterAcross(reinterpret_cast<const quint32 *>(row), 0, m_across.first, m_across.count,
                     m_across.offset, m_across.weights, m_across.lanes, 0, columns, into);
    };
    QList<const quint16 *> rows;
    const bool opaque = format == QImage::Format_RGB32;
    for (int j = 0; j < m_to.height() && !broken; ++j) {
        const int n = m_down.count[j];
        rows.resize(n);
        for (int k = 0; k < n; ++k)
            rows[k] = ring.row(m_down.first[j] + k, make);
        filterDown(rows.constData(), m_down.weights.constData() + m_down.offset[j], n, columns,
                   opaque, reinterpret_cast<quint32 *>(out.scanLine(j)));
    }
    return broken ? QImage() : out;
}

} // namespace tl
