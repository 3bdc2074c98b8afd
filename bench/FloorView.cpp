#include "bench/FloorView.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

namespace {

constexpr double kContentWidth = 320; // content units across, on every phone

// The slide's file the app takes at this many device pixels per content unit.
QString slideFor(double perUnit) {
    const char *suffix = perUnit >= 3 ? "@4x" : perUnit >= 1.5 ? "@2x" : "";
    return QStringLiteral("imagens/bg1%1.jpg").arg(QLatin1String(suffix));
}

} // namespace

FloorView::FloorView(const QString &assetDir, QSize window, Frames frames)
    : m_scene(QRectF(QPointF(0, 0), window)) {
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double ratio = screen ? screen->devicePixelRatio() : 1;
    const QSize device(qRound(window.width() * ratio), qRound(window.height() * ratio));
    m_photo = slideFor(device.width() / kContentWidth);
    // As plain pixels: read by its name, an "@2x" file comes with a pixel ratio of 2.
    QImage pixels = QImageReader(QDir(assetDir).filePath(m_photo)).read();
    const bool resample = frames == Frames::Many && !pixels.isNull() && pixels.size() != device;
    if (resample)
        pixels = pixels.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixels.setDevicePixelRatio(resample || pixels.size() == device ? ratio : 1);
    const QPixmap photo = QPixmap::fromImage(pixels);
    m_loaded = !photo.isNull();
    if (m_loaded) {
        m_item = m_scene.addPixmap(photo);
        m_item->setTransformationMode(Qt::SmoothTransformation);
        // Stretched over the whole window, as the app stretches its photographs.
        const QSizeF size = photo.deviceIndependentSize();
        m_item->setTransform(
            QTransform::fromScale(window.width() / size.width(), window.height() / size.height()));
    }
    setScene(&m_scene);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    resize(window);
}

double FloorView::coverage() const {
    if (!m_item)
        return 0;
    const QRectF window = m_scene.sceneRect();
    const QRectF covered = m_item->sceneBoundingRect().intersected(window);
    return covered.width() * covered.height() / (window.width() * window.height());
}

double FloorView::paintFrame() {
    QElapsedTimer timer;
    timer.start();
    viewport()->update();
    QCoreApplication::sendPostedEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}
