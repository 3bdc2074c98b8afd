// Runs every benchmark of the app and prints one table per screen: the whole-process figures
// against the floor (interleaved runs, medians), then the in-process ones from Google
// Benchmark, each against its budget; offscreen, and in a real window (Xvfb) beside it. The full
// run takes every screen on every usable core and again held to two, reads the load average as
// it goes, and exits non-zero when a budget is missed; its verdict is a judgement only on a
// quiet machine. --quick is the regression guard: a short form, offscreen, on every screen the
// baseline holds, that exits non-zero only when a figure is past the baseline's by the guard's
// margin, judged as a ratio to the floor of the same run.
#include "bench/BenchScreen.h"
#include "bench/Budgets.h"
#include "bench/ChildProcess.h"
#include "bench/Guard.h"
#include "bench/Report.h"
#include "bench/Samples.h"
#include "bench/WindowServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <sched.h>
#include <thread>

namespace {

// Every scene of the app; those not built yet are listed as such.
const QStringList kScenes{
    "scene1", "historia", "origem", "quemsomos",   "notas",   "contactos", "catalogo", "go1",
    "go2",    "go3",      "go4",    "go5",         "go6",     "go71",      "go72",     "go8",
    "go91",   "go92",     "go10",   "fotografias", "drovels", "noticias",  "news1",    "news2",
    "news3",  "news4",    "news5",  "news9",       "news16",  "news17",    "news18"};
// Each pair is the benchmark's name in Google Benchmark's results and the label its table row
// carries. The name must match the bench's own exactly, since reportInProcess() and glance() turn
// a name they do not find into a missed budget. guardReport() lists the same four by the part
// after "frame/", so a change here needs the same change there.
const QList<std::pair<const char *, const char *>> kAnimations{
    {"frame/slide", "home slide coming in"},
    {"frame/scroll", "catalogue dragged and flung"},
    {"frame/fade", "notes fading in after a language switch"},
    {"frame/pinch", "article clipping pinched and turned"}};
// Also the index of the last reading taken from the bench app's file, which must therefore hold at
// least 101 readings for the growth to be worked out.
constexpr int kRoundTrips = 100;
// The shipped binary's round trips, by a QA script: its memory still rises over the first
// trips as the kept pictures fill up to the keep limit, so its growth is read from this trip on.
constexpr int kShippedSteadyTrips = 50;
// A double, so that dividing whole KiB keeps the fraction: 1536 KiB prints as 1.5 MiB.
constexpr double kKiBPerMiB = 1024;
// The app's window takes at most this share of the desktop; the real window's screen leaves
// room for the largest window measured at its full size, and this many pixels more.
constexpr double kWindowShareOfDesktop = 0.85;
constexpr int kDesktopMargin = 16;
// What the in-process benches measure in the real window: all but justified text, which draws
// nothing.
const char *const kWindowBenches = "^(floor|frame|scene|switch)/";

// Which core sets a full run goes through. Both means the whole set and then the narrow one, but
// coreSets() gives a single set on a machine that has no more cores than the narrow set would
// take.
enum class Cores { Both, All, Few };

// What the command line asked for, filled in by main() and copied into the Runner and each
// ScreenRun, so nothing changes it once a run has started.
struct Options {
    bool quick = false;
    int runs = 1;        // quick runs pooled into each screen's report (more to record a baseline)
    QString keep;        // a folder to leave the raw results in
    QString report;      // a file to write the guard's reports to
    QStringList screens; // keys; none: every screen (full), the baseline's (quick)
    Cores cores = Cores::Both;
};

// How many processes each part of a screen's run starts. The two factories fill the fields by
// position, so a field added or moved here must be moved in both of them as well.
struct Plan {
    int rounds;       // interleaved whole-process rounds, offscreen
    int tripRuns;     // processes doing the round trips, and each kind of taps
    int shipTours;    // tours of the shipped binary, both languages, shots written
    int windowRounds; // interleaved rounds in the real window
    // With 15 rounds the order alternates as evenly as an odd count allows: the floor goes first
    // in rounds 0, 2, ... 14, which is eight of them, and last in the other seven.
    static Plan full() { return {15, 3, 3, 15}; }
    // Enough rounds for the medians of the guard to hold on a busy two-core machine.
    static Plan quick() { return {9, 1, 2, 0}; }
};

// One process's figures in the form the guard's report keeps for a round. The peak is converted
// because JSON numbers are held as doubles here.
QJsonObject runJson(const ChildRun &r) {
    return {{QStringLiteral("wallMs"), r.wallMs},
            {QStringLiteral("cpuMs"), r.cpuMs},
            {QStringLiteral("peakKiB"), double(r.peakKiB)}};
}

// Keeps about three significant digits: 123.4 prints as "123 ms", 12.34 as "12.3 ms" and 1.234 as
// "1.23 ms". The band is chosen before rounding, so 99.96 still takes one decimal and prints as
// "100.0 ms".
QString ms(double value) {
    return value >= 100  ? QString::number(value, 'f', 0) + QStringLiteral(" ms")
           : value >= 10 ? QString::number(value, 'f', 1) + QStringLiteral(" ms")
                         : QString::number(value, 'f', 2) + QStringLiteral(" ms");
}

QString mib(double kib) {
    return QString::number(kib / kKiBPerMiB, 'f', 1) + QStringLiteral(" MiB");
}

// For reading only: budgets are compared on the unrounded ratio, so against a limit of 1.50 a
// ratio of 1.504 prints as "1.50x" and is still a miss.
QString times(double ratio) {
    return QString::number(ratio, 'f', ratio >= 10 ? 0 : 2) + QStringLiteral("x");
}

// Takes a fraction, not a percentage: 0.034 prints as "3.4 %". Google Benchmark's cv is such a
// fraction and can be passed as it is.
QString percent(double share) {
    return QString::number(share * 100, 'f', 1) + QStringLiteral(" %");
}

// The format is a plain function pointer, so one helper serves both milliseconds (ms) and memory
// (mib). Both ends go through the same formatter as the median beside them.
QString range(const Samples &s, QString (*format)(double)) {
    return format(s.min()) + QStringLiteral(" - ") + format(s.max());
}

QString yesNo(bool yes) {
    return yes ? QStringLiteral("yes") : QStringLiteral("NO");
}

// Counts the processors this process may run on, not those of the machine, so the answer drops
// once full() has narrowed the affinity mask. The count goes into headings, folder names and the
// guard's report, and it picks the baseline. It is 0 when the mask cannot be read.
int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
}

// The load average's three figures as /proc/loadavg has them.
QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    // A line such as "0.42 0.36 0.30 1/812 4711" is split at the spaces and only the first three
    // fields are kept, giving "0.42 0.36 0.30".
    const QList<QByteArray> fields = file.readAll().split(' ');
    return QString::fromLatin1(fields.mid(0, 3).join(' '));
}

// The last minute's load average; none when unread.
std::optional<double> minuteLoad() {
    bool ok = false;
    // Parses the first of the three figures. The text "unknown" of a failed read does not convert,
    // so ok stays false and the caller gets no value rather than a load of 0, which would pass for
    // a quiet machine.
    const double load = loadAverage().section(QLatin1Char(' '), 0, 0).toDouble(&ok);
    return ok ? std::optional<double>(load) : std::nullopt;
}

// A file that is absent or does not parse gives an empty object, the same as a file with nothing
// in it. Callers look keys up in the result and see a missing figure as an empty array, an empty
// object or 0, so they have to test for that themselves.
QJsonObject readJson(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll();
    // Google Benchmark writes a spread of nothing (0 / 0) as nan, which JSON has no word for.
    text.replace(": -nan", ": null").replace(": nan", ": null");
    return QJsonDocument::fromJson(text).object();
}

// Truncating matters with a kept folder: a shorter report written over a longer one would
// otherwise leave the old tail behind and no longer parse.
void writeJson(const QString &path, const QJsonObject &object) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(object).toJson());
}

// Strips what Google Benchmark appends for a run's settings, so that results are found by plain
// name whatever the settings were. "scene/go1/min_time:0.500/repeats:5" becomes "scene/go1". An
// argument is not a setting and stays: "justify/words/100/repeats:5" becomes "justify/words/100".
QString benchName(const QString &runName) {
    // Starts at the full length, so a name without settings comes back whole. Taking the smallest
    // position found makes the order in which the settings appear in the name irrelevant.
    qsizetype cut = runName.size();
    for (const char *setting : {"/iterations:", "/min_time:", "/repeats:", "/manual_time"}) {
        const qsizetype at = runName.indexOf(QLatin1String(setting));
        if (at >= 0)
            cut = qMin(cut, at);
    }
    return runName.left(cut);
}

// Reads the unit from the result itself, as each benchmark may report in its own: 2500 with "us"
// gives 2.5, and so does 2500000 with "ns". A unit that is none of the three below, or an entry
// without one, leaves the value as it is, so it counts as milliseconds already.
double toMs(const QJsonObject &entry, double value) {
    const QString unit = entry.value(QStringLiteral("time_unit")).toString();
    if (unit == QLatin1String("us"))
        return value / 1e3;
    if (unit == QLatin1String("ns"))
        return value / 1e6;
    if (unit == QLatin1String("s"))
        return value * 1e3;
    return value;
}

// Google Benchmark's results by benchmark (its name without the run's settings), then by
// aggregate ("median", "cv", …; "" for a single run).
using BenchResults = QMap<QString, QMap<QString, QJsonObject>>;

// Where one screen's children run: their environments offscreen and in the real window.
struct Where {
    // Borrowed: where() stores the address of the screen it is given, so that screen must outlive
    // the ScreenRun holding this.
    const BenchScreen *screen = nullptr;
    QStringList offscreen;
    // Empty when there is no real window; `windowMissing` says why.
    QStringList window;        // the bench's own programs: the X platform named
    QStringList windowShipped; // the shipped binary: the platform its own choice, as a user's start
    QString windowMissing;
};

