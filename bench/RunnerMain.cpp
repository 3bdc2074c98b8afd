// Runs every benchmark of the app and prints one table: the whole-process figures against
// the floor (interleaved runs, medians), then the in-process ones from Google Benchmark,
// each against its budget. The full run exits non-zero when a budget is missed; --quick
// runs a short form and exits non-zero only when a figure is past its budget by the guard's
// wide margin, judged as a ratio to the floor of the same run.
#include "bench/Budgets.h"
#include "bench/ChildProcess.h"
#include "bench/Guard.h"
#include "bench/Report.h"
#include "bench/Samples.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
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
// Also the index of the last reading in the bench app's residentKiB list, and the trip at which
// the shipped binary's script prints its second mark.
constexpr int kRoundTrips = 100;
// The shipped binary's round trips, by a QA script: its memory still rises over the first
// trips as the kept pictures fill up to the keep limit (measured: flat from trip 50 to 200),
// so its growth is read from this trip on.
constexpr int kShippedSteadyTrips = 50;
constexpr double kKiBPerMiB = 1024;

// What the command line chose. main() refuses a count of runs above 1 without quick, as only the
// guard pools reports.
struct Options {
    bool quick = false;
    int runs = 1;   // quick runs pooled into the report (more to record a baseline)
    QString keep;   // a folder to leave the raw results in
    QString report; // a file to write the guard's report to
};

struct Plan {
    int rounds;    // interleaved whole-process rounds
    // Also the number of processes for the taps. run() starts neither kind in a quick run.
    int tripRuns;  // processes doing the round trips
    int shipTours; // tours of the shipped binary, both languages, shots written
    static Plan full() { return {15, 3, 3}; }
    // Enough rounds for the medians of the guard to hold on a busy two-core machine.
    static Plan quick() { return {9, 1, 2}; }
};

// One child's figures under the names they have in the guard's report: times in ms, peak memory in
// KiB.
QJsonObject runJson(const ChildRun &r) {
    return {{QStringLiteral("wallMs"), r.wallMs},
            {QStringLiteral("cpuMs"), r.cpuMs},
            {QStringLiteral("peakKiB"), double(r.peakKiB)}};
}

QString ms(double value) {
    return value >= 100  ? QString::number(value, 'f', 0) + QStringLiteral(" ms")
           : value >= 10 ? QString::number(value, 'f', 1) + QStringLiteral(" ms")
                         : QString::number(value, 'f', 2) + QStringLiteral(" ms");
}

// Takes KiB, as the samples hold them: 2560 gives "2.5 MiB". A growth can be negative and is
// printed with its sign.
QString mib(double kib) {
    return QString::number(kib / kKiBPerMiB, 'f', 1) + QStringLiteral(" MiB");
}

// 1.234 gives "1.23x" and 12.6 gives "13x".
QString times(double ratio) {
    return QString::number(ratio, 'f', ratio >= 10 ? 0 : 2) + QStringLiteral("x");
}

// Takes a fraction, not a percentage: 0.034 gives "3.4 %".
QString percent(double share) {
    return QString::number(share * 100, 'f', 1) + QStringLiteral(" %");
}

// The format is a plain function, so that one helper serves both the times (ms) and the memory
// (mib).
QString range(const Samples &s, QString (*format)(double)) {
    return format(s.min()) + QStringLiteral(" - ") + format(s.max());
}

// The cores this process may be scheduled on, which can be fewer than the machine has, under
// taskset or in a container. The guard picks its baseline by this number. 0 when the kernel does
// not answer.
int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
}

// The first three fields are the averages over 1, 5 and 15 minutes: "0.52 0.58 0.59 1/389 1234"
// gives "0.52 0.58 0.59".
QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    const QList<QByteArray> fields = file.readAll().split(' ');
    return QString::fromLatin1(fields.mid(0, 3).join(' '));
}

// A file that cannot be opened or parsed gives an empty object. Callers then read empty arrays and
// zeros from it, so each has to check for the figures it cannot do without.
QJsonObject readJson(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll();
    // Google Benchmark writes a spread of nothing (0 / 0) as nan, which JSON has no word for.
    text.replace(": -nan", ": null").replace(": nan", ": null");
    return QJsonDocument::fromJson(text).object();
}

void writeJson(const QString &path, const QJsonObject &object) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(object).toJson());
}

// What the whole-process runs gave.
struct WholeProcess {
    // Wall and CPU times are in ms, peaks and growths in KiB. Each child process adds one sample,
    // so the medians are over processes.
    Samples floorWall, floorCpu, floorPeak, appWall, appCpu, appPeak, tourPeak, shipTourPeak,
        shipTourWall, shipTourCpu, tripPeak, tripGrowth, shipTripPeak, shipTripGrowth;
    Samples startWallRatio, startCpuRatio; // each round's over its own floor
    QJsonArray rounds, tours, visits;      // the guard's report
    QMap<QString, Samples> firstVisit, firstVisitCpu;
    QMap<QString, Samples> tapped, tappedCpu; // every scene opened by a tap, its first visit
    QStringList tappedOrder;                  // in the order the taps reach them
    // One line for each child that failed or whose figures could not be read. A single entry makes
    // the whole run exit non-zero, however good the figures are.
    QStringList failures;
};

// One run of the benchmarks. The measuring methods start the children one after another and fill
// m_whole and m_bench; the report methods and guardReport() only read those, so they come after.
// The guard makes further Runners, each with a work folder of its own, when it needs more runs to
// pool.
class Runner {
public:
    Runner(const Options &options, const QString &binDir, const QString &work)
        : m_options(options)
        , m_plan(options.quick ? Plan::quick() : Plan::full())
        , m_bin(binDir)
        , m_work(work) {}

