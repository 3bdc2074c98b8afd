#include "platform/Runtime.h"

#include "platform/Accessibility.h"
#include "platform/Alerts.h"
#include "platform/Assets.h"
#include "platform/Circle.h"
#include "platform/Clock.h"
#include "platform/Container.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/ImageButton.h"
#include "platform/Location.h"
#include "platform/LocationPermission.h"
#include "platform/RadioSwitch.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/System.h"
#include "platform/TouchRouter.h"

#include <QScreen>
#include <QThreadPool>
#include <QWindow>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tl {

namespace {
// Past this size an allocation is a mapping of its own, given back to the system when freed.
// Decoded pictures (0.1 to 10 MiB each) come and go with every screen; glibc would otherwise
// raise the limit to the size of the last one freed and serve the next ones from its heaps,
// which it keeps: the shipped tour peaked 9 MiB higher.
constexpr int kOwnMappingFromBytes = 256 << 10;

void picturesInMappingsOfTheirOwn() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFromBytes);
#endif
}

// Qt's raster engine cuts each large fill and picture blend into bands of 64 lines and hands
// them to the global thread pool, as many as it has threads (one a core), then waits for the
// last: a frame of the catalogue woke a dozen threads several times over. The bands are bound
// by memory, not by the cores: beyond four threads they only add wake-ups and waits, and on a
// busy machine the slowest of them makes the frame late.
constexpr int kMostDrawingThreads = 4;

void fewerDrawingThreads() {
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(qMin(pool->maxThreadCount(), kMostDrawingThreads));
}

// The window counts as idle once it has painted nothing for this long, on the app's clock, ms:
// the frames of a screen's entrance and its motions come first.
constexpr int kIdleAfterMs = 250;
} // namespace

