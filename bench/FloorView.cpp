#include "bench/FloorView.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>

namespace {

constexpr double kContentWidth = 320; // content units across, on every phone

// The slide's file the app takes at this many device pixels per content unit.
QString slideFor(double perUnit) {
    const char *suffix = perUnit >= 3 ? "@4x" : perUnit >= 1.5 ? "@2x" : "";
    return QStringLiteral("imagens/bg1%1.jpg").arg(QLatin1String(suffix));
}

double screenRatio() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1;
}

} // namespace

FloorView::FloorView(const QString &assetDir, QSize window, Frames frames)
    : m_scene(QRectF(QPointF(0, 0), window))
    , m_ratio(screenRatio()) {
    const QSize device(qRound(window.width() * m_ratio), qRound(window.height() * m_ratio));
    m_file = slideFor(device.width() / kContentWidth);
    // As plain pixels: read by its name, an "@2x" file comes with a pixel ratio of 2.
    m_photo = QImageReader(QDir(assetDir).filePath(m_file)).read();
    m_photo.setDevicePixelRatio(1);
    if (frames == Frames::Many && !m_photo.isNull() && m_photo.size() != device) {
        // Opaque, as decoded: a photograph with an alpha channel would be blended, not copied.
        m_photo = m_photo.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_RGB32);
    }
    m_atDevice = m_photo.size() == device;
    setScene(&m_scene);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    resize(window);
}

QSize FloorView::unitWindow() {
    const double ratio = screenRatio();
    return {qRound(kReferenceWidth / ratio), qRound(kReferenceHeight / ratio)};
}

double FloorView::coverage() const {
    // Drawn over the whole window, stretched if need be; nothing when the file did not load.
    return loaded() ? 1 : 0;
}

void FloorView::drawBackground(QPainter *painter, const QRectF &) {
    if (m_photo.isNull())
        return;
    const QRectF window = m_scene.sceneRect();
    if (m_atDevice) {
        painter->save();
        painter->scale(1 / m_ratio, 1 / m_ratio);
        painter->drawImage(QPointF(0, 0), m_photo);
        painter->restore();
    } else {
        painter->drawImage(window, m_photo);
    }
}

double FloorView::paintFrame() {
    QElapsedTimer timer;
    timer.start();
    viewport()->update();
    QCoreApplication::sendPostedEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}