// The environment of a child on `screen`: offscreen, or on the X server of `display`. The
// user's own fontconfig configuration is left out, as the shipped app reads its own.
QStringList childEnvironment(const BenchScreen &screen, const QString &runtimeDir,
                             const QString &display, bool platformOfItsOwn) {
    // Starts from the runner's own environment and returns a full list, not a set of changes.
    // Whatever must not reach the child has to be removed here by name.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The only scaling setting the child is left with. The other Qt scaling variables are removed
    // below because one set in the user's session could change the device pixel ratio and with it
    // the number of pixels being measured.
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), screen.ratioArgument());
    for (const char *name : {"QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                             "QT_SCALE_FACTOR_ROUNDING_POLICY", "FONTCONFIG_FILE",
                             "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    // A folder of the run's own, made by measure(), so the children do not share the session's
    // runtime folder.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    // An empty display is the sign for offscreen, and platformOfItsOwn has no effect then.
    if (display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        env.insert(QStringLiteral("DISPLAY"), display);
        // Removed rather than just not set: the runner may itself have been started with this
        // variable, and the child would inherit it and no longer choose for itself.
        if (platformOfItsOwn)
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        else
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    return env.toStringList();
}

// What the whole-process runs gave.
struct WholeProcess {
    // Times are in milliseconds, peaks and growths in KiB. The floor's and the cold start's
    // samples are added whatever the exit code, while the tours, trips and taps add theirs only
    // after a clean exit; a bad exit is recorded in failures either way.
    Samples floorWall, floorCpu, floorPeak, appWall, appCpu, appPeak, tourPeak, shipTourPeak,
        shipTourWall, shipTourCpu, tripPeak, tripGrowth, shipTripPeak, shipTripGrowth;
    // These can hold fewer samples than there were rounds, since a round counts only when both of
    // its processes exited cleanly and its floor took measurable time.
    Samples startWallRatio, startCpuRatio; // each round's over its own floor
    // The same starts in a real window.
    Samples winFloorWall, winFloorCpu, winAppWall, winAppCpu, winStartWallRatio, winStartCpuRatio;
    // Kept process by process rather than as medians, so that the guard can pool the processes of
    // several runs and judge them together.
    QJsonArray rounds, tours, visits; // the guard's report
    // Keyed by scene name, one sample for each tour process that reached the scene.
    QMap<QString, Samples> firstVisit, firstVisitCpu;
    // Every scene opened by a tap, its first visit: pressed and released at once, and with the
    // finger rested on the glass first.
    QMap<QString, Samples> tapped, tappedCpu, rested, restedCpu;
    QStringList tappedOrder; // in the order the taps reach them
    // One entry here is enough to make measure() return false, to put a FAILED line in the output
    // and to make the runner exit non-zero.
    QStringList failures;
};

// Every figure of one screen, on the cores the run has now.
class ScreenRun {
public:
    // The plan follows from the options alone, so a quick and a full run differ in counts here and
    // in the steps measure() skips. m_options is declared before the others and Where is moved in,
    // as nothing else needs the caller's copy.
    ScreenRun(const Options &options, const QString &binDir, const QString &work, Where where)
        : m_options(options)
        , m_plan(options.quick ? Plan::quick() : Plan::full())
        , m_bin(binDir)
        , m_work(work)
        , m_where(std::move(where)) {}

    // Runs every child; false when one could not run.
    bool measure();
    // The tables of what was measured.
    void tabulate();
    QString text() const { return m_report.text(); }
    // The budgets' figures at a glance, one line each: what, how it stands, the budget.
    struct Glance {
        QString figure;
        QString measured; // ends in "MISS" where the budget is missed
        QString budget;
    };
    // The rows must come in the same order for every core set of a run, because full() sets two of
    // these lists side by side by row number, taking figure and budget from the first.
    QList<Glance> glance() const;
    const Report &report() const { return m_report; }
    const QStringList &failures() const { return m_whole.failures; }
    QJsonObject guardReport() const;

private:
    // A program given with a leading slash is started as it stands; any other name is looked up
    // beside the runner's own binary. Output goes to children.out in the work folder unless the
    // caller names a file, and error output goes to children.err, which the FAILED lines point the
    // reader to.
    ChildRun child(const QString &program, const QStringList &args, const QStringList &env,
                   const QString &outFile = {}) {
        return runChild(
            program.startsWith(QLatin1Char('/')) ? program : m_bin.filePath(program), args,
            outFile.isEmpty() ? m_work.filePath(QStringLiteral("children.out")) : outFile,
            m_work.filePath(QStringLiteral("children.err")), env);
    }
    // Every kind of child gets the same pair of arguments, so that the floor, the shipped binary
    // and the benches all draw the same screen and can be compared.
    QStringList screenArgs() const {
        return {QStringLiteral("--screen"), m_where.screen->screenArgument()};
    }
    void wholeProcess();
    void windowStarts();
    void shippedTours();
    void roundTrips();
    void shippedRoundTrips();
    void tapScenes(bool rested);
    bool inProcess(const QStringList &env, const QStringList &extra, BenchResults &into,
                   double &floorFrameMs);
    void reportWholeProcess();
    void reportTaps();
    void reportInProcess();
    void reportWindow();

    Options m_options;
    Plan m_plan;
    QDir m_bin;
    QDir m_work;
    Where m_where;
    WholeProcess m_whole;
    BenchResults m_bench;  // offscreen
    BenchResults m_window; // in the real window
    // Divisor of the "x floor" columns. inProcess() reports success only when it is above zero,
    // and reportInProcess() runs only after that success, so its divisions have a real floor under
    // them.
    double m_floorFrameMs = 0;
    double m_windowFloorFrameMs = 0;
    bool m_benched = false;
    bool m_windowBenched = false;
    Report m_report;
};

// Given without a path, so child() looks for it beside the runner, unlike the shipped binary
// below, whose name comes from the build through a macro.
const QString kFloor = QStringLiteral("tessaline_bench_floor");
const QString kShipped = QStringLiteral(TESSALINE_BENCH_SHIPPED);

// Goes on after a failure, so that one bad process still leaves the other figures to read; the
// failures collected on the way decide the result at the end. The whole-process part runs in both
// forms, while trips, taps and the real window belong to the full run.
bool ScreenRun::measure() {
    wholeProcess();
    shippedTours();
    if (!m_options.quick) {
        roundTrips();
        shippedRoundTrips();
        tapScenes(false);
        tapScenes(true);
        // Without a window server there is nothing to start in. The step is skipped here, and
        // reportWholeProcess() then enters the window's cold start as a miss with the reason
        // beside it.
        if (!m_where.window.isEmpty())
            windowStarts();
    }
    // The window's benches below write to their own map and floor, so the offscreen figures stay
    // available for the comparison in reportWindow().
    m_benched = inProcess(m_where.offscreen, {}, m_bench, m_floorFrameMs);
    if (!m_options.quick && !m_where.window.isEmpty())
        m_windowBenched =
            inProcess(m_where.window, {QStringLiteral("--benchmark_filter=") + kWindowBenches},
                      m_window, m_windowFloorFrameMs);
    return m_benched && m_whole.failures.isEmpty();
}

// Each round starts three processes one after another: the floor, the shipped binary up to its
// first frame, and the bench app's tour of the scenes. The first two give a pair whose ratio is
// the cold start figure; the third gives the first visits and the tour's memory.
void ScreenRun::wholeProcess() {
    const QString app = QStringLiteral("tessaline_bench_app");
    for (int round = 0; round < m_plan.rounds; ++round) {
        // A file for each round, so that a tour that wrote nothing cannot be mistaken for the one
        // before it, and a kept folder holds them all.
        const QString tourFile = m_work.filePath(QStringLiteral("tour-%1.json").arg(round));
        ChildRun floorRun;
        ChildRun startRun;
        const auto runFloor = [&] {
            const ChildRun r = child(kFloor, screenArgs(), m_where.offscreen);
            if (!r.ok())
                m_whole.failures.append(QStringLiteral("the floor exited with %1").arg(r.exitCode));
            // Copied out of the lambda because the ratio is worked out only after both sides have
            // run, in whichever order the round took them.
            floorRun = r;
            m_whole.floorWall.add(r.wallMs);
            m_whole.floorCpu.add(r.cpuMs);
            m_whole.floorPeak.add(double(r.peakKiB));
        };
        const auto runApp = [&] {
            // The shipped binary, started as its window starts, to its first flushed frame.
            const ChildRun r =
                child(kShipped,
                      QStringList{QStringLiteral("--headless"), QStringLiteral("--first-frame")} +
                          screenArgs(),
                      m_where.offscreen);
            if (!r.ok())
                m_whole.failures.append(
                    QStringLiteral("the cold start exited with %1").arg(r.exitCode));
            startRun = r;
            m_whole.appWall.add(r.wallMs);
            m_whole.appCpu.add(r.cpuMs);
            m_whole.appPeak.add(double(r.peakKiB));
        };
        const auto runTour = [&] {
            const ChildRun r =
                child(app, screenArgs() + QStringList{QStringLiteral("--tour"), tourFile},
                      m_where.offscreen);
            // Returns before any figure is added: a tour that broke off may have left no file or
            // half of one, and its peak would be that of a shorter tour.
            if (!r.ok()) {
                m_whole.failures.append(QStringLiteral("the tour exited with %1").arg(r.exitCode));
                return;
            }
            m_whole.tourPeak.add(double(r.peakKiB));
            const QJsonObject tour = readJson(tourFile);
            QJsonObject scenes;
            QJsonObject scenesCpu;
            // One entry for each scene the tour reached. Using [] on the maps creates a scene's
            // samples at its first visit, so the scenes need not be known beforehand; a scene
            // missing from a file just gets no sample from that round.
            for (const auto &v : tour.value(QStringLiteral("visits")).toArray()) {
                const QJsonObject visit = v.toObject();
                const QString scene = visit.value(QStringLiteral("scene")).toString();
                m_whole.firstVisit[scene].add(visit.value(QStringLiteral("ms")).toDouble());
                m_whole.firstVisitCpu[scene].add(visit.value(QStringLiteral("cpuMs")).toDouble());
                scenes.insert(scene, visit.value(QStringLiteral("ms")));
                scenesCpu.insert(scene, visit.value(QStringLiteral("cpuMs")));
            }
            // The floor frame drawn in the same process travels with the visits, so that each
            // visit can be judged as a ratio to a floor that met the same conditions.
            m_whole.visits.append(QJsonObject{
                {QStringLiteral("floorFrameMs"), tour.value(QStringLiteral("floorFrameMs"))},
                {QStringLiteral("floorFrameCpuMs"), tour.value(QStringLiteral("floorFrameCpuMs"))},
                {QStringLiteral("scenes"), scenes},
                {QStringLiteral("scenesCpu"), scenesCpu}});
        };
        // Interleaved, and in turn first and last, so that a slow spell of the machine
        // falls on both sides alike.
        if (round % 2 == 0) {
            runFloor();
            runApp();
            runTour();
        } else {
            // The start sits in the middle in both orders, so it is next to its own floor each
            // time and the two meet nearly the same state of the machine.
            runTour();
            runApp();
            runFloor();
        }
        // A pair counts only when both processes exited cleanly. The tests on the floor's times
        // keep a zero out of the divisors.
        if (floorRun.ok() && startRun.ok() && floorRun.wallMs > 0 && floorRun.cpuMs > 0) {
            // The ratio is taken inside the round and the median over the rounds later. A quiet
            // round of 130 ms over 100 ms and a slow one of 260 ms over 200 ms both give 1.30, so
            // a slowdown shared by the pair cancels out.
            m_whole.startWallRatio.add(startRun.wallMs / floorRun.wallMs);
            m_whole.startCpuRatio.add(startRun.cpuMs / floorRun.cpuMs);
        }
        // Added for every round, failed or not, so the report holds as many entries as rounds were
        // run.
        m_whole.rounds.append(QJsonObject{{QStringLiteral("floor"), runJson(floorRun)},
                                          {QStringLiteral("start"), runJson(startRun)}});
    }
}

// The floor and the shipped binary's cold start in a real window, interleaved the same way:
// the binary started as a user starts it (no --headless: its platform its own choice, its
// window fitted to the desktop, its icon set after the first frame).
void ScreenRun::windowStarts() {
    // Follows wholeProcess() without the tour. The plan of a quick run has 0 rounds here, and
    // measure() does not call this unless there is a window environment.
    for (int round = 0; round < m_plan.windowRounds; ++round) {
        ChildRun floorRun;
        ChildRun startRun;
        const auto runFloor = [&] {
            // The floor gets the environment that names the X platform, while the shipped binary
            // below gets the one that leaves the choice to it.
            floorRun = child(kFloor, screenArgs(), m_where.window);
            if (!floorRun.ok())
                m_whole.failures.append(QStringLiteral("the floor in a real window exited with %1")
                                            .arg(floorRun.exitCode));
            m_whole.winFloorWall.add(floorRun.wallMs);
            m_whole.winFloorCpu.add(floorRun.cpuMs);
        };
        const auto runApp = [&] {
            startRun = child(kShipped, QStringList{QStringLiteral("--first-frame")} + screenArgs(),
                             m_where.windowShipped);
            if (!startRun.ok())
                m_whole.failures.append(
                    QStringLiteral("the cold start in a real window exited with %1")
                        .arg(startRun.exitCode));
            m_whole.winAppWall.add(startRun.wallMs);
            m_whole.winAppCpu.add(startRun.cpuMs);
        };
        if (round % 2 == 0) {
            runFloor();
            runApp();
        } else {
            runApp();
            runFloor();
        }
        // The same pairing rule as offscreen: the window's start is set against the window's floor
        // of the same round, so the window server's own cost is on both sides of the ratio.
        if (floorRun.ok() && startRun.ok() && floorRun.wallMs > 0 && floorRun.cpuMs > 0) {
            m_whole.winStartWallRatio.add(startRun.wallMs / floorRun.wallMs);
            m_whole.winStartCpuRatio.add(startRun.cpuMs / floorRun.cpuMs);
        }
    }
}

// The shipped binary's own tour: every screen in both languages, each shot written.
void ScreenRun::shippedTours() {
    for (int run = 0; run < m_plan.shipTours; ++run) {
        // A folder for each run, so that each tour writes all of its shots anew.
        const QString out = m_work.filePath(QStringLiteral("shots-%1").arg(run));
        const ChildRun r = child(kShipped,
                                 QStringList{QStringLiteral("--headless"), QStringLiteral("--tour"),
                                             QStringLiteral("--out"), out} +
                                     screenArgs(),
                                 m_where.offscreen);
        // Comes after the child has ended and before its result is looked at, so a failed tour's
        // shots are removed too. Only time and memory are wanted from this run, and the pictures
        // would otherwise pile up in the work folder.
        QDir(out).removeRecursively();
        if (!r.ok()) {
            m_whole.failures.append(
                QStringLiteral("the shipped tour exited with %1").arg(r.exitCode));
            continue;
        }
        m_whole.shipTourPeak.add(double(r.peakKiB));
        m_whole.shipTourWall.add(r.wallMs);
        m_whole.shipTourCpu.add(r.cpuMs);
        // The same three figures once more as JSON, for the guard's report. They are kept apart by
        // process there, where the samples above are only read through their medians and ends.
        m_whole.tours.append(QJsonObject{{QStringLiteral("peakKiB"), double(r.peakKiB)},
                                         {QStringLiteral("wallMs"), r.wallMs},
                                         {QStringLiteral("cpuMs"), r.cpuMs}});
    }
}

// Starts the bench app once for each run and lets it make all its trips in one process, then reads
// its resident memory back from the file it wrote, indexed by trip. The peak comes from the
// process as a whole, the growth from two of those readings.
void ScreenRun::roundTrips() {
    for (int run = 0; run < m_plan.tripRuns; ++run) {
        const QString file = m_work.filePath(QStringLiteral("trips-%1.json").arg(run));
        const ChildRun r = child(QStringLiteral("tessaline_bench_app"),
                                 screenArgs() + QStringList{QStringLiteral("--round-trips"),
                                                            QString::number(kRoundTrips), file},
                                 m_where.offscreen);
        if (!r.ok()) {
            m_whole.failures.append(
                QStringLiteral("the round trips exited with %1").arg(r.exitCode));
            continue;
        }
        const QJsonArray resident = readJson(file).value(QStringLiteral("residentKiB")).toArray();
        // The reading of trip 100 is at index 100, so 101 entries are needed. A shorter list gives
        // no sample from this run.
        if (resident.size() <= kRoundTrips)
            continue;
        m_whole.tripPeak.add(double(r.peakKiB));
        // The last trip's reading less that of the trip from which growth is counted, so what the
        // first trips fill is not held against the app. Memory that shrank gives a negative
        // figure, which meets the budget.
        m_whole.tripGrowth.add(resident.at(kRoundTrips).toDouble() -
                               resident.at(budget::kGrowthFromTrip).toDouble());
    }
}

// The round trips of the bench app, made by the shipped binary from a QA script: the
// thumbnail pressed as a screen reader presses it (the next photograph each trip). Its
// resident memory after trip kShippedSteadyTrips and after the last, in the same process: the
// script prints a line there (`alert`, on the catalogue at rest), and the runner reads
// /proc/PID/status of the child, stopped, as each line comes.
void ScreenRun::shippedRoundTrips() {
    // The script begins on the catalogue because each trip starts and ends there, which makes the
    // resting state at the two readings the same screen.
    QStringList lines{QStringLiteral("go catalogo"), QStringLiteral("wait 300")};
    // Counts from 1 so that the trip numbers compared below are numbers of trips completed: the
    // line printed in trip 50 comes after 50 whole trips.
    for (int trip = 1; trip <= kRoundTrips; ++trip) {
        // The photograph number runs from 1 to 6 and starts again: trip 1 gives 1, trip 6 gives 6,
        // trip 7 gives 1 + 6 % 6 = 1, and trip 100 gives 1 + 99 % 6 = 4. The label must match the
        // thumbnail's accessible name letter for letter. The waits leave each screen time before
        // the next step.
        lines << QStringLiteral("go go71") << QStringLiteral("wait 300")
              << QStringLiteral("a11y-press Modelo 71, fotografia %1").arg(1 + (trip - 1) % 6)
              << QStringLiteral("wait 300") << QStringLiteral("go go71")
              << QStringLiteral("wait 300") << QStringLiteral("go catalogo")
              << QStringLiteral("wait 300");
        // Prints in exactly two trips, which is what the test for two marks further down relies
        // on. kShippedSteadyTrips must therefore stay at least 1 and below kRoundTrips; were the
        // two equal, the script would print only once.
        if (trip == kShippedSteadyTrips || trip == kRoundTrips)
            lines << QStringLiteral("alert");
    }
    const QString script = m_work.filePath(QStringLiteral("trips.txt"));
    QFile file(script);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    // QFile buffers its writes, so the file is closed before a child is started that has to read
    // the whole script.
    file.close();
    for (int run = 0; run < m_plan.tripRuns; ++run) {
        const QString out = m_work.filePath(QStringLiteral("trips-%1.out").arg(run));
        // A kept folder may still hold the output of an earlier run under the same name, and its
        // lines must not be taken for this run's.
        QFile::remove(out);
        QList<Resident> marks;
        // The work folder's own output file is given here instead of children.out, since the lines
        // in it are what the watcher counts while the child is still running.
        const ChildRun r = runChildWatching(
            kShipped,
            QStringList{QStringLiteral("--headless"), QStringLiteral("--script"), script,
                        QStringLiteral("--out"), m_work.filePath(QStringLiteral("trip-shots"))} +
                screenArgs(),
            out, m_work.filePath(QStringLiteral("children.err")),
            [&marks](pid_t pid, int count) {
                // Brings the number of marks up to the number of lines seen so far. A call that
                // brings no new line adds nothing, so each line is matched by one reading and
                // calling the function again for the same count does no harm.
                while (marks.size() < count)
                    marks.append(residentOf(pid));
            },
            m_where.offscreen);
        if (!r.ok()) {
            m_whole.failures.append(
                QStringLiteral("the shipped round trips exited with %1").arg(r.exitCode));
            continue;
        }
        // The growth needs both readings, and a reading of 0 or less is taken as one that failed.
        // This is recorded as a failure rather than passed over, so a run without the figure
        // cannot end as a success.
        if (marks.size() != 2 || marks[0].nowKiB <= 0 || marks[1].nowKiB <= 0) {
            m_whole.failures.append(
                QStringLiteral("the shipped round trips: resident memory not read at trips %1 "
                               "and %2 (%3 marks)")
                    .arg(kShippedSteadyTrips)
                    .arg(kRoundTrips)
                    .arg(marks.size()));
            continue;
        }
        m_whole.shipTripPeak.add(double(r.peakKiB));
        // From trip 50 to trip 100 of one process. With 91,000 KiB at the first mark and 91,600
        // KiB at the second, the sample is 600 KiB.
        m_whole.shipTripGrowth.add(double(marks[1].nowKiB - marks[0].nowKiB));
    }
}

// Called twice by measure(), once for each way of tapping. The flag picks the file name, the extra
// argument and the pair of maps the samples go to, so the two kinds are never pooled. Each run is
// a fresh process, which gives one first visit to a scene per process.
void ScreenRun::tapScenes(bool rested) {
    for (int run = 0; run < m_plan.tripRuns; ++run) {
        const QString file = m_work.filePath(
            QStringLiteral("taps-%1-%2.json").arg(rested ? "rested" : "at-once").arg(run));
        QStringList args = screenArgs() + QStringList{QStringLiteral("--taps"), file};
        if (rested)
            args.append(QStringLiteral("--rested"));
        const ChildRun r = child(QStringLiteral("tessaline_bench_app"), args, m_where.offscreen);
        if (!r.ok()) {
            m_whole.failures.append(QStringLiteral("the taps exited with %1").arg(r.exitCode));
            continue;
        }
        const QJsonArray taps = readJson(file).value(QStringLiteral("taps")).toArray();
        for (const auto &t : taps) {
            const QJsonObject tap = t.toObject();
            const QString scene = tap.value(QStringLiteral("scene")).toString();
            // Keeps the order in which scenes are first met and lists each once, although every
            // process of both kinds reports the same scenes again. reportTaps() goes through this
            // list, as the maps are sorted by name.
            if (!m_whole.tappedOrder.contains(scene))
                m_whole.tappedOrder.append(scene);
            (rested ? m_whole.rested : m_whole.tapped)[scene].add(
                tap.value(QStringLiteral("ms")).toDouble());
            (rested ? m_whole.restedCpu : m_whole.tappedCpu)[scene].add(
                tap.value(QStringLiteral("cpuMs")).toDouble());
        }
    }
}

// Runs the in-process bench once in the given environment, has it write its results to a file and
// sorts them into the given map by name and aggregate. It returns true only when the child exited
// cleanly and its floor frame was found and above zero.
bool ScreenRun::inProcess(const QStringList &env, const QStringList &extra, BenchResults &into,
                          double &floorFrameMs) {
    // Told by the address of the map, so callers must pass the member itself and not a copy of it.
    // It chooses the result file, which keeps the window's results from overwriting the offscreen
    // ones, and the wording of a failure.
    const bool window = &into == &m_window;
    const QString json =
        m_work.filePath(window ? QStringLiteral("window.json") : QStringLiteral("inprocess.json"));
    QStringList args = screenArgs() + QStringList{QStringLiteral("--benchmark_out=") + json,
                                                  QStringLiteral("--benchmark_out_format=json")};
    if (m_options.quick)
        args.prepend(QStringLiteral("--quick"));
    args += extra;
    const ChildRun r = child(QStringLiteral("tessaline_bench_inproc"), args, env);
    if (!r.ok()) {
        m_whole.failures.append(QStringLiteral("the in-process benches%1 exited with %2")
                                    .arg(window ? QStringLiteral(" in a real window") : QString())
                                    .arg(r.exitCode));
        return false;
    }
    const QJsonArray entries = readJson(json).value(QStringLiteral("benchmarks")).toArray();
    for (const auto &v : entries) {
        const QJsonObject entry = v.toObject();
        const QString name = benchName(entry.value(QStringLiteral("run_name")).toString());
        // The aggregates of one benchmark share its run name and differ in the aggregate name, so
        // "scene/go1" ends up with "median", "cv" and the like beneath it. A plain run has no
        // aggregate name and goes under the empty string; where there are several, the last one
        // read stays.
        into[name][entry.value(QStringLiteral("aggregate_name")).toString()] = entry;
    }
    // This benchmark works out its own median over the frames it drew and reports it as a counter
    // of the plain run, which is why it is read from the empty aggregate and not from "median".
    floorFrameMs = into.value(QStringLiteral("floor/frame"))
                       .value(QString())
                       .value(QStringLiteral("median_ms"))
                       .toDouble();
    // A floor of zero, whether absent or unreadable, would make every ratio to it meaningless, so
    // the results count as not measured.
    return floorFrameMs > 0;
}

// Turns what measure() gathered into tables and must be called after it. The whole-process tables
// divide by the floor's median, so they appear only when there is one above zero; the in-process
// tables wait for m_benched in the same way.
void ScreenRun::tabulate() {
    if (!m_whole.floorWall.empty() && m_whole.floorWall.median() > 0)
        reportWholeProcess();
    reportTaps();
    if (m_benched)
        reportInProcess();
    if (!m_options.quick)
        reportWindow();
}

void ScreenRun::reportWholeProcess() {
    const WholeProcess &w = m_whole;
    const double floorWall = w.floorWall.median();
    const double floorCpu = w.floorCpu.median();
    const double floorPeak = w.floorPeak.median();
    // Wall limit first, then CPU, in the same order as the "vs floor" cell beside it.
    const QString coldBudget = QStringLiteral("<= ") + times(budget::kColdStartOfFloor) +
                               QStringLiteral(" / ") + times(budget::kColdStartCpuOfFloor);
    // Tables whose rows are judged are given a short name as the first argument; those that are
    // only for reading pass an empty one.
    m_report.section(
        QStringLiteral("whole process"),
        QStringLiteral("Whole process, medians of %1 interleaved runs of each; CPU is user and "
                       "system time of every thread")
            .arg(m_plan.rounds),
        {QStringLiteral("figure"), QStringLiteral("wall"), QStringLiteral("min - max"),
         QStringLiteral("CPU"), QStringLiteral("min - max"), QStringLiteral("vs floor"),
         QStringLiteral("budget"), QStringLiteral("result")});
    m_report.row({QStringLiteral("floor: start to first flushed frame"), ms(floorWall),
                  range(w.floorWall, ms), ms(floorCpu), range(w.floorCpu, ms),
                  QStringLiteral("1.00x / 1.00x")});
    // Each round's start over its own round's floor.
    const double wall = w.startWallRatio.median();
    const double cpu = w.startCpuRatio.median();
    // The cells and the verdict are passed separately: the last argument alone decides pass or
    // miss. When no round gave a sound pair, the test for samples makes it a miss.
    m_report.check({QStringLiteral("cold start (tessaline --first-frame): to first flushed frame"),
                    ms(w.appWall.median()), range(w.appWall, ms), ms(w.appCpu.median()),
                    range(w.appCpu, ms), times(wall) + QStringLiteral(" / ") + times(cpu),
                    coldBudget},
                   !w.startWallRatio.empty() && wall <= budget::kColdStartOfFloor &&
                       cpu <= budget::kColdStartCpuOfFloor);
    if (!m_options.quick) {
        // Both are needed: samples without a single sound pair have no ratio to judge, and land in
        // the branch that reports the figure as not measured.
        if (!w.winFloorWall.empty() && !w.winStartWallRatio.empty()) {
            const double winWall = w.winStartWallRatio.median();
            const double winCpu = w.winStartCpuRatio.median();
            m_report.row({QStringLiteral("floor in a real window (Xvfb)"),
                          ms(w.winFloorWall.median()), range(w.winFloorWall, ms),
                          ms(w.winFloorCpu.median()), range(w.winFloorCpu, ms),
                          QStringLiteral("1.00x / 1.00x")});
            m_report.check({QStringLiteral("cold start in a real window (tessaline --first-frame)"),
                            ms(w.winAppWall.median()), range(w.winAppWall, ms),
                            ms(w.winAppCpu.median()), range(w.winAppCpu, ms),
                            times(winWall) + QStringLiteral(" / ") + times(winCpu), coldBudget},
                           winWall <= budget::kColdStartOfFloor &&
                               winCpu <= budget::kColdStartCpuOfFloor);
        } else {
            // A figure never measured must not pass.
            m_report.check({QStringLiteral("cold start in a real window"),
                            QStringLiteral("NOT MEASURED"), m_where.windowMissing},
                           false);
        }
    }
    // Here the ratio is one median over another, since the tours do not run in pairs with a floor.
    // The row is for information; the tour's budget is on its memory, in the next table.
    if (!w.shipTourWall.empty())
        m_report.row({QStringLiteral("shipped tour, both languages, shots written"),
                      ms(w.shipTourWall.median()), range(w.shipTourWall, ms),
                      ms(w.shipTourCpu.median()), range(w.shipTourCpu, ms),
                      times(w.shipTourWall.median() / floorWall) + QStringLiteral(" / ") +
                          times(w.shipTourCpu.median() / floorCpu)});
    m_report.note(QStringLiteral("vs floor: wall / CPU, each round's over its own floor; in a "
                                 "real window over the floor's own start in that window"));

    m_report.section(QStringLiteral("memory"), QStringLiteral("Peak resident memory"),
                     {QStringLiteral("figure"), QStringLiteral("median"),
                      QStringLiteral("min - max"), QStringLiteral("vs floor"),
                      QStringLiteral("budget"), QStringLiteral("result")});
    m_report.row({QStringLiteral("floor"), mib(floorPeak), range(w.floorPeak, mib), times(1)});
    m_report.row({QStringLiteral("cold start"), mib(w.appPeak.median()), range(w.appPeak, mib),
                  times(w.appPeak.median() / floorPeak)});
    if (!w.shipTourPeak.empty()) {
        // Compares medians of peaks: a tour at 200 MiB over a floor at 80 MiB gives 2.50x.
        const double tour = w.shipTourPeak.median() / floorPeak;
        m_report.check({QStringLiteral("shipped tour, both languages, shots written"),
                        mib(w.shipTourPeak.median()), range(w.shipTourPeak, mib), times(tour),
                        QStringLiteral("<= ") + times(budget::kTourMemoryOfFloor)},
                       tour <= budget::kTourMemoryOfFloor);
    }
    m_report.row({QStringLiteral("bench tour, one language, no shots"), mib(w.tourPeak.median()),
                  range(w.tourPeak, mib), times(w.tourPeak.median() / floorPeak)});
    if (!w.tripPeak.empty()) {
        m_report.row({QStringLiteral("%1 catalogue round trips").arg(kRoundTrips),
                      mib(w.tripPeak.median()), range(w.tripPeak, mib),
                      times(w.tripPeak.median() / floorPeak)});
        // Growth is expressed as a share of the floor's peak and not of the app's own, so that an
        // app that is large to begin with does not earn a larger allowance. A growth of 2 MiB over
        // a floor of 80 MiB is 2.5 %.
        const double growth = w.tripGrowth.median() / floorPeak;
        m_report.check({QStringLiteral("round trips: growth, trip %1 to %2")
                            .arg(budget::kGrowthFromTrip)
                            .arg(kRoundTrips),
                        mib(w.tripGrowth.median()), range(w.tripGrowth, mib), percent(growth),
                        QStringLiteral("<= ") + percent(budget::kRoundTripGrowthOfFloor)},
                       growth <= budget::kRoundTripGrowthOfFloor);
    }
    if (!w.shipTripPeak.empty()) {
        m_report.row({QStringLiteral("%1 round trips, shipped binary").arg(kRoundTrips),
                      mib(w.shipTripPeak.median()), range(w.shipTripPeak, mib),
                      times(w.shipTripPeak.median() / floorPeak)});
        // Held to the same limit as the bench app's growth, although it is counted from a later
        // trip and over fewer of them.
        const double growth = w.shipTripGrowth.median() / floorPeak;
        m_report.check({QStringLiteral("shipped round trips: growth, trip %1 to %2")
                            .arg(kShippedSteadyTrips)
                            .arg(kRoundTrips),
                        mib(w.shipTripGrowth.median()), range(w.shipTripGrowth, mib),
                        percent(growth),
                        QStringLiteral("<= ") + percent(budget::kRoundTripGrowthOfFloor)},
                       growth <= budget::kRoundTripGrowthOfFloor);
    }
    if (!m_options.quick)
        m_report.note(
            QStringLiteral(
                "round trips: catalogo, go71, fotografias (the next photograph each time), go71, "
                "catalogo; %1 process(es); the shipped binary's by a QA script (the thumbnail "
                "pressed by its accessible name), resident memory at trips %2 and %3 of one "
                "process, read from /proc by the runner")
                .arg(m_plan.tripRuns)
                .arg(kShippedSteadyTrips)
                .arg(kRoundTrips));
}

// Sets the two kinds of taps side by side for each scene. The rows are not judged here: the last
// column only tells the reader how the at-once figure stands, and the budget itself is counted
// once, in the scene table.
void ScreenRun::reportTaps() {
    const WholeProcess &w = m_whole;
    // True in a quick run, which makes no taps, and when every tap process failed. The table is
    // then left out.
    if (w.tapped.isEmpty() && w.rested.isEmpty())
        return;
    m_report.section(
        QString(),
        QStringLiteral("First visits reached by taps in a fresh process, from the screen a user "
                       "reaches each scene from: release to the end of the first frame, wall and "
                       "CPU of every thread, median over %1 process(es) of each; at once: pressed "
                       "and released with nothing between, so what the press starts has no head "
                       "start; rested: 100 ms on the glass first")
            .arg(m_plan.tripRuns),
        {QStringLiteral("scene"), QStringLiteral("at once"), QStringLiteral("min - max"),
         QStringLiteral("CPU"), QStringLiteral("rested"), QStringLiteral("CPU"),
         QStringLiteral("within a scene's budget")});
    for (const QString &scene : w.tappedOrder) {
        // value() returns by value, and binding the result to a const reference keeps it alive for
        // the loop's body. A scene the map does not hold gives empty samples, which the tests
        // below turn into "NOT MEASURED" or a dash.
        const Samples &taps = w.tapped.value(scene);
        const Samples &rested = w.rested.value(scene);
        m_report.row({scene, taps.empty() ? QStringLiteral("NOT MEASURED") : ms(taps.median()),
                      taps.empty() ? QStringLiteral("-") : range(taps, ms),
                      ms(w.tappedCpu.value(scene).median()),
                      rested.empty() ? QStringLiteral("-") : ms(rested.median()),
                      ms(w.restedCpu.value(scene).median()),
                      yesNo(!taps.empty() && taps.median() <= budget::kSceneMs)});
    }
    m_report.note(QStringLiteral("in the order the taps reach them; the at-once figure is judged "
                                 "in the scene table's \"by tap\" column"));
}

void ScreenRun::reportInProcess() {
    // The plain run's counters again, as in inProcess(); the 99th percentile is read from the same
    // entry the median came from.
    const QJsonObject floor = m_bench.value(QStringLiteral("floor/frame")).value(QString());
    m_report.section(QString(),
                     QStringLiteral("In process (Google Benchmark), %1").arg(m_where.screen->label),
                     {QStringLiteral("unit"), QStringLiteral("median"), QStringLiteral("p99")});
    m_report.row({QStringLiteral("floor frame: the floor's shown window painted whole"),
                  ms(m_floorFrameMs), ms(floor.value(QStringLiteral("p99_ms")).toDouble())});
    m_report.note(QStringLiteral(
        "\"x floor\" below: multiples of the floor frame; every figure below is a request or a "
        "clock tick to the end of the window's own paint and flush"));

    // Scenes. A scene missing from the in-process results, or (in the full run) from the bench
    // tour's or the taps' first visits, is a miss: a figure never measured must not pass.
    const bool tapsRun = !m_options.quick;
    m_report.section(
        QStringLiteral("scene"),
        QStringLiteral(
            "Scene builds: request to the end of the first frame; median of repetitions, "
            "each the mean of its builds; first visits: a fresh app, median over processes, "
            "wall and CPU of every thread"),
        {QStringLiteral("scene"), QStringLiteral("median"), QStringLiteral("cv"),
         QStringLiteral("build"), QStringLiteral("draw"), QStringLiteral("x floor"),
         QStringLiteral("first visit"), QStringLiteral("min - max"), QStringLiteral("CPU"),
         QStringLiteral("by tap"), QStringLiteral("min - max"), QStringLiteral("CPU"),
         QStringLiteral("budget"), QStringLiteral("result")});
    const QString budgetCell = QStringLiteral("<= ") + ms(budget::kSceneMs);
    const QString none = QStringLiteral("-");
    // Goes through the list of scenes and not through the results, so a scene the bench never
    // reported still gets its row and is a miss.
    for (const QString &scene : kScenes) {
        // Home's first visit is the cold start, judged as such; it is reached by no tap.
        const bool home = scene == QLatin1String("scene1");
        const Samples &first = m_whole.firstVisit.value(scene);
        const Samples &firstCpu = m_whole.firstVisitCpu.value(scene);
        const Samples &tap = m_whole.tapped.value(scene);
        const Samples &tapCpu = m_whole.tappedCpu.value(scene);
        const bool visited = !first.empty();
        const bool tapped = !tap.empty();
        // Always three cells, as are the taps' below. With the six of the build and the budget
        // that makes 13, and the result is the 14th column of the header, so a branch with fewer
        // cells would shift the budget under the wrong heading.
        QStringList visitCells =
            home      ? QStringList{QStringLiteral("cold start"), none, none}
            : visited ? QStringList{ms(first.median()), range(first, ms), ms(firstCpu.median())}
                      : QStringList{QStringLiteral("NOT MEASURED"), none, none};
        QStringList tapCells =
            home || !tapsRun ? QStringList{none, none, none}
            : tapped         ? QStringList{ms(tap.median()), range(tap, ms), ms(tapCpu.median())}
                             : QStringList{QStringLiteral("NOT MEASURED"), none, none};
        // Judged on the wall median only; the CPU in the row is for reading. A scene without
        // samples fails, except for home.
        const bool firstOk = home || (visited && first.median() <= budget::kSceneMs);
        // In a quick run there are no taps, so they cannot fail a scene there.
        const bool tapOk = home || !tapsRun || (tapped && tap.median() <= budget::kSceneMs);
        const auto runs = m_bench.value(QStringLiteral("scene/") + scene);
        if (runs.isEmpty()) {
            // The scene name, the words and four dashes take the place of the six build cells. The
            // visits are still shown, as they come from other processes and may well have been
            // measured.
            m_report.check(
                QStringList{scene, QStringLiteral("NOT MEASURED"), none, none, none, none}
                    << visitCells << tapCells << budgetCell,
                false);
            continue;
        }
        const QJsonObject median = runs.value(QStringLiteral("median"));
        const double figure = toMs(median, median.value(QStringLiteral("real_time")).toDouble());
        // The coefficient of variation has no unit, so unlike the median it is not passed through
        // toMs().
        const double cv =
            runs.value(QStringLiteral("cv")).value(QStringLiteral("real_time")).toDouble();
        // One verdict covers three figures: the warm build, the first visit by name and the first
        // visit by tap. A scene can therefore miss although the median at the start of its row is
        // within the budget.
        m_report.check(QStringList{scene, ms(figure), percent(cv),
                                   ms(median.value(QStringLiteral("build_ms")).toDouble()),
                                   ms(median.value(QStringLiteral("draw_ms")).toDouble()),
                                   times(figure / m_floorFrameMs)}
                           << visitCells << tapCells << budgetCell,
                       figure <= budget::kSceneMs && firstOk && tapOk);
    }
    m_report.note(QStringLiteral(
        "each build comes from the screen a user comes from (home, the section hub, the "
        "model page); first visit: bench tour processes reaching each scene by its name, one "
        "sample a process; by tap: the taps' processes pressed and released at once (the table "
        "above), the user's own way in; the budget holds for the build and both first visits, "
        "on their wall medians"));

    // Language switch.
    m_report.section(
        QStringLiteral("language switch"),
        QStringLiteral(
            "Language switch: release of a toggle to the end of the rebuilt screen's first frame"),
        {QStringLiteral("screen"), QStringLiteral("median"), QStringLiteral("cv"),
         QStringLiteral("in first frame"), QStringLiteral("x floor"), QStringLiteral("budget"),
         QStringLiteral("result")});
    for (const char *name : {"scene1", "catalogo", "notas"}) {
        const auto runs = m_bench.value(QStringLiteral("switch/") + QLatin1String(name));
        if (runs.isEmpty())
            continue;
        const QJsonObject median = runs.value(QStringLiteral("median"));
        const double figure = toMs(median, median.value(QStringLiteral("real_time")).toDouble());
        // Read from the mean because a median would hide an exception: over flags of 1, 1 and 0
        // the median is 1 while the mean is 0.67. Only a mean of exactly 1 is accepted.
        const bool inFirst =
            runs.value(QStringLiteral("mean")).value(QStringLiteral("on_time")).toDouble() == 1;
        m_report.check(
            {QLatin1String(name), ms(figure),
             percent(
                 runs.value(QStringLiteral("cv")).value(QStringLiteral("real_time")).toDouble()),
             inFirst ? QStringLiteral("yes") : QStringLiteral("NO"), times(figure / m_floorFrameMs),
             QStringLiteral("<= ") + ms(budget::kSwitchMs)},
            inFirst && figure <= budget::kSwitchMs);
    }

    // Frames: the 99th percentile on the event thread's clock and in the CPU of every thread.
    m_report.section(
        QStringLiteral("frames"),
        QStringLiteral("Frames drawn during animations: wall, and CPU of every thread"),
        {QStringLiteral("animation"), QStringLiteral("median"), QStringLiteral("p99"),
         QStringLiteral("max"), QStringLiteral("CPU median"), QStringLiteral("CPU p95"),
         QStringLiteral("CPU p99"), QStringLiteral("p99 x floor"),
         QStringLiteral("budget p99, both"), QStringLiteral("result")});
    for (const auto &[key, label] : kAnimations) {
        const QJsonObject run = m_bench.value(QLatin1String(key)).value(QString());
        // An animation with no result is a miss and not a gap in the table.
        if (run.isEmpty()) {
            m_report.check({QLatin1String(label), QStringLiteral("NOT MEASURED")}, false);
            continue;
        }
        const double p99 = run.value(QStringLiteral("p99_ms")).toDouble();
        // Time spent by every thread, so it can be above the wall figure when work is spread over
        // several cores. Both are held to the same limit, which keeps a frame from meeting its
        // budget merely by using more cores.
        const double cpuP99 = run.value(QStringLiteral("p99_all_cpu_ms")).toDouble();
        const double median = run.value(QStringLiteral("median_ms")).toDouble();
        m_report.check({QLatin1String(label), ms(median), ms(p99),
                        ms(run.value(QStringLiteral("max_ms")).toDouble()),
                        ms(run.value(QStringLiteral("median_all_cpu_ms")).toDouble()),
                        ms(run.value(QStringLiteral("p95_all_cpu_ms")).toDouble()), ms(cpuP99),
                        times(p99 / m_floorFrameMs),
                        QStringLiteral("<= ") + ms(budget::kFrameDrawMs)},
                       p99 <= budget::kFrameDrawMs && cpuP99 <= budget::kFrameDrawMs);
    }

    // Justified text.
    m_report.section(
        QString(),
        QStringLiteral("Justified text (justifyFull, body options: 0.8 W, LiberationSans 16)"),
        {QStringLiteral("paragraph"), QStringLiteral("median"), QStringLiteral("cv"),
         QStringLiteral("per word")});
    const QJsonObject paragraphs =
        m_bench.value(QStringLiteral("justify/paragraph")).value(QStringLiteral("median"));
    m_report.row(
        {QStringLiteral("each paragraph of the notes page"),
         QString::number(paragraphs.value(QStringLiteral("per_paragraph_us")).toDouble(), 'f', 1) +
             QStringLiteral(" us"),
         percent(m_bench.value(QStringLiteral("justify/paragraph"))
                     .value(QStringLiteral("cv"))
                     .value(QStringLiteral("real_time"))
                     .toDouble()),
         QString()});
    // Holds only the sizes that were measured, so the growth check at the end can tell whether
    // both of its ends are there.
    QMap<int, double> perWord;
    for (int words : {10, 100, 1000, 10000}) {
        const auto runs = m_bench.value(QStringLiteral("justify/words/%1").arg(words));
        if (runs.isEmpty())
            continue;
        const QJsonObject median = runs.value(QStringLiteral("median"));
        perWord[words] = median.value(QStringLiteral("per_word_us")).toDouble();
        m_report.row(
            {QStringLiteral("%1 words").arg(words),
             ms(toMs(median, median.value(QStringLiteral("real_time")).toDouble())),
             percent(
                 runs.value(QStringLiteral("cv")).value(QStringLiteral("real_time")).toDouble()),
             QString::number(perWord[words], 'f', 2) + QStringLiteral(" us")});
    }
    // Google Benchmark reports a complexity fit for the whole family of sizes, so it stands under
    // the name without a word count, next to the entries "justify/words/10" and so on.
    const auto fit = m_bench.value(QStringLiteral("justify/words"));
    const QJsonObject bigO = fit.value(QStringLiteral("BigO"));
    const QJsonObject rms = fit.value(QStringLiteral("RMS"));
    // The coefficient comes in the entry's own time unit, is brought to milliseconds and then
    // multiplied by 1000 to give microseconds: 250 ns becomes 0.00025 ms and prints as 0.25. The
    // rms is a fraction and is shown as a percentage.
    if (!bigO.isEmpty())
        m_report.note(
            QStringLiteral("fit: %1 us x %2, rms %3 %")
                .arg(
                    QString::number(
                        toMs(bigO, bigO.value(QStringLiteral("real_coefficient")).toDouble()) * 1e3,
                        'f', 2),
                    bigO.value(QStringLiteral("big_o")).toString(),
                    QString::number(rms.value(QStringLiteral("rms")).toDouble() * 100, 'f', 0)));
    // The comparison needs both ends; without them the table is left out.
    if (perWord.contains(100) && perWord.contains(10000)) {
        // Work that grows in step with the words keeps this near 1: 0.30 us a word at 10,000 over
        // 0.27 us at 100 is 1.11. Work growing with the square of the words would bring it towards
        // 100.
        const double growth = perWord[10000] / perWord[100];
        m_report.section(QStringLiteral("justify"), QStringLiteral("Justified text stays linear"),
                         {QStringLiteral("figure"), QStringLiteral("value"),
                          QStringLiteral("budget"), QStringLiteral("result")});
        m_report.check({QStringLiteral("cost per word, 10,000 words over 100"), times(growth),
                        QStringLiteral("<= ") + times(budget::kJustifyPerWordGrowth)},
                       growth <= budget::kJustifyPerWordGrowth);
    }
}

// The warm builds and the frames again in a real window, beside their offscreen figures: what a
// window system's flush adds. For reading; the budgets judged on them are the cold start's.
void ScreenRun::reportWindow() {
    m_report.section(
        QString(),
        QStringLiteral("In a real window (Xvfb), beside offscreen: warm builds and frames"),
        {QStringLiteral("figure"), QStringLiteral("offscreen"), QStringLiteral("window"),
         QStringLiteral("window / offscreen"), QStringLiteral("window CPU p99"),
         QStringLiteral("within budget in the window")});
    // Tells apart two cases: no window server, in which case its reason is shown, and a server
    // that ran while the benches in it gave no usable result.
    if (!m_windowBenched) {
        m_report.row({QStringLiteral("NOT MEASURED"),
                      m_where.windowMissing.isEmpty()
                          ? QStringLiteral("the benches in the window did not run")
                          : m_where.windowMissing});
        return;
    }
    const QString none = QStringLiteral("-");
    m_report.row({QStringLiteral("floor frame, median"), ms(m_floorFrameMs),
                  ms(m_windowFloorFrameMs), times(m_windowFloorFrameMs / m_floorFrameMs), none,
                  none});
    for (const QString &scene : kScenes) {
        const QJsonObject off =
            m_bench.value(QStringLiteral("scene/") + scene).value(QStringLiteral("median"));
        const QJsonObject win =
            m_window.value(QStringLiteral("scene/") + scene).value(QStringLiteral("median"));
        // Only what the window's run measured gets a row. When just the offscreen figure is
        // missing, the row stays, with dashes for that figure and for the ratio.
        if (win.isEmpty())
            continue;
        const double offMs = toMs(off, off.value(QStringLiteral("real_time")).toDouble());
        const double winMs = toMs(win, win.value(QStringLiteral("real_time")).toDouble());
        m_report.row({QStringLiteral("warm build of ") + scene, off.isEmpty() ? none : ms(offMs),
                      ms(winMs), off.isEmpty() ? none : times(winMs / offMs), none,
                      yesNo(winMs <= budget::kSceneMs)});
    }
    for (const auto &[key, label] : kAnimations) {
        const QJsonObject off = m_bench.value(QLatin1String(key)).value(QString());
        const QJsonObject win = m_window.value(QLatin1String(key)).value(QString());
        if (win.isEmpty())
            continue;
        const double offP99 = off.value(QStringLiteral("p99_ms")).toDouble();
        const double winP99 = win.value(QStringLiteral("p99_ms")).toDouble();
        const double winCpu = win.value(QStringLiteral("p99_all_cpu_ms")).toDouble();
        m_report.row({QLatin1String(label) + QStringLiteral(", p99"),
                      off.isEmpty() ? none : ms(offP99), ms(winP99),
                      off.isEmpty() || offP99 <= 0 ? none : times(winP99 / offP99), ms(winCpu),
                      yesNo(winP99 <= budget::kFrameDrawMs && winCpu <= budget::kFrameDrawMs)});
    }
}

// Repeats the judgements of the tables in short form, from the same samples and limits. It does
// its own comparisons, so a budget rule changed in the tables has to be changed here too.
QList<ScreenRun::Glance> ScreenRun::glance() const {
    QList<Glance> rows;
    // The one place that appends the word to a measured figure; a figure not measured gets it
    // through the same function or written out, so that a miss can be found by the end of the
    // cell.
    const auto mark = [](const QString &text, bool ok) {
        return ok ? text : text + QStringLiteral(" MISS");
    };
    const QString coldBudget = QStringLiteral("<= ") + times(budget::kColdStartOfFloor) +
                               QStringLiteral(" / ") + times(budget::kColdStartCpuOfFloor);
    // Judges on the ratios and shows the plain medians in brackets for scale, as in "1.21x / 1.18x
    // (97.0 ms / 88.0 ms)".
    const auto start = [&](const QString &label, const Samples &wallRatio, const Samples &cpuRatio,
                           const Samples &wall, const Samples &cpu) {
        if (wallRatio.empty()) {
            rows.append({label, QStringLiteral("NOT MEASURED MISS"), coldBudget});
            return;
        }
        const double w = wallRatio.median();
        const double c = cpuRatio.median();
        rows.append({label,
                     mark(QStringLiteral("%1 / %2 (%3 / %4)")
                              .arg(times(w), times(c), ms(wall.median()), ms(cpu.median())),
                          w <= budget::kColdStartOfFloor && c <= budget::kColdStartCpuOfFloor),
                     coldBudget});
    };
    const WholeProcess &w = m_whole;
    start(QStringLiteral("cold start, wall / CPU over the floor"), w.startWallRatio,
          w.startCpuRatio, w.appWall, w.appCpu);
    if (!m_options.quick)
        start(QStringLiteral("cold start in a real window"), w.winStartWallRatio,
              w.winStartCpuRatio, w.winAppWall, w.winAppCpu);
    // The slowest scene of each kind of visit.
    const QString sceneBudget = QStringLiteral("<= ") + ms(budget::kSceneMs);
    // Finds the scene with the largest figure among those the given function has a value for. The
    // function returns no value for a scene that was not measured, which is counted separately
    // instead of being taken as 0 and so as fast.
    const auto slowest = [&](const QString &label,
                             const std::function<std::optional<double>(const QString &)> &figure) {
        // Below every possible time, so it stays negative only when no scene had a figure.
        double worst = -1;
        QString which;
        int missing = 0;
        for (const QString &scene : kScenes) {
            // Home has no first visit of its own, so it is passed over except for warm builds. The
            // label decides this: a warm figure's label must go on starting with "warm", and no
            // other label may.
            if (scene == QLatin1String("scene1") && !label.startsWith(QLatin1String("warm")))
                continue;
            const std::optional<double> v = figure(scene);
            if (!v) {
                ++missing;
                continue;
            }
            // A strict comparison, so of two equal scenes the one earlier in the list is named.
            if (*v > worst) {
                worst = *v;
                which = scene;
            }
        }
        QString text = worst < 0 ? QStringLiteral("NOT MEASURED")
                                 : QStringLiteral("%1 (%2)").arg(ms(worst), which);
        if (missing > 0 && worst >= 0)
            text += QStringLiteral(", %1 not measured").arg(missing);
        // Passes only when every scene was measured and the slowest is within the budget. With two
        // scenes absent the cell reads, for example, "41.2 ms (go5), 2 not measured MISS", even if
        // 41.2 ms is within the limit.
        rows.append({label, mark(text, worst >= 0 && missing == 0 && worst <= budget::kSceneMs),
                     sceneBudget});
    };
    slowest(QStringLiteral("warm build, slowest scene"), [&](const QString &scene) {
        const QJsonObject median =
            m_bench.value(QStringLiteral("scene/") + scene).value(QStringLiteral("median"));
        // The empty object has to be caught here: toMs() would make 0 of it, and the scene would
        // pass as measured.
        return median.isEmpty()
                   ? std::nullopt
                   : std::optional<double>(
                         toMs(median, median.value(QStringLiteral("real_time")).toDouble()));
    });
    slowest(QStringLiteral("first visit by name, slowest"), [&](const QString &scene) {
        const Samples &v = w.firstVisit.value(scene);
        return v.empty() ? std::nullopt : std::optional<double>(v.median());
    });
    if (!m_options.quick) {
        slowest(QStringLiteral("first visit by tap, at once, slowest"), [&](const QString &scene) {
            const Samples &v = w.tapped.value(scene);
            return v.empty() ? std::nullopt : std::optional<double>(v.median());
        });
        // For reading, with no limit: the largest of the scenes' medians. A dash stands for no
        // samples.
        double rested = 0;
        QString which;
        for (auto it = w.rested.cbegin(); it != w.rested.cend(); ++it) {
            if (it.value().median() > rested) {
                rested = it.value().median();
                which = it.key();
            }
        }
        rows.append({QStringLiteral("first visit by tap, rested 100 ms, slowest (for reading)"),
                     which.isEmpty() ? QStringLiteral("-")
                                     : QStringLiteral("%1 (%2)").arg(ms(rested), which),
                     QStringLiteral("-")});
    }
    // The cell shows the slowest of the three, but all three must hold. A screen without results
    // adds only 0 to the maximum, so the flag is what turns its absence into a miss.
    double switchWorst = 0;
    bool switchOk = true;
    for (const char *name : {"scene1", "catalogo", "notas"}) {
        const auto runs = m_bench.value(QStringLiteral("switch/") + QLatin1String(name));
        const QJsonObject median = runs.value(QStringLiteral("median"));
        const double figure = toMs(median, median.value(QStringLiteral("real_time")).toDouble());
        switchWorst = std::max(switchWorst, figure);
        switchOk =
            switchOk && !runs.isEmpty() && figure <= budget::kSwitchMs &&
            runs.value(QStringLiteral("mean")).value(QStringLiteral("on_time")).toDouble() == 1;
    }
    rows.append({QStringLiteral("language switch, slowest"), mark(ms(switchWorst), switchOk),
                 QStringLiteral("<= ") + ms(budget::kSwitchMs)});
    for (const auto &[key, label] : kAnimations) {
        const QJsonObject run = m_bench.value(QLatin1String(key)).value(QString());
        const double p99 = run.value(QStringLiteral("p99_ms")).toDouble();
        const double cpu = run.value(QStringLiteral("p99_all_cpu_ms")).toDouble();
        rows.append(
            {QLatin1String(label) + QStringLiteral(", p99 wall / every thread's CPU"),
             mark(run.isEmpty() ? QStringLiteral("NOT MEASURED")
                                : ms(p99) + QStringLiteral(" / ") + ms(cpu),
                  !run.isEmpty() && p99 <= budget::kFrameDrawMs && cpu <= budget::kFrameDrawMs),
             QStringLiteral("<= ") + ms(budget::kFrameDrawMs)});
    }
    // The one row that depends on what was measured, so it must stay last: anywhere else its
    // absence in one core set would move the rows after it out of line with those of the other set
    // in full().
    if (!w.shipTourPeak.empty() && !w.floorPeak.empty()) {
        const double tour = w.shipTourPeak.median() / w.floorPeak.median();
        rows.append({QStringLiteral("shipped tour's peak memory over the floor's"),
                     mark(QStringLiteral("%1 (%2)").arg(times(tour), mib(w.shipTourPeak.median())),
                          tour <= budget::kTourMemoryOfFloor),
                     QStringLiteral("<= ") + times(budget::kTourMemoryOfFloor)});
    }
    return rows;
}

// The raw material of the guard for one run of one screen: each process's figures, the floor
// frames and the animations' percentiles, without any verdict. judge() pools and judges these; a
// full run writes them to its report file in the same shape.
QJsonObject ScreenRun::guardReport() const {
    QJsonObject animations;
    for (const char *name : {"slide", "scroll", "fade", "pinch"}) {
        const QJsonObject run =
            m_bench.value(QStringLiteral("frame/") + QLatin1String(name)).value(QString());
        // An animation without results is left out instead of being entered with zeros, which
        // would read as very fast frames.
        if (run.isEmpty())
            continue;
        QJsonObject figures;
        // The first element spells out its type because the bare pairs after it cannot give the
        // list one. Each pair is the key in the report and the counter it is read from. The
        // counters with "all" cover every thread and are the ones the frame table judges; the
        // others appear only in this report.
        for (const auto &[key, counter] : {std::pair{"p99Ms", "p99_ms"},
                                           {"medianMs", "median_ms"},
                                           {"medianCpuMs", "median_cpu_ms"},
                                           {"p95CpuMs", "p95_cpu_ms"},
                                           {"p99CpuMs", "p99_cpu_ms"},
                                           {"medianAllCpuMs", "median_all_cpu_ms"},
                                           {"p95AllCpuMs", "p95_all_cpu_ms"},
                                           {"p99AllCpuMs", "p99_all_cpu_ms"}})
            figures.insert(QLatin1String(key), run.value(QLatin1String(counter)));
        animations.insert(QLatin1String(name), figures);
    }
    // The guard's unit: the floor frame of the reference screen's size, drawn in the same
    // process (the screen's own floor frame is for reading).
    const QJsonObject floor = m_bench.value(QStringLiteral("floor/unit")).value(QString());
    // The core count is the one allowed at this moment, so this must be called while the affinity
    // of the run still holds, as full() does inside its loop over the core sets.
    return {{QStringLiteral("screen"), m_where.screen->key},
            {QStringLiteral("cores"), usableCores()},
            {QStringLiteral("load"), loadAverage()},
            {QStringLiteral("rounds"), m_whole.rounds},
            {QStringLiteral("tours"), m_whole.tours},
            {QStringLiteral("visits"), m_whole.visits},
            {QStringLiteral("frames"),
             QJsonObject{
                 {QStringLiteral("floorFrameMs"), floor.value(QStringLiteral("median_ms"))},
                 {QStringLiteral("screenFloorFrameMs"), m_floorFrameMs},
                 {QStringLiteral("floorFrameCpuMs"), floor.value(QStringLiteral("median_cpu_ms"))},
                 {QStringLiteral("floorFrameAllCpuMs"),
                  floor.value(QStringLiteral("median_all_cpu_ms"))},
                 {QStringLiteral("animations"), animations}}}};
}

// The whole run: every screen asked for, on the cores asked for, one after another.
class Runner {
public:
    Runner(const Options &options, const QString &binDir, const QString &work)
        : m_options(options)
        , m_bin(binDir)
        , m_work(work) {}

    int run();

private:
    // The short record of one screen on one core set, kept after its ScreenRun is gone so that the
    // closing tables can compare the sets. The screen is held by its key.
    struct Done {
        QString screen;
        int cores;
        QString loadBefore, loadAfter;
        int met, missed;
        QList<ScreenRun::Glance> glance;
    };
    int full(QTextStream &out);
    int quick(QTextStream &out);
    // Measures one screen (a folder of its own under the work folder) and tabulates it.
    std::unique_ptr<ScreenRun> measure(const BenchScreen &screen, const QString &tag, bool &ok);
    // One quick screen's verdict against its baseline, measured again when it trips.
    bool judge(QTextStream &out, const BenchScreen &screen, const QJsonObject &baselines,
               QJsonArray &reports);
    QList<const BenchScreen *> screens(const QJsonObject &baselines) const;
    Where where(const BenchScreen &screen, const QString &runtime) const;

    Options m_options;
    QDir m_bin;
    QDir m_work;
    // Started and stopped by full() for each core set. A quick run leaves it alone, so where()
    // gives that run no window environment.
    WindowServer m_server;
    // What start() last returned, passed on to the tables when the server is not running.
    QString m_serverMissing;
    QList<Done> m_done;
    // The highest one-minute load seen at any reading of a full run. The verdict at the end rests
    // on it, so a single busy moment counts for the whole run.
    std::optional<double> m_highestLoad;
    // Set when a reading fails and not cleared again: a load that was not known at some point
    // cannot be called quiet.
    bool m_loadUnread = false;
};

// Builds the environments at the moment a screen is measured, as the display is known only while
// the window server is running. Two are made for the window because the bench programs are told
// their platform and the shipped binary is not.
Where Runner::where(const BenchScreen &screen, const QString &runtime) const {
    Where w;
    w.screen = &screen;
    w.offscreen = childEnvironment(screen, runtime, {}, false);
    if (m_server.running()) {
        w.window = childEnvironment(screen, runtime, m_server.display(), false);
        w.windowShipped = childEnvironment(screen, runtime, m_server.display(), true);
    } else {
        w.windowMissing = m_serverMissing;
    }
    return w;
}

// Keys given on the command line come first. Without any, a quick run takes those of the baseline,
// and an empty list of keys then stands for every screen.
QList<const BenchScreen *> Runner::screens(const QJsonObject &baselines) const {
    QList<const BenchScreen *> out;
    QStringList keys = m_options.screens;
    if (keys.isEmpty() && m_options.quick)
        keys = guard::screensIn(baselines);
    if (keys.isEmpty()) {
        for (const BenchScreen &s : BenchScreen::all())
            out.append(&s);
        return out;
    }
    for (const QString &key : std::as_const(keys)) {
        // A key that no screen answers to is passed over. main() has already turned away such keys
        // from the command line, so this concerns those read from the baseline.
        if (const BenchScreen *s = BenchScreen::find(key))
            out.append(s);
    }
    return out;
}

std::unique_ptr<ScreenRun> Runner::measure(const BenchScreen &screen, const QString &tag,
                                           bool &ok) {
    // The tag must differ between the runs of one invocation, as it names the folder holding the
    // results: "KEY-4-cores" in a full run, "KEY-run-2" in a quick one.
    const QString folder = m_work.filePath(tag);
    QDir().mkpath(folder);
    const QString runtime = QDir(folder).filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // The convention for a runtime folder is that its owner alone has access, and Qt complains on
    // the error output when it finds other permissions.
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    auto run = std::make_unique<ScreenRun>(m_options, m_bin.path(), folder, where(screen, runtime));
    // The tables are made even when measuring failed, so that the output shows what was measured
    // beside the failure. The order is fixed, as tabulate() only reads what measure() has stored.
    ok = run->measure();
    run->tabulate();
    return run;
}

int Runner::run() {
    QTextStream out(stdout);
    // Printed beside usableCores() because the two can differ when the runner was itself started
    // on a restricted set of cores.
    const unsigned cores = std::thread::hardware_concurrency();
    out << "Tessaline benchmarks, " << (m_options.quick ? "quick guard" : "full run") << ": "
        << cores << " cores (" << usableCores() << " usable here), load average " << loadAverage()
        << "\n\n";
    // What follows may take minutes, so the heading is pushed out first; the same holds for the
    // flushes before each screen.
    out.flush();
    return m_options.quick ? quick(out) : full(out);
}

// The cores to measure on: every usable one, then held to the first few (as taskset -c 0,1).
QList<cpu_set_t> coreSets(Cores which) {
    cpu_set_t all;
    CPU_ZERO(&all);
    // Reads the mask in force now. full() works the sets out once, before it narrows anything, so
    // the wide set is the one the runner was started with.
    sched_getaffinity(0, sizeof(all), &all);
    cpu_set_t few;
    CPU_ZERO(&few);
    // Takes the lowest-numbered cores the process may use, not simply 0 and 1: with 2, 3, 6 and 7
    // allowed and a limit of two, the narrow set is 2 and 3.
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < budget::kFewCores; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &few);
            ++taken;
        }
    }
    // With no more cores than the limit, both sets would be the same, so a single one is returned,
    // whichever was asked for.
    if (CPU_COUNT(&all) <= budget::kFewCores || which == Cores::All)
        return {all};
    if (which == Cores::Few)
        return {few};
    return {all, few};
}

