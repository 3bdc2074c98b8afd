#include "tests/shell/FontFile.h"

#include <QFile>

namespace fontfile {

namespace {
quint32 be(const QByteArray &b, qsizetype at, int bytes) {
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}
constexpr qsizetype kDirectory = 12; // sfnt version, numTables and three search fields
constexpr qsizetype kRecord = 16;    // tag, checksum, offset, length
constexpr qsizetype kWeightAt = 4;   // usWeightClass within OS/2

qsizetype tableOffset(const QByteArray &file, const char *tag) {
    if (file.size() < kDirectory)
        return -1;
    const quint32 tables = be(file, 4, 2);
    for (quint32 i = 0; i < tables; ++i) {
        const qsizetype record = kDirectory + qsizetype(i) * kRecord;
        if (record + kRecord > file.size())
            return -1;
        if (file.mid(record, 4) == tag)
            return be(file, record + 8, 4);
    }
    return -1;
}

void put16(QByteArray &b, qsizetype at, int value) {
    b[at] = char((value >> 8) & 0xff);
    b[at + 1] = char(value & 0xff);
}
} // namespace

qsizetype os2Offset(const QByteArray &file) {
    const qsizetype at = tableOffset(file, "OS/2");
    return at >= 0 && at + kWeightAt + 2 <= file.size() ? at : -1;
}

int weightOf(const QByteArray &file) {
    const qsizetype at = os2Offset(file);
    return at < 0 ? -1 : int(be(file, at + kWeightAt, 2));
}

QByteArray withWeight(QByteArray file, int weight) {
    const qsizetype at = os2Offset(file);
    if (at >= 0)
        put16(file, at + kWeightAt, weight);
    return file;
}

namespace {
struct Name {
    qsizetype record; // of the name record
    qsizetype at;     // of its string
    bool wide;        // UTF-16BE, or one byte a character (the Macintosh platform)
    int id;
    QString text;
};

QList<Name> namesOf(const QByteArray &file) {
    constexpr int kMacintosh = 1;
    QList<Name> found;
    const qsizetype name = tableOffset(file, "name");
    if (name < 0 || name + 6 > file.size())
        return found;
    const quint32 count = be(file, name + 2, 2);
    const qsizetype strings = name + be(file, name + 4, 2);
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype record = name + 6 + qsizetype(i) * 12;
        if (record + 12 > file.size())
            break;
        Name n{record, strings + be(file, record + 10, 2), be(file, record, 2) != kMacintosh,
               int(be(file, record + 6, 2)), {}};
        const qsizetype length = be(file, record + 8, 2);
        if (n.at + length > file.size())
            continue;
        for (qsizetype k = 0; k + (n.wide ? 1 : 0) < length; k += n.wide ? 2 : 1)
            n.text.append(QChar(char16_t(n.wide ? be(file, n.at + k, 2) : quint8(file[n.at + k]))));
        found.append(n);
    }
    return found;
}
} // namespace

QString styleOf(const QByteArray &file) {
    constexpr int kStyle = 2;
    constexpr int kTypographicStyle = 17;
    QString style;
    for (const Name &n : namesOf(file)) {
        if (n.id == kTypographicStyle)
            return n.text;
        if (n.id == kStyle)
            style = n.text;
    }
    return style;
}

QByteArray renamedRegular(QByteArray file) {
    constexpr int kLegacyFamily = 1;
    const QString style = styleOf(file);
    if (style.isEmpty())
        return file;
    for (const Name &n : namesOf(file)) {
        if (!n.text.contains(style))
            continue;
        QString renamed = n.text;
        if (n.id == kLegacyFamily)
            renamed.remove(QLatin1Char(' ') + style);
        else
            renamed.replace(style, QStringLiteral("Regular"));
        const qsizetype bytes = renamed.size() * (n.wide ? 2 : 1);
        if (bytes > be(file, n.record + 8, 2))
            continue; // written in place: only ever shorter
        for (qsizetype k = 0; k < renamed.size(); ++k) {
            if (n.wide)
                put16(file, n.at + 2 * k, renamed.at(k).unicode());
            else
                file[n.at + k] = char(renamed.at(k).toLatin1());
        }
        put16(file, n.record + 8, int(bytes));
    }
    return file;
}

QByteArray read(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace fontfile
