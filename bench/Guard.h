#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QStringList>

// The regression guard's verdict on one report of bench/run.sh --quick against a baseline
// report recorded on the reference machine, apart from the running of it, so that it can be
// checked on reports kept from earlier runs.
//
// Every figure is a ratio to the floor measured in the same run (each round's own floor for
// the start, the run's floor process for memory, the run's floor frame for the in-process
// times), never a time, so that a slow or busy machine moves figure and floor alike. A figure
// fails when it stands above the baseline's by more than its allowance: about two thirds of the
// regression to be caught (+10 ms on a scene's first visit, +3 ms on the frames' median and on
// their 95th percentile, +30 MiB of the tour's peak), turned into floors at the baseline's own
// floors, the reference machine's at that screen; the rest is room for a busy machine's noise.
// The start's allowance (two thirds of +50 ms) is turned into floors at the run's own floor
// process: how slow that floor runs on a busy machine must not swallow the 50 ms.
//
// A report is taken on one screen and compared with a baseline of the same screen.
//
// A report is a JSON object:
//   "screen":  KEY                                  BenchScreen's key; none: the reference
//   "rounds":  [{"floor": RUN, "start": RUN}, …]   RUN = {"wallMs", "cpuMs", "peakKiB"}
//   "tours":   [{"peakKiB"}, …]                     the shipped binary's tour, both languages
//   "visits":  [{"floorFrameMs", "floorFrameCpuMs", "scenes": {NAME: ms, …},
//                "scenesCpu": {NAME: ms, …}}, …]   one per fresh process
// First visits are judged on the CPU time of every thread, frames on the CPU time of every
// thread at the median and the 95th percentile ("…AllCpuMs"; the event thread's figures beside
// them are for reading: Qt draws large fills on its own threads). Wall time is for reading: on
// a busy machine its medians and percentiles are mostly the spells a thread was given nothing,
// whatever the app does.
//   "frames":  {"floorFrameMs", "floorFrameCpuMs", "floorFrameAllCpuMs",
//               "animations": {NAME: {"p99Ms", "medianMs", "medianCpuMs", "p95CpuMs",
//                                     "p99CpuMs", "medianAllCpuMs", "p95AllCpuMs",
//                                     "p99AllCpuMs"}, …}}
namespace guard {

// The key of the screen of a report that names none: every report before screens were named.
QString referenceScreen();

struct Verdict {
    QStringList failures; // one line per figure past its allowance, or per part missing
    QStringList figures;  // one line per figure judged
    QStringList
        missing; // those failures that measuring again cannot mend (the baseline lacks a part)
    bool passed() const { return failures.isEmpty(); }
};

Verdict judge(const QJsonObject &report, const QJsonObject &baseline);

// Of a file of baselines, {"reports": [REPORT, …]} each with its "cores" and "screen", the one
// of `screen` recorded on the most cores not above `cores` (else the fewest): how many cores
// the decoders use changes what a visit costs. Empty if none is of that screen.
QJsonObject baselineFor(const QJsonObject &baselines, int cores,
                        const QString &screen = referenceScreen());

// The screen a report was taken on.
QString screenOf(const QJsonObject &report);
// The screens a file of baselines holds a report of, in the file's order.
QStringList screensIn(const QJsonObject &baselines);

// Each figure the guard judges, by name, in floor units; empty where the report lacks a part.
QMap<QString, double> figures(const QJsonObject &report);

// Several runs' reports as one: their rounds, tours and visits side by side (so that each
// figure is the median over every process of every run), each frame figure the median of the
// runs'. A baseline is recorded so, from several runs, since one run's medians move with the
// machine's busy spells; and a run that trips is measured again and judged so: a regression
// stands in the pooled medians, a spell that lifted one run's figure does not.
QJsonObject pooled(const QList<QJsonObject> &reports);

} // namespace guard