// Measures every chosen screen on each core set in turn, printing as it goes, then prints the
// tables that compare them, writes the report and gives the verdict. The exit code is 0 for
// budgets met on a quiet machine, 1 for a failure or a miss, and 3 when the machine was too busy
// to judge.
int Runner::full(QTextStream &out) {
    QElapsedTimer clock;
    clock.start();
    const QList<const BenchScreen *> chosen = screens({});
    // One size that has room for every chosen screen, as width and height are each raised to the
    // largest needed. A screen 1080 pixels wide needs 1080 / 0.85, rounded up to 1271, and with
    // the margin 1287. Rounding down could leave the window's share a pixel short, and it would be
    // shrunk.
    QSize desktop;
    for (const BenchScreen *s : chosen)
        desktop = desktop.expandedTo(
            QSize(int(std::ceil(s->devicePixels().width() / kWindowShareOfDesktop)),
                  int(std::ceil(s->devicePixels().height() / kWindowShareOfDesktop))) +
            QSize(kDesktopMargin, kDesktopMargin));
    // Kept to be restored after the loop, since each pass replaces the mask of the runner itself.
    cpu_set_t original;
    CPU_ZERO(&original);
    sched_getaffinity(0, sizeof(original), &original);
    // Returns the text for the headings and, on the way, raises the highest load seen. Every
    // reading shown in a full run's headings goes through here, so the verdict knows of it.
    const auto readLoad = [this] {
        const std::optional<double> load = minuteLoad();
        if (!load)
            m_loadUnread = true;
        else if (!m_highestLoad || *load > *m_highestLoad)
            m_highestLoad = load;
        return loadAverage();
    };
    // The state before any work counts too: load left over from something else makes the first
    // figures doubtful.
    readLoad();
    int missed = 0;
    int met = 0;
    QStringList failures;
    QJsonArray reports;
    for (const cpu_set_t &set : coreSets(m_options.cores)) {
        // Children inherit the mask of the process that starts them, so narrowing the runner
        // narrows everything it starts. It has to happen before the window server and the first
        // bench are started.
        sched_setaffinity(0, sizeof(set), &set);
        // The window server runs on the same cores as the app, as a phone's does.
        m_serverMissing = m_server.start(desktop);
        for (const BenchScreen *screen : chosen) {
            // Read after the mask is set, so this is the size of the present set and not of the
            // machine.
            const int cores = usableCores();
            const QString before = readLoad();
            out << "=== " << screen->label << ", " << cores << " cores, load average " << before
                << " ===\n\n";
            out.flush();
            bool ok = false;
            // The core count is in the tag so that the second set does not write over the first
            // one's folder.
            const auto run =
                measure(*screen, QStringLiteral("%1-%2-cores").arg(screen->key).arg(cores), ok);
            const QString after = readLoad();
            out << run->text();
            const Report &report = run->report();
            for (const QString &failure : run->failures())
                failures.append(
                    QStringLiteral("%1, %2 cores: %3").arg(screen->key).arg(cores).arg(failure));
            // Covers the case measure() does not name: the bench exited cleanly but left no usable
            // floor frame. Without this line the run would fall through as if nothing had gone
            // wrong.
            if (!ok && run->failures().isEmpty())
                failures.append(QStringLiteral("%1, %2 cores: the in-process benches did not run")
                                    .arg(screen->key)
                                    .arg(cores));
            out << "Budgets at " << screen->key << " on " << cores << " cores: " << report.passed()
                << " met, " << report.missed() << " missed; load average " << before << " before, "
                << after << " after\n";
            for (const QString &miss : report.misses())
                out << "  missed: " << miss << '\n';
            out << '\n';
            out.flush();
            met += report.passed();
            missed += report.missed();
            // The fields are filled by position, in the order Done declares them.
            m_done.append({screen->key, cores, before, after, report.passed(), report.missed(),
                           run->glance()});
            reports.append(run->guardReport());
        }
        // Stopped within the loop so that the next pass starts a new server under its own mask;
        // one left running would keep the cores it was started with.
        m_server.stop();
    }
    sched_setaffinity(0, sizeof(original), &original);

    Report summary;
    summary.section(QString(), QStringLiteral("Every screen and core set"),
                    {QStringLiteral("screen"), QStringLiteral("cores"),
                     QStringLiteral("load before"), QStringLiteral("load after"),
                     QStringLiteral("met"), QStringLiteral("missed")});
    for (const Done &d : std::as_const(m_done))
        summary.row({d.screen, QString::number(d.cores), d.loadBefore, d.loadAfter,
                     QString::number(d.met), QString::number(d.missed)});
    out << summary.text();
    // One table a screen, its core sets side by side.
    for (const BenchScreen *screen : chosen) {
        QList<const Done *> sets;
        // Pointers into m_done are good here because nothing is added to it any more.
        for (const Done &d : std::as_const(m_done)) {
            if (d.screen == screen->key)
                sets.append(&d);
        }
        if (sets.isEmpty())
            continue;
        QStringList header{QStringLiteral("figure")};
        QStringList loads;
        for (const Done *d : sets) {
            header.append(QStringLiteral("%1 cores").arg(d->cores));
            loads.append(QStringLiteral("%1 cores: %2 before, %3 after")
                             .arg(d->cores)
                             .arg(d->loadBefore, d->loadAfter));
        }
        header.append(QStringLiteral("budget"));
        Report glance;
        glance.section(QString(), QStringLiteral("At a glance: %1").arg(screen->label), header);
        // The first set gives the labels and budgets, and the others are matched by row number.
        // Reading them through value() gives an empty cell where a set has fewer rows.
        for (qsizetype row = 0; row < sets.first()->glance.size(); ++row) {
            QStringList cells{sets.first()->glance[row].figure};
            for (const Done *d : sets)
                cells.append(d->glance.value(row).measured);
            cells.append(sets.first()->glance[row].budget);
            glance.row(cells);
        }
        glance.note(QStringLiteral("load average: ") + loads.join(QStringLiteral("; ")));
        out << glance.text();
    }
    // Without --report the file goes to the work folder, which is a temporary one unless --keep
    // was given.
    const QString reportFile = m_options.report.isEmpty()
                                   ? m_work.filePath(QStringLiteral("guard-report.json"))
                                   : m_options.report;
    writeJson(reportFile, QJsonObject{{QStringLiteral("reports"), reports}});
    for (const QString &failure : std::as_const(failures))
        out << "FAILED: " << failure << " (see children.err under " << m_work.path() << ")\n";
    out << "Budgets: " << met << " met, " << missed << " missed ("
        << QString::number(clock.elapsed() / 1e3, 'f', 0) << " s)\n";
    // All three must hold: no reading failed, there was at least one, and the highest was within
    // the limit. One reading above it, even between two quiet screens, leaves the whole run
    // unjudged.
    const bool quiet = !m_loadUnread && m_highestLoad && *m_highestLoad <= budget::kJudgedLoad;
    if (quiet) {
        out << "Verdict: judged: the load average (one minute) stood at most "
            << QString::number(*m_highestLoad, 'f', 2) << " throughout, within "
            << budget::kJudgedLoad << "\n";
    } else {
        out << "Verdict: NOT JUDGED: the load average (one minute) reached "
            << (m_highestLoad ? QString::number(*m_highestLoad, 'f', 2) : QStringLiteral("unknown"))
            << ", above " << budget::kJudgedLoad
            << "; on a busy machine a figure and its floor do not slow alike, so these figures "
               "are for reading, and neither a pass nor a miss is a judgement\n";
    }
    // The order sets which code wins. A process that failed gives 1 whatever the load. After that
    // a busy machine gives 3 even when budgets were missed, since a miss there is no judgement.
    // Only a quiet run without failures is decided by its count of misses.
    if (!failures.isEmpty())
        return 1;
    if (!quiet)
        return 3;
    return missed > 0 ? 1 : 0;
}