    int run();
    // A quick run's measuring alone, for pooling: its report and whether every child ran.
    QJsonObject measureAgain(bool &ok);

private:
    int judge(QTextStream &out, QJsonObject report, bool broken, const QString &reportFile);
    // For the bench programs that lie beside the runner. The shipped binary is not looked up
    // there, so its callers use runChild with its own path.
    ChildRun child(const QString &program, const QStringList &args) {
        return runChild(m_bin.filePath(program), args,
                        m_work.filePath(QStringLiteral("children.out")),
                        m_work.filePath(QStringLiteral("children.err")));
    }
    void wholeProcess();
    void shippedTours();
    void roundTrips();
    void shippedRoundTrips();
    void tapScenes();
    bool inProcess();
    void reportWholeProcess();
    void reportInProcess();
    QJsonObject guardReport() const;

    Options m_options;
    Plan m_plan;
    QDir m_bin;
    QDir m_work;
    WholeProcess m_whole;
    // Google Benchmark's results by benchmark (its name without the run's settings), then
    // by aggregate ("median", "cv", …; "" for a single run).
    QMap<QString, QMap<QString, QJsonObject>> m_bench;
    // The median floor frame, by which every "x floor" figure is divided. It stays 0 until
    // inProcess() has found it, and reportInProcess() is not called while it is.
    double m_floorFrameMs = 0;
    Report m_report;
};

// Each round runs the floor, the shipped binary's cold start and one bench tour. Samples gather
// over all rounds, while the ratios of the start to the floor are taken within a round.
void Runner::wholeProcess() {
    const QString floor = QStringLiteral("tessaline_bench_floor");
    const QString app = QStringLiteral("tessaline_bench_app");
    for (int round = 0; round < m_plan.rounds; ++round) {
        // Numbered by round, so that each tour's raw results are still there afterwards in a
        // folder given with --keep.
        const QString tourFile = m_work.filePath(QStringLiteral("tour-%1.json").arg(round));
        // Filled in by the lambdas below, so that the ratio after them can be taken whichever of
        // the two ran first.
        ChildRun floorRun;
        ChildRun startRun;
        const auto runFloor = [&] {
            const ChildRun r = child(floor, {});
            if (!r.ok())
                m_whole.failures.append(QStringLiteral("the floor exited with %1").arg(r.exitCode));
            floorRun = r;
            m_whole.floorWall.add(r.wallMs);
            m_whole.floorCpu.add(r.cpuMs);
            m_whole.floorPeak.add(double(r.peakKiB));
        };
        const auto runApp = [&] {
            // The shipped binary, started as its window starts, to its first flushed frame.
            const ChildRun r = runChild(QStringLiteral(TESSALINE_BENCH_SHIPPED),
                                        {QStringLiteral("--headless"), QStringLiteral("--first-frame"),
                                         QStringLiteral("--screen"), QStringLiteral("640x1136")},
                                        m_work.filePath(QStringLiteral("children.out")),
                                        m_work.filePath(QStringLiteral("children.err")));
            if (!r.ok())
                m_whole.failures.append(
                    QStringLiteral("the cold start exited with %1").arg(r.exitCode));
            startRun = r;
            m_whole.appWall.add(r.wallMs);
            m_whole.appCpu.add(r.cpuMs);
            m_whole.appPeak.add(double(r.peakKiB));
        };
        // A tour that failed adds no sample and no entry to the visits, so there can be fewer
        // visits than rounds.
        const auto runTour = [&] {
            const ChildRun r = child(app, {QStringLiteral("--tour"), tourFile});
            if (!r.ok()) {
                m_whole.failures.append(QStringLiteral("the tour exited with %1").arg(r.exitCode));
                return;
            }
            m_whole.tourPeak.add(double(r.peakKiB));
            const QJsonObject tour = readJson(tourFile);
            QJsonObject scenes;
            QJsonObject scenesCpu;
            // Each visit goes to two places: the samples by scene, pooled over the rounds for the
            // table, and this tour's own objects, which keep the raw values for the guard's
            // report.
            for (const auto &v : tour.value(QStringLiteral("visits")).toArray()) {
                const QJsonObject visit = v.toObject();
                const QString scene = visit.value(QStringLiteral("scene")).toString();
                m_whole.firstVisit[scene].add(visit.value(QStringLiteral("ms")).toDouble());
                m_whole.firstVisitCpu[scene].add(visit.value(QStringLiteral("cpuMs")).toDouble());
                scenes.insert(scene, visit.value(QStringLiteral("ms")));
                scenesCpu.insert(scene, visit.value(QStringLiteral("cpuMs")));
            }
            // The floor frame measured by the same tour goes beside its scene times, so the two
            // come from one process.
            m_whole.visits.append(QJsonObject{
                {QStringLiteral("floorFrameMs"), tour.value(QStringLiteral("floorFrameMs"))},
                {QStringLiteral("floorFrameCpuMs"), tour.value(QStringLiteral("floorFrameCpuMs"))},
                {QStringLiteral("scenes"), scenes},
                {QStringLiteral("scenesCpu"), scenesCpu}});
        };
        // Interleaved, and in turn first and last, so that a slow spell of the machine
        // falls on both sides alike.
        if (round % 2 == 0) {
            // Rounds 0, 2, 4 run floor, start, tour and rounds 1, 3, 5 run tour, start, floor. The
            // start is next to the floor in both orders, so the two that are divided by each other
            // run close together in time.
            runFloor();
            runApp();
            runTour();
        } else {
            runTour();
            runApp();
            runFloor();
        }
        // A round counts here only if both children ended well, and the floor's times are checked
        // because they are divisors. A start of 90 ms over a floor of 60 ms gives 1.5. A spell
        // that slows both children of a round alike cancels out in its ratio, as it would not in a
        // ratio of two medians.
        if (floorRun.ok() && startRun.ok() && floorRun.wallMs > 0 && floorRun.cpuMs > 0) {
            m_whole.startWallRatio.add(startRun.wallMs / floorRun.wallMs);
            m_whole.startCpuRatio.add(startRun.cpuMs / floorRun.cpuMs);
        }
        // Every round is recorded, including one left out of the ratios above.
        m_whole.rounds.append(QJsonObject{{QStringLiteral("floor"), runJson(floorRun)},
                                          {QStringLiteral("start"), runJson(startRun)}});
    }
}

