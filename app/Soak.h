#pragma once

#include <QHash>
#include <QPointF>
#include <QStringList>
#include <QString>
#include <optional>
#include <random>

class App;
namespace tl {
class Driver;
}

// Sends seeded random events over the whole app — taps and drags with a bias towards
// controls, quick repeated releases, several fingers on the device path, language toggles
// during fades, home and back during animations, alert presses, location fixes and errors,
// clock advances — and checks the app's invariants after every one. The same seed gives
// the same run.
class Soak {
public:
    struct Failure {
        qint64 event; // from 1
        QString what;
    };

    Soak(App &app, tl::Driver &driver, quint64 seed);

    // Runs `events` events; the first broken invariant ends the run.
    std::optional<Failure> run(qint64 events);
    // What the last events were, for a failure report.
    QStringList recent() const { return m_recent; }

    // The invariants, checked now; empty when they all hold. `settled` says the clock has run
    // past every fade since the last touch.
    QString check(bool settled);

private:
    void step();
    void touchControl();
    void touchAnywhere();
    void dragSomewhere();
    void repeatedReleases();
    void severalFingers();
    void toggleDuringFade();
    void homeOrBackDuringMotion();
    void pressAlert();
    void location();
    void advanceClock();
    void note(const QString &what);

    QPointF randomPoint();
    double uniform(double low, double high);
    int pick(int n);

    App &m_app;
    tl::Driver &m_driver;
    std::mt19937_64 m_rng;
    qint64 m_sinceTouchMs = 0;
    QStringList m_recent;
    QHash<QString, int> m_settledObjects; // per screen and language: objects once settled
};