// The guard judges regressions only, on the pooled report of every run: those asked for,
// and when they trip, kGuardConfirmRuns more. A busy spell lifts one run's medians now and
// then, each time on other figures; a regression lifts its figure in every run.
bool Runner::judge(QTextStream &out, const BenchScreen &screen, const QJsonObject &baselines,
                   QJsonArray &reports) {
    // Chosen by the cores usable now as well as by the screen, because the ratios differ with the
    // number of cores. The count the baseline was recorded on is printed with the verdict.
    const QJsonObject baseline = guard::baselineFor(baselines, usableCores(), screen.key);
    out << "=== " << screen.label << " ===\n\n";
    out.flush();
    bool broken = false;
    QList<QJsonObject> runs;
    QJsonObject report;
    // Adds runs to those already made and pools them all again, so the second call judges the old
    // and the new processes together and does not replace the first result. It stops at the first
    // run that did not measure properly.
    const auto measureRuns = [&](int count) {
        for (int i = 0; i < count && !broken; ++i) {
            bool ok = false;
            const auto run = measure(
                screen, QStringLiteral("%1-run-%2").arg(screen.key).arg(runs.size() + 1), ok);
            // Only the first run's tables are printed; later ones are there to steady the medians,
            // and their figures appear in the pooled verdict.
            if (runs.isEmpty()) {
                out << run->text();
                out.flush();
            }
            for (const QString &failure : run->failures())
                out << "FAILED: " << failure << " (see " << m_work.path() << ")\n";
            runs.append(run->guardReport());
            broken = broken || !ok;
        }
        report = guard::pooled(runs);
    };
    measureRuns(m_options.runs);
    guard::Verdict verdict = guard::judge(report, baseline);
    // Runs again only when something other than absent figures failed. With three failures that
    // are all missing figures, another run would not settle anything; with three failures of which
    // two are missing, one figure is past its limit and is worth confirming. A broken run is not
    // repeated either.
    if (!broken && verdict.failures.size() > verdict.missing.size()) {
        out << "Guard: past the limit in " << runs.size() << " run(s):\n";
        for (const QString &line : verdict.failures)
            out << "  " << line << '\n';
        out << "measuring " << budget::kGuardConfirmRuns
            << " more times and judging every run's processes together\n";
        out.flush();
        measureRuns(budget::kGuardConfirmRuns);
        // Replaces the first verdict entirely, so a figure that tripped only because of one busy
        // spell can still pass on the larger pool.
        verdict = guard::judge(report, baseline);
    }
    // What is kept is the pooled report, one for each screen, after any confirming runs.
    reports.append(report);
    out << "Guard at " << screen.key << ", ratios to the floors of " << runs.size()
        << " run(s) pooled, against the baseline of "
        << baseline.value(QStringLiteral("cores")).toInt() << " cores:\n";
    for (const QString &line : verdict.figures)
        out << "  " << line << '\n';
    for (const QString &line : verdict.failures)
        out << "  GUARD: " << line << '\n';
    // A run that did not measure properly fails the guard even if the figures it did give are
    // within their limits.
    const bool tripped = broken || !verdict.passed();
    out << "Guard at " << screen.key << ": " << (tripped ? "FAILED" : "passed") << "\n\n";
    out.flush();
    return !tripped;
}

