#pragma once

#include "core/App.h"
#include "platform/Driver.h"

#include <QPointF>
#include <QStringList>
#include <memory>

class FrameCounter;

namespace tl {
class DisplayObject;
}

// A started app to measure: a phone's window (640x1136 unless told, at the platform's own ratio,
// QT_SCALE_FACTOR), offscreen or in a real window, the shipped settings and the built art, a
// driver that touches through the real view.
class BenchApp {
public:
    struct Options {
        bool manualClock = true;
        bool deviceTouch = true; // the phone's touch path (multi-touch on the article pages)
        // The window shown and painting itself through its backing store each time the queue
        // is run, as in the app; otherwise hidden, drawing nothing.
        bool windowPaints = true;
        QSize screen{640, 1136}; // the window, logical pixels
    };

    explicit BenchApp(const Options &options);
    ~BenchApp();

    App &app() { return *m_app; }
    tl::Driver &driver() { return *m_driver; }
    AppState &state() { return m_app->state; }
    double W() const { return m_app->W(); }
    double H() const { return m_app->H(); }

    // Every scene the app has, in the order the scene manager lists them.
    QStringList scenes() const;
    // The scene a user comes from to reach `scene`: its section hub, its model page, home.
    static QString cameFrom(const QString &scene);
    // Asks for a scene the way the screens do, after setting what their handlers set first.
    void go(const QString &scene);
    // Goes to a scene and lets its entrance motions end. On home it also opens the section
    // menu with the home button, as a user must before leaving home, so that the screens
    // after it show the menu open, as they do in use.
    void settle(const QString &scene);
    // Runs what is queued (animation starts, objects freed after a handler, and with
    // windowPaints the window's own frame) without moving time.
    void flush();
    // The frames the window has painted itself.
    int windowFrames() const;

    // The first object of the display tree with this name, in drawing order; null if none.
    tl::DisplayObject *find(const QString &name) const;
    // The centre of an object on screen, in content units.
    static QPointF centreOf(const tl::DisplayObject *object);

    static QString assetDir();
    static QString settingsFile();
    // The window's size from a program's "--screen WxH" (removed from `args`), else 640x1136;
    // empty if the value is no size.
    static QSize screenFrom(QStringList &args);
    // Runs the window system's events until `window` is exposed, as a window system shows it
    // (at once offscreen; a real server answers in its own time); false if it never was.
    static bool showExposed(QWidget *window);

private:
    std::unique_ptr<App> m_app;
    std::unique_ptr<tl::Driver> m_driver;
    std::unique_ptr<FrameCounter> m_frames;
};
