/*
 * Times justified text through one path: both benches call justifyOnce(), which lays out a
 * paragraph under a hidden group, reads the clock and discards the result. They hand the measured
 * time to Google Benchmark themselves, so the clean-up between paragraphs is not counted. The
 * benches are only registered here and run later, with the BenchApp they were given.
 */
#include "bench/JustifyBenches.h"

#include "bench/BenchApp.h"
#include "bench/Stopwatch.h"
#include "platform/Group.h"
#include "platform/Stage.h"
#include "screens/about/PageTexts.h"
#include "ui/Justify.h"
#include "ui/Theme.h"

#include <QRegularExpression>
#include <benchmark/benchmark.h>

namespace {

// The options the app's pages pass.
JustifyOptions pageOptions(const BenchApp &app, const QString &text) {
    return justify::bodyOptions(text, app.W());
}

// A text of `count` words: the notes page's own words over and over.
QString wordsOf(int count) {
    // Split once and kept for later calls. The notes must hold at least one word, since the index
    // below is taken modulo their number: with three words, a count of 5 gives a b c a b.
    static const QStringList words =
        notasTexts()
            .join(QLatin1Char(' '))
            .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append(words.at(i % words.size()));
    return out.join(QLatin1Char(' '));
}

// Where the paragraphs go: a group on the stage that is never drawn, as a scroll view's
// content is a group on the stage.
tl::Group *host(BenchApp &app) {
    // Made on the first call and shared from then on, so the group belongs to the first `app`
    // passed in; a second BenchApp would get the same one.
    static tl::Group *group = [&app] {
        tl::Group *g = app.app().rt().newGroup(app.app().rt().stage().root());
        g->setVisible(false);
        return g;
    }();
    return group;
}

double justifyOnce(BenchApp &app, const QString &text) {
    // The options are built before the watch starts, and the time is read before discard() and
    // flush(), which keeps all three out of the figure.
    JustifyOptions options = pageOptions(app, text);
    const Stopwatch watch;
    tl::Group *paragraph = justify::justifyFull(app.app().rt(), options, host(app));
    const double ms = watch.ms();
    paragraph->discard();
    app.flush();
    return ms;
}

void paragraphs(benchmark::State &state, BenchApp &app) {
    const QStringList texts = notasTexts();
    double total = 0;
    for (auto _ : state) {
        double ms = 0;
        for (const QString &text : texts)
            ms += justifyOnce(app, text);
        // The time is wanted in seconds. One iteration is the whole set of texts, so the counter
        // below divides by their number too: 8 ms over 4 iterations of 10 texts is 200 µs each.
        state.SetIterationTime(ms / 1e3);
        total += ms;
    }
    state.counters["per_paragraph_us"] =
        total * 1e3 / (double(state.iterations()) * double(texts.size()));
}

void words(benchmark::State &state, BenchApp &app) {
    const int count = int(state.range(0));
    const QString text = wordsOf(count);
    double total = 0;
    for (auto _ : state) {
        const double ms = justifyOnce(app, text);
        state.SetIterationTime(ms / 1e3);
        total += ms;
    }
    // The fit asked for with Complexity() needs N from each run. The counter is in microseconds: 3
    // ms over 2 iterations of 100 words is 15 per word.
    state.SetComplexityN(count);
    state.counters["per_word_us"] = total * 1e3 / (double(state.iterations()) * count);
}

} // namespace

void registerJustifyBenches(BenchApp &app, const RunSize &size) {
    // The lambdas hold `app` by reference and run after this function returns, so it must outlive
    // the benchmark run. UseManualTime() is what makes the library use the times set above.
    benchmark::RegisterBenchmark("justify/paragraph",
                                 [&app](benchmark::State &state) { paragraphs(state, app); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(size.justifyMinSeconds)
        ->Repetitions(size.justifyRepetitions)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("justify/words",
                                 [&app](benchmark::State &state) { words(state, app); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->RangeMultiplier(10)
        ->Range(10, 10000)
        ->MinTime(size.justifyMinSeconds)
        ->Repetitions(size.justifyRepetitions)
        ->ReportAggregatesOnly(true)
        ->Complexity(benchmark::oN);
}
