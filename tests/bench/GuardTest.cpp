// The regression guard's verdicts on reports recorded by bench/run.sh --quick on a shared
// machine (15 cores, and held to 2 with taskset), as they were and with each regression the
// guard must catch added to them. Nothing here is timed.
#include "bench/Guard.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <functional>
#include <ostream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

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
    return readReport(QStringLiteral(TESSALINE_SOURCE_DIR "/bench/guard-baseline.json"));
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
            addToEach(r, QStringLiteral("rounds"), QStringLiteral("start"),
                      QStringLiteral("cpuMs"), ms);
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

// One animation's frames, or every animation's, made dearer by `ms` each.
Change dearerFrames(const QString &animation, double ms) {
    return [=](QJsonObject &r) {
        QJsonObject frames = r.value(QStringLiteral("frames")).toObject();
        QJsonObject animations = frames.value(QStringLiteral("animations")).toObject();
        for (auto it = animations.begin(); it != animations.end(); ++it) {
            if (!animation.isEmpty() && it.key() != animation)
                continue;
            QJsonObject a = it.value().toObject();
            for (const char *key : {"p99Ms", "p99CpuMs", "p95CpuMs", "medianCpuMs", "medianMs"})
                a.insert(QLatin1String(key), a.value(QLatin1String(key)).toDouble() + ms);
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
    const char *name;
    const char *report; // under tests/bench/reports
    Change change;      // none: the report as recorded
    bool passes;
    const char *failing; // a word of the failing figure's line
};

const Row kRows[] = {
    {"asRecorded15", "quick-15-cores.json", {}, true, ""},
    {"asRecorded2", "quick-2-cores.json", {}, true, ""},
    // What the guard must catch, on either machine.
    {"start50msWork15", "quick-15-cores.json", slowerStart(50, true), false, "cold start, CPU"},
    {"start50msWork2", "quick-2-cores.json", slowerStart(50, true), false, "cold start, CPU"},
    {"start50msWaiting15", "quick-15-cores.json", slowerStart(50, false), false,
     "cold start, wall"},
    {"start50msWaiting2", "quick-2-cores.json", slowerStart(50, false), false, "cold start, wall"},
    {"visit10msCatalogue15", "quick-15-cores.json", dearerVisit("catalogo", 10), false,
     "catalogo"},
    {"visit10msCatalogue2", "quick-2-cores.json", dearerVisit("catalogo", 10), false, "catalogo"},
    {"visit10msNews9_15", "quick-15-cores.json", dearerVisit("news9", 10), false, "news9"},
    {"visit10msNews9_2", "quick-2-cores.json", dearerVisit("news9", 10), false, "news9"},
    {"visit10msGo4_2", "quick-2-cores.json", dearerVisit("go4", 10), false, "go4"},
    {"frames3msScroll15", "quick-15-cores.json", dearerFrames("scroll", 3), false, "scroll"},
    {"frames3msScroll2", "quick-2-cores.json", dearerFrames("scroll", 3), false, "scroll"},
    {"frames3msSlide2", "quick-2-cores.json", dearerFrames("slide", 3), false, "slide"},
    {"frames3msPinch15", "quick-15-cores.json", dearerFrames("pinch", 3), false, "pinch"},
    {"tour30MiB15", "quick-15-cores.json", moreTourMemory(30), false, "tour"},
    {"tour30MiB2", "quick-2-cores.json", moreTourMemory(30), false, "tour"},
    // The state before the speed work, as a patched copy measured it.
    {"allOfItBefore", "quick-2-cores.json",
     [](QJsonObject &r) {
         slowerStart(100, true)(r);
         dearerVisit(QString(), 25)(r);
         dearerFrames(QString(), 8)(r);
         moreTourMemory(60)(r);
     },
     false, "cold start"},
    // Below a regression's size, noise of this order passes.
    {"start15msWork15", "quick-15-cores.json", slowerStart(15, true), true, ""},
    {"visit3ms2", "quick-2-cores.json", dearerVisit(QString(), 3), true, ""},
    {"frames1ms2", "quick-2-cores.json", dearerFrames(QString(), 1), true, ""},
    {"tour10MiB15", "quick-15-cores.json", moreTourMemory(10), true, ""},
    // Too few rounds to judge is a failure, never a pass.
    {"twoRounds", "quick-15-cores.json", fewerRounds(2), false, "not in the report"},
};

void PrintTo(const Row &row, std::ostream *os) {
    *os << row.name;
}

class GuardVerdict : public ::testing::TestWithParam<Row> {};

TEST_P(GuardVerdict, OnARecordedReport) {
    const Row &row = GetParam();
    QJsonObject report = recorded(row.report);
    ASSERT_FALSE(report.isEmpty()) << row.report;
    if (row.change)
        row.change(report);
    const guard::Verdict v =
        guard::judge(report, guard::baselineFor(baselines(), report.value("cores").toInt()));
    EXPECT_EQ(v.passed(), row.passes) << v.failures.join('\n').toStdString();
    if (!row.passes) {
        EXPECT_THAT(v.failures.join('\n').toStdString(), HasSubstr(row.failing));
    }
    EXPECT_FALSE(v.figures.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Reports, GuardVerdict, ::testing::ValuesIn(kRows),
                         [](const auto &row) { return std::string(row.param.name); });

// A run that trips is measured twice more and judged on the three pooled: what one busy
// spell did to one run passes, what a regression does to every run still fails.
struct PooledRow {
    const char *name;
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

void PrintTo(const PooledRow &row, std::ostream *os) {
    *os << row.name;
}

class GuardPooled : public ::testing::TestWithParam<PooledRow> {};

TEST_P(GuardPooled, ThreeRunsJudgedTogether) {
    const PooledRow &row = GetParam();
    const QJsonObject recordedRun = recorded("quick-15-cores.json");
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

INSTANTIATE_TEST_SUITE_P(Confirmed, GuardPooled, ::testing::ValuesIn(kPooledRows),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(GuardBaseline, TakesTheBaselineOfTheNearestCoresNotAbove) {
    const QJsonObject file{{"reports", QJsonArray{QJsonObject{{"cores", 15}},
                                                  QJsonObject{{"cores", 2}}}}};
    const std::pair<int, int> rows[] = {{15, 15}, {32, 15}, {8, 2}, {2, 2}, {1, 2}};
    for (const auto &[cores, chosen] : rows)
        EXPECT_EQ(guard::baselineFor(file, cores).value("cores").toInt(), chosen) << cores;
}

TEST(GuardBaseline, AnEmptyBaselineFails) {
    EXPECT_FALSE(guard::judge(recorded("quick-15-cores.json"), {}).passed());
}

} // namespace
