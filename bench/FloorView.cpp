#include "bench/FloorView.h"

#include <QDir>
#include <QGraphicsPixmapItem>

namespace {
const QSizeF kContent{320, 568}; // content units
} // namespace

FloorView::FloorView(const QString &assetDir)
    : m_scene(QRectF(QPointF(0, 0), kContent)) {
    const QPixmap photo(QDir(assetDir).filePath(QStringLiteral("imagens/bg1@2x.jpg")));
    m_loaded = !photo.isNull();
    if (m_loaded) {
        QGraphicsPixmapItem *item = m_scene.addPixmap(photo);
        item->setTransformationMode(Qt::SmoothTransformation);
        item->setScale(kContent.width() / photo.width());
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