// The shipped binary's own tour: every screen in both languages, each shot written.
void Runner::shippedTours() {
    for (int run = 0; run < m_plan.shipTours; ++run) {
        // A folder for each run, so that no tour finds the shots of the one before.
        const QString out = m_work.filePath(QStringLiteral("shots-%1").arg(run));
        const ChildRun r = runChild(QStringLiteral(TESSALINE_BENCH_SHIPPED),
                                    {QStringLiteral("--headless"), QStringLiteral("--tour"),
                                     QStringLiteral("--out"), out},
                                    m_work.filePath(QStringLiteral("children.out")),
                                    m_work.filePath(QStringLiteral("children.err")));
        // Removed before the exit code is looked at, so that a failed tour's shots do not stay
        // behind in a kept folder either.
        QDir(out).removeRecursively();
        if (!r.ok()) {
            m_whole.failures.append(
                QStringLiteral("the shipped tour exited with %1").arg(r.exitCode));
            continue;
        }
        m_whole.shipTourPeak.add(double(r.peakKiB));
        m_whole.shipTourWall.add(r.wallMs);
        m_whole.shipTourCpu.add(r.cpuMs);
        m_whole.tours.append(QJsonObject{{QStringLiteral("peakKiB"), double(r.peakKiB)},
                                         {QStringLiteral("wallMs"), r.wallMs},
                                         {QStringLiteral("cpuMs"), r.cpuMs}});
    }
}

// Makes the trips in the bench app, which writes down its own resident memory as it goes. Each
// process gives one peak and one growth. The shipped binary's trips are measured apart, in
// shippedRoundTrips().
void Runner::roundTrips() {
    for (int run = 0; run < m_plan.tripRuns; ++run) {
        const QString file = m_work.filePath(QStringLiteral("trips-%1.json").arg(run));
        const ChildRun r =
            child(QStringLiteral("tessaline_bench_app"),
                  {QStringLiteral("--round-trips"), QString::number(kRoundTrips), file});
        if (!r.ok()) {
            m_whole.failures.append(
                QStringLiteral("the round trips exited with %1").arg(r.exitCode));
            continue;
        }
        const QJsonArray resident = readJson(file).value(QStringLiteral("residentKiB")).toArray();
        // The list is read at index kRoundTrips, so 100 trips need 101 readings. A shorter list
        // gives no sample, neither peak nor growth.
        if (resident.size() <= kRoundTrips)
            continue;
        m_whole.tripPeak.add(double(r.peakKiB));
        // The last reading less the one at the trip where counting starts: 52,400 KiB after 52,000
        // KiB is a growth of 400 KiB. What the first trips fill is left out that way.
        m_whole.tripGrowth.add(resident.at(kRoundTrips).toDouble() -
                               resident.at(budget::kGrowthFromTrip).toDouble());
    }
}

// The round trips of the bench app, made by the shipped binary from a QA script: the
// thumbnail pressed as a screen reader presses it (the next photograph each trip). Its
// resident memory after trip kShippedSteadyTrips and after the last, in the same process: the
// script prints a line there (`alert`, on the catalogue at rest), and the runner reads
// /proc/PID/status of the child, stopped, as each line comes.
void Runner::shippedRoundTrips() {
    // The script first settles on the catalogue, so that the first trip starts from the same
    // screen as the others, which each end there.
    QStringList lines{QStringLiteral("go catalogo"), QStringLiteral("wait 300")};
    for (int trip = 1; trip <= kRoundTrips; ++trip) {
        // The photographs go round in sixes: trips 1 to 6 press numbers 1 to 6, and trip 7 presses
        // number 1 again. The press finds its control by this name, so the text has to match the
        // app's.
        lines << QStringLiteral("go go71") << QStringLiteral("wait 300")
              << QStringLiteral("a11y-press Modelo 71, fotografia %1").arg(1 + (trip - 1) % 6)
              << QStringLiteral("wait 300") << QStringLiteral("go go71")
              << QStringLiteral("wait 300") << QStringLiteral("go catalogo")
              << QStringLiteral("wait 300");
        // Prints one line at trip 50 and one at trip 100, which are the two marks expected below.
        // The two constants have to differ, or one line would serve for both and every process
        // would be turned down for having a single mark.
        if (trip == kShippedSteadyTrips || trip == kRoundTrips)
            lines << QStringLiteral("alert");
    }
    const QString script = m_work.filePath(QStringLiteral("trips.txt"));
    QFile file(script);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    // Closed here, and so written out in full, before the first child reads it.
    file.close();
    for (int run = 0; run < m_plan.tripRuns; ++run) {
        const QString out = m_work.filePath(QStringLiteral("trips-%1.out").arg(run));
        // A kept folder can hold this file from an earlier run, and its old lines must not be
        // taken for this child's marks.
        QFile::remove(out);
        QList<Resident> marks;
        const ChildRun r = runChildWatching(
            QStringLiteral(TESSALINE_BENCH_SHIPPED),
            {QStringLiteral("--headless"), QStringLiteral("--script"), script,
             QStringLiteral("--out"), m_work.filePath(QStringLiteral("trip-shots"))},
            out, m_work.filePath(QStringLiteral("children.err")),
            [&marks](pid_t pid, int count) {
                // Catches up to the number of lines printed so far. If two lines come between two
                // calls, both marks get a reading at the same moment, so the list always has one
                // mark for each line.
                while (marks.size() < count)
                    marks.append(residentOf(pid));
            });
        if (!r.ok()) {
            m_whole.failures.append(
                QStringLiteral("the shipped round trips exited with %1").arg(r.exitCode));
            continue;
        }
        // Needs exactly two readings, both above zero. With one mark missing, the growth would be
        // taken from the wrong trip, and with an unread one, from nothing. This counts as a
        // failure of the run, not as a figure left out.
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
        // Mark 0 is from trip kShippedSteadyTrips and mark 1 from the last trip of the same
        // process.
        m_whole.shipTripGrowth.add(double(marks[1].nowKiB - marks[0].nowKiB));
    }
}

