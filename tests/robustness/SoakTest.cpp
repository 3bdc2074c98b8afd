#include "harness/Soak.h"

#include "platform/Group.h"
#include "platform/Location.h"
#include "platform/Panel.h"
#include "platform/Runtime.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/Stage.h"
#include "platform/System.h"
#include "platform/TouchRouter.h"
#include "tests/support/Succeeded.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestProcess.h"

#include <QGraphicsOpacityEffect>
#include <QTextStream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Past every fade and motion.
constexpr int kSettleMs = 1500;
// Only a guard against a hung process.
constexpr int kGuardMs = 300 * 1000;

struct SoakRow {
    const char *name;
    bool device;
    quint64 seed;
    qint64 events;
};

void PrintTo(const SoakRow &row, std::ostream *os) {
    *os << row.name;
}

class SoakRun : public ::testing::TestWithParam<SoakRow> {};

// A seeded run over the whole app keeps every invariant and reaches every scene.
TEST_P(SoakRun, KeepsEveryInvariantOnEveryScene) {
    const SoakRow &row = GetParam();
    TestApp t({640, 1136}, row.device);
    QString report;
    QTextStream out(&report);
    Soak soak(t.app(), t.driver(), row.seed, &out);
    const auto soaked = soak.run(row.events);
    ASSERT_TRUE(soaked) << "seed " << row.seed << ", event " << soaked.error().event << ": "
                        << soaked.error().what.toStdString() << "\n  "
                        << soak.recent().join(QStringLiteral("\n  ")).toStdString();
    EXPECT_EQ(soak.unvisited(), QStringList()) << report.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Paths, SoakRun,
                         ::testing::Values(SoakRow{"simulator", false, 1, 10000},
                                           SoakRow{"device", true, 2, 10000}),
                         [](const auto &row) { return std::string(row.param.name); });

// The soak's own memory check: a run whose resident memory grows over its last half fails at
// its end, saying by how much. Here each screen built holds on to 1 MiB more.
TEST(SoakMemory, SeesGrowthOverTheLastHalf) {
    constexpr qint64 kEvents = 400;
    TestApp t;
    QString report;
    QTextStream out(&report);
    Soak soak(t.app(), t.driver(), 3, &out);
    soak.setMemoryWatch({kEvents, qint64(8) << 20});
    std::vector<QByteArray> held;
    const QObject context;
    QObject::connect(&t.app().rt().scenes(), &tl::SceneManager::built, &context,
                     [&held] { held.emplace_back(1 << 20, 'x'); });
    const auto soaked = soak.run(kEvents);
    ASSERT_FALSE(soaked) << report.toStdString();
    const Soak::Failure *failure = &soaked.error();
    EXPECT_EQ(failure->event, kEvents);
    // Resident memory, or the heap in use under AddressSanitizer.
    EXPECT_TRUE(failure->what.startsWith(Soak::watchedMemory() + QStringLiteral(" grew by ")))
        << failure->what.toStdString();
    EXPECT_TRUE(
        failure->what.endsWith(QStringLiteral("over the last half of the run, more than 8.0 MiB")))
        << failure->what.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Soak memory: "))) << report.toStdString();
}

ProcessOutcome soakProcess(quint64 seed, bool device) {
    QStringList args{QStringLiteral("--headless"), QStringLiteral("--soak"), QStringLiteral("1500"),
                     QStringLiteral("--seed"), QString::number(seed)};
    if (device)
        args.append(QStringLiteral("--device"));
    return TestProcess(args).withTestFiles().offscreen().guard(kGuardMs).run();
}

QString fingerprintOf(const QString &out) {
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Soak fingerprint: ")))
            return line;
    }
    return {};
}

// The seed alone decides the run: the real binary run twice with one seed takes the same
// course, on either path, and another seed takes another.
TEST(SoakSeed, AloneReproducesTheRun) {
    for (const bool device : {false, true}) {
        const ProcessOutcome first = soakProcess(9, device);
        const ProcessOutcome again = soakProcess(9, device);
        const ProcessOutcome other = soakProcess(10, device);
        EXPECT_EQ(first.status, 0) << first.out.toStdString();
        EXPECT_TRUE(first.out.contains(QStringLiteral("Soak passed: seed 9, 1500 events")))
            << first.out.toStdString();
        EXPECT_FALSE(fingerprintOf(first.out).isEmpty());
        EXPECT_EQ(first.out, again.out);
        EXPECT_NE(fingerprintOf(first.out), fingerprintOf(other.out));
    }
}

