// The app as a whole process, for the figures that only a whole process shows (the cold start
// is the shipped binary's own --first-frame).
//   tessaline_bench_app [--screen WxH] COMMAND
//   --tour FILE         visits every screen once, each drawn, and writes how long each first
//                       visit took and the memory it left
//   --round-trips N FILE  goes catalogo, go71, fotografias, go71, catalogo N times and writes
//                       the resident memory after each trip
//   --taps FILE [--rested]  opens every scene once from the screen a user reaches it from, as a
//                       finger does, and writes the time from the release to the end of the
//                       scene's first frame: pressed and released at once, or with --rested
//                       100 ms on the glass in between (what the press started has that long)
#include "bench/BenchApp.h"
#include "bench/FloorView.h"
#include "bench/Memory.h"
#include "bench/Samples.h"
#include "platform/Clock.h"
#include "platform/ProcessSettings.h"
#include "platform/SceneManager.h"
#include "platform/ScrollView.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "screens/about/AboutScreen.h"
#include "screens/news/ArticlePage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

// The thumbnails of model 71, which the round trips open in turn.
constexpr int kModel = 71;
constexpr int kModelPhotos = 6;
// How long a finger stays on the glass in a tap, ms of wall time.
constexpr unsigned long kTapHoldMs = 100;
// Long enough for the news list to scroll an entry into view, ms of the app's clock.
constexpr int kScrollMs = 50;
// Paints of the floor's window that give its frame.
constexpr int kFloorFrames = 31;

int usage() {
    std::fputs("usage: tessaline_bench_app [--screen WxH] --tour FILE | --round-trips N FILE | "
               "--taps FILE [--rested]\n",
               stderr);
    return 2;
}

// The window measured: the reference phone unless --screen names another.
QSize g_screen{640, 1136};

bool writeReport(const QString &path, const QJsonObject &report) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    out.write(QJsonDocument(report).toJson(QJsonDocument::Compact));
    return true;
}

