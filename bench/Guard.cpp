/*
 * Turns a report and a baseline into maps of ratios and compares them name by name. judge() runs
 * figures() on both, so the two sides go through the same arithmetic and get the same keys, then
 * asks allowance() how far each baseline ratio may be exceeded. The add helpers build the keys
 * from the constants below, and allowance() reads the prefix back to choose the margin. A part
 * without a usable floor leaves its keys out instead of putting in a zero, and judge() fails a
 * figure that only the baseline has. pooled() and baselineFor() work earlier, on the raw JSON.
 */
#include "bench/Guard.h"

#include "bench/BenchScreen.h"
#include "bench/Budgets.h"
#include "bench/Samples.h"

#include <QJsonArray>
#include <QMap>
#include <algorithm>

namespace guard {

namespace {

const QString kStartWall = QStringLiteral("cold start, wall");
const QString kStartCpu = QStringLiteral("cold start, CPU");
const QString kTour = QStringLiteral("tour, peak resident");
const QString kVisit = QStringLiteral("first visit CPU of ");
// None of these prefixes is the beginning of another: "CPU of " and "CPU, every thread" part at
// the comma. A new name has to keep that up, or allowance() may pick the wrong margin for it.
const QString kFrame = QStringLiteral("frame median CPU of ");
const QString kFrameAll = QStringLiteral("frame median CPU, every thread, of ");
const QString kFrameTail = QStringLiteral("frame p95 CPU, every thread, of ");
const QString kNoAllThreads = QStringLiteral("frames: no CPU of every thread");

// The run's own floor process, median over its rounds, wall or CPU.
double floorMs(const QJsonArray &rounds, const QString &key) {
    Samples floor;
    for (const auto &r : rounds) {
        const double ms =
            r.toObject().value(QStringLiteral("floor")).toObject().value(key).toDouble();
        if (ms > 0)
            floor.add(ms);
    }
    return floor.empty() ? 0 : floor.median();
}

void addStart(const QJsonArray &rounds, QMap<QString, double> &out) {
    Samples wall;
    Samples cpu;
    for (const auto &r : rounds) {
        const QJsonObject floor = r.toObject().value(QStringLiteral("floor")).toObject();
        const QJsonObject start = r.toObject().value(QStringLiteral("start")).toObject();
        const double floorWall = floor.value(QStringLiteral("wallMs")).toDouble();
        const double floorCpu = floor.value(QStringLiteral("cpuMs")).toDouble();
        const double startWall = start.value(QStringLiteral("wallMs")).toDouble();
        // A round counts for both figures or for neither, so wall and cpu stay the same length and
        // one size check below covers the two.
        if (floorWall <= 0 || floorCpu <= 0 || startWall <= 0)
            continue;
        // Each round's own floor: a slow spell falls on both.
        wall.add(startWall / floorWall);
        // The ratio is taken inside the round and the median over the ratios. Rounds of 300/60,
        // 330/60 and 700/140 ms give 5, 5.5 and 5, hence 5: the slow third round does no harm.
        cpu.add(start.value(QStringLiteral("cpuMs")).toDouble() / floorCpu);
    }
    // With too few rounds the keys are left out, and judge() then reports them as not in the
    // report.
    if (int(wall.size()) < budget::kGuardMinRounds)
        return;
    out.insert(kStartWall, wall.median());
    out.insert(kStartCpu, cpu.median());
}

void addTour(const QJsonArray &rounds, const QJsonArray &tours, QMap<QString, double> &out) {
    Samples floor;
    for (const auto &r : rounds) {
        const double peak = r.toObject()
                                .value(QStringLiteral("floor"))
                                .toObject()
                                .value(QStringLiteral("peakKiB"))
                                .toDouble();
        if (peak > 0)
            floor.add(peak);
    }
    // Tours are not paired with rounds, and their number may differ, so this is a median over a
    // median. Both are in KiB and the unit cancels out.
    Samples tour;
    for (const auto &t : tours)
        tour.add(t.toObject().value(QStringLiteral("peakKiB")).toDouble());
    if (!floor.empty() && !tour.empty())
        out.insert(kTour, tour.median() / floor.median());
}

void addVisits(const QJsonArray &visits, QMap<QString, double> &out) {
    // The run's floor frame: the median over its processes, steadier than any one of them.
    Samples floorFrames;
    for (const auto &p : visits) {
        const double frame = p.toObject().value(QStringLiteral("floorFrameCpuMs")).toDouble();
        if (frame > 0)
            floorFrames.add(frame);
    }
    // Without a floor frame no scene can be expressed in floors, so no visit figure is made at
    // all.
    if (floorFrames.empty())
        return;
    // Samples are gathered by scene across the processes, so a scene that only some processes
    // visited has fewer of them and is held to the minimum by itself.
    QMap<QString, Samples> byScene;
    for (const auto &p : visits) {
        const QJsonObject scenes = p.toObject().value(QStringLiteral("scenesCpu")).toObject();
        for (auto it = scenes.begin(); it != scenes.end(); ++it)
            byScene[it.key()].add(it.value().toDouble());
    }
    for (auto it = byScene.cbegin(); it != byScene.cend(); ++it) {
        // One divisor serves all scenes. With floor frames of 2.0, 2.2 and 3.0 ms it is 2.2, and a
        // scene whose median is 11 ms comes out as 5.
        if (int(it.value().size()) >= budget::kGuardMinRounds)
            out.insert(kVisit + it.key(), it.value().median() / floorFrames.median());
    }
}

// Frames are judged on the event thread's CPU time at the median, and on that of every thread
// (the raster engine hands large fills to its own pool, which the event thread's time leaves
// out) at the median and at the 95th percentile: a regression of the slower frames alone. The
// 99th of 600 frames is six frames, which a busy machine's caches and a decoder's bands decide.
void addFrames(const QJsonObject &frames, QMap<QString, double> &out) {
    // The two floors are tested separately: a report with only the event thread's floor still
    // yields the event thread's figures, and just the every-thread ones are left out.
    const double floorFrame = frames.value(QStringLiteral("floorFrameCpuMs")).toDouble();
    const double floorFrameAll = frames.value(QStringLiteral("floorFrameAllCpuMs")).toDouble();
    const QJsonObject animations = frames.value(QStringLiteral("animations")).toObject();
    for (auto it = animations.begin(); it != animations.end(); ++it) {
        const QJsonObject a = it.value().toObject();
        if (floorFrame > 0)
            out.insert(kFrame + it.key(),
                       a.value(QStringLiteral("medianCpuMs")).toDouble() / floorFrame);
        if (floorFrameAll > 0) {
            out.insert(kFrameAll + it.key(),
                       a.value(QStringLiteral("medianAllCpuMs")).toDouble() / floorFrameAll);
            out.insert(kFrameTail + it.key(),
                       a.value(QStringLiteral("p95AllCpuMs")).toDouble() / floorFrameAll);
        }
    }
}

// The baseline's floor frame over its processes (the first visits' unit).
double visitFloorMs(const QJsonObject &report) {
    // This has to pick the same samples as addVisits(), since the allowance it scales is added to
    // ratios made with that floor.
    Samples floor;
    for (const auto &p : report.value(QStringLiteral("visits")).toArray()) {
        const double frame = p.toObject().value(QStringLiteral("floorFrameCpuMs")).toDouble();
        if (frame > 0)
            floor.add(frame);
    }
    return floor.empty() ? 0 : floor.median();
}

// The floor process's peak, median over the rounds, MiB.
double floorPeakMiB(const QJsonArray &rounds) {
    Samples peak;
    for (const auto &r : rounds) {
        const double kib = r.toObject()
                               .value(QStringLiteral("floor"))
                               .toObject()
                               .value(QStringLiteral("peakKiB"))
                               .toDouble();
        if (kib > 0)
            peak.add(kib);
    }
    // The division turns KiB into MiB, the unit of the tour's allowance: a median of 51200 KiB is
    // 50 MiB, and an allowance of 20 MiB would then be 0.4 floors.
    return peak.empty() ? 0 : peak.median() / 1024;
}

// `amount` (ms or MiB) in floors of `floor`; none where there is no floor.
double inFloors(double amount, double floor) {
    // A floor of 0 gives an allowance of 0 instead of a division by zero, so the limit then falls
    // back on the baseline's own figure.
    return floor > 0 ? amount / floor : 0;
}

// How far past the baseline's `base` `figure` may stand in `report`, in floors: the start's
// at the run's own floor process, the rest at the baseline's own floors.
double allowance(const QString &figure, double base, const QJsonObject &report,
                 const QJsonObject &baseline) {
    const QJsonObject frames = baseline.value(QStringLiteral("frames")).toObject();
    // Wall and CPU each divide by the floor of their own kind. If the allowance were 30 ms and the
    // run's floor 60 ms, the margin would be 0.5 floors; on a run whose floor takes 120 ms it
    // would be 0.25.
    if (figure == kStartWall || figure == kStartCpu)
        return inFloors(
            budget::kGuardStartAllowanceMs,
            floorMs(report.value(QStringLiteral("rounds")).toArray(),
                    figure == kStartWall ? QStringLiteral("wallMs") : QStringLiteral("cpuMs")));
    if (figure == kTour)
        return inFloors(budget::kGuardTourAllowanceMiB,
                        floorPeakMiB(baseline.value(QStringLiteral("rounds")).toArray()));
    if (figure.startsWith(kVisit))
        return inFloors(budget::kGuardFirstVisitAllowanceMs, visitFloorMs(baseline));
    // The larger of a fixed time and a share of the baseline wins. If the fixed time came to 1
    // floor and the share were a tenth, a base of 15 would be allowed 1.5 and a base of 5 would be
    // allowed 1. Only these figures use `base`.
    if (figure.startsWith(kFrameAll) || figure.startsWith(kFrameTail))
        return std::max(inFloors(budget::kGuardFrameAllowanceMs,
                                 frames.value(QStringLiteral("floorFrameAllCpuMs")).toDouble()),
                        budget::kGuardFrameShareAllowance * base);
    // What is left is the event thread's median, so its own floor frame is the divisor. A figure
    // with a new prefix would also land here unless it gets a branch above.
    return inFloors(budget::kGuardFrameAllowanceMs,
                    frames.value(QStringLiteral("floorFrameCpuMs")).toDouble());
}

// Two decimals, for the printed lines only; judge() compares the unrounded values.
QString floors(double value) {
    return QString::number(value, 'f', 2) + QStringLiteral("x");
}

QJsonObject pooledFrames(const QList<QJsonObject> &reports) {
    // Samples are kept by animation and then by figure, so the names come from the reports and a
    // new figure is pooled without a change here.
    QMap<QString, QMap<QString, Samples>> animations;
    QMap<QString, Samples> floorFrames; // "floorFrameMs", "floorFrameCpuMs", …
    for (const QJsonObject &report : reports) {
        const QJsonObject frames = report.value(QStringLiteral("frames")).toObject();
        // A run without frames adds nothing, not even zeros that would pull the medians down.
        if (frames.isEmpty())
            continue;
        for (auto it = frames.begin(); it != frames.end(); ++it) {
            // The floor figures are the plain numbers at this level; the "animations" object fails
            // the test and is read below.
            if (it.value().isDouble())
                floorFrames[it.key()].add(it.value().toDouble());
        }
        const QJsonObject named = frames.value(QStringLiteral("animations")).toObject();
        for (auto it = named.begin(); it != named.end(); ++it) {
            const QJsonObject figures = it.value().toObject();
            for (auto f = figures.begin(); f != figures.end(); ++f)
                animations[it.key()][f.key()].add(f.value().toDouble());
        }
    }
    // An empty object tells pooled() to leave "frames" out altogether.
    if (floorFrames.value(QStringLiteral("floorFrameCpuMs")).empty())
        return {};
    QJsonObject out;
    for (auto it = animations.cbegin(); it != animations.cend(); ++it) {
        QJsonObject figures;
        // Each figure gets its own median, so the numbers of one animation may come from different
        // runs. Medians of 4, 5 and 9 ms in three runs pool to 5.
        for (auto f = it.value().cbegin(); f != it.value().cend(); ++f)
            figures.insert(f.key(), f.value().median());
        out.insert(it.key(), figures);
    }
    QJsonObject pooled{{QStringLiteral("animations"), out}};
    for (auto it = floorFrames.cbegin(); it != floorFrames.cend(); ++it)
        pooled.insert(it.key(), it.value().median());
    return pooled;
}

} // namespace

QJsonObject pooled(const QList<QJsonObject> &reports) {
    // A single report passes through untouched, without the "runs" key and with its frames as
    // measured.
    if (reports.size() == 1)
        return reports.first();
    QJsonObject out;
    QStringList loads;
    for (const QJsonObject &report : reports) {
        for (const char *list : {"rounds", "tours", "visits"}) {
            const QString key = QLatin1String(list);
            // toArray() yields an empty array on the first pass and a separate value later on, so
            // the grown array has to be inserted again after the loop.
            QJsonArray all = out.value(key).toArray();
            for (const auto &item : report.value(key).toArray())
                all.append(item);
            out.insert(key, all);
        }
        for (const char *key : {"cores", "screen"}) {
            // The first report that has the key decides. The reports pooled together are not
            // compared, so the caller must pass runs of one machine and one screen.
            if (!out.contains(QLatin1String(key)) && report.contains(QLatin1String(key)))
                out.insert(QLatin1String(key), report.value(QLatin1String(key)));
        }
        loads.append(report.value(QStringLiteral("load")).toString());
    }
    out.insert(QStringLiteral("load"), loads.join(QStringLiteral(" / ")));
    out.insert(QStringLiteral("runs"), int(reports.size()));
    const QJsonObject frames = pooledFrames(reports);
    if (!frames.isEmpty())
        out.insert(QStringLiteral("frames"), frames);
    return out;
}

// The same function serves report and baseline; a change to how a ratio is made therefore moves
// both, and recorded baselines stay usable as long as they hold the raw numbers needed.
QMap<QString, double> figures(const QJsonObject &report) {
    QMap<QString, double> out;
    const QJsonArray rounds = report.value(QStringLiteral("rounds")).toArray();
    addStart(rounds, out);
    addTour(rounds, report.value(QStringLiteral("tours")).toArray(), out);
    addVisits(report.value(QStringLiteral("visits")).toArray(), out);
    addFrames(report.value(QStringLiteral("frames")).toObject(), out);
    return out;
}

QString referenceScreen() {
    return BenchScreen::reference().key;
}

QString screenOf(const QJsonObject &report) {
    const QString screen = report.value(QStringLiteral("screen")).toString();
    return screen.isEmpty() ? referenceScreen() : screen;
}

QStringList screensIn(const QJsonObject &baselines) {
    QStringList screens;
    for (const auto &r : baselines.value(QStringLiteral("reports")).toArray()) {
        const QString screen = screenOf(r.toObject());
        if (!screens.contains(screen))
            screens.append(screen);
    }
    return screens;
}

QJsonObject baselineFor(const QJsonObject &baselines, int cores, const QString &screen) {
    QJsonObject best;
    int bestCores = 0;
    QJsonObject fewest;
    int fewestCores = 0;
    for (const auto &r : baselines.value(QStringLiteral("reports")).toArray()) {
        const QJsonObject report = r.toObject();
        // The screen is matched before the cores are looked at, so a baseline of another screen is
        // not chosen even when its core count fits.
        if (screenOf(report) != screen)
            continue;
        const int n = report.value(QStringLiteral("cores")).toInt();
        // For 8 cores, baselines of 4, 6 and 16 give the one of 6. The comparison is strict, so of
        // two with equal cores the earlier in the file stays.
        if (n <= cores && n > bestCores) {
            best = report;
            bestCores = n;
        }
        // Kept for a machine with fewer cores than any candidate: 2 cores against 4, 6 and 16
        // gives the one of 4. A report without "cores" reads as 0 and can be chosen only this way.
        if (fewest.isEmpty() || n < fewestCores) {
            fewest = report;
            fewestCores = n;
        }
    }
    return best.isEmpty() ? fewest : best;
}

Verdict judge(const QJsonObject &report, const QJsonObject &baseline) {
    Verdict v;
    const QMap<QString, double> now = figures(report);
    const QMap<QString, double> then = figures(baseline);
    if (then.isEmpty()) {
        // Measuring again cannot mend it: a baseline must be recorded at that screen.
        const QString line = QStringLiteral("the baseline holds no figure of %1: record one "
                                            "(bench/README.md, \"The guard\")")
                                 .arg(screenOf(report));
        // The line goes into both lists because passed() looks at failures alone, while `missing`
        // tells the caller which of them a new run will not cure.
        v.failures.append(line);
        v.missing.append(line);
    }
    // Floors of one screen say nothing of another's figures.
    if (!baseline.isEmpty() && screenOf(report) != screenOf(baseline)) {
        const QString line = QStringLiteral("the report is of %1, the baseline of %2")
                                 .arg(screenOf(report), screenOf(baseline));
        v.failures.append(line);
        v.missing.append(line);
    }
    // A baseline recorded before frames were timed over every thread judges none of those
    // figures: say so rather than pass them unjudged (measuring again cannot mend it).
    const QJsonObject baseFrames = baseline.value(QStringLiteral("frames")).toObject();
    // Without that floor addFrames() makes no every-thread figures for the baseline, and the loop
    // below, which walks the baseline's names, would have nothing to compare.
    if (!then.isEmpty() && !baseFrames.contains(QStringLiteral("floorFrameAllCpuMs"))) {
        const QString line = kNoAllThreads + QStringLiteral(" in the baseline: record it anew "
                                                            "(bench/README.md, \"The guard\")");
        v.failures.append(line);
        v.missing.append(line);
    }
    // The baseline sets what is judged. A scene or animation found only in the report is passed
    // over until a baseline holding it is recorded.
    for (auto it = then.cbegin(); it != then.cend(); ++it) {
        if (!now.contains(it.key())) {
            v.failures.append(it.key() + QStringLiteral(": not in the report (too few rounds?)"));
            continue;
        }
        const double figure = now.value(it.key());
        // The limit is the baseline's ratio plus the margin, both in floors: 5.00 with a margin of
        // 0.50 gives 5.50, so 5.50 passes and 5.51 fails.
        const double limit = it.value() + allowance(it.key(), it.value(), report, baseline);
        const QString line = QStringLiteral("%1: %2 the floor, baseline %3, limit %4")
                                 .arg(it.key(), floors(figure), floors(it.value()), floors(limit));
        v.figures.append(line);
        // Written as a negated <= so that a NaN, which compares false with everything, fails
        // instead of passing. As the line is rounded, a figure just past its limit can print the
        // same number as the limit.
        if (!(figure <= limit))
            v.failures.append(line);
    }
    return v;
}

} // namespace guard
