#include "tests/support/TestApp.h"

#include "platform/DisplayObject.h"
#include "platform/Group.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"

#include <cmath>
#include <functional>
#include <stdexcept>

TestApp::TestApp(QSize screen, bool device, bool followScreen,
                 const std::function<void(App &)> &beforeStart,
                 const std::optional<Settings> &ownSettings,
                 const std::optional<tl::Glass> &glass) {
    AppOptions options;
    options.glass = glass;
    options.screen = screen;
    options.followScreen = followScreen;
    options.device = device;
    options.manualClock = true;
    options.launchUrls = true;
    options.assetRoot = assetDir();
    options.settings = ownSettings.value_or(settings());
    m_app = std::make_unique<App>(options);
    registerTestedScenes(*m_app);
    if (beforeStart)
        beforeStart(*m_app);
    m_app->start();
    m_driver = std::make_unique<tl::Driver>(m_app->rt(), device);
    m_driver->wait(0);
}

namespace {
// The frame's language toggles: centre line, the English one's centre, side, and spacing
// between the two in sides.
constexpr double kToggleOfH = 0.05;
constexpr double kEnglishOfW = 0.92;
constexpr double kToggleSideOfH = 0.05;
constexpr double kToggleSpacing = 1.2;
} // namespace

void TestApp::pressMoveRelease(const tl::DisplayObject *object, double dx, double dy) {
    const QPointF c = centreOf(object);
    const QPointF at(std::round(c.x()), std::round(c.y()));
    m_driver->press(at);
    wait(tl::Driver::kDragStepMs);
    m_driver->move(at + QPointF(dx, dy));
    wait(tl::Driver::kDragStepMs);
    m_driver->release(at + QPointF(dx, dy));
    wait(m_settleMs);
}

void TestApp::dragSlowly(QPointF from, double dy) {
    constexpr double kStep = 8;  // units per move
    constexpr int kHoldMs = 200; // still before the release
    m_driver->press(from);
    const int steps = qMax(1, int(std::ceil(std::abs(dy) / kStep)));
    for (int i = 1; i <= steps; ++i) {
        wait(tl::Driver::kDragStepMs);
        m_driver->move(from + QPointF(0, dy * i / steps));
    }
    wait(kHoldMs);
    m_driver->release(from + QPointF(0, dy));
    wait(m_settleMs);
}

void TestApp::tapEnglish() {
    tap(kEnglishOfW * W(), kToggleOfH * H());
    wait(m_settleMs);
}

void TestApp::tapPortuguese() {
    tap(kEnglishOfW * W() - kToggleSpacing * kToggleSideOfH * H(), kToggleOfH * H());
    wait(m_settleMs);
}

TestApp::~TestApp() {
    m_driver.reset();
    m_app.reset();
}

QString TestApp::assetDir() {
    return QStringLiteral(TESSALINE_TEST_ASSET_DIR);
}

Settings readOrStop(const tl::Result<Settings, BadSetting> &settings) {
    if (!settings)
        throw std::logic_error(settings.error().message.toStdString());
    return *settings;
}

Settings TestApp::settings() {
    return testedSettings(QStringLiteral(TESSALINE_TEST_SETTINGS_FILE));
}

QString TestApp::scene() const {
    return m_app->rt().scenes().current();
}

void TestApp::go(const QString &scene) {
    m_app->rt().scenes().gotoScene(scene);
    m_driver->wait(0);
}

QPointF TestApp::centreOf(const tl::DisplayObject *object) {
    return object->sceneBoundingRect().center();
}

void TestApp::tap(const tl::DisplayObject *object) {
    m_driver->tap(centreOf(object));
}

namespace {
void walk(QGraphicsItem *item, const std::function<void(tl::DisplayObject *)> &visit) {
    for (QGraphicsItem *child : item->childItems()) {
        auto *object = dynamic_cast<tl::DisplayObject *>(child->toGraphicsObject());
        if (!object || !object->isVisible())
            continue;
        visit(object);
        walk(child, visit);
    }
}
} // namespace

tl::DisplayObject *TestApp::find(const QString &name) const {
    tl::DisplayObject *found = nullptr;
    walk(m_app->rt().stage().root(), [&](tl::DisplayObject *o) {
        if (!found && o->name() == name)
            found = o;
    });
    return found;
}

QList<tl::DisplayObject *> TestApp::objects(const QString &kind, const QString &file) const {
    QList<tl::DisplayObject *> found;
    walk(m_app->rt().stage().root(), [&](tl::DisplayObject *o) {
        if ((kind.isEmpty() || tl::DisplayObject::kindName(o->kind()) == kind) &&
            (file.isEmpty() || o->file() == file))
            found.append(o);
    });
    return found;
}
