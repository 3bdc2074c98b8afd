#include "bench/FrameBenches.h"

#include "bench/BenchApp.h"
#include "bench/FloorView.h"
#include "bench/Samples.h"
#include "bench/Stopwatch.h"
#include "platform/art/Art.h"
#include "platform/Clock.h"
#include "platform/DisplayObject.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <numbers>

namespace {

constexpr int kFrameMs = tl::AnimationClock::kFrameMs;

// Home: eight slides; a swipe is a press, two moves and a release 0.5 W to the side, and
// its slide comes in over 400 ms.
constexpr int kSlides = 8;
constexpr int kSlideFrames = 400 / kFrameMs + 1;
// Catalogue: a finger moves this far each frame, for this many frames, then lets go and the
// column flings on.
constexpr double kScrollStep = 30; // units per frame
constexpr int kDragFrames = 12;
constexpr int kFlingFrames = 20;
// Pinch: two fingers about the clipping's centre, their half spread swinging between these
// (units), turning this much each frame, lifted and put down again after a while.
constexpr double kSpreadLow = 20;
constexpr double kSpreadHigh = 80;
constexpr double kTurnPerFrame = 3; // degrees
constexpr int kGestureFrames = 60;
// Language switch: the rebuilt screen fades back in over 100 ms, these many frames.
constexpr int kFadeFrames = 100 / kFrameMs;

double clockMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One frame's wall time, the event thread's CPU time and that of every thread of the process
// (the raster engine hands large fills to its own pool of threads), from its input to the end
// of the window's flush. CPU time leaves out the spells a busy machine gives a thread nothing.
class FrameTimer {
public:
    FrameTimer()
        : m_cpu(clockMs(CLOCK_THREAD_CPUTIME_ID))
        , m_allCpu(clockMs(CLOCK_PROCESS_CPUTIME_ID)) {}
    double wallMs() const { return m_wall.ms(); }
    double cpuMs() const { return clockMs(CLOCK_THREAD_CPUTIME_ID) - m_cpu; }
    double allCpuMs() const { return clockMs(CLOCK_PROCESS_CPUTIME_ID) - m_allCpu; }

private:
    Stopwatch m_wall;
    double m_cpu;
    double m_allCpu;
};

struct Frames {
    Samples wall;
    Samples cpu;
    Samples allCpu;
    // Ends the frame timed by `timer`; tells Google Benchmark its wall time.
    void add(benchmark::State &state, const FrameTimer &timer) {
        const double ms = timer.wallMs();
        allCpu.add(timer.allCpuMs());
        cpu.add(timer.cpuMs());
        wall.add(ms);
        state.SetIterationTime(ms / 1e3);
    }
};

void report(benchmark::State &state, const Frames &frames) {
    state.counters["median_ms"] = frames.wall.median();
    state.counters["p99_ms"] = frames.wall.percentile(99);
    state.counters["max_ms"] = frames.wall.max();
    state.counters["median_cpu_ms"] = frames.cpu.median();
    state.counters["p95_cpu_ms"] = frames.cpu.percentile(95);
    state.counters["p99_cpu_ms"] = frames.cpu.percentile(99);
    state.counters["median_all_cpu_ms"] = frames.allCpu.median();
    state.counters["p95_all_cpu_ms"] = frames.allCpu.percentile(95);
    state.counters["p99_all_cpu_ms"] = frames.allCpu.percentile(99);
}

// One frame as the window makes it: the clock's one tick moves what is animating, and the
// window paints what changed through its backing store and flushes it, once.
void tick(BenchApp &app) {
    app.app().rt().clock().advanceFrame();
}

// The floor's shown window painted whole, the same way.
void floorFrame(benchmark::State &state, FloorView &floor) {
    Frames frames;
    for (auto _ : state) {
        const FrameTimer timer;
        floor.paintFrame();
        frames.add(state, timer);
    }
    report(state, frames);
}

void slideFrames(benchmark::State &state, BenchApp &app) {
    app.state().idio = 1;
    app.settle(QStringLiteral("scene1"));
    const double W = app.W();
    const double H = app.H();
    int slide = 1;
    int direction = 1; // 1: the next slide, from the right
    int sinceSwipe = kSlideFrames;
    Frames frames;
    for (auto _ : state) {
        if (sinceSwipe >= kSlideFrames) {
            if (slide + direction < 1 || slide + direction > kSlides)
                direction = -direction;
            const QPointF from(W / 2 + direction * W / 4, H / 2);
            app.driver().drag(from, from - QPointF(direction * W / 2, 0), 2);
            slide += direction;
            sinceSwipe = 0;
        }
        const FrameTimer timer;
        tick(app);
        frames.add(state, timer);
        ++sinceSwipe;
    }
    report(state, frames);
}

void scrollFrames(benchmark::State &state, BenchApp &app) {
    app.state().idio = 1;
    app.state().zo = 0;
    app.settle(QStringLiteral("scene1"));
    app.settle(QStringLiteral("catalogo"));
    const double W = app.W();
    const double H = app.H();
    const QPointF start(W / 2, 0.55 * H);
    int frame = 0;
    double direction = -1; // the finger goes up: the column moves up
    QPointF finger = start;
    Frames frames;
    for (auto _ : state) {
        const FrameTimer timer; // the finger's move is part of the frame
        const int phase = frame % (kDragFrames + kFlingFrames);
        if (phase == 0) {
            finger = start;
            app.driver().press(finger);
        }
        if (phase < kDragFrames) {
            finger.ry() += direction * kScrollStep;
            app.driver().move(finger);
        } else if (phase == kDragFrames) {
            app.driver().release(finger);
        }
        if (phase == kDragFrames + kFlingFrames - 1)
            direction = -direction;
        tick(app);
        frames.add(state, timer);
        ++frame;
    }
    if (app.driver().fingerDown(1))
        app.driver().release(finger);
    report(state, frames);
}

void pinchFrames(benchmark::State &state, BenchApp &app) {
    app.state().idio = 1;
    const QString page = QStringLiteral("news1");
    app.settle(QStringLiteral("noticias"));
    app.settle(page);
    const tl::DisplayObject *clipping = app.find(QStringLiteral("clipping"));
    if (!clipping) {
        state.SkipWithError("no clipping on news1");
        return;
    }
    const QPointF centre = BenchApp::centreOf(clipping);
    // As on the phone's own clock: finer art for the zoom is taken once a worker has it,
    // never waited for in a frame (the manual clock waits, so that tests see one outcome).
    tl::Art &art = app.app().rt().art();
    const bool awaited = art.awaitsWorkers();
    art.setAwaitWorkers(false);
    const auto finger = [&](int frame, int id) {
        const double t = double(frame) / kGestureFrames;
        const double spread = kSpreadLow + (kSpreadHigh - kSpreadLow) *
                                               (0.5 - 0.5 * std::cos(2 * std::numbers::pi * t));
        const double angle = (frame * kTurnPerFrame + (id == 2 ? 180 : 0)) * std::numbers::pi / 180;
        return centre + QPointF(std::cos(angle), std::sin(angle)) * spread;
    };
    int frame = 0;
    Frames frames;
    for (auto _ : state) {
        const FrameTimer timer; // the fingers' moves are part of the frame
        const int phase = frame % kGestureFrames;
        if (phase == 0) {
            app.driver().press(finger(0, 1), 1);
            app.driver().press(finger(0, 2), 2);
        } else {
            // Both fingers in one touch event, as a touch screen reports them: one paint.
            app.driver().moveTogether({{1, finger(phase, 1)}, {2, finger(phase, 2)}});
        }
        tick(app);
        frames.add(state, timer);
        ++frame;
        if (phase == kGestureFrames - 1) {
            app.driver().release(finger(phase, 1), 1);
            app.driver().release(finger(phase, 2), 2);
            // The page anew, its clipping back where it starts.
            app.settle(QStringLiteral("noticias"));
            app.settle(page);
        }
    }
    for (int id : {1, 2}) {
        if (app.driver().fingerDown(id))
            app.driver().release(finger(0, id), id);
    }
    art.setAwaitWorkers(awaited);
    report(state, frames);
}

void fadeFrames(benchmark::State &state, BenchApp &app) {
    const QString page = QStringLiteral("notas");
    app.state().idio = 1;
    app.settle(QStringLiteral("historia"));
    app.settle(page);
    int phase = 0;
    Frames frames;
    for (auto _ : state) {
        if (phase == 0) {
            const tl::DisplayObject *toggle = app.find(
                app.state().english() ? QStringLiteral("linguapt") : QStringLiteral("linguaen"));
            if (!toggle) {
                state.SkipWithError("no language toggle");
                break;
            }
            app.driver().tap(BenchApp::centreOf(toggle));
            // The frame that brings the rebuild and draws the new build for the first time,
            // which switch/notas measures.
            app.app().rt().clock().advanceFrame();
        }
        const FrameTimer timer;
        tick(app);
        frames.add(state, timer);
        phase = (phase + 1) % kFadeFrames;
        if (phase == 0)
            app.settle(page);
    }
    app.state().idio = 1;
    report(state, frames);
}

benchmark::internal::Benchmark *frameBench(benchmark::internal::Benchmark *bench,
                                           const RunSize &size) {
    return bench->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(size.frames);
}

} // namespace

void registerFrameBenches(BenchApp &app, FloorView &floor, FloorView &unit, const RunSize &size) {
    frameBench(benchmark::RegisterBenchmark(
                   "floor/frame", [&floor](benchmark::State &state) { floorFrame(state, floor); }),
               size);
    frameBench(benchmark::RegisterBenchmark(
                   "floor/unit", [&unit](benchmark::State &state) { floorFrame(state, unit); }),
               size);
    frameBench(benchmark::RegisterBenchmark(
                   "frame/slide", [&app](benchmark::State &state) { slideFrames(state, app); }),
               size);
    frameBench(benchmark::RegisterBenchmark(
                   "frame/scroll", [&app](benchmark::State &state) { scrollFrames(state, app); }),
               size);
    frameBench(benchmark::RegisterBenchmark(
                   "frame/fade", [&app](benchmark::State &state) { fadeFrames(state, app); }),
               size);
    frameBench(benchmark::RegisterBenchmark(
                   "frame/pinch", [&app](benchmark::State &state) { pinchFrames(state, app); }),
               size);
}
