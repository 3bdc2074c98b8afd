#include "tests/platform/Rig.h"

#include "platform/Clock.h"
#include "platform/Group.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"
#include "platform/StageView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

ProbeScreen::ProbeScreen(const QString &name, QStringList &sharedLog, Build build)
    : tl::Screen(name)
    , log(sharedLog)
    , m_build(std::move(build)) {}

void ProbeScreen::create() {
    log.append(QStringLiteral("create ") + name());
    if (m_build)
        m_build(*this);
}

void ProbeScreen::tearDown() {
    log.append(QStringLiteral("tearDown ") + name());
}

Rig::Rig(QSize window, bool deviceTouch) {
    tl::RuntimeOptions options;
    options.window = window;
    options.manualClock = true;
    options.assetRoot = m_assets.path();
    m_runtime = std::make_unique<tl::Runtime>(options);
    m_runtime->show();
    addScene(QStringLiteral("probe"));
    m_runtime->scenes().gotoScene(QStringLiteral("probe"));
    m_driver = std::make_unique<tl::Driver>(*m_runtime, deviceTouch);
    m_driver->wait(0);
    sceneLog.clear();
}

Rig::~Rig() {
    m_driver.reset();
    m_runtime.reset();
}

tl::Group *Rig::layer() const {
    tl::Screen *screen = m_runtime->scenes().currentScreen();
    return screen ? screen->view() : nullptr;
}

void Rig::addScene(const QString &name, ProbeScreen::Build build) {
    m_runtime->scenes().add(name,
                            [this, name, build] { return new ProbeScreen(name, sceneLog, build); });
}

void Rig::writeImage(const QString &name, QSize size, QColor color) const {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = QDir(m_assets.path()).filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    image.save(path, "PNG");
}

void Rig::writeFile(const QString &name, const QByteArray &bytes) const {
    const QString path = QDir(m_assets.path()).filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QImage Rig::renderContent() {
    m_runtime->clock().flush();
    tl::Stage &stage = m_runtime->stage();
    QImage image(stage.contentSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    stage.scene().render(&painter, QRectF(QPointF(0, 0), stage.contentSize()),
                         QRectF(QPointF(0, 0), stage.contentSize()));
    return image;
}

QImage Rig::renderWindow() {
    m_runtime->clock().flush();
    // Painted by the widget itself, as on the screen: its painter's device is the window.
    return m_runtime->stage().view().grab().toImage();
}
