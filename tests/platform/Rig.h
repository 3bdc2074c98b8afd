#pragma once

#include "platform/Driver.h"
#include "platform/Runtime.h"
#include "platform/Screen.h"
#include "tests/support/QtPrinters.h"

#include <QColor>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <ostream>

namespace tl {
class Group;
}

QT_BEGIN_NAMESPACE
inline void PrintTo(const QPointF &p, std::ostream *os) {
    *os << '(' << p.x() << ", " << p.y() << ')';
}
QT_END_NAMESPACE

// A screen whose build and tear-down are given by the test, each noted in a shared log so
// that what happened can be read after the screen is gone.
class ProbeScreen : public tl::Screen {
    Q_OBJECT
public:
    using Build = std::function<void(ProbeScreen &)>;

    ProbeScreen(const QString &name, QStringList &log, Build build = {});

    void create() override;
    void tearDown() override;

    QStringList &log;

private:
    Build m_build;
};

// One platform for one test: offscreen, on the manual clock, with an asset folder of its own
// and an empty scene "probe" showing, into whose view() the test puts what it needs.
class Rig {
public:
    explicit Rig(QSize window = {640, 1136}, bool deviceTouch = true);
    ~Rig();

    tl::Runtime &rt() { return *m_runtime; }
    tl::Driver &driver() { return *m_driver; }
    tl::Group *layer() const;
    QStringList sceneLog;

    // Registers a probe scene of this name whose build runs `build`.
    void addScene(const QString &name, ProbeScreen::Build build = {});

    QString assetDir() const { return m_assets.path(); }
    // Writes a one-colour PNG into the asset folder under a name such as "botoes/a@2x.png".
    void writeImage(const QString &name, QSize size, QColor color = Qt::red) const;
    void writeFile(const QString &name, const QByteArray &bytes) const;

    // The display drawn into an image of the content area at one pixel per content unit.
    QImage renderContent();
    // The window drawn as it draws itself: its whole area in device pixels, at the test's
    // device pixel ratio.
    QImage renderWindow();

private:
    QTemporaryDir m_assets;
    std::unique_ptr<tl::Runtime> m_runtime;
    std::unique_ptr<tl::Driver> m_driver;
};