// Judges each screen on its own and goes on after one that trips, so that a single call names
// every screen that regressed. The affinity is left as it was found and no window server is
// started.
int Runner::quick(QTextStream &out) {
    QElapsedTimer clock;
    clock.start();
    const QString baselineFile = QStringLiteral(TESSALINE_BENCH_BASELINE);
    // A baseline file that cannot be read gives an empty object here, as from readJson().
    const QJsonObject baselines = readJson(baselineFile);
    const QList<const BenchScreen *> chosen = screens(baselines);
    if (chosen.isEmpty()) {
        out << "Guard: FAILED: no screen to judge (none asked for is known, or " << baselineFile
            << " holds none)\n";
        return 1;
    }
    QJsonArray reports;
    QStringList tripped;
    for (const BenchScreen *screen : chosen) {
        // The report is added to the array by judge() itself, so screens that tripped are in the
        // written file too.
        if (!judge(out, *screen, baselines, reports))
            tripped.append(screen->key);
    }
    const QString reportFile = m_options.report.isEmpty()
                                   ? m_work.filePath(QStringLiteral("guard-report.json"))
                                   : m_options.report;
    writeJson(reportFile, QJsonObject{{QStringLiteral("reports"), reports}});
    out << "Guard against " << baselineFile << ", " << chosen.size() << " screen(s), "
        << QString::number(clock.elapsed() / 1e3, 'f', 0) << " s, load average " << loadAverage()
        << ": "
        << (tripped.isEmpty() ? QStringLiteral("passed")
                              : QStringLiteral("FAILED at ") + tripped.join(QStringLiteral(", ")))
        << " (report: " << reportFile << ")\n";
    return tripped.isEmpty() ? 0 : 1;
}