// Each process goes through all its taps and gives each scene it opens one sample, so a scene's
// median is over processes. Only the full run does this.
void Runner::tapScenes() {
    for (int run = 0; run < m_plan.tripRuns; ++run) {
        const QString file = m_work.filePath(QStringLiteral("taps-%1.json").arg(run));
        const ChildRun r =
            child(QStringLiteral("tessaline_bench_app"), {QStringLiteral("--taps"), file});
        if (!r.ok()) {
            m_whole.failures.append(QStringLiteral("the taps exited with %1").arg(r.exitCode));
            continue;
        }
        const QJsonArray taps = readJson(file).value(QStringLiteral("taps")).toArray();
        for (const auto &t : taps) {
            const QJsonObject tap = t.toObject();
            const QString scene = tap.value(QStringLiteral("scene")).toString();
            // The maps below sort by scene name, so the order of the taps is kept apart in this
            // list. Later processes add only the scenes not seen before.
            if (!m_whole.tappedOrder.contains(scene))
                m_whole.tappedOrder.append(scene);
            m_whole.tapped[scene].add(tap.value(QStringLiteral("ms")).toDouble());
            m_whole.tappedCpu[scene].add(tap.value(QStringLiteral("cpuMs")).toDouble());
        }
    }
}

// Cuts off the settings Google Benchmark adds to a name, at the first one found:
// "justify/words/100/min_time:0.200/repeats:5/manual_time" becomes "justify/words/100". The size
// stays, as it is not one of the settings. A name with no settings comes back whole. A new setting
// in a registration has to be added here, or the lookups by name no longer find that benchmark.
QString benchName(const QString &runName) {
    qsizetype cut = runName.size();
    for (const char *setting : {"/iterations:", "/min_time:", "/repeats:", "/manual_time"}) {
        const qsizetype at = runName.indexOf(QLatin1String(setting));
        if (at >= 0)
            cut = qMin(cut, at);
    }
    return runName.left(cut);
}

// Brings a time of a benchmark's entry to ms by the entry's own unit: 2500 in "us" gives 2.5. The
// value is passed in because callers read different fields of the entry. Any other unit, "ms" or
// none at all, leaves the value as it is.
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

// Runs the Google Benchmark program once and files its entries by name and aggregate. Returns
// false when the child failed or when the results hold no floor frame above 0, since every figure
// of the in-process tables is put against it.
bool Runner::inProcess() {
    const QString json = m_work.filePath(QStringLiteral("inprocess.json"));
    QStringList args{QStringLiteral("--benchmark_out=") + json,
                     QStringLiteral("--benchmark_out_format=json")};
    // This option is the bench program's own: it takes it out of the arguments before Google
    // Benchmark reads the rest.
    if (m_options.quick)
        args.prepend(QStringLiteral("--quick"));
    const ChildRun r = child(QStringLiteral("tessaline_bench_inproc"), args);
    if (!r.ok()) {
        m_whole.failures.append(
            QStringLiteral("the in-process benches exited with %1").arg(r.exitCode));
        return false;
    }
    const QJsonArray entries = readJson(json).value(QStringLiteral("benchmarks")).toArray();
    for (const auto &v : entries) {
        const QJsonObject entry = v.toObject();
        const QString name = benchName(entry.value(QStringLiteral("run_name")).toString());
        // An entry with the same name and aggregate as an earlier one replaces it. A run that is
        // not an aggregate has no aggregate name and goes under the empty key.
        m_bench[name][entry.value(QStringLiteral("aggregate_name")).toString()] = entry;
    }
    // The floor frame is a single run, and its median is a counter the bench worked out itself,
    // already in ms. A missing entry on the way gives 0, not an error.
    m_floorFrameMs = m_bench.value(QStringLiteral("floor/frame"))
                         .value(QString())
                         .value(QStringLiteral("median_ms"))
                         .toDouble();
    return m_floorFrameMs > 0;
}

