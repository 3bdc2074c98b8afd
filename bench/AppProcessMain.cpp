// The app as a whole process, for the figures that only a whole process shows (the cold start
// is the shipped binary's own --first-frame).
//   --tour FILE         visits every screen once, each drawn, and writes how long each first
//                       visit took and the memory it left
//   --round-trips N FILE  goes catalogo, go71, fotografias, go71, catalogo N times and writes
//                       the resident memory after each trip
//   --tap-articles FILE opens each article page from the news list as a finger does (press,
//                       100 ms on the glass, release) and writes the time from the release to
//                       the end of the page's first frame
#include "bench/BenchApp.h"
#include "bench/FloorView.h"
#include "bench/Memory.h"
#include "bench/Samples.h"
#include "platform/Clock.h"
#include "platform/SceneManager.h"
#include "platform/ScrollView.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "screens/news/ArticlePage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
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
    std::fputs("usage: tessaline_bench_app --tour FILE | --round-trips N FILE | "
               "--tap-articles FILE\n",
               stderr);
    return 2;
}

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
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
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
// its shown window, wall and CPU time.
Visit floorFrame() {
    FloorView floor(BenchApp::assetDir());
    if (!floor.loaded())
        return {};
    floor.show();
    QCoreApplication::processEvents();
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
    BenchApp bench({.windowPaints = true});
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
    BenchApp bench({.windowPaints = true});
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

// A real user's first visit of each article: the entry's press starts the clipping's decoding,
// and the finger stays down as a finger does.
int tapArticles(const QString &path) {
    BenchApp bench({.windowPaints = true});
    QJsonArray taps;
    for (const ArticlePage &page : ArticlePage::all()) {
        bench.settle(QStringLiteral("scene1"));
        bench.settle(QStringLiteral("noticias"));
        auto *list = dynamic_cast<tl::ScrollView *>(bench.find(QStringLiteral("onBottom")));
        const tl::DisplayObject *entry =
            bench.find(QStringLiteral("entry%1").arg(page.listPosition));
        if (!list || !entry) {
            std::fprintf(stderr, "no news entry %d\n", page.listPosition);
            return 1;
        }
        list->scrollToY(-(entry->y() - list->height() / 2), 1);
        bench.app().rt().clock().advanceBy(kScrollMs);
        const QPointF at = BenchApp::centreOf(entry);
        bench.driver().press(at);
        QThread::msleep(kTapHoldMs);
        QElapsedTimer timer;
        timer.start();
        bench.driver().release(at);
        bench.flush();
        const double ms = msSince(timer);
        if (bench.app().rt().scenes().current() != QLatin1String(page.scene))
            std::fprintf(stderr, "entry %d did not open %s\n", page.listPosition, page.scene);
        taps.append(QJsonObject{{QStringLiteral("scene"), QLatin1String(page.scene)},
                                {QStringLiteral("ms"), ms}});
    }
    return writeReport(path, QJsonObject{{QStringLiteral("taps"), taps}}) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaline"));
    const QStringList args = QApplication::arguments().mid(1);
    try {
        if (args.size() == 2 && args[0] == QLatin1String("--tour"))
            return tour(args[1]);
        if (args.size() == 2 && args[0] == QLatin1String("--tap-articles"))
            return tapArticles(args[1]);
        if (args.size() == 3 && args[0] == QLatin1String("--round-trips")) {
            bool ok = false;
            const int trips = args[1].toInt(&ok);
            return ok && trips > 0 ? roundTrips(trips, args[2]) : usage();
        }
    } catch (const SettingsError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return usage();
}
