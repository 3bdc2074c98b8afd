// The floor: the least a Qt program of this kind does to show one full-screen slide
// photograph at the device's pixels, offscreen or in a real window, ending once its first frame
// is flushed, as the app's --first-frame ends. Every whole-process figure of the app is read as
// a multiple of this one's, measured in the same run on the same screen.
//   tessaline_bench_floor [--screen WxH] [ASSET_DIR]
#include "bench/FloorView.h"
#include "platform/FirstFrameExit.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QString assets = QStringLiteral(TESSALINE_BENCH_ASSET_DIR);
    QSize window(FloorView::kReferenceWidth, FloorView::kReferenceHeight);
    const QStringList args = QApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--screen") && i + 1 < args.size()) {
            const QStringList wh = args[++i].split(QLatin1Char('x'));
            window = wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
            if (window.isEmpty()) {
                std::fprintf(stderr, "floor: --screen takes WxH\n");
                return 2;
            }
        } else {
            assets = args[i];
        }
    }
    // One frame drawn, then the process ends.
    FloorView view(assets, window, FloorView::Frames::One);
    if (!view.loaded()) {
        std::fprintf(stderr, "floor: no %s in %s\n", qPrintable(view.photo()), qPrintable(assets));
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
