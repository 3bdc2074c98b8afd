#include "tests/screens/news/ClippingPictures.h"

#include "platform/Image.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestApp.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <limits>

ClippingPictures::ClippingPictures(tl::Runtime &rt, const tl::Image *clipping)
    : m_rt(rt)
    , m_clipping(clipping) {}

QImage ClippingPictures::window() const {
    return m_rt.stage().view().grab().toImage().convertToFormat(QImage::Format_RGB32);
}

double ClippingPictures::differenceFrom(const QImage &window, const QString &file,
                                        const QRectF &area) const {
    const QImage art(QDir(TestApp::assetDir()).filePath(file));
    if (art.isNull())
        return std::numeric_limits<double>::infinity();
    const tl::StageView &view = m_rt.stage().view();
    const double dpr = window.devicePixelRatio();
    // Content units to the window's device pixels, and the clipping's own units to those.
    const QTransform toDevice = view.viewportTransform() * QTransform::fromScale(dpr, dpr);
    QImage expected(window.size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(m_clipping->sceneTransform() * toDevice);
        painter.drawImage(m_clipping->boundingRect(), art);
    }
    const QRect pixels = toDevice.mapRect(area).toAlignedRect() & window.rect();
    QImage shown = window.copy(pixels);
    shown.setDevicePixelRatio(1);
    return meanDifference(shown, expected.copy(pixels));
}

QString ClippingPictures::nearestFile(const QImage &window, const QRectF &area) const {
    const QFileInfo name(m_clipping->file());
    QString nearest;
    double least = std::numeric_limits<double>::infinity();
    for (const char *suffix : {"", "@2x", "@4x"}) {
        const QString file = name.path() + QLatin1Char('/') + name.completeBaseName() +
                             QLatin1String(suffix) + QLatin1Char('.') + name.suffix();
        const double d = differenceFrom(window, file, area);
        if (d < least) {
            least = d;
            nearest = file;
        }
    }
    return nearest;
}
