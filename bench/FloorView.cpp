#include "bench/FloorView.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QImageReader>

namespace {
const QSizeF kContent{320, 568}; // content units
} // namespace

FloorView::FloorView(const QString &assetDir)
    : m_scene(QRectF(QPointF(0, 0), kContent)) {
    // As plain pixels: read by its name, an "@2x" file comes with a pixel ratio of 2 and
    // would be drawn at half its size.
    QImage pixels = QImageReader(QDir(assetDir).filePath(QLatin1String(kPhoto))).read();
    pixels.setDevicePixelRatio(1);
    const QPixmap photo = QPixmap::fromImage(pixels);
    m_loaded = !photo.isNull();
    if (m_loaded) {
        m_photo = m_scene.addPixmap(photo);
        m_photo->setTransformationMode(Qt::SmoothTransformation);
        m_photo->setScale(kContent.width() / photo.width());
    }
    setScene(&m_scene);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setTransform(
        QTransform::fromScale(kScreenWidth / kContent.width(), kScreenHeight / kContent.height()));
    resize(kScreenWidth, kScreenHeight);
}

double FloorView::coverage() const {
    if (!m_photo)
        return 0;
    // The view's transform maps the content area onto the whole window.
    const QRectF content(QPointF(0, 0), kContent);
    const QRectF covered = m_photo->sceneBoundingRect().intersected(content);
    return covered.width() * covered.height() / (content.width() * content.height());
}

double FloorView::paintFrame() {
    QElapsedTimer timer;
    timer.start();
    viewport()->update();
    QCoreApplication::sendPostedEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}
