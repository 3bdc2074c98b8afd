#pragma once

#include "core/AppState.h"
#include "core/Settings.h"
#include "platform/Runtime.h"

#include <QObject>
#include <memory>
#include <optional>

class QTranslator;

struct AppOptions {
    QSize screen{640, 1136};  // the phone's screen in pixels, portrait
    QSize window;             // the window's size; the screen's when empty
    bool manualClock = false; // tests and the script mode
    bool device = false;      // the device touch path instead of the desktop simulator's
    bool launchUrls = true;
    // The device's own screen: the window is full screen on it, and the display configuration
    // follows its shape (portrait) and its safe area as they change.
    bool followScreen = false;
    // The phone's glass over the screen, in the screen's pixels (the window's logical pixels
    // when following the device's screen): its safe-area margins, cut-out and corners. None:
    // the platform's own safe area. `drawGlass`: the window draws it (the simulator and script
    // mode, not the tour's store screenshots).
    std::optional<tl::Glass> glass;
    bool drawGlass = true;
    QString assetRoot;
    Settings settings;
    // Art the first screen shows, decoded from the start on (tl::RuntimeOptions::firstArt).
    QStringList firstArt;
};

// One run of the app: the platform, the display configuration, the app state and the
// settings. It knows no screen: the shell registers the scenes (registerScenes) before start().
class App : public QObject {
    Q_OBJECT
public:
    explicit App(const AppOptions &options, QObject *parent = nullptr);
    ~App() override;

    tl::Runtime &rt() { return *m_runtime; }
    AppState state;
    const Settings settings;
    // The pixel aspect ratio of the safe area (the screen less the margins its glass and its
    // system may cover), so that the layout bands hold inside what can be seen. It stays as it
    // was at start-up, unless the safe area changes or the app follows the device's screen:
    // then a screen that turned or changed size gives a new one (and so new W, H and v), and
    // the screen showing is built again for it.
    double r;
    double W() const { return m_runtime->W(); }
    double H() const { return m_runtime->H(); }
    bool device() const { return m_device; }

    // Hides the status bar, goes to the home screen and starts listening to the location.
    void start();

    // Puts the texts in the language of `idio`: the English translation of the screens'
    // Portuguese sources is installed while `idio` is 2 and removed otherwise. A screen calls
    // it as it begins to build, so whatever set `idio` meanwhile, the build reads it.
    void applyLanguage();
    // Whether the English translation is installed now.
    bool englishInstalled() const { return m_englishInstalled; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window changed size or safe area: a new r where the safe area's shape changed, and
    // the screen showing laid out anew.
    void followDisplay();
    double ratioNow() const;
    void onPosition(double latitude, double longitude);
    void onLocationError(int code, const QString &message);

    std::unique_ptr<tl::Runtime> m_runtime;
    bool m_device;
    QSize m_screen;
    bool m_followsScreen;
    std::unique_ptr<QTranslator> m_english;
    bool m_englishInstalled = false;
};
