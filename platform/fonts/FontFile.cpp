#include "platform/fonts/FontFile.h"

#include <QList>

namespace tl::fontfile {

namespace {
constexpr qsizetype kHeader = 12; // a font's table directory: version, count and search fields
constexpr qsizetype kRecord = 16; // a table's tag, checksum, offset and length
constexpr qsizetype kCollectionHeader = 12; // "ttcf", version, number of fonts

quint32 bigEndian32(const QByteArray &bytes, qsizetype at) {
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData()) + at;
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

quint16 bigEndian16(const QByteArray &bytes, qsizetype at) {
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData()) + at;
    return quint16(p[0] << 8 | p[1]);
}

// Whether the table directory at `at`, and every table it lists, lie inside the file.
bool fontWhole(const QByteArray &bytes, qsizetype at) {
    if (at < 0 || at + kHeader > bytes.size())
        return false;
    const qsizetype tables = bigEndian16(bytes, at + 4);
    if (tables == 0 || at + kHeader + tables * kRecord > bytes.size())
        return false;
    for (qsizetype i = 0; i < tables; ++i) {
        const qsizetype record = at + kHeader + i * kRecord;
        const quint64 end =
            quint64(bigEndian32(bytes, record + 8)) + bigEndian32(bytes, record + 12);
        if (end > quint64(bytes.size()))
            return false;
    }
    return true;
}

// Where each font's table directory starts: 0 for a lone font, the collection's offsets for a
// collection; empty when a collection's header does not fit.
QList<qsizetype> fontsIn(const QByteArray &bytes) {
    if (!bytes.startsWith("ttcf"))
        return {0};
    if (bytes.size() < kCollectionHeader)
        return {};
    const quint32 count = bigEndian32(bytes, 8);
    if (count == 0 || kCollectionHeader + qint64(count) * 4 > bytes.size())
        return {};
    QList<qsizetype> starts;
    for (quint32 i = 0; i < count; ++i)
        starts.append(qsizetype(bigEndian32(bytes, kCollectionHeader + 4 * qsizetype(i))));
    return starts;
}
} // namespace

bool tablesWhole(const QByteArray &bytes) {
    const QList<qsizetype> starts = fontsIn(bytes);
    if (starts.isEmpty())
        return false;
    for (const qsizetype at : starts) {
        if (!fontWhole(bytes, at))
            return false;
    }
    return true;
}

int weightClass(const QByteArray &bytes) {
    const QList<qsizetype> starts = fontsIn(bytes);
    if (starts.isEmpty() || !fontWhole(bytes, starts.first()))
        return -1;
    const qsizetype at = starts.first();
    const qsizetype tables = bigEndian16(bytes, at + 4);
    for (qsizetype i = 0; i < tables; ++i) {
        const qsizetype record = at + kHeader + i * kRecord;
        if (bytes.mid(record, 4) != "OS/2")
            continue;
        const quint64 table = bigEndian32(bytes, record + 8);
        if (table + 6 > quint64(bytes.size()))
            return -1;
        const int weight = bigEndian16(bytes, qsizetype(table) + 4);
        return weight >= 1 && weight <= 1000 ? weight : -1;
    }
    return -1;
}

} // namespace tl::fontfile