// Fills in the tables of times and memory from the children's samples. Only the cold start, the
// shipped tour's memory and the two growths are checked against budgets; the rest are rows to
// read. run() calls this only when the floor's median wall time is above 0, as it is a divisor
// here.
void Runner::reportWholeProcess() {
    const WholeProcess &w = m_whole;
    const double floorWall = w.floorWall.median();
    const double floorCpu = w.floorCpu.median();
    const double floorPeak = w.floorPeak.median();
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
    // The median of the rounds' ratios, which need not equal the ratio of the two medians printed
    // in the same row.
    const double cpu = w.startCpuRatio.median();
    // Wall and CPU each have their own budget and both must hold. A start that saves wall time by
    // keeping more threads busy can still miss on CPU.
    m_report.check({QStringLiteral("cold start (tessaline --first-frame): to first flushed frame"),
                    ms(w.appWall.median()), range(w.appWall, ms), ms(w.appCpu.median()),
                    range(w.appCpu, ms), times(wall) + QStringLiteral(" / ") + times(cpu),
                    QStringLiteral("<= ") + times(budget::kColdStartOfFloor) +
                        QStringLiteral(" / ") + times(budget::kColdStartCpuOfFloor)},
                   wall <= budget::kColdStartOfFloor && cpu <= budget::kColdStartCpuOfFloor);
    // Left out when no shipped tour ended well, as there is no median to take. The failure itself
    // is printed by run().
    if (!w.shipTourWall.empty())
        m_report.row({QStringLiteral("shipped tour, both languages, shots written"),
                      ms(w.shipTourWall.median()), range(w.shipTourWall, ms),
                      ms(w.shipTourCpu.median()), range(w.shipTourCpu, ms),
                      times(w.shipTourWall.median() / floorWall) + QStringLiteral(" / ") +
                          times(w.shipTourCpu.median() / floorCpu)});
    m_report.note(QStringLiteral("vs floor: wall / CPU, each round's over its own floor"));

    m_report.section(QStringLiteral("memory"), QStringLiteral("Peak resident memory"),
                     {QStringLiteral("figure"), QStringLiteral("median"),
                      QStringLiteral("min - max"), QStringLiteral("vs floor"),
                      QStringLiteral("budget"), QStringLiteral("result")});
    m_report.row({QStringLiteral("floor"), mib(floorPeak), range(w.floorPeak, mib), times(1)});
    m_report.row({QStringLiteral("cold start"), mib(w.appPeak.median()), range(w.appPeak, mib),
                  times(w.appPeak.median() / floorPeak)});
    if (!w.shipTourPeak.empty()) {
        // A tour peaking at 150 MiB against a floor of 50 MiB is 3.00x.
        const double tour = w.shipTourPeak.median() / floorPeak;
        m_report.check({QStringLiteral("shipped tour, both languages, shots written"),
                        mib(w.shipTourPeak.median()), range(w.shipTourPeak, mib), times(tour),
                        QStringLiteral("<= ") + times(budget::kTourMemoryOfFloor)},
                       tour <= budget::kTourMemoryOfFloor);
    }
    m_report.row({QStringLiteral("bench tour, one language, no shots"), mib(w.tourPeak.median()),
                  range(w.tourPeak, mib), times(w.tourPeak.median() / floorPeak)});
    // Empty in a quick run, which makes no round trips, so these rows are then left out and
    // nothing is missed for them.
    if (!w.tripPeak.empty()) {
        m_report.row({QStringLiteral("%1 catalogue round trips").arg(kRoundTrips),
                      mib(w.tripPeak.median()), range(w.tripPeak, mib),
                      times(w.tripPeak.median() / floorPeak)});
        // The growth is put against the floor's whole peak, not against the trips' own memory: 1
        // MiB of growth over a floor of 50 MiB is 2.0 %.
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
        // The same budget as for the bench app, but over fewer trips, as counting starts at
        // kShippedSteadyTrips.
        const double growth = w.shipTripGrowth.median() / floorPeak;
        m_report.check({QStringLiteral("shipped round trips: growth, trip %1 to %2")
                            .arg(kShippedSteadyTrips)
                            .arg(kRoundTrips),
                        mib(w.shipTripGrowth.median()), range(w.shipTripGrowth, mib),
                        percent(growth),
                        QStringLiteral("<= ") + percent(budget::kRoundTripGrowthOfFloor)},
                       growth <= budget::kRoundTripGrowthOfFloor);
    }
    m_report.note(
        QStringLiteral(
            "round trips: catalogo, go71, fotografias (the next photograph each time), go71, "
            "catalogo; %1 process(es); the shipped binary's by a QA script (the thumbnail "
            "pressed by its accessible name), resident memory at trips %2 and %3 of one "
            "process, read from /proc by the runner")
            .arg(m_plan.tripRuns)
            .arg(kShippedSteadyTrips)
            .arg(kRoundTrips));

    // There are no taps in a quick run, so the report of the whole process ends here.
    if (w.tapped.isEmpty())
        return;
    m_report.section(
        QString(),
        QStringLiteral("First visits reached by taps in a fresh process: from the screen a user "
                       "reaches each scene from, its control pressed, 100 ms on the glass, "
                       "released; release to the end of the first frame, wall and CPU of every "
                       "thread, median over %1 process(es)")
            .arg(m_plan.tripRuns),
        {QStringLiteral("scene"), QStringLiteral("median"), QStringLiteral("min - max"),
         QStringLiteral("CPU"), QStringLiteral("min - max"), QStringLiteral("within a scene's budget")});
    // By the list, as the map would give the scenes sorted by name.
    for (const QString &scene : w.tappedOrder) {
        const Samples &taps = w.tapped[scene];
        // A plain row, not a check: the tap is already part of the scene table's verdict, and a
        // check here would count the same miss twice.
        m_report.row(
            {scene, ms(taps.median()), range(taps, ms), ms(w.tappedCpu[scene].median()),
             range(w.tappedCpu[scene], ms),
             taps.median() <= budget::kSceneMs ? QStringLiteral("yes") : QStringLiteral("no")});
    }
    m_report.note(QStringLiteral("in the order the taps reach them; judged in the scene table's "
                                 "\"by tap\" column"));
}

