// The floor: the least a Qt program of this kind does to show one full-screen slide
// photograph, offscreen, at the device's pixels, ending once its first frame is flushed, as
// the app's --first-frame ends. Every whole-process figure of the app is read as a multiple
// of this one's, measured in the same run.
#include "bench/FloorView.h"
#include "platform/FirstFrameExit.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const QString assets =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TESSALINE_BENCH_ASSET_DIR);
    FloorView view(assets);
    if (!view.loaded()) {
        std::fprintf(stderr, "floor: no %s in %s\n", FloorView::kPhoto, qPrintable(assets));
        return 1;
    }
    if (view.coverage() < 1) {
        std::fprintf(stderr, "floor: the photograph covers %.0f %% of the window\n",
                     view.coverage() * 100);
        return 1;
    }
    const tl::FirstFrameExit exit(view.viewport());
    view.show();
    QApplication::exec();
    return 1; // never painted
}
