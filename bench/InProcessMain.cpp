// The figures measured inside one process, with Google Benchmark: every scene's build and
// first frame, the language switch, frames during animations, and justified text. Takes
// Google Benchmark's own options, --quick for the short form that the guard runs, and
// --screen WxH for a window other than 640x1136 (at the platform's ratio, QT_SCALE_FACTOR).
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
    QSize screen(FloorView::kReferenceWidth, FloorView::kReferenceHeight);
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--screen") == 0 && i + 1 < argc) {
            QStringList wh{QStringLiteral("--screen"), QString::fromLatin1(argv[++i])};
            screen = BenchApp::screenFrom(wh);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (screen.isEmpty()) {
        std::fputs("--screen takes WxH\n", stderr);
        return 2;
    }
    QApplication qapp(argc, argv);
    tl::applyApplicationSettings();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    const RunSize size = quick ? RunSize::quick() : RunSize::full();
    try {
        FloorView floor(BenchApp::assetDir(), screen);
        if (!floor.loaded() || floor.coverage() < 1) {
            std::fprintf(stderr, "no %s in %s\n", qPrintable(floor.photo()),
                         qPrintable(BenchApp::assetDir()));
            return 1;
        }
        FloorView unit(BenchApp::assetDir(), FloorView::unitWindow());
        // Each shown, and each frame painted by its own window.
        if (!unit.loaded() || !BenchApp::showExposed(&floor) || !BenchApp::showExposed(&unit)) {
            std::fputs("the floor's window was never shown\n", stderr);
            return 1;
        }
        BenchApp app({.windowPaints = true, .screen = screen});
        registerFrameBenches(app, floor, unit, size);
        registerSceneBenches(app, size);
        registerSwitchBenches(app, size);
        registerJustifyBenches(app, size);
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::runtime_error &e) { // the shipped settings unreadable
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
