#pragma once

#include "core/App.h"
#include "core/Settings.h"
#include "platform/Driver.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/UrlRecorder.h"

#include <QJsonObject>
#include <functional>
#include <memory>
#include <optional>

namespace tl {
class DisplayObject;
}

// The scenes the apps of a test program run, and its settings as they read them: each program
// that starts a TestApp defines both, so that it links only the layers it tests. Tests of the
// whole app take tests/support/WholeApp.cpp (every scene); a section's tests define them in
// their own folder (its scenes behind the home screen, and stand-ins for the other hubs).
void registerTestedScenes(App &app);
Settings testedSettings(const QString &path);
// The settings read, for a test's app: a file that does not read is the test's fault, and
// ends it with the reason (std::logic_error).
Settings readOrStop(const tl::Result<Settings, BadSetting> &settings);

// A started app for one test: offscreen, on the manual clock, with the shipped settings and
// the built art, a driver that touches through the real view, and a URL recorder. It runs
// the program's scenes (registerTestedScenes) and starts on the home screen.
class TestApp {
public:
    // `followScreen`: the window is the device's screen, as `--screen device` makes it.
    // `beforeStart` runs once the scenes are registered, before the app starts (a test's own
    // location source or permission, say). `ownSettings` stand for the shipped ones. `glass`:
    // a phone's glass over the screen, in its pixels (a SimulatedSafeArea the test may change);
    // none, the platform's safe area.
    explicit TestApp(QSize screen = {640, 1136}, bool device = false, bool followScreen = false,
                     const std::function<void(App &)> &beforeStart = {},
                     const std::optional<Settings> &ownSettings = std::nullopt,
                     const std::optional<tl::Glass> &glass = std::nullopt);
    ~TestApp();

    App &app() { return *m_app; }
    AppState &state() { return m_app->state; }
    tl::Driver &driver() { return *m_driver; }
    QStringList urls() const { return m_urls.urls; }
    double W() const { return m_app->W(); }
    double H() const { return m_app->H(); }

    QString scene() const;
    void go(const QString &scene); // by the scene manager, then lets it settle
    void wait(qint64 ms) { m_driver->wait(ms); }
    void tap(double x, double y) { m_driver->tap({x, y}); }
    void tap(const tl::DisplayObject *object); // at its centre on screen
    // Presses at the object's centre, moves by (dx, dy) in one step, releases there, and
    // lets the screen settle. Whole units, so that a move of 5 is 5 exactly after the trip
    // through the view's pixels.
    void pressMoveRelease(const tl::DisplayObject *object, double dx, double dy);
    // A finger dragged from `from` by dy units down (negative: up) in small steps and held
    // still before the release, so that nothing flings on; then lets the screen settle.
    void dragSlowly(QPointF from, double dy);
    // The frame's language toggles, where a finger finds them; then lets the screen settle.
    void tapEnglish();
    void tapPortuguese();

    // The first object of the current display tree with this name (drawing order).
    tl::DisplayObject *find(const QString &name) const;
    // Every object of the tree whose kind and, where given, file match.
    QList<tl::DisplayObject *> objects(const QString &kind = {}, const QString &file = {}) const;
    QList<QJsonObject> tree() const { return m_driver->tree(); }
    // The centre of an object on screen, in content units.
    static QPointF centreOf(const tl::DisplayObject *object);

    static QString assetDir();
    // The shipped settings, as the program's scenes read them (testedSettings).
    static Settings settings();

protected:
    // How long the helpers above wait after a touch: long enough for the motions the
    // screens under test start.
    void setSettleMs(int ms) { m_settleMs = ms; }

private:
    int m_settleMs = 500;
    UrlRecorder m_urls;
    std::unique_ptr<App> m_app;
    std::unique_ptr<tl::Driver> m_driver;
};