// Gives back the exit code for a command line that was not understood, so callers can return it
// directly. It is 2, apart from the 1 of a failed run and the 3 of an unjudged one.
int usage() {
    std::fputs("usage: tessaline_bench_run [--quick [--runs N]] [--screen KEY]... "
               "[--cores both|all|2] [--keep DIR] [--report FILE]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication qapp(argc, argv);
    Options options;
    const QStringList args = QCoreApplication::arguments().mid(1);
    // Counted by index because an option with a value takes the next argument by moving i on. Each
    // such branch first checks that there is a next one; an option left last without its value
    // falls through to the usage text.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--quick")) {
            options.quick = true;
        } else if (args[i] == QLatin1String("--keep") && i + 1 < args.size()) {
            options.keep = args[++i];
        } else if (args[i] == QLatin1String("--runs") && i + 1 < args.size()) {
            bool ok = false;
            options.runs = args[++i].toInt(&ok);
            if (!ok || options.runs < 1) {
                std::fputs("tessaline_bench_run: --runs takes a count of 1 or more\n", stderr);
                return 2;
            }
        } else if (args[i] == QLatin1String("--report") && i + 1 < args.size()) {
            options.report = args[++i];
        } else if (args[i] == QLatin1String("--screen") && i + 1 < args.size()) {
            const QString key = args[++i];
            // Checked while reading the command line, before anything is measured, and answered
            // with the list of valid keys. The option may be repeated, and the screens are
            // measured in the order given.
            if (!BenchScreen::find(key)) {
                QStringList keys;
                for (const BenchScreen &s : BenchScreen::all())
                    keys.append(s.key);
                std::fprintf(stderr, "tessaline_bench_run: no screen %s; the screens: %s\n",
                             qPrintable(key), qPrintable(keys.join(QStringLiteral(", "))));
                return 2;
            }
            options.screens.append(key);
        } else if (args[i] == QLatin1String("--cores") && i + 1 < args.size()) {
            const QString which = args[++i];
            if (which == QLatin1String("both"))
                options.cores = Cores::Both;
            else if (which == QLatin1String("all"))
                options.cores = Cores::All;
            else if (which == QString::number(budget::kFewCores))
                options.cores = Cores::Few;
            else
                return usage();
        } else {
            return usage();
        }
    }
    // Tested after the loop, as --quick may come after --runs on the command line. A count of 1 is
    // the default and is let through without it.
    if (options.runs > 1 && !options.quick) {
        std::fputs("tessaline_bench_run: --runs is for --quick\n", stderr);
        return 2;
    }
    // Removes its folder when main() returns, so it is declared before the runner, which uses the
    // folder until its last line. Raw results, and a report without a path of its own, are gone
    // after the run unless --keep is given.
    QTemporaryDir scratch;
    QString work = scratch.path();
    if (!options.keep.isEmpty()) {
        QDir().mkpath(options.keep);
        // Made absolute because paths built from it are handed to child processes and printed for
        // the reader.
        work = QDir(options.keep).absolutePath();
    }
    // The bench programs are expected beside this binary, whatever folder the runner is started
    // from.
    Runner runner(options, QCoreApplication::applicationDirPath(), work);
    return runner.run();
}
