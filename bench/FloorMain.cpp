// The floor: the least a Qt program of this kind does to show one full-screen slide
// photograph, offscreen, exiting after its first frame. Every whole-process figure of the
// app is read as a multiple of this one's, measured in the same run.
#include "bench/FirstFrameExit.h"
#include "bench/FloorView.h"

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
        std::fprintf(stderr, "floor: no imagens/bg1@2x.jpg in %s\n", qPrintable(assets));
        return 1;
    }
    FirstFrameExit exit(view.viewport());
    view.show();
    const int status = QApplication::exec();
    return exit.painted() ? status : 1;
}
