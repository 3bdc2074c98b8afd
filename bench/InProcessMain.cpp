// The figures measured inside one process, with Google Benchmark: every scene's build and
// first frame, the language switch, frames during animations, and justified text. Takes
// Google Benchmark's own options, and --quick for the short form that the guard runs.
#include "bench/BenchApp.h"
#include "bench/FloorView.h"
#include "bench/FrameBenches.h"
#include "bench/JustifyBenches.h"
#include "bench/SceneBenches.h"
#include "platform/ProcessSettings.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
    tl::applyProcessSettings(); // as the shipped app starts
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bool quick = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    const RunSize size = quick ? RunSize::quick() : RunSize::full();
    try {
        FloorView floor(BenchApp::assetDir());
        if (!floor.loaded() || floor.coverage() < 1) {
            std::fprintf(stderr, "no %s in %s\n", FloorView::kPhoto,
                         qPrintable(BenchApp::assetDir()));
            return 1;
        }
        // Both shown, and each frame painted by its own window.
        floor.show();
        QCoreApplication::processEvents();
        BenchApp app({.windowPaints = true});
        registerFrameBenches(app, floor, size);
        registerSceneBenches(app, size);
        registerSwitchBenches(app, size);
        registerJustifyBenches(app, size);
        benchmark::RunSpecifiedBenchmarks();
    } catch (const SettingsError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
