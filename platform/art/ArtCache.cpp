#include "platform/art/ArtCache.h"

#include <algorithm>
#include <tuple>

namespace tl {

namespace {
// Failures kept: one for each damaged file at the few sizes it is shown at is far fewer.
constexpr qsizetype kMostFailures = 512;
// A picture smaller than this is the frame's or a button's, not a screen's photograph.
constexpr qint64 kSmallBytes = qint64(512) << 10;
} // namespace

qint64 ArtCache::bytesOf(const QPixmap &pixmap) {
    return qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8;
}

const ArtCache::Entry *ArtCache::find(const QString &key) {
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    it->lastUse = ++m_uses;
    return &*it;
}

QList<ArtCache::Entry> ArtCache::keep(const QString &key, Entry entry, bool trimmed) {
    if (const auto it = m_entries.find(key); it != m_entries.end()) {
        m_bytes -= bytesOf(it->pixmap);
        m_entries.erase(it);
        m_failures.removeAll(key);
    }
    entry.lastUse = ++m_uses;
    entry.fresh = !trimmed;
    m_bytes += bytesOf(entry.pixmap);
    QList<Entry> gone;
    if (entry.pixmap.isNull()) {
        m_failures.append(key);
        if (m_failures.size() > kMostFailures)
            gone.append(m_entries.take(m_failures.takeFirst()));
    }
    m_entries.insert(key, std::move(entry));
    if (trimmed) {
        gone.append(trim());
        for (Entry &kept : m_entries)
            kept.fresh = false;
    }
    return gone;
}

QList<ArtCache::Entry> ArtCache::setLimit(qint64 bytes) {
    m_limit = bytes;
    return trim();
}

qint64 ArtCache::unheldBytes() const {
    // Only this cache holds a detached pixmap: nothing on the display draws it.
    qint64 bytes = 0;
    for (const Entry &entry : m_entries) {
        if (!entry.pixmap.isNull() && entry.pixmap.isDetached())
            bytes += bytesOf(entry.pixmap);
    }
    return bytes;
}

QList<ArtCache::Entry> ArtCache::makeRoom(qint64 bytes) {
    return trim(bytes);
}

QList<ArtCache::Entry> ArtCache::settle() {
    for (Entry &kept : m_entries)
        kept.fresh = false;
    return trim();
}

QList<ArtCache::Entry> ArtCache::trim(qint64 room) {
    QList<Entry> gone;
    qint64 unheldNow = unheldBytes();
    if (unheldNow + room <= m_limit)
        return gone;
    // Large pictures go first, the longest unused first: a photograph decodes in a few
    // milliseconds on the workers, while the frame's buttons and bars are many small decodes in
    // the next frame.
    struct Unheld {
        bool small;
        quint64 lastUse;
        QString key;
        bool operator<(const Unheld &o) const {
            return std::tie(small, lastUse, key) < std::tie(o.small, o.lastUse, o.key);
        }
    };
    QList<Unheld> unheld;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (!it->pixmap.isNull() && it->pixmap.isDetached() && !it->fresh &&
            !m_always.contains(it->name))
            unheld.append({bytesOf(it->pixmap) < kSmallBytes, it->lastUse, it.key()});
    }
    std::sort(unheld.begin(), unheld.end());
    for (const auto &[small, lastUse, key] : unheld) {
        if (unheldNow + room <= m_limit)
            break;
        Entry entry = m_entries.take(key);
        const qint64 bytes = bytesOf(entry.pixmap);
        m_bytes -= bytes;
        unheldNow -= bytes;
        gone.append(std::move(entry));
    }
    return gone;
}

} // namespace tl
