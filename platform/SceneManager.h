#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

namespace tl {

class Screen;
class Stage;

// Goes to screens by scene name, with no transition: going to a scene removes the screen shown
// before (its tear-down, its objects off the display), then makes the new screen and builds it.
// The old screen's objects are freed only after the handler now running has returned.
class SceneManager : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<Screen *()>;

    explicit SceneManager(Stage &stage, QObject *parent = nullptr);

    void add(const QString &name, Factory factory);
    bool knows(const QString &name) const { return m_factories.contains(name); }
    QStringList names() const { return m_order; }

    // Builds the named scene. An unknown name writes a warning (tessaline.platform) and changes nothing;
    // the scene already showing is left as it is.
    bool gotoScene(const QString &name);
    // The scene shown before the current one ("" when none).
    QString previous() const { return m_previous; }
    QString current() const { return m_current; }
    Screen *currentScreen() const;
    // Runs the scene's tear-down and takes its display content off the display.
    void removeScene(const QString &name);
    // Tears the current screen down and builds it again, once.
    void reload();
    // Screens that exist now (built and not removed).
    int screenCount() const { return int(m_screens.size()); }
    // How many builds have run, reloads included.
    int buildCount() const { return m_builds; }

signals:
    // Before a screen is built (or built again), and once it has been.
    void aboutToBuild(const QString &name);
    void built(const QString &name);

private:
    Stage &m_stage;
    QHash<QString, Factory> m_factories;
    QStringList m_order;
    QHash<QString, QPointer<Screen>> m_screens;
    QString m_current;
    QString m_previous;
    int m_builds = 0;
};

} // namespace tl
