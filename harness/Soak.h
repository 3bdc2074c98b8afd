#pragma once

#include "platform/Result.h"

#include <QHash>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>
#include <random>

class App;
class QTextStream;
namespace tl {
class DisplayObject;
class Driver;
} // namespace tl

// Sends seeded random events over the whole app and checks the app's invariants after every
// one: taps and drags anywhere with a bias towards the controls that lead somewhere, quick
// repeated releases, several fingers on the device path and touch markers in the desktop
// simulator, language toggles during fades, home and back during motions, alert presses,
// location fixes and errors, clock advances, and now and then a jump to any scene. The same
// seed gives the same run, so a failure reproduces from its seed alone.
class Soak {
public:
    struct Failure {
        qint64 event; // from 1
        QString what;
    };

    // `report` receives the coverage at the end of a run; standard output when null.
    Soak(App &app, tl::Driver &driver, quint64 seed, QTextStream *report = nullptr);

    // A long run's memory stays flat over its last half: the highest memory of its last
    // quarter may exceed the highest of the quarter before its half by at most `flatBytes`.
    // Runs shorter than `fromEvents` are still warming their caches and are not held to it.
    // The memory is the resident memory, or under AddressSanitizer the heap in use: there
    // resident memory climbs all run long with the sanitizer's own memory. Freed blocks wait
    // in its quarantine (256 MiB by default) and every allocation's call stack is kept for
    // good; with both switched off (quarantine_size_mb=0, malloc_context_size=0) it is flat.
    // Measured on 100,000 events of seed 8675309 on the device path: resident memory grew by
    // 33 MiB over the last half, by 10 MiB with no quarantine and by 5 with no call stacks
    // kept either; on 1,000,000 events of seed 7, by 106 MiB (simulator) and 113 MiB (device).
    // Meanwhile the heap in use stayed between 11 and 15 MiB, as in a build without the
    // sanitizer; over those 1,000,000 events its quarter peaks grew by 0.2 and 0.4 MiB.
    struct MemoryWatch {
        qint64 fromEvents = 20'000;
        qint64 flatBytes = qint64(4) << 20;
    };
    void setMemoryWatch(MemoryWatch watch) { m_watch = watch; }
    // The process's resident memory in bytes, or -1 where the system does not say.
    static qint64 residentBytes();
    // What the program holds from its allocator now, in bytes, or -1 where it does not say:
    // unlike resident memory, none of the allocator's own caches (or a sanitizer's).
    static qint64 heapBytes();
    // Whether the memory check reads the heap in use (under AddressSanitizer) rather than the
    // resident memory, and what it reads, in bytes; in words for a report.
    static bool watchesHeap();
    static qint64 watchedBytes();
    static QString watchedMemory() {
        return watchesHeap() ? QStringLiteral("the heap in use")
                             : QStringLiteral("resident memory");
    }

    // Runs `events` events; the first broken invariant ends the run, and a long run whose
    // memory grew over its last half fails at its end. A long run says how far it has got
    // twenty times on the way (events, seconds, scenes visited, resident memory). Then writes
    // the coverage: every scene visited, with the events sent while it was showing, and the
    // memory of a long run.
    tl::Result<void, Failure> run(qint64 events);
    // What the last events were, for a failure report.
    QStringList recent() const { return m_recent; }

    // The invariants, checked now: the first that does not hold. `settled` says the clock has
    // run past every fade and motion since the last touch.
    tl::Result<void> check(bool settled);

    // Events sent while each scene was showing, by scene name.
    const QMap<QString, qint64> &eventsPerScene() const { return m_eventsPerScene; }
    // Scenes the app knows that the run never showed.
    QStringList unvisited() const;
    // A digest of the run's course: equal for two runs of the same seed.
    quint64 fingerprint() const { return m_fingerprint; }

private:
    enum class Action {
        Navigate,
        TouchControl,
        TouchAnywhere,
        Drag,
        Scroll,
        RepeatedReleases,
        Fingers,
        ToggleDuringFade,
        HomeOrBackDuringMotion,
        PressAlert,
        Location,
        GotoScene,
        AdvanceClock,
    };
    struct Target {
        tl::DisplayObject *object;
        QPointF at;
        int weight;
    };

    void step();
    void navigate();
    void touchControl();
    void touchAnywhere();
    void drag();
    void scroll();
    void repeatedReleases();
    void fingers();
    void deviceFingers();
    void markers();
    void toggleDuringFade();
    void homeOrBackDuringMotion();
    void pressAlert();
    void location();
    void gotoScene();
    void advanceClock();

    // The controls that a finger can reach now, weighted towards navigation when asked.
    QList<Target> targets(bool navigation) const;
    std::optional<Target> pickTarget(bool navigation);
    bool reachable(const Target &target) const;
    void touched();
    void note(const QString &what);
    void writeCoverage(QTextStream &out) const;
    void writeProgress(qint64 event, qint64 events, qint64 elapsedMs) const;
    tl::Result<void> checkUrls();

    QPointF randomPoint();
    double uniform(double low, double high);
    int pick(int n);
    bool chance(int oneIn) { return pick(oneIn) == 0; }

    App &m_app;
    tl::Driver &m_driver;
    std::mt19937_64 m_rng;
    QTextStream *m_report;
    qint64 m_event = 0;
    qint64 m_sinceTouchMs = 0;
    qsizetype m_urlsChecked = 0;
    QStringList m_recent;
    QMap<QString, qint64> m_eventsPerScene;
    QHash<QString, qint64> m_settledObjects; // live display objects, per screen as first settled
    quint64 m_fingerprint = 0;
    MemoryWatch m_watch;
    qint64 m_watchedAtHalf = -1;
    qint64 m_watchedAtEnd = -1;
};
