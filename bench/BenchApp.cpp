#include "bench/BenchApp.h"

#include "bench/FrameCounter.h"
#include "platform/Clock.h"
#include "platform/DisplayObject.h"
#include "platform/Group.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/art/Art.h"
#include "shell/SceneTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <cstdio>
#include <functional>

namespace {

// The model page and photograph the catalogue benches open.
constexpr int kModel = 71;
constexpr int kPhoto = 1;
// Long enough for every entrance motion, fade and the menu's drop to end, in ms.
constexpr int kSettleMs = 700;
// How long a real window server may take to show a window before the bench gives up, ms of
// wall time.
constexpr int kExposeGuardMs = 20 * 1000;

tl::DisplayObject *findIn(QGraphicsItem *item, const QString &name) {
    for (QGraphicsItem *child : item->childItems()) {
        auto *object = dynamic_cast<tl::DisplayObject *>(child->toGraphicsObject());
        if (!object || !object->isVisible())
            continue;
        if (object->name() == name)
            return object;
        if (tl::DisplayObject *found = findIn(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

BenchApp::BenchApp(const Options &options) {
    AppOptions o;
    o.screen = options.screen;
    o.device = options.deviceTouch;
    o.manualClock = options.manualClock;
    o.launchUrls = false;
    o.assetRoot = assetDir();
    tl::Result<Settings, BadSetting> settings = readSettings(settingsFile());
    if (!settings)
        throw std::runtime_error(settings.error().message.toStdString());
    o.settings = std::move(settings).value();
    m_app = std::make_unique<App>(o);
    registerScenes(*m_app);
    m_app->start();
    // As on the phone's clock: the frames wait for no decoder.
    m_app->rt().art().setAwaitWorkers(false);
    tl::StageView *window = &m_app->rt().stage().view();
    m_frames = std::make_unique<FrameCounter>(window->viewport());
    if (options.windowPaints) {
        // On the manual clock nothing else runs the window system's events: show it now.
        if (!showExposed(window))
            std::fprintf(stderr, "the window was never shown\n");
    } else {
        window->hide();
    }
    m_driver = std::make_unique<tl::Driver>(m_app->rt(), options.deviceTouch);
    flush();
    // The screens behind home show the slide chosen there.
    state().fotodrovel = 1;
}

BenchApp::~BenchApp() {
    m_driver.reset();
    m_frames.reset();
    m_app.reset();
}

QString BenchApp::assetDir() {
    return QStringLiteral(TESSALINE_BENCH_ASSET_DIR);
}

QString BenchApp::settingsFile() {
    return QStringLiteral(TESSALINE_BENCH_SETTINGS_FILE);
}

QSize BenchApp::screenFrom(QStringList &args) {
    const qsizetype at = args.indexOf(QStringLiteral("--screen"));
    if (at < 0)
        return {640, 1136};
    const QStringList wh = args.value(at + 1).split(QLatin1Char('x'));
    args.remove(at, qMin<qsizetype>(2, args.size() - at));
    return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
}

bool BenchApp::showExposed(QWidget *window) {
    window->show();
    QElapsedTimer guard;
    guard.start();
    QCoreApplication::processEvents();
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) &&
           guard.elapsed() < kExposeGuardMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The expose paints the first frame; what it queued runs now.
    QCoreApplication::processEvents();
    return window->windowHandle() && window->windowHandle()->isExposed();
}

QStringList BenchApp::scenes() const {
    return m_app->rt().scenes().names();
}

QString BenchApp::cameFrom(const QString &scene) {
    static const QStringList hubs{QStringLiteral("historia"), QStringLiteral("catalogo"),
                                  QStringLiteral("drovels"), QStringLiteral("noticias")};
    static const QStringList about{QStringLiteral("origem"), QStringLiteral("quemsomos"),
                                   QStringLiteral("notas"), QStringLiteral("contactos")};
    if (scene == QLatin1String("scene1"))
        return QStringLiteral("catalogo");
    if (hubs.contains(scene))
        return QStringLiteral("scene1");
    if (about.contains(scene))
        return QStringLiteral("historia");
    if (scene == QLatin1String("fotografias"))
        return QStringLiteral("go%1").arg(kModel);
    if (scene.startsWith(QLatin1String("go")))
        return QStringLiteral("catalogo");
    if (scene.startsWith(QLatin1String("news")))
        return QStringLiteral("noticias");
    return QStringLiteral("scene1");
}

void BenchApp::go(const QString &scene) {
    // A model page's thumbnail sets both before it opens the gallery.
    if (scene == QLatin1String("fotografias") && !state().go) {
        state().go = kModel;
        state().pic = kPhoto;
    }
    m_app->rt().scenes().gotoScene(scene);
}

void BenchApp::settle(const QString &scene) {
    go(scene);
    tl::AnimationClock &clock = m_app->rt().clock();
    clock.advanceBy(kSettleMs);
    if (scene == QLatin1String("scene1") && state().o1.value_or(0) == 0) {
        if (const tl::DisplayObject *home = find(QStringLiteral("home")))
            m_driver->tap(centreOf(home));
        clock.advanceBy(kSettleMs);
    }
}

void BenchApp::flush() {
    m_app->rt().clock().flush();
}

int BenchApp::windowFrames() const {
    return m_frames->frames();
}

tl::DisplayObject *BenchApp::find(const QString &name) const {
    return findIn(m_app->rt().stage().root(), name);
}

QPointF BenchApp::centreOf(const tl::DisplayObject *object) {
    return object->sceneBoundingRect().center();
}