double msSince(const QElapsedTimer &timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// One visit: the request, the build, and what it leaves queued, the window's frame included.
double cpuMs(int who) {
    if (who == RUSAGE_THREAD) {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    rusage usage{};
    getrusage(who, &usage);
    const auto ms = [](const timeval &t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Visit {
    double ms = 0;
    double cpuMs = 0; // of every thread: the decoders the display waits for count too
};

Visit visit(BenchApp &bench, const QString &scene) {
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuMs(RUSAGE_SELF);
    const int frames = bench.windowFrames();
    bench.go(scene);
    bench.flush();
    const Visit v{msSince(timer), cpuMs(RUSAGE_SELF) - cpu};
    if (bench.windowFrames() == frames)
        std::fprintf(stderr, "%s: the window drew no frame\n", qPrintable(scene));
    return v;
}

// The floor's frame in this process, after what it measured: the median of a few paints of
// its shown window, wall and CPU time. The guard's unit: a window of the reference screen's
// device pixels, whatever the screen (FloorView::unitWindow).
Visit floorFrame() {
    FloorView floor(BenchApp::assetDir(), FloorView::unitWindow());
    if (!floor.loaded())
        return {};
    BenchApp::showExposed(&floor);
    Samples wall;
    Samples cpu;
    for (int i = 0; i < kFloorFrames; ++i) {
        const double before = cpuMs(RUSAGE_THREAD);
        wall.add(floor.paintFrame());
        cpu.add(cpuMs(RUSAGE_THREAD) - before);
    }
    return {wall.median(), cpu.median()};
}

int tour(const QString &path) {
    BenchApp bench({.windowPaints = true, .screen = g_screen});
    QJsonArray visits;
    for (const QString &scene : bench.scenes()) {
        // Home was built by the start itself: its first visit is the cold start's.
        if (scene != bench.app().rt().scenes().current()) {
            const Visit v = visit(bench, scene);
            visits.append(QJsonObject{{QStringLiteral("scene"), scene},
                                      {QStringLiteral("ms"), v.ms},
                                      {QStringLiteral("cpuMs"), v.cpuMs}});
        }
        // What the user does between two screens: the motions end, and home's menu opens.
        bench.settle(scene);
    }
    const Visit floor = floorFrame();
    const QJsonObject report{{QStringLiteral("visits"), visits},
                             {QStringLiteral("floorFrameMs"), floor.ms},
                             {QStringLiteral("floorFrameCpuMs"), floor.cpuMs},
                             {QStringLiteral("residentKiB"), memory::residentKiB()},
                             {QStringLiteral("peakKiB"), memory::peakResidentKiB()}};
    return writeReport(path, report) ? 0 : 1;
}

int roundTrips(int trips, const QString &path) {
    BenchApp bench({.windowPaints = true, .screen = g_screen});
    const QString model = QStringLiteral("go%1").arg(kModel);
    visit(bench, QStringLiteral("catalogo"));
    QJsonArray resident;
    resident.append(memory::residentKiB());
    for (int trip = 0; trip < trips; ++trip) {
        visit(bench, model);
        // As the thumbnail does before it opens the gallery: each trip the next photograph.
        bench.state().go = kModel;
        bench.state().pic = 1 + trip % kModelPhotos;
        visit(bench, QStringLiteral("fotografias"));
        visit(bench, model);
        visit(bench, QStringLiteral("catalogo"));
        resident.append(memory::residentKiB());
    }
    const QJsonObject report{{QStringLiteral("residentKiB"), resident},
                             {QStringLiteral("peakKiB"), memory::peakResidentKiB()}};
    return writeReport(path, report) ? 0 : 1;
}

// Steps from home to a scene through the scenes a user passes on the way.
int depth(const QString &scene) {
    int steps = 0;
    for (QString at = scene; at != QLatin1String("scene1") && steps < 8; ++steps)
        at = BenchApp::cameFrom(at);
    return steps;
}

// The control on the shown screen that opens a scene, as the screens name them: section
// buttons and catalogue rows after their scene, the about and news entries by their place,
// a model page's thumbnail by its photograph.
const tl::DisplayObject *controlFor(BenchApp &bench, const QString &scene) {
    for (int k = 1; k <= AboutScreen::kEntries; ++k) {
        if (AboutScreen::entryScene(k) == scene)
            return bench.find(QStringLiteral("entry%1").arg(k));
    }
    for (const ArticlePage &page : ArticlePage::all()) {
        if (scene == QLatin1String(page.scene))
            return bench.find(QStringLiteral("entry%1").arg(page.listPosition));
    }
    if (scene == QLatin1String("fotografias"))
        return bench.find(QStringLiteral("fotografias1"));
    return bench.find(scene);
}

// Scrolls the control's scroll view, if it stands in one, until the control stands in its
// middle (or as near as the content lets it).
void bringIntoView(BenchApp &bench, const tl::DisplayObject *control) {
    tl::ScrollView *view = nullptr;
    for (QGraphicsItem *item = control->parentItem(); item && !view; item = item->parentItem())
        view = dynamic_cast<tl::ScrollView *>(item);
    if (!view)
        return;
    const double middle = view->mapToScene(QPointF(0, view->height() / 2)).y();
    const double wanted = view->scrollY() + middle - BenchApp::centreOf(control).y();
    view->scrollToY(qBound(view->minScrollY(), wanted, 0.0), 1);
    bench.app().rt().clock().advanceBy(kScrollMs);
}

// A real user's first visit of every scene in one fresh process: the scene each is reached
// from is shown first (home opens its section menu), then the control that opens it is
// pressed and released: at once, or `rested` on the glass as a finger may stay (a press may
// start decoding what the release shows, which then has the rest as a head start). Timed from
// the release to the end of the first frame, wall and CPU of every thread. Parents come before
// their children, so each visit is the first.
int taps(const QString &path, bool rested) {
    BenchApp bench({.windowPaints = true, .screen = g_screen});
    QStringList order = bench.scenes();
    order.removeAll(QStringLiteral("scene1")); // its first visit is the start's
    std::stable_sort(order.begin(), order.end(),
                     [](const QString &a, const QString &b) { return depth(a) < depth(b); });
    QJsonArray taps;
    for (const QString &scene : std::as_const(order)) {
        const QString from = BenchApp::cameFrom(scene);
        // Home's section menu is opened by settle(); it must be shown to be left.
        bench.settle(QStringLiteral("scene1"));
        if (from != QLatin1String("scene1"))
            bench.settle(from);
        const tl::DisplayObject *control = controlFor(bench, scene);
        if (!control) {
            std::fprintf(stderr, "%s: no control on %s opens it\n", qPrintable(scene),
                         qPrintable(from));
            return 1;
        }
        bringIntoView(bench, control);
        const QPointF at = BenchApp::centreOf(control);
        bench.driver().press(at);
        if (rested)
            QThread::msleep(kTapHoldMs);
        QElapsedTimer timer;
        timer.start();
        const double cpu = cpuMs(RUSAGE_SELF);
        bench.driver().release(at);
        bench.flush();
        const double ms = msSince(timer);
        const double cpuUsed = cpuMs(RUSAGE_SELF) - cpu;
        if (bench.app().rt().scenes().current() != scene) {
            std::fprintf(stderr, "the tap on %s did not open %s\n", qPrintable(from),
                         qPrintable(scene));
            return 1;
        }
        taps.append(QJsonObject{{QStringLiteral("scene"), scene},
                                {QStringLiteral("ms"), ms},
                                {QStringLiteral("cpuMs"), cpuUsed}});
    }
    return writeReport(path, QJsonObject{{QStringLiteral("taps"), taps}}) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    tl::applyProcessSettings(); // as the shipped app starts
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    tl::applyApplicationSettings();
    QApplication::setApplicationName(QStringLiteral("Tessaline"));
    QStringList args = QApplication::arguments().mid(1);
    g_screen = BenchApp::screenFrom(args);
    if (g_screen.isEmpty())
        return usage();
    try {
        if (args.size() == 2 && args[0] == QLatin1String("--tour"))
            return tour(args[1]);
        if (args.size() >= 2 && args.size() <= 3 && args[0] == QLatin1String("--taps")) {
            const bool rested = args.size() == 3 && args[2] == QLatin1String("--rested");
            if (args.size() == 3 && !rested)
                return usage();
            return taps(args[1], rested);
        }
        if (args.size() == 3 && args[0] == QLatin1String("--round-trips")) {
            bool ok = false;
            const int trips = args[1].toInt(&ok);
            return ok && trips > 0 ? roundTrips(trips, args[2]) : usage();
        }
    } catch (const std::runtime_error &e) { // the shipped settings unreadable
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return usage();
}