Runtime::Runtime(const RuntimeOptions &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_clock(std::make_unique<AnimationClock>(options.manualClock ? AnimationClock::Mode::Manual
                                                                   : AnimationClock::Mode::Real))
    , m_assets(std::make_unique<Assets>(options.assetRoot)) {
    picturesInMappingsOfTheirOwn();
    fewerDrawingThreads();
    m_clock->install();
    m_assets->setAwaitWorkers(options.manualClock);
    m_stage = std::make_unique<Stage>(options.content, options.window, *m_clock);
    if (options.glass)
        m_safeArea = std::make_unique<SimulatedSafeArea>(*options.glass, options.drawGlass);
    else
        m_safeArea = std::make_unique<SystemSafeArea>(&m_stage->view());
    m_stage->setPhone(options.phone, m_safeArea.get());
    // At the scale the window will have once shown at the size asked for (the view fits the
    // content to it then); a full-screen window's size is its screen's, known only then.
    if (!options.fullScreen && !options.window.isEmpty() && !options.content.isEmpty()) {
        const QSizeF window(options.window);
        const QSizeF phone = options.phone.isEmpty() ? window : options.phone;
        const double pixels =
            qMin(window.width() / phone.width(), window.height() / phone.height());
        const QRectF safe = QRectF(QPointF(0, 0), window)
                                .marginsRemoved(m_safeArea->glass().safeMargins() * pixels);
        const double fitted =
            qMin(safe.width() / options.content.width(), safe.height() / options.content.height());
        for (const QString &name : options.firstArt)
            m_assets->decodeAheadAt(name, fitted * m_stage->view().devicePixelRatioF());
    }
    m_assets->registerFonts();
    m_scenes = std::make_unique<SceneManager>(*m_stage);
    m_alerts = std::make_unique<Alerts>(&m_stage->view());
    m_stage->accessibility().setCovered([this] { return m_alerts && m_alerts->showing(); });
    // An alert takes the screen's touches, as the phone's own alert does: fingers down on the
    // screen beneath are cancelled, so none completes into a press or a drag once it closes.
    connect(m_alerts.get(), &Alerts::opened, this, [this] { m_stage->view().cancelAll(); });
    m_system = std::make_unique<System>(*m_clock, options.simulator);
    m_system->setLaunching(options.launchUrls);
    m_system->setStatusBarWindow(&m_stage->view());
    m_location = std::make_unique<LocationSource>();
    m_locationPermission = std::make_unique<GrantedLocationPermission>();
    m_assets->setDisplayScale(m_stage->displayScale());
    // What was decoded ahead for the screen before is kept or let go before the next one;
    // a built screen has its art decoded side by side before its first frame.
    // The art for the device scale as it is now: the window may have been scaled to fit, or
    // moved to a screen of another pixel ratio, since the last screen was built.
    connect(m_scenes.get(), &SceneManager::aboutToBuild, this, [this] {
        m_assets->setDisplayScale(m_stage->displayScale());
        m_assets->keepDecodedAhead();
    });
    connect(m_scenes.get(), &SceneManager::built, this, [this] {
        m_stage->prepareShown();
        m_stage->accessibility().announceScreen();
    });

    // The back key steps back on the screen showing; where it has nothing to do, the app is
    // left: a phone's system does that itself, the desktop window closes.
    m_stage->view().setFocusPolicy(Qt::StrongFocus);
    m_stage->view().onBack([this] {
        Screen *screen = m_scenes->currentScreen();
        if (screen && screen->back())
            return true;
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
        return false;
#else
        m_stage->view().close();
        return true;
#endif
    });

    // A constant animation as a delay, so that it runs on the app's clock.
    m_idle = new QVariantAnimation(this);
    m_idle->setStartValue(0);
    m_idle->setEndValue(0);
    m_idle->setDuration(kIdleAfterMs);
    connect(m_idle, &QAbstractAnimation::finished, this, [this] { m_assets->decodeIdleWork(); });
    // The first frame's pictures decode in one band each: at 3 device pixels per unit the
    // home slide is past a megapixel, and the helper threads' own start would land in the
    // cold start. Nor does what a later frame may show (home's next slides) decode beside
    // them. Both are free to start once the window has drawn.
    m_assets->holdForFirstFrame(true);
    connect(&m_stage->view(), &StageView::framePainted, this, [this] {
        // Let go once the frame is flushed too: the paint signals before its flush.
        if (m_assets->heldForFirstFrame())
            QMetaObject::invokeMethod(
                this, [this] { m_assets->holdForFirstFrame(false); }, Qt::QueuedConnection);
        if (m_assets->hasIdleWork()) {
            m_idle->stop();
            m_idle->start();
        }
    });
}

Runtime::~Runtime() {
    // Screens go before the display they draw on.
    m_scenes.reset();
    m_alerts.reset();
    m_stage.reset();
    m_safeArea.reset();
    m_clock->uninstall();
}

TouchRouter &Runtime::router() {
    return m_stage->router();
}

void Runtime::setLocationSource(std::unique_ptr<LocationSource> source) {
    m_location = std::move(source);
}

void Runtime::setLocationPermission(std::unique_ptr<LocationPermission> permission) {
    m_locationPermission = std::move(permission);
}

void Runtime::setContentSize(QSizeF content) {
    m_options.content = content;
    m_stage->setContentSize(content);
    m_assets->setDisplayScale(m_stage->displayScale());
}

void Runtime::show() {
    if (m_options.fullScreen) {
        m_stage->view().showFullScreen();
        followScreen();
    } else {
        m_stage->view().show();
    }
    m_assets->setDisplayScale(m_stage->displayScale());
}

void Runtime::followScreen() {
    // A full-screen window covers its screen as that screen is now: one that turns or changes
    // size, or another screen the window is moved to. Phones resize the window themselves;
    // desktops need not.
    QWindow *window = m_stage->view().windowHandle();
    if (!window)
        return;
    if (!m_screenMoves)
        m_screenMoves = connect(window, &QWindow::screenChanged, this, [this](QScreen *screen) {
            if (screen)
                coverScreen(screen->geometry());
            followScreen();
        });
    disconnect(m_screenResizes);
    if (QScreen *screen = window->screen())
        m_screenResizes = connect(screen, &QScreen::geometryChanged, this, &Runtime::coverScreen);
}

void Runtime::coverScreen(const QRect &geometry) {
    if (!geometry.isEmpty() && m_stage->view().geometry() != geometry)
        m_stage->view().setGeometry(geometry);
}

Group *Runtime::newGroup(QGraphicsItem *parent) {
    return new Group(parent);
}

Image *Runtime::newImage(QGraphicsItem *parent, const QString &file, double width, double height) {
    return new Image(*m_assets, file, width, height, parent);
}

Text *Runtime::newText(QGraphicsItem *parent, const QString &text, const QString &font, double size,
                       double boxWidth, Text::Align align) {
    return new Text(*m_assets, text, font, size, boxWidth, align, parent);
}

Circle *Runtime::newCircle(QGraphicsItem *parent, double radius) {
    return new Circle(radius, parent);
}

Container *Runtime::newContainer(QGraphicsItem *parent, double width, double height) {
    return new Container(width, height, parent);
}

ImageButton *Runtime::newButton(QGraphicsItem *parent, const QString &normal,
                                const QString &pressed, double width, double height) {
    return new ImageButton(*m_assets, router(), normal, pressed, width, height, parent);
}

RadioSwitch *Runtime::newRadio(QGraphicsItem *parent, const QString &id) {
    return new RadioSwitch(router(), id, parent);
}

ScrollView *Runtime::newScrollView(QGraphicsItem *parent, double left, double top, double width,
                                   double height) {
    auto *view = new ScrollView(router(), width, height, parent);
    view->setPos(left, top);
    return view;
}

} // namespace tl