// Fills in the tables from the in-process results, with the first visits from the whole-process
// children beside the scenes. It divides by the floor frame throughout, so it runs only after
// inProcess() has returned true.
void Runner::reportInProcess() {
    const QJsonObject floor = m_bench.value(QStringLiteral("floor/frame")).value(QString());
    m_report.section(
        QString(),
        QStringLiteral("In process (Google Benchmark), 640x1136 at 2 device pixels per unit"),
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
    for (const QString &scene : kScenes) {
        // Home's first visit is the cold start, judged as such; it is reached by no tap.
        const bool home = scene == QLatin1String("scene1");
        // A scene never seen gives an empty Samples and is not added to the map, which operator[]
        // would do. The reference keeps the returned copy alive to the end of the loop's turn.
        const Samples &first = m_whole.firstVisit.value(scene);
        const Samples &firstCpu = m_whole.firstVisitCpu.value(scene);
        const Samples &tap = m_whole.tapped.value(scene);
        const Samples &tapCpu = m_whole.tappedCpu.value(scene);
        const bool visited = !first.empty();
        const bool tapped = !tap.empty();
        // Three cells in every case, as the header has three columns for a first visit and three
        // for a tap. A list of another length would push the cells after it under the wrong
        // headings.
        QStringList visitCells = home ? QStringList{QStringLiteral("cold start"), none, none}
                                 : visited ? QStringList{ms(first.median()), range(first, ms),
                                                         ms(firstCpu.median())}
                                           : QStringList{QStringLiteral("NOT MEASURED"), none, none};
        QStringList tapCells = home || !tapsRun ? QStringList{none, none, none}
                               : tapped ? QStringList{ms(tap.median()), range(tap, ms),
                                                      ms(tapCpu.median())}
                                        : QStringList{QStringLiteral("NOT MEASURED"), none, none};
        // A scene that no tour visited fails here, whatever its build time. Home is excused
        // because its first visit is checked as the cold start.
        const bool firstOk = home || (visited && first.median() <= budget::kSceneMs);
        // Passes in a quick run, which has no taps. In the full run a scene that no tap reached
        // fails.
        const bool tapOk = home || !tapsRun || (tapped && tap.median() <= budget::kSceneMs);
        const auto runs = m_bench.value(QStringLiteral("scene/") + scene);
        if (runs.isEmpty()) {
            // The scene still gets its row, with dashes up to the first-visit cells, so that the
            // table shows all of kScenes and the tally names the one not measured.
            m_report.check(QStringList{scene, QStringLiteral("NOT MEASURED"), none, none, none, none}
                               << visitCells << tapCells << budgetCell,
                           false);
            continue;
        }
        const QJsonObject median = runs.value(QStringLiteral("median"));
        const double figure = toMs(median, median.value(QStringLiteral("real_time")).toDouble());
        // The spread is a share of the mean and has no unit, so it does not go through toMs: 0.03
        // is printed as "3.0 %".
        const double cv =
            runs.value(QStringLiteral("cv")).value(QStringLiteral("real_time")).toDouble();
        // Three conditions in one verdict: the build, the first visit by name and the first visit
        // by tap. The scene can therefore show a build well within the budget and still be a miss.
        // A build of 8 ms against a floor frame of 2 ms reads 4.00x.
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
        "sample a process; by tap: the taps' processes (the table below), the user's own way "
        "in; the budget holds for the build and both first visits, on their wall medians"));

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
        // The mean over the repetitions has to be exactly 1. With one of eight repetitions at 0
        // and the others at 1 it is 0.875, and the row says NO.
        const bool inFirst =
            runs.value(QStringLiteral("mean")).value(QStringLiteral("on_time")).toDouble() == 1;
        // A switch that did not show in the first frame is a miss however short its time was.
        m_report.check(
            {QLatin1String(name), ms(figure),
             percent(
                 runs.value(QStringLiteral("cv")).value(QStringLiteral("real_time")).toDouble()),
             inFirst ? QStringLiteral("yes") : QStringLiteral("NO"), times(figure / m_floorFrameMs),
             QStringLiteral("<= ") + ms(budget::kSwitchMs)},
            inFirst && figure <= budget::kSwitchMs);
    }

    // Frames.
    m_report.section(QStringLiteral("frames"),
                     QStringLiteral("Frames drawn during animations: wall, and CPU of every thread"),
                     {QStringLiteral("animation"), QStringLiteral("median"), QStringLiteral("p99"),
                      QStringLiteral("max"), QStringLiteral("CPU median"), QStringLiteral("CPU p95"),
                      QStringLiteral("CPU p99"), QStringLiteral("p99 x floor"),
                      QStringLiteral("budget p99"), QStringLiteral("result")});
    // The name the bench is registered under, then the words for the table. The key has to match
    // what benchName() leaves of the name.
    const QList<std::pair<const char *, const char *>> animations{
        {"frame/slide", "home slide coming in"},
        {"frame/scroll", "catalogue dragged and flung"},
        {"frame/fade", "notes fading in after a language switch"},
        {"frame/pinch", "article clipping pinched and turned"}};
    for (const auto &[key, label] : animations) {
        // These are single runs, found under the empty key: their medians and percentiles are
        // counters, not Google Benchmark's aggregates.
        const QJsonObject run = m_bench.value(QLatin1String(key)).value(QString());
        if (run.isEmpty()) {
            // An animation with no result is a miss, as a scene is, so that one dropped from the
            // benches does not go unnoticed.
            m_report.check({QLatin1String(label), QStringLiteral("NOT MEASURED")}, false);
            continue;
        }
        const double p99 = run.value(QStringLiteral("p99_ms")).toDouble();
        const double median = run.value(QStringLiteral("median_ms")).toDouble();
        // The verdict rests on the wall time's 99th percentile alone. The CPU columns and the
        // maximum are there to read, and a single slow frame in 600 shows in the maximum without
        // failing the row.
        m_report.check(
            {QLatin1String(label), ms(median), ms(p99),
             ms(run.value(QStringLiteral("max_ms")).toDouble()),
             ms(run.value(QStringLiteral("median_all_cpu_ms")).toDouble()),
             ms(run.value(QStringLiteral("p95_all_cpu_ms")).toDouble()),
             ms(run.value(QStringLiteral("p99_all_cpu_ms")).toDouble()), times(p99 / m_floorFrameMs),
             QStringLiteral("<= ") + ms(budget::kFrameDrawMs)},
            p99 <= budget::kFrameDrawMs);
    }

    // Justified text.
    m_report.section(
        QString(),
        QStringLiteral("Justified text (justifyFull, body options: 0.8 W, LiberationSans 16)"),
        {QStringLiteral("paragraph"), QStringLiteral("median"), QStringLiteral("cv"),
         QStringLiteral("per word")});
    const QJsonObject paragraphs =
        m_bench.value(QStringLiteral("justify/paragraph")).value(QStringLiteral("median"));
    // The counter is in microseconds already, set by the bench itself, so it is printed as it
    // stands. A plain row: only the growth of the cost per word has a budget.
    m_report.row(
        {QStringLiteral("each paragraph of the notes page"),
         QString::number(paragraphs.value(QStringLiteral("per_paragraph_us")).toDouble(), 'f', 1) +
             QStringLiteral(" us"),
         percent(m_bench.value(QStringLiteral("justify/paragraph"))
                     .value(QStringLiteral("cv"))
                     .value(QStringLiteral("real_time"))
                     .toDouble()),
         QString()});
    // Kept by size for the check of growth below. A size without results gets no entry.
    QMap<int, double> perWord;
    // These are the sizes the bench registers, from 10 to 10,000 in steps of ten times. A size
    // changed there has to be changed here too.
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
    // The fit covers all sizes together, so its entries are filed under the name without a size,
    // one for the coefficient and one for the error.
    const auto fit = m_bench.value(QStringLiteral("justify/words"));
    const QJsonObject bigO = fit.value(QStringLiteral("BigO"));
    const QJsonObject rms = fit.value(QStringLiteral("RMS"));
    // The coefficient comes in the entry's time unit and goes through ms to microseconds: 450 ns
    // becomes 0.00045 ms and then 0.45 us for each word.
    if (!bigO.isEmpty())
        m_report.note(
            QStringLiteral("fit: %1 us x %2, rms %3 %")
                .arg(
                    QString::number(
                        toMs(bigO, bigO.value(QStringLiteral("real_coefficient")).toDouble()) * 1e3,
                        'f', 2),
                    bigO.value(QStringLiteral("big_o")).toString(),
                    QString::number(rms.value(QStringLiteral("rms")).toDouble() * 100, 'f', 0)));
    // Compares the cost of one word at two sizes, so both are needed. Linear work gives about 1:
    // 0.50 us at 100 words and 0.55 us at 10,000 is 1.10x. Work growing with the square of the
    // length would give about 100. The size of 10 is not used, as the fixed cost of a paragraph
    // weighs most on its words.
    if (perWord.contains(100) && perWord.contains(10000)) {
        const double growth = perWord[10000] / perWord[100];
        m_report.section(QStringLiteral("justify"), QStringLiteral("Justified text stays linear"),
                         {QStringLiteral("figure"), QStringLiteral("value"),
                          QStringLiteral("budget"), QStringLiteral("result")});
        m_report.check({QStringLiteral("cost per word, 10,000 words over 100"), times(growth),
                        QStringLiteral("<= ") + times(budget::kJustifyPerWordGrowth)},
                       growth <= budget::kJustifyPerWordGrowth);
    }
}

