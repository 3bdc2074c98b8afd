#include "bench/BenchApp.h"

#include "bench/FrameCounter.h"
#include "shell/SceneTable.h"
#include "platform/Clock.h"
#include "platform/DisplayObject.h"
#include "platform/Group.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/art/Art.h"

#include <QCoreApplication>
#include <functional>

namespace {

// The phone measured: 2 device pixels per content unit, the "@2x" art.
const QSize kScreen{640, 1136};
// The model page and photograph the catalogue benches open.
constexpr int kModel = 71;
constexpr int kPhoto = 1;
// Long enough for every entrance motion, fade and the menu's drop to end, in ms.
constexpr int kSettleMs = 700;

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
    o.screen = kScreen;
    o.device = options.deviceTouch;
    o.manualClock = options.manualClock;
    o.launchUrls = false;
    o.assetRoot = assetDir();
    o.settings = loadSettings(settingsFile());
    m_app = std::make_unique<App>(o);
    registerScenes(*m_app);
    m_app->start();
    // As on the phone's clock: the frames wait for no decoder.
    m_app->rt().art().setAwaitWorkers(false);
    tl::StageView *window = &m_app->rt().stage().view();
    m_frames = std::make_unique<FrameCounter>(window->viewport());
    if (options.windowPaints) {
        // On the manual clock nothing else runs the window system's events: show it now.
        QCoreApplication::processEvents();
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
