#include "platform/ProcessSettings.h"

#include <QThreadPool>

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
} // namespace

void applyProcessSettings() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFromBytes);
#endif
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(qMin(pool->maxThreadCount(), kMostDrawingThreads));
}

} // namespace tl
