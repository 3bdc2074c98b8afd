#include "platform/SceneManager.h"

#include "platform/Group.h"
#include "platform/Logging.h"
#include "platform/Screen.h"
#include "platform/Stage.h"

namespace tl {

SceneManager::SceneManager(Stage &stage, QObject *parent)
    : QObject(parent)
    , m_stage(stage) {}

void SceneManager::add(const QString &name, Factory factory) {
    if (!m_factories.contains(name))
        m_order.append(name);
    m_factories.emplace(name, std::move(factory));
}

Screen *SceneManager::currentScreen() const {
    return m_screens.value(m_current).data();
}

bool SceneManager::gotoScene(const QString &name) {
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.constEnd()) {
        qCWarning(lcPlatform, "No scene named \"%s\"", qUtf8Printable(name));
        return false;
    }
    if (name == m_current && currentScreen())
        return true;
    // The screen shown before goes first (its tear-down runs and its objects leave the display,
    // freed once the handler now running has returned), so that the new one builds from
    // nothing and only one screen exists.
    const QStringList shown = m_screens.keys();
    for (const QString &other : shown)
        removeScene(other);
    Screen *screen = (*factory)();
    screen->setParent(this);
    m_previous = m_current;
    m_current = name;
    m_screens.insert(name, screen);
    screen->view()->setParentItem(m_stage.screensLayer());
    emit aboutToBuild(name);
    screen->create();
    ++m_builds;
    emit built(name);
    return true;
}

void SceneManager::removeScene(const QString &name) {
    const QPointer<Screen> screen = m_screens.take(name);
    if (!screen)
        return;
    screen->tearDown();
    screen->beforeDiscard();
    // The screen is freed once the handler now running has returned, its tree with it.
    screen->takeOffDisplay();
    screen->deleteLater();
}

void SceneManager::reload() {
    Screen *screen = currentScreen();
    if (!screen)
        return;
    screen->tearDown();
    screen->beforeDiscard();
    screen->discardContent();
    emit aboutToBuild(m_current);
    screen->create();
    ++m_builds;
    emit built(m_current);
}

} // namespace tl
