#pragma once

#include <QHash>
#include <QPixmap>
#include <QRect>
#include <QSet>
#include <QString>

namespace tl {

// The decoded art kept, by key. What nothing else holds any more (no picture on the display)
// is kept up to a limit in bytes: past it, it goes, large pictures before small ones and the
// longest unused first, but for the names always kept. A file that could not be decoded is kept
// as a failure (without pixels), so that it is not decoded again.
class ArtCache {
public:
    struct Entry {
        QPixmap pixmap; // null for a failure
        QString name;   // the picture's name
        QString file;   // the file read, from the art folder
        QRect rect;
        QSize whole;
        QString fault; // why it failed
        quint64 lastUse = 0;
        // Kept for the screen about to be built: not let go before the next keep that trims or
        // the next settle.
        bool fresh = false;
    };

    explicit ArtCache(qint64 limit)
        : m_limit(limit) {}

    // The entry for a key, marked used; null when none.
    const Entry *find(const QString &key);
    bool contains(const QString &key) const { return m_entries.contains(key); }
    // Keeps an entry, then keeps to the limit (unless not `trimmed` now: the next keep does):
    // what was let go, to be freed and told of.
    QList<Entry> keep(const QString &key, Entry entry, bool trimmed = true);
    void keepAlways(const QString &name) { m_always.insert(name); }
    bool isAlways(const QString &name) const { return m_always.contains(name); }

    qint64 bytes() const { return m_bytes; }
    // What nothing but the cache holds.
    qint64 unheldBytes() const;
    qint64 limit() const { return m_limit; }
    QList<Entry> setLimit(qint64 bytes);
    // Lets go of what it must so that `bytes` more fit under the limit beside what it keeps.
    QList<Entry> makeRoom(qint64 bytes);
    // Keeps to the limit what was kept for an earlier screen too: what it let go.
    QList<Entry> settle();

    static qint64 bytesOf(const QPixmap &pixmap);

private:
    QList<Entry> trim(qint64 room = 0);

    QHash<QString, Entry> m_entries;
    QSet<QString> m_always; // names
    QStringList m_failures; // keys, oldest first
    quint64 m_uses = 0;
    qint64 m_bytes = 0;
    qint64 m_limit;
};

} // namespace tl