// The figures guard::judge reads, for one run. Rounds, tours and visits are given one by one and
// not as medians, so that guard::pooled can put the processes of several runs together. The frames
// come as the percentiles the bench worked out.
QJsonObject Runner::guardReport() const {
    QJsonObject animations;
    for (const char *name : {"slide", "scroll", "fade", "pinch"}) {
        const QJsonObject run =
            m_bench.value(QStringLiteral("frame/") + QLatin1String(name)).value(QString());
        // An animation without results is left out, so it is not taken for one that cost 0 ms.
        if (run.isEmpty())
            continue;
        QJsonObject figures;
        // The key in the report, then the bench's counter. The first pair gives the type that the
        // others take.
        for (const auto &[key, counter] :
             {std::pair{"p99Ms", "p99_ms"}, {"medianMs", "median_ms"},
              {"medianCpuMs", "median_cpu_ms"}, {"p95CpuMs", "p95_cpu_ms"},
              {"p99CpuMs", "p99_cpu_ms"}, {"medianAllCpuMs", "median_all_cpu_ms"},
              {"p95AllCpuMs", "p95_all_cpu_ms"}, {"p99AllCpuMs", "p99_all_cpu_ms"}})
            figures.insert(QLatin1String(key), run.value(QLatin1String(counter)));
        animations.insert(QLatin1String(name), figures);
    }
    const QJsonObject floor = m_bench.value(QStringLiteral("floor/frame")).value(QString());
    // Cores and load tell under what conditions the run was made.
    return {{QStringLiteral("cores"), usableCores()},
            {QStringLiteral("load"), loadAverage()},
            {QStringLiteral("rounds"), m_whole.rounds},
            {QStringLiteral("tours"), m_whole.tours},
            {QStringLiteral("visits"), m_whole.visits},
            {QStringLiteral("frames"),
             QJsonObject{{QStringLiteral("floorFrameMs"), m_floorFrameMs},
                         {QStringLiteral("floorFrameCpuMs"), floor.value(QStringLiteral("median_cpu_ms"))},
                         {QStringLiteral("floorFrameAllCpuMs"),
                          floor.value(QStringLiteral("median_all_cpu_ms"))},
                         {QStringLiteral("animations"), animations}}}};
}

// Measures everything, prints the tables and returns the exit code. That is 1 when a child failed
// or the in-process results are not there. Otherwise the full run goes by its budgets and the
// quick run by the guard.
int Runner::run() {
    QTextStream out(stdout);
    QElapsedTimer clock;
    clock.start();
    const unsigned cores = std::thread::hardware_concurrency();
    out << "Tessaline benchmarks, " << (m_options.quick ? "quick guard" : "full run") << ": "
        << cores << " cores (" << usableCores() << " usable here), load average " << loadAverage()
        << "\n\n";
    // Sent out now, since nothing more is printed until all the children have run.
    out.flush();

    wholeProcess();
    shippedTours();
    // The scene table decides by the same flag whether taps are expected. If the taps were left
    // out here alone, every scene but home would be a miss.
    if (!m_options.quick) {
        roundTrips();
        shippedRoundTrips();
        tapScenes();
    }
    // Started even when earlier children failed, so that one run shows as many figures and
    // failures as it can.
    const bool benched = inProcess();
    // Without a floor time there is nothing to divide by, so the whole table is left out.
    if (!m_whole.floorWall.empty() && m_whole.floorWall.median() > 0)
        reportWholeProcess();
    if (benched)
        reportInProcess();
    out << m_report.text();

    const QJsonObject report = guardReport();
    // Without --report the file goes to the work folder, and without --keep that folder is removed
    // at the end, the report with it.
    const QString reportFile = m_options.report.isEmpty()
                                   ? m_work.filePath(QStringLiteral("guard-report.json"))
                                   : m_options.report;

    for (const QString &failure : m_whole.failures)
        out << "FAILED: " << failure << " (see " << m_work.filePath(QStringLiteral("children.err"))
            << ")\n";
    out << "Budgets: " << m_report.passed() << " met, " << m_report.missed() << " missed";
    out << " (" << QString::number(clock.elapsed() / 1e3, 'f', 0) << " s)\n";
    for (const QString &miss : m_report.misses())
        out << "  missed: " << miss << '\n';
    // Set apart from missed budgets: here the figures themselves are incomplete, which fails the
    // quick run as well as the full one.
    const bool broken = !m_whole.failures.isEmpty() || !benched;
    if (m_options.quick)
        return judge(out, report, broken, reportFile); // the budgets above are for reading
    writeJson(reportFile, report);
    // In the full run one missed budget is enough for a non-zero exit.
    return broken || m_report.missed() > 0 ? 1 : 0;
}

