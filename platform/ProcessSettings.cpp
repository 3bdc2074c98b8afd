#include "platform/ProcessSettings.h"

#include <QPixmapCache>
#include <QThreadPool>
#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tl {

namespace {
// Past this size an allocation is a mapping of its own, given back to the system when freed.
// Decoded pictures come and go with every screen; glibc would otherwise raise the limit to the
// size of the last one freed and serve the next ones from its heaps, which it keeps.
constexpr int kOwnMappingFromBytes = 256 << 10;

// Qt's raster engine cuts each large fill and picture blend into bands of 64 lines and hands
// them to the global thread pool, as many as it has threads (one a core), then waits for the
// last. The bands are bound by memory, not by the cores: beyond four threads they only add
// wake-ups and waits, and on a busy machine the slowest of them makes the frame late.
constexpr int kMostDrawingThreads = 4;

// A screen that fades (a language switch) is drawn once into a layer that Qt keeps in its
// pixmap cache while only the opacity changes. Qt's default room, 10 MiB, is less than one
// layer on a phone of 1080 x 2400 device pixels, so the whole screen was drawn again on every
// frame of the fade. This is room for a full-screen layer up to 3840 x 2160; the layer is let
// go when the fade ends.
constexpr int kPixmapCacheKiB = 48 * 1024;
} // namespace

void applyProcessSettings() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFromBytes);
#endif
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(qMin(pool->maxThreadCount(), kMostDrawingThreads));
}

void applyApplicationSettings() {
    // Qt takes the pixmap cache's limit only from the application's thread, once it exists.
    QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), kPixmapCacheKiB));
}

} // namespace tl
