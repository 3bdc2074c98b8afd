// The regression guard's verdicts on reports recorded by bench/run.sh --quick on a shared
// machine (15 cores, and held to 2 with taskset), at 640x1136 and at 1080x2400, as they were
// and with each regression the guard must catch added to them, judged against the baseline
// they were recorded beside (tests/bench/reports/baseline.json, a copy: bench/guard-baseline.json
// is recorded anew as the app gets faster, and these verdicts are about these reports). Nothing
// here is timed.
#include "bench/Guard.h"

#include "tests/support/RowName.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using rows::PrintTo;

using ::testing::HasSubstr;

QJsonObject readReport(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject recorded(const char *name) {
    return readReport(QStringLiteral(TESSALINE_SOURCE_DIR "/tests/bench/reports/") +
                      QLatin1String(name));
}

QJsonObject baselines() {
    return recorded("baseline.json");
}

using Change = std::function<void(QJsonObject &)>;

// Adds `ms` to each value of `key` in every element of the array `list`, under `part`.
void addToEach(QJsonObject &report, const QString &list, const QString &part, const QString &key,
               double amount) {
    QJsonArray items = report.value(list).toArray();
    for (auto &&item : items) {
        QJsonObject o = item.toObject();
        QJsonObject inner = part.isEmpty() ? o : o.value(part).toObject();
        inner.insert(key, inner.value(key).toDouble() + amount);
        if (part.isEmpty())
            o = inner;
        else
            o.insert(part, inner);
        item = o;
    }
    report.insert(list, items);
}

// The cold start made slower by `ms` of work (wall and CPU) or of waiting (wall alone).
Change slowerStart(double ms, bool work) {
    return [=](QJsonObject &r) {
        addToEach(r, QStringLiteral("rounds"), QStringLiteral("start"), QStringLiteral("wallMs"),
                  ms);
        if (work)
            addToEach(r, QStringLiteral("rounds"), QStringLiteral("start"), QStringLiteral("cpuMs"),
                      ms);
    };
}

// One scene's first visit, or every scene's, made dearer by `ms` in every process.
Change dearerVisit(const QString &scene, double ms) {
    return [=](QJsonObject &r) {
        QJsonArray visits = r.value(QStringLiteral("visits")).toArray();
        for (auto &&v : visits) {
            QJsonObject process = v.toObject();
            for (const char *part : {"scenes", "scenesCpu"}) {
                QJsonObject scenes = process.value(QLatin1String(part)).toObject();
                for (auto it = scenes.begin(); it != scenes.end(); ++it) {
                    if (scene.isEmpty() || it.key() == scene)
                        it.value() = it.value().toDouble() + ms;
                }
                process.insert(QLatin1String(part), scenes);
            }
            v = process;
        }
        r.insert(QStringLiteral("visits"), visits);
    };
}

// Which of a frame's figures a regression moves.
enum class Frames {
    Every,       // every frame, on the event thread: every figure
    Drawn,       // every frame, drawn on Qt's own threads: the figures of every thread alone
    Slowest,     // the slowest twentieth of the frames, on the event thread: the percentiles
    SlowestDrawn // the slowest twentieth, on Qt's threads: the percentiles of every thread
};

// One animation's frames, or every animation's, made dearer by `ms` each.
Change dearerFrames(const QString &animation, double ms, Frames which = Frames::Every) {
    return [=](QJsonObject &r) {
        QJsonObject frames = r.value(QStringLiteral("frames")).toObject();
        QJsonObject animations = frames.value(QStringLiteral("animations")).toObject();
        QStringList keys;
        switch (which) {
        case Frames::Every:
            keys = {"p99Ms",    "medianMs",       "medianCpuMs", "p95CpuMs",
                    "p99CpuMs", "medianAllCpuMs", "p95AllCpuMs", "p99AllCpuMs"};
            break;
        case Frames::Drawn:
            keys = {"p99Ms", "medianMs", "medianAllCpuMs", "p95AllCpuMs", "p99AllCpuMs"};
            break;
        case Frames::Slowest:
            keys = {"p99Ms", "p95CpuMs", "p99CpuMs", "p95AllCpuMs", "p99AllCpuMs"};
            break;
        case Frames::SlowestDrawn:
            keys = {"p99Ms", "p95AllCpuMs", "p99AllCpuMs"};
            break;
        }
        for (auto it = animations.begin(); it != animations.end(); ++it) {
            if (!animation.isEmpty() && it.key() != animation)
                continue;
            QJsonObject a = it.value().toObject();
            for (const QString &key : keys)
                a.insert(key, a.value(key).toDouble() + ms);
            it.value() = a;
        }
        frames.insert(QStringLiteral("animations"), animations);
        r.insert(QStringLiteral("frames"), frames);
    };
}

Change moreTourMemory(double mib) {
    return [=](QJsonObject &r) {
        addToEach(r, QStringLiteral("tours"), QString(), QStringLiteral("peakKiB"), mib * 1024);
    };
}

Change fewerRounds(int kept) {
    return [=](QJsonObject &r) {
        QJsonArray visits = r.value(QStringLiteral("visits")).toArray();
        QJsonArray rounds = r.value(QStringLiteral("rounds")).toArray();
        while (visits.size() > kept)
            visits.removeLast();
        while (rounds.size() > kept)
            rounds.removeLast();
        r.insert(QStringLiteral("visits"), visits);
        r.insert(QStringLiteral("rounds"), rounds);
    };
}

struct Row {
    std::string label;
    const char *report; // under tests/bench/reports
    Change change;      // none: the report as recorded
    bool passes;
    std::string failing; // a word of the failing figure's line
};

// The baseline as recorded before frames were timed over every thread.
Change withoutFramesOfEveryThread() {
    return [](QJsonObject &r) {
        QJsonObject frames = r.value(QStringLiteral("frames")).toObject();
        frames.remove(QStringLiteral("floorFrameAllCpuMs"));
        r.insert(QStringLiteral("frames"), frames);
    };
}

const char *const k15 = "quick-15-cores.json";
const char *const k2 = "quick-2-cores.json";
// The same at 1080x2400 (360x800 at 3 device pixels per logical pixel).
const char *const k15Phone = "quick-15-cores-1080x2400.json";
const char *const k2Phone = "quick-2-cores-1080x2400.json";

const Row kReferenceRows[] = {
    {"asRecorded15", k15, {}, true, ""},
    {"asRecorded2", k2, {}, true, ""},
    // What the guard must catch, on either machine.
    {"start50msWork15", k15, slowerStart(50, true), false, "cold start, CPU"},
    {"start50msWork2", k2, slowerStart(50, true), false, "cold start, CPU"},
    {"start50msWaiting15", k15, slowerStart(50, false), false, "cold start, wall"},
    {"start50msWaiting2", k2, slowerStart(50, false), false, "cold start, wall"},
    {"visit10msCatalogue15", k15, dearerVisit("catalogo", 10), false, "catalogo"},
    {"visit10msCatalogue2", k2, dearerVisit("catalogo", 10), false, "catalogo"},
    {"visit10msNews9_15", k15, dearerVisit("news9", 10), false, "news9"},
    {"visit10msNews9_2", k2, dearerVisit("news9", 10), false, "news9"},
    {"visit10msGo4_2", k2, dearerVisit("go4", 10), false, "go4"},
    {"frames3msSlide15", k15, dearerFrames("slide", 3), false, "median CPU of slide"},
    {"frames3msSlide2", k2, dearerFrames("slide", 3), false, "median CPU of slide"},
    {"frames3msScroll15", k15, dearerFrames("scroll", 3), false, "median CPU of scroll"},
    {"frames3msScroll2", k2, dearerFrames("scroll", 3), false, "median CPU of scroll"},
    {"frames3msFade15", k15, dearerFrames("fade", 3), false, "median CPU of fade"},
    {"frames3msFade2", k2, dearerFrames("fade", 3), false, "median CPU of fade"},
    {"frames3msPinch15", k15, dearerFrames("pinch", 3), false, "median CPU of pinch"},
    {"frames3msPinch2", k2, dearerFrames("pinch", 3), false, "median CPU of pinch"},
    // Drawn on Qt's own threads: the event thread's time does not move.
    {"drawn3msSlide15", k15, dearerFrames("slide", 3, Frames::Drawn), false,
     "median CPU, every thread, of slide"},
    {"drawn3msSlide2", k2, dearerFrames("slide", 3, Frames::Drawn), false,
     "median CPU, every thread, of slide"},
    {"drawn3msFade15", k15, dearerFrames("fade", 3, Frames::Drawn), false,
     "median CPU, every thread, of fade"},
    {"drawn3msFade2", k2, dearerFrames("fade", 3, Frames::Drawn), false,
     "median CPU, every thread, of fade"},
    // Confined to the slowest frames: the median does not move. (Not the pinch: the CPU of
    // every thread there holds its decoder's bands, whose spread between runs is wider than
    // +3 ms; bench/README.md says so.)
    {"slowest3msSlide15", k15, dearerFrames("slide", 3, Frames::Slowest), false,
     "p95 CPU, every thread, of slide"},
    {"slowest3msSlide2", k2, dearerFrames("slide", 3, Frames::Slowest), false,
     "p95 CPU, every thread, of slide"},
    {"slowest3msScroll15", k15, dearerFrames("scroll", 3, Frames::Slowest), false,
     "p95 CPU, every thread, of scroll"},
    {"slowest3msScroll2", k2, dearerFrames("scroll", 3, Frames::Slowest), false,
     "p95 CPU, every thread, of scroll"},
    {"slowest3msFade15", k15, dearerFrames("fade", 3, Frames::Slowest), false,
     "p95 CPU, every thread, of fade"},
    {"slowest3msFade2", k2, dearerFrames("fade", 3, Frames::Slowest), false,
     "p95 CPU, every thread, of fade"},
    {"slowestDrawn3msFade15", k15, dearerFrames("fade", 3, Frames::SlowestDrawn), false,
     "p95 CPU, every thread, of fade"},
    {"slowestDrawn3msSlide2", k2, dearerFrames("slide", 3, Frames::SlowestDrawn), false,
     "p95 CPU, every thread, of slide"},
    {"tour30MiB15", k15, moreTourMemory(30), false, "tour"},
    {"tour30MiB2", k2, moreTourMemory(30), false, "tour"},
    // The audit's measure of the state before the speed work, added to today's report: it is
    // not a report recorded from that build.
    {"allOfItBeforeAdded2", k2,
     [](QJsonObject &r) {
         slowerStart(100, true)(r);
         dearerVisit(QString(), 25)(r);
         dearerFrames(QString(), 8)(r);
         moreTourMemory(60)(r);
     },
     false, "cold start"},
    // Below a regression's size, noise of this order passes.
    {"start15msWork15", k15, slowerStart(15, true), true, ""},
    {"start15msWaiting2", k2, slowerStart(15, false), true, ""},
    {"visit3ms2", k2, dearerVisit(QString(), 3), true, ""},
    {"frames1ms2", k2, dearerFrames(QString(), 1), true, ""},
    {"frames1ms15", k15, dearerFrames(QString(), 1), true, ""},
    {"tour10MiB15", k15, moreTourMemory(10), true, ""},
    // Too few rounds to judge is a failure, never a pass.
    {"twoRounds", k15, fewerRounds(2), false, "not in the report"},
};

// Each regression the guard must catch, and noise below it, on a report of another screen: what
// the rows above hold at 640x1136 for the start, a visit, every frame and the tour holds there
// too. `tag` ends each row's name. (Not the rows of +3 ms drawn on Qt's threads alone or on the
// slowest frames alone: at 1080x2400 today's frames are so much dearer that half the baseline's
// figure, those figures' allowance, is more than 3 ms; bench/README.md says so.)
std::vector<Row> regressionsOn(const char *report, const std::string &tag, bool fewCores) {
    std::vector<Row> rows{
        {"asRecorded", report, {}, true, ""},
        {"start50msWork", report, slowerStart(50, true), false, "cold start, CPU"},
        {"start50msWaiting", report, slowerStart(50, false), false, "cold start, wall"},
        {"visit10msCatalogue", report, dearerVisit("catalogo", 10), false, "catalogo"},
        {"visit10msNews9", report, dearerVisit("news9", 10), false, "news9"},
        {"visit10msGo4", report, dearerVisit("go4", 10), false, "go4"},
        {"tour30MiB", report, moreTourMemory(30), false, "tour"},
        {"start15msWork", report, slowerStart(15, true), true, ""},
        {"start15msWaiting", report, slowerStart(15, false), true, ""},
        {"frames1ms", report, dearerFrames(QString(), 1), true, ""},
        {"tour10MiB", report, moreTourMemory(10), true, ""},
    };
    // As at 640x1136, on the report of two cores, whose visits' spread between runs is the
    // narrower.
    if (fewCores)
        rows.push_back({"visit3ms", report, dearerVisit(QString(), 3), true, ""});
    for (const char *animation : {"slide", "scroll", "fade", "pinch"})
        rows.push_back({std::string("frames3ms_") + animation, report, dearerFrames(animation, 3),
                        false, std::string("median CPU of ") + animation});
    for (Row &row : rows)
        row.label += tag;
    return rows;
}

std::vector<Row> allRows() {
    std::vector<Row> rows(std::begin(kReferenceRows), std::end(kReferenceRows));
    for (const auto &[report, tag, few] : {std::tuple{k15Phone, "_1080x2400_15", false},
                                           std::tuple{k2Phone, "_1080x2400_2", true}}) {
        const std::vector<Row> phone = regressionsOn(report, tag, few);
        rows.insert(rows.end(), phone.begin(), phone.end());
    }
    return rows;
}

class GuardVerdict : public ::testing::TestWithParam<Row> {};

TEST_P(GuardVerdict, OnARecordedReport) {
    const Row &row = GetParam();
    QJsonObject report = recorded(row.report);
    ASSERT_FALSE(report.isEmpty()) << row.report;
    if (row.change)
        row.change(report);
    const guard::Verdict v =
        guard::judge(report, guard::baselineFor(baselines(), report.value("cores").toInt(),
                                                guard::screenOf(report)));
    EXPECT_EQ(v.passed(), row.passes) << v.failures.join('\n').toStdString();
    if (!row.passes) {
        EXPECT_THAT(v.failures.join('\n').toStdString(), HasSubstr(row.failing));
    }
    EXPECT_FALSE(v.figures.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Reports, GuardVerdict, ::testing::ValuesIn(allRows()), rows::ByLabel());

// A run that trips is measured twice more and judged on the three pooled: what one busy
// spell did to one run passes, what a regression does to every run still fails.
struct PooledRow {
    const char *label;
    Change first; // what differs in the first run; the two runs after it are as recorded
    bool inEveryRun;
    bool passes;
    const char *failing;
};

const PooledRow kPooledRows[] = {
    {"visitSpikeOnce", dearerVisit("catalogo", 10), false, true, ""},
    {"visitRegressed", dearerVisit("catalogo", 10), true, false, "catalogo"},
    {"startSpikeOnce", slowerStart(50, true), false, true, ""},
    {"startRegressed", slowerStart(50, true), true, false, "cold start, CPU"},
    {"framesSpikeOnce", dearerFrames("pinch", 3), false, true, ""},
    {"framesRegressed", dearerFrames("pinch", 3), true, false, "pinch"},
    {"tourSpikeOnce", moreTourMemory(30), false, true, ""},
    {"tourRegressed", moreTourMemory(30), true, false, "tour"},
};

class GuardPooled : public ::testing::TestWithParam<PooledRow> {};

TEST_P(GuardPooled, ThreeRunsJudgedTogether) {
    const PooledRow &row = GetParam();
    const QJsonObject recordedRun = recorded(k15);
    ASSERT_FALSE(recordedRun.isEmpty());
    QList<QJsonObject> runs{recordedRun, recordedRun, recordedRun};
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (i == 0 || row.inEveryRun)
            row.first(runs[i]);
    }
    const QJsonObject baseline = guard::baselineFor(baselines(), 15);
    ASSERT_FALSE(guard::judge(runs.first(), baseline).passed()) << "the first run must trip";
    const QJsonObject pooled = guard::pooled(runs);
    EXPECT_EQ(pooled.value("visits").toArray().size(),
              3 * recordedRun.value("visits").toArray().size());
    const guard::Verdict v = guard::judge(pooled, baseline);
    EXPECT_EQ(v.passed(), row.passes) << v.failures.join('\n').toStdString();
    if (!row.passes) {
        EXPECT_THAT(v.failures.join('\n').toStdString(), HasSubstr(row.failing));
    }
}

INSTANTIATE_TEST_SUITE_P(Confirmed, GuardPooled, ::testing::ValuesIn(kPooledRows), rows::ByLabel());

TEST(GuardBaseline, TakesTheBaselineOfItsScreenAndOfTheNearestCoresNotAbove) {
    const QJsonObject file{
        {"reports", QJsonArray{QJsonObject{{"cores", 15}}, QJsonObject{{"cores", 2}},
                               QJsonObject{{"cores", 15}, {"screen", "1080x2400"}},
                               QJsonObject{{"cores", 2}, {"screen", "1080x2400"}}}}};
    struct Pick {
        int cores;
        const char *screen;
        int chosenCores; // 0: none
    };
    const Pick rows[] = {{15, "640x1136", 15}, {32, "640x1136", 15},  {8, "640x1136", 2},
                         {1, "640x1136", 2},   {15, "1080x2400", 15}, {8, "1080x2400", 2},
                         {2, "1080x2400", 2},  {15, "1284x2778", 0}};
    for (const Pick &p : rows) {
        const QJsonObject chosen = guard::baselineFor(file, p.cores, QLatin1String(p.screen));
        EXPECT_EQ(chosen.value("cores").toInt(), p.chosenCores) << p.cores << " " << p.screen;
        if (p.chosenCores) {
            EXPECT_EQ(guard::screenOf(chosen), QLatin1String(p.screen)) << p.screen;
        }
    }
    EXPECT_EQ(guard::screensIn(file), (QStringList{"640x1136", "1080x2400"}));
}

// Floors of one screen say nothing of another's figures; a screen with no baseline is not
// passed unjudged. Neither is mended by measuring again.
TEST(GuardBaseline, AReportIsJudgedOnlyAgainstItsOwnScreen) {
    const QJsonObject phone = recorded(k15Phone);
    ASSERT_FALSE(phone.isEmpty());
    const guard::Verdict other = guard::judge(phone, guard::baselineFor(baselines(), 15));
    EXPECT_THAT(other.missing.join('\n').toStdString(),
                HasSubstr("the report is of 1080x2400, the baseline of 640x1136"));
    const guard::Verdict none =
        guard::judge(phone, guard::baselineFor(baselines(), 15, QStringLiteral("1284x2778")));
    EXPECT_FALSE(none.passed());
    EXPECT_THAT(none.missing.join('\n').toStdString(), HasSubstr("record one"));
}

TEST(GuardBaseline, AnEmptyBaselineFails) {
    EXPECT_FALSE(guard::judge(recorded(k15), {}).passed());
}

// A baseline from before frames were timed over every thread judges no frame: the guard says
// so, as a part missing (measuring again cannot mend it), and judges the rest as before.
TEST(GuardBaseline, ABaselineWithoutFramesOfEveryThreadSaysSo) {
    QJsonObject baseline = guard::baselineFor(baselines(), 15);
    withoutFramesOfEveryThread()(baseline);
    QJsonObject report = recorded(k15);
    slowerStart(50, true)(report);
    const guard::Verdict v = guard::judge(report, baseline);
    EXPECT_THAT(v.missing.join('\n').toStdString(), HasSubstr("record it anew"));
    EXPECT_THAT(v.failures.join('\n').toStdString(), HasSubstr("cold start, CPU"));
    EXPECT_EQ(v.missing.size(), 1);
}

// The file the runner reads: whatever is recorded there, it parses and holds a report for
// each machine the guard runs on at each screen it holds, each with every part, and holds the
// phones' 1080x2400 beside the reference screen.
TEST(GuardBaseline, TheLiveBaselineHoldsBothMachinesAtEachScreen) {
    const QJsonObject live =
        readReport(QStringLiteral(TESSALINE_SOURCE_DIR "/bench/guard-baseline.json"));
    const QStringList screens = guard::screensIn(live);
    EXPECT_TRUE(screens.contains(QStringLiteral("640x1136")));
    EXPECT_TRUE(screens.contains(QStringLiteral("1080x2400")));
    for (const QString &screen : screens) {
        for (int cores : {2, 15}) {
            const QJsonObject baseline = guard::baselineFor(live, cores, screen);
            EXPECT_EQ(baseline.value("cores").toInt(), cores) << screen.toStdString();
            const QMap<QString, double> figures = guard::figures(baseline);
            for (const char *part : {"cold start, wall", "cold start, CPU", "tour",
                                     "first visit CPU of catalogo", "frame p95 CPU, every thread"})
                EXPECT_TRUE(std::any_of(
                    figures.keyBegin(), figures.keyEnd(),
                    [&](const QString &k) { return k.startsWith(QLatin1String(part)); }))
                    << screen.toStdString() << ", " << cores << " cores: " << part;
        }
    }
}

// The start's allowance holds on a recorded run whose floor ran slow (44 ms of wall time on a
// busy 15-core machine, against 17 to 25 when the baseline was recorded): +50 ms of work or of
// waiting still fails, noise still passes. The report predates frames timed over every
// thread, so only the start's lines are read.
struct SlowFloorRow {
    const char *label;
    Change change;
    bool wallFails;
    bool cpuFails;
};

const SlowFloorRow kSlowFloorRows[] = {
    {"asRecorded", {}, false, false},
    {"work15ms", slowerStart(15, true), false, false},
    {"waiting15ms", slowerStart(15, false), false, false},
    {"waiting50ms", slowerStart(50, false), true, false},
    {"work50ms", slowerStart(50, true), true, true},
};

class GuardSlowFloor : public ::testing::TestWithParam<SlowFloorRow> {};

TEST_P(GuardSlowFloor, StartOnARecordedSlowFloor) {
    const SlowFloorRow &row = GetParam();
    QJsonObject report = recorded("quick-15-cores-slow-floor.json");
    ASSERT_FALSE(report.isEmpty());
    if (row.change)
        row.change(report);
    const guard::Verdict v = guard::judge(report, guard::baselineFor(baselines(), 15));
    const std::string failures = v.failures.join('\n').toStdString();
    EXPECT_EQ(failures.find("cold start, wall") != std::string::npos, row.wallFails) << failures;
    EXPECT_EQ(failures.find("cold start, CPU") != std::string::npos, row.cpuFails) << failures;
}

INSTANTIATE_TEST_SUITE_P(Start, GuardSlowFloor, ::testing::ValuesIn(kSlowFloorRows),
                         rows::ByLabel());

} // namespace