QJsonObject Runner::measureAgain(bool &ok) {
    wholeProcess();
    shippedTours();
    // inProcess() stands first so that it runs even if an earlier child has failed, and so that
    // the failures are looked at after it.
    ok = inProcess() && m_whole.failures.isEmpty();
    return guardReport();
}

// The guard judges regressions only, on the pooled report of every run: those asked for,
// and when they trip, kGuardConfirmRuns more. A busy spell lifts one run's medians now and
// then, each time on other figures; a regression lifts its figure in every run.
int Runner::judge(QTextStream &out, QJsonObject report, bool broken, const QString &reportFile) {
    const QString baselineFile = QStringLiteral(TESSALINE_BENCH_BASELINE);
    // The baseline is chosen by the cores this process may use, not by those the machine has.
    const QJsonObject baseline = guard::baselineFor(readJson(baselineFile), usableCores());
    QList<QJsonObject> reports{report};
    // Makes that many more runs, stopping at the first one with a failed child, and then works out
    // the pooled report. It changes `reports`, `report` and `broken` of the method around it. With
    // a count of 0 it still pools, so the report judged has been through guard::pooled in every
    // case.
    const auto measure = [&](int count) {
        for (int i = 0; i < count && !broken; ++i) {
            // The run already made counts as the first, so the next one works in run-2. A folder
            // of its own keeps its results from overwriting those of the run before.
            const QString work =
                m_work.filePath(QStringLiteral("run-%1").arg(reports.size() + 1));
            QDir().mkpath(work);
            // A new Runner starts with empty samples, so its report holds only its own processes
            // and none is pooled twice.
            Runner again(m_options, m_bin.path(), work);
            bool ok = false;
            reports.append(again.measureAgain(ok));
            broken = broken || !ok;
        }
        // Pooled from the single reports each time, not from the last pooled one.
        report = guard::pooled(reports);
    };
    // The first run is already in the list: --runs 3 makes two more here and the default of 1
    // makes none.
    measure(m_options.runs - 1);
    guard::Verdict verdict = guard::judge(report, baseline);
    // More failures than missing figures means that at least one figure was measured and is past
    // its limit. Only that is worth measuring again: with 3 failures that are all missing figures,
    // the verdict stands as it is. A broken run is not repeated either.
    if (!broken && verdict.failures.size() > verdict.missing.size()) {
        out << "\nGuard: past the limit in " << reports.size() << " run(s):\n";
        for (const QString &line : verdict.failures)
            out << "  " << line << '\n';
        out << "measuring " << budget::kGuardConfirmRuns
            << " more times and judging every run's processes together\n";
        // Sent out before the long wait for the extra runs.
        out.flush();
        measure(budget::kGuardConfirmRuns);
        // Replaces the first verdict. The earlier runs stay in the pool, so the new ones are
        // weighed together with them and do not take their place.
        verdict = guard::judge(report, baseline);
    }
    // Written whatever the verdict, and with the pooled figures that it was judged on.
    writeJson(reportFile, report);
    out << "\nGuard, ratios to the floors of " << reports.size()
        << " run(s) pooled, against the baseline of "
        << baseline.value(QStringLiteral("cores")).toInt() << " cores in " << baselineFile
        << ":\n";
    for (const QString &line : verdict.figures)
        out << "  " << line << '\n';
    for (const QString &line : verdict.failures)
        out << "  GUARD: " << line << '\n';
    // A failed child fails the guard even when all the figures are within their limits.
    const bool tripped = broken || !verdict.passed();
    out << (tripped ? "Guard: FAILED" : "Guard: passed") << " (report: " << reportFile << ")\n";
    return tripped ? 1 : 0;
}

} // namespace

// Reads the options, chooses the work folder and hands over to the Runner. A command line it
// cannot accept ends with 2, which keeps it apart from the 1 of a failed run.
int main(int argc, char **argv) {
    QCoreApplication qapp(argc, argv);
    Options options;
    const QStringList args = QCoreApplication::arguments().mid(1);
    // An option that takes a value moves the index on past it. When the value is not there, the
    // option matches no branch and ends in the usage text.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--quick")) {
            options.quick = true;
        } else if (args[i] == QLatin1String("--keep") && i + 1 < args.size()) {
            options.keep = args[++i];
        } else if (args[i] == QLatin1String("--runs") && i + 1 < args.size()) {
            bool ok = false;
            options.runs = args[++i].toInt(&ok);
            // Text that is not a number leaves ok false, and a count of 0 or less is refused as
            // well, since judge() takes one run as already made.
            if (!ok || options.runs < 1) {
                std::fputs("tessaline_bench_run: --runs takes a count of 1 or more\n", stderr);
                return 2;
            }
        } else if (args[i] == QLatin1String("--report") && i + 1 < args.size()) {
            options.report = args[++i];
        } else {
            std::fputs("usage: tessaline_bench_run [--quick [--runs N]] [--keep DIR] [--report FILE]\n",
                       stderr);
            return 2;
        }
    }
    // Checked after the loop, so that --runs can come before --quick.
    if (options.runs > 1 && !options.quick) {
        std::fputs("tessaline_bench_run: --runs is for --quick\n", stderr);
        return 2;
    }
    // Meant for the children: the runner is a QCoreApplication and opens no window of its own. It
    // replaces any value already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Deleted with all it holds when main() returns, so it has to outlive the Runner. It is made
    // even when --keep names another folder, and is then left unused.
    QTemporaryDir scratch;
    QString work = scratch.path();
    if (!options.keep.isEmpty()) {
        QDir().mkpath(options.keep);
        // Made absolute because the paths built from it are passed to other processes and printed
        // in the messages.
        work = QDir(options.keep).absolutePath();
    }
    // The bench programs are looked for beside the runner's own executable, not in the current
    // folder.
    Runner runner(options, QCoreApplication::applicationDirPath(), work);
    return runner.run();
}