// A screen that nobody removed.
class StrayScreen : public tl::Screen {
public:
    using tl::Screen::Screen;
    void create() override {}
};

// An app with a fault put in by hand, for the soak's invariants to find.
struct Faulty {
    TestApp t;
    std::unique_ptr<QObject> stray; // freed with the test
};

struct Fault {
    const char *name;
    std::function<void(Faulty &)> inject;
    const char *found; // what the soak's report says
};

void PrintTo(const Fault &row, std::ostream *os) {
    *os << row.name;
}

const Fault kFaults[] = {
    {"leakedDisplayObject",
     [](Faulty &f) {
         f.stray.reset(new tl::Group);
         f.t.go(QStringLiteral("historia"));
         f.t.go(QStringLiteral("scene1"));
     },
     "live display objects"},
    {"screenLeftAlive",
     [](Faulty &f) {
         f.stray.reset(new StrayScreen(QStringLiteral("stray"), &f.t.app().rt().scenes()));
     },
     "screens are alive"},
    {"appWideHandlerLeftBehind",
     [](Faulty &f) {
         f.t.app().rt().router().setAppTapHandler([](const tl::TapEvent &) { return true; });
     },
     "app-wide tap handler"},
    {"sectionMenuDetached", [](Faulty &f) { f.t.app().rt().stage().park(f.t.state().panel); },
     "section menu"},
    {"fadeStuckHalfway",
     [](Faulty &f) { f.t.app().rt().scenes().currentScreen()->view()->setOpacity(0.5); },
     "opacity"},
    {"fadeLayerStuckHalfway",
     [](Faulty &f) {
         auto *layer = new QGraphicsOpacityEffect;
         layer->setOpacity(0.5);
         f.t.app().rt().scenes().currentScreen()->view()->setGraphicsEffect(layer);
     },
     "opacity"},
    {"menuOutOfStepWithO1", [](Faulty &f) { f.t.state().o1 = 1; }, "section menu stands"},
    {"languageOutsideTheTable", [](Faulty &f) { f.t.state().idio = 3; }, "idio"},
    {"slideOutsideTheTable",
     [](Faulty &f) {
         f.t.state().fotodrovel = 9;
         f.t.state().imagembg = QStringLiteral("imagens/bg9.jpg");
     },
     "fotodrovel"},
    {"backgroundNotTheSlide",
     [](Faulty &f) {
         f.t.state().fotodrovel = 5;
         f.t.state().imagembg = QStringLiteral("imagens/bg3.jpg");
     },
     "imagembg"},
    {"photographPastTheModel",
     [](Faulty &f) {
         f.t.state().go = 92;
         f.t.state().pic = 3;
     },
     "pic is 3"},
    {"positionNotANumber",
     [](Faulty &f) {
         f.t.state().lat = QStringLiteral("nan");
         f.t.state().long_ = QStringLiteral("0.000000");
     },
     "lat and long"},
    {"urlTheAppCannotMake",
     [](Faulty &f) {
         f.t.app().rt().system().openUrl(QStringLiteral("http://www.tessaline.pt.example"));
     },
     "cannot make"},
    {"directionsFromElsewhere",
     [](Faulty &f) {
         f.t.app().rt().location().inject(1.5, -2.25);
         const Settings &s = f.t.app().settings;
         f.t.app().rt().system().openUrl(
             QStringLiteral("http://%1/maps?saddr=2.000000,-2.250000&daddr=%2,%3")
                 .arg(s.mapHost, QString::asprintf("%.6f", s.atelierLatitude),
                      QString::asprintf("%.6f", s.atelierLongitude)));
     },
     "cannot make"},
};

class SoakInvariant : public ::testing::TestWithParam<Fault> {};

// Each invariant finds the fault it stands for, and holds on the app without it.
TEST_P(SoakInvariant, FindsTheFault) {
    Faulty f;
    QString report;
    QTextStream out(&report);
    Soak soak(f.t.app(), f.t.driver(), 1, &out);
    f.t.wait(kSettleMs);
    ASSERT_TRUE(succeeded(soak.check(true)));

    GetParam().inject(f);
    f.t.wait(kSettleMs);
    EXPECT_TRUE(failureOf(soak.check(true)).contains(QLatin1String(GetParam().found)))
        << failureOf(soak.check(true)).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faults, SoakInvariant, ::testing::ValuesIn(kFaults),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
