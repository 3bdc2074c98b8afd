#include "core/App.h"

#include "core/DisplayConfig.h"
#include "core/Logging.h"
#include "platform/Alerts.h"
#include "platform/Location.h"
#include "platform/LocationPermission.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/System.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTranslator>
#include <cmath>

namespace {
// Built from translations/ into the app's own resources, so that it comes with the binary
// wherever that runs: the build tree, an install, a phone's package.
const QString kEnglish = QStringLiteral(":/i18n/tessaline_en.qm");

// The safe area's shape at start-up: the screen less the glass's margins, where they are known
// before the window shows.
double startRatio(const AppOptions &options) {
    const QRectF screen(QPointF(0, 0), QSizeF(options.screen));
    const QRectF safe =
        options.glass ? screen.marginsRemoved(options.glass->safeMargins()) : screen;
    return DisplayConfig::aspectRatio(safe.isEmpty() ? screen.size() : safe.size());
}

tl::RuntimeOptions runtimeOptions(const AppOptions &options, double r) {
    tl::RuntimeOptions o;
    o.content = DisplayConfig::contentSize(r);
    o.window = options.window.isEmpty() ? options.screen : options.window;
    o.manualClock = options.manualClock;
    o.simulator = !options.device;
    o.launchUrls = options.launchUrls;
    o.fullScreen = options.followScreen;
    o.assetRoot = options.assetRoot;
    o.firstArt = options.firstArt;
    // On the device the window is the screen; a simulated phone's screen is its own.
    if (!options.followScreen)
        o.phone = QSizeF(options.screen);
    o.glass = options.glass;
    o.drawGlass = options.drawGlass;
    return o;
}
} // namespace

App::App(const AppOptions &options, QObject *parent)
    : QObject(parent)
    , settings(options.settings)
    , r(startRatio(options))
    , m_runtime(std::make_unique<tl::Runtime>(runtimeOptions(options, r)))
    , m_device(options.device)
    , m_screen(options.screen)
    , m_followsScreen(options.followScreen) {
    connect(&m_runtime->stage(), &tl::Stage::layoutChanged, this, &App::followDisplay);
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool App::eventFilter(QObject *watched, QEvent *event) {
    // The screens rebuild in the new language by themselves. The LanguageChange that Qt sends
    // the application when a translator comes or goes, and the application on to every window
    // and widget, would only have the view drawn whole once more: a third of a switch's time.
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance())
        return true;
    return QObject::eventFilter(watched, event);
}

double App::ratioNow() const {
    // On the device the window is full screen, so its size is the screen's as it is now; the
    // app runs in portrait whichever way the screen is held. A simulated phone keeps its shape
    // whatever the window does.
    tl::StageView &view = m_runtime->stage().view();
    const QSizeF screen =
        m_followsScreen && view.isVisible() ? QSizeF(view.size()) : QSizeF(m_screen);
    if (screen.isEmpty())
        return r;
    const QRectF whole(QPointF(0, 0), screen);
    const QRectF safe = whole.marginsRemoved(m_runtime->safeArea().glass().safeMargins());
    return DisplayConfig::aspectRatio(safe.isEmpty() ? screen : safe.size());
}

void App::followDisplay() {
    const double now = ratioNow();
    if (now != r) {
        r = now;
        m_runtime->setContentSize(DisplayConfig::contentSize(r));
    }
    if (tl::Screen *screen = m_runtime->scenes().currentScreen())
        screen->relayout();
}

App::~App() {
    // The translator goes with this run: a destroyed QTranslator takes itself out of the
    // application, but not before the screens that read it are gone.
    if (m_englishInstalled)
        QCoreApplication::removeTranslator(m_english.get());
}

void App::applyLanguage() {
    const bool english = state.english();
    if (english == m_englishInstalled)
        return;
    if (!m_english) {
        m_english = std::make_unique<QTranslator>();
        if (!m_english->load(kEnglish))
            qCWarning(lcCore, "cannot load the English texts from %s", qUtf8Printable(kEnglish));
    }
    if (english)
        QCoreApplication::installTranslator(m_english.get());
    else
        QCoreApplication::removeTranslator(m_english.get());
    m_englishInstalled = english;
}

void App::start() {
    m_runtime->show();
    // The window's own safe area is known once it shows.
    followDisplay();
    m_runtime->system().hideStatusBar();
    m_runtime->scenes().gotoScene(QStringLiteral("scene1"));
    tl::LocationSource &location = m_runtime->location();
    connect(&location, &tl::LocationSource::position, this, &App::onPosition);
    connect(&location, &tl::LocationSource::error, this, &App::onLocationError);
    // Refused, the source never starts: no position ever comes, and the directions row shows
    // its GPS alert.
    m_runtime->locationPermission().request(this, [this](bool granted) {
        if (granted)
            m_runtime->location().start();
    });
}

void App::onPosition(double latitude, double longitude) {
    // A fix that is not a place on Earth is no position: keep the last good one.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 ||
        std::abs(longitude) > 180) {
        qCWarning(lcCore, "%s",
                  qUtf8Printable(
                      QStringLiteral("Location ignored: %1, %2").arg(latitude).arg(longitude)));
        return;
    }
    state.lat = QString::asprintf("%.6f", latitude);
    state.long_ = QString::asprintf("%.6f", longitude);
}

void App::onLocationError(int, const QString &message) {
    // In Portuguese whatever the language: this alert has no English form.
    m_runtime->alerts().show(QStringLiteral("Ligue o GPS ou a Localização."),
                             QStringLiteral("Ligue"), {QStringLiteral("OK")});
    qCWarning(lcCore, "Location error: %s", qUtf8Printable(message));
}
