#include "bench/SceneBenches.h"

#include "bench/BenchApp.h"
#include "bench/Samples.h"
#include "bench/Stopwatch.h"
#include "platform/Clock.h"
#include "platform/SceneManager.h"

#include <benchmark/benchmark.h>

namespace {

void settle(BenchApp &app, const QString &scene) {
    app.settle(scene);
    app.flush();
}

void sceneBuild(benchmark::State &state, BenchApp &app, const QString &scene) {
    const QString from = BenchApp::cameFrom(scene);
    app.state().idio = 1;
    // Warm: the scene has been seen once at rest before, as a user returning to it has, so
    // what it shows after its first frame (the whole of a clipping first drawn in part) is
    // kept. Each build below leaves the scene straight after its first frame.
    settle(app, from);
    settle(app, scene);
    Samples build;
    Samples draw;
    for (auto _ : state) {
        settle(app, from);
        const Stopwatch watch;
        app.go(scene);
        const double built = watch.ms();
        // The window's own frame, and the screen left behind freed once the request has
        // returned.
        app.flush();
        const double total = watch.ms();
        state.SetIterationTime(total / 1e3);
        build.add(built);
        draw.add(total - built);
    }
    state.counters["build_ms"] = build.median();
    state.counters["draw_ms"] = draw.median();
    if (app.app().rt().scenes().current() != scene)
        state.SkipWithError("the scene was not built");
}

void languageSwitch(benchmark::State &state, BenchApp &app, const QString &scene) {
    tl::SceneManager &scenes = app.app().rt().scenes();
    app.state().idio = 1;
    settle(app, BenchApp::cameFrom(scene));
    settle(app, scene);
    int onTime = 0;
    int switches = 0;
    for (auto _ : state) {
        const bool toEnglish = !app.state().english();
        const tl::DisplayObject *toggle =
            app.find(toEnglish ? QStringLiteral("linguaen") : QStringLiteral("linguapt"));
        if (!toggle) {
            state.SkipWithError("no language toggle");
            break;
        }
        const QPointF at = BenchApp::centreOf(toggle);
        app.driver().press(at);
        const int builds = scenes.buildCount();
        const Stopwatch watch;
        app.driver().release(at);
        // Up to the end of the app's next frame: the rebuild must come with it.
        app.app().rt().clock().advanceFrame();
        state.SetIterationTime(watch.ms() / 1e3);
        ++switches;
        if (scenes.buildCount() == builds + 1 && app.state().english() == toEnglish)
            ++onTime;
        settle(app, scene);
    }
    // The share of switches rebuilt once, in the new language, within the first frame.
    state.counters["on_time"] = switches > 0 ? double(onTime) / switches : 0;
    app.state().idio = 1;
}

} // namespace

void registerSceneBenches(BenchApp &app, const RunSize &size) {
    for (const QString &scene : app.scenes()) {
        benchmark::RegisterBenchmark(
            ("scene/" + scene).toStdString().c_str(),
            [&app, scene](benchmark::State &state) { sceneBuild(state, app, scene); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(size.sceneIterations)
            ->Repetitions(size.repetitions)
            ->ReportAggregatesOnly(true);
    }
}

void registerSwitchBenches(BenchApp &app, const RunSize &size) {
    for (const char *name : {"scene1", "catalogo", "notas"}) {
        const QString scene = QString::fromLatin1(name);
        if (!app.app().rt().scenes().knows(scene))
            continue;
        benchmark::RegisterBenchmark(
            (std::string("switch/") + name).c_str(),
            [&app, scene](benchmark::State &state) { languageSwitch(state, app, scene); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(size.sceneIterations)
            ->Repetitions(size.repetitions)
            ->ReportAggregatesOnly(true);
    }
}
