#pragma once

#include "platform/SafeArea.h"
#include "platform/Text.h"

#include <QObject>
#include <QSize>
#include <QVariantAnimation>
#include <memory>
#include <optional>

namespace tl {

class Alerts;
class AnimationClock;
class Assets;
class Circle;
class Container;
class Group;
class Image;
class ImageButton;
class LocationPermission;
class LocationSource;
class RadioSwitch;
class SceneManager;
class ScrollView;
class Stage;
class System;
class TouchRouter;

struct RuntimeOptions {
    QSizeF content{320, 568}; // content units
    QSize window{640, 1136};  // the window's size in pixels
    bool manualClock = false; // tests and the script mode move the clock themselves
    bool simulator = true;    // the desktop simulator, or a device
    bool launchUrls = true;   // hand URLs to the system, or only record them
    bool fullScreen = false;  // the window covers its screen
    // The phone the window shows, in its own pixels (empty: the window is the screen), and
    // its glass; without one the window's safe area is the platform's. A glass given is drawn
    // over the window where `drawGlass` (the simulator, script mode), not in the tour's
    // store screenshots.
    QSizeF phone;
    std::optional<Glass> glass;
    bool drawGlass = true;
    QString assetRoot;        // the asset folder
    // Art the first screen shows, decoded on the workers while the fonts are read: the
    // screen's own request comes only once it is built, and its first frame waits for it.
    QStringList firstArt;
};

// Everything the screens stand on, for one run of the app: the clock, the display, touch
// routing, scenes, alerts, system services, images and fonts, and the location source. It
// also makes display objects, so that screens read as the list of what they draw.
class Runtime : public QObject {
    Q_OBJECT
public:
    explicit Runtime(const RuntimeOptions &options, QObject *parent = nullptr);
    ~Runtime() override;

    const RuntimeOptions &options() const { return m_options; }
    AnimationClock &clock() { return *m_clock; }
    Stage &stage() { return *m_stage; }
    TouchRouter &router();
    SceneManager &scenes() { return *m_scenes; }
    Alerts &alerts() { return *m_alerts; }
    System &system() { return *m_system; }
    Assets &assets() { return *m_assets; }
    // Where the window's safe area comes from (a SimulatedSafeArea when a glass was given).
    SafeArea &safeArea() { return *m_safeArea; }
    double W() const { return m_options.content.width(); }
    double H() const { return m_options.content.height(); }
    // A new content area (the device's screen changed shape): the display refits it at once;
    // screens built from now on lay themselves out in it.
    void setContentSize(QSizeF content);

    // The source whose events the app listens to; replaced before start-up if need be.
    LocationSource &location() { return *m_location; }
    void setLocationSource(std::unique_ptr<LocationSource> source);
    // Asked before the source starts; granted unless a device's own is set.
    LocationPermission &locationPermission() { return *m_locationPermission; }
    void setLocationPermission(std::unique_ptr<LocationPermission> permission);

    // Shows the window (offscreen when the platform is).
    void show();

    Group *newGroup(QGraphicsItem *parent);
    Image *newImage(QGraphicsItem *parent, const QString &file, double width, double height);
    Text *newText(QGraphicsItem *parent, const QString &text, const QString &font, double size,
                  double boxWidth = 0, Text::Align align = Text::Align::Left);
    Circle *newCircle(QGraphicsItem *parent, double radius);
    Container *newContainer(QGraphicsItem *parent, double width, double height);
    ImageButton *newButton(QGraphicsItem *parent, const QString &normal, const QString &pressed,
                           double width, double height);
    RadioSwitch *newRadio(QGraphicsItem *parent, const QString &id);
    ScrollView *newScrollView(QGraphicsItem *parent, double left, double top, double width,
                              double height);

private:
    void followScreen();
    void coverScreen(const QRect &geometry);

    RuntimeOptions m_options;
    std::unique_ptr<AnimationClock> m_clock;
    std::unique_ptr<Assets> m_assets;
    std::unique_ptr<Stage> m_stage;
    std::unique_ptr<SafeArea> m_safeArea;
    std::unique_ptr<SceneManager> m_scenes;
    std::unique_ptr<Alerts> m_alerts;
    std::unique_ptr<System> m_system;
    std::unique_ptr<LocationSource> m_location;
    std::unique_ptr<LocationPermission> m_locationPermission;
    // Runs out once the window has painted nothing for a while; then images that later
    // screens may need are decoded.
    QVariantAnimation *m_idle = nullptr;
    // The full-screen window's screen: its size changes, and the window's moves to another.
    QMetaObject::Connection m_screenResizes;
    QMetaObject::Connection m_screenMoves;
};

} // namespace tl
