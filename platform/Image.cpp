#include "platform/Image.h"

#include "platform/Assets.h"
#include "platform/Clock.h"
#include "platform/NearestDraw.h"

#include <QPaintEngine>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace tl {

namespace {
// A pixmap whose drawn size is this close to its own, in device pixels, is copied pixel for
// pixel: the raster engine's scaling path costs three to four times a plain copy.
constexpr double kCopyTolerancePx = 1;
// The art drawn while fingers move is the one for this share of the samples' density: the
// display's rule takes "@2x" from 1.5 and "@4x" from 3, so at 3/4 of it, from 2 and 4.
constexpr double kMotionArtOfSamples = 0.75;
// Less than this of a rectangle on the device, in device pixels, shows nothing.
constexpr double kNothingShowsPx = 1e-3;
// A picture decoded only where it shows, for its first frame: one of at least this many
// pixels (a smaller one decodes in about the time the part would take) ...
constexpr qint64 kPartFromPixels = 1'000'000;
// ... of which at most this much shows.
constexpr double kPartUpToShown = 0.7;
constexpr int kFilterReachPx = 2;
} // namespace

Image::Image(Assets &assets, const QString &file, double width, double height,
             QGraphicsItem *parent)
    : DisplayObject(Kind::Image, parent)
    , m_assets(assets)
    , m_size(width, height) {
    setFile(file);
}

void Image::setFile(const QString &file) {
    m_file = file;
    m_pixmap = QPixmap();
    m_decoded = false;
    m_art.clear();
    m_artComing.clear();
    m_partAsked = {};
    m_partial = false;
    if (m_artCheck)
        m_artCheck->stop();
    update();
}

const QPixmap &Image::pixmap() const {
    if (!m_decoded) {
        m_art = m_assets.resolve(m_file);
        if (!m_partAsked.rect.isNull()) {
            QPixmap part = m_assets.part(m_file, m_partAsked, &m_partRect, &m_partOf);
            if (!part.isNull()) {
                m_pixmap = std::move(part);
                m_partial = m_partRect != QRect(QPoint(0, 0), m_partOf);
            }
        }
        if (m_pixmap.isNull())
            m_pixmap = m_assets.image(m_file);
        m_decoded = true;
        if (m_partial) {
            // The rest of the picture is a frame or two away: when the screen shows, a person
            // has not yet moved it. Its decoding starts at the first frame's end, not beside
            // the first frame's own work.
            auto *self = const_cast<Image *>(this);
            QMetaObject::invokeMethod(
                self,
                [self] {
                    // Unless a zoom has asked for other art meanwhile, or it came.
                    if (self->m_partial && self->m_artComing.isEmpty())
                        self->askForArt(self->m_assets.resolveAt(self->m_file, self->artScale()),
                                        false);
                },
                Qt::QueuedConnection);
        }
        if (m_pixmap.isNull())
            emit const_cast<Image *>(this)->failedToLoad();
    }
    return m_pixmap;
}

double Image::artScale() const {
    return m_assets.displayScale() * std::max(1.0, m_zoom);
}

void Image::setZoom(double zoom) {
    m_zoom = std::isfinite(zoom) ? std::abs(zoom) : 1;
    // A file that did not load has no sharper art either.
    if (!m_decoded || m_pixmap.isNull())
        return;
    const QString wanted = m_assets.resolveAt(m_file, artScale());
    if (wanted == m_art && !m_partial) {
        m_artComing.clear();
        if (m_artCheck)
            m_artCheck->stop();
        return;
    }
    if (wanted == m_artComing)
        return;
    askForArt(wanted);
}

void Image::askForArt(const QString &wanted, bool startNow) {
    m_artComing = wanted;
    if (startNow)
        m_assets.decodeAheadAt(m_file, artScale());
    // Looked for at the end of each frame from now on, never here: a frame always passes
    // before it is drawn, on either clock.
    if (!m_artCheck) {
        m_artCheck = new QVariantAnimation(this);
        m_artCheck->setStartValue(0);
        m_artCheck->setEndValue(0);
        m_artCheck->setDuration(AnimationClock::kFrameMs);
        connect(m_artCheck, &QAbstractAnimation::finished, this, [this] {
            if (!takeArtComing(m_assets.awaitsWorkers()))
                m_artCheck->start();
        });
    }
    m_artCheck->stop();
    m_artCheck->start();
}

bool Image::takeArtComing(bool awaitWorker) {
    if (m_artComing.isEmpty())
        return true;
    bool ready = false;
    const QPixmap sharper = m_assets.imageFromWorker(m_file, artScale(), awaitWorker, &ready);
    if (!ready)
        return false;
    // Art that failed to decode leaves the picture as it was.
    if (!sharper.isNull()) {
        m_pixmap = sharper;
        m_art = m_artComing;
        const bool wasPartial = m_partial;
        m_partial = false;
        // While fingers move, coarser art of its own is drawn: nothing changes on the screen
        // until they lift, unless only a part was drawn.
        if (m_smooth || motionStep() == 1 || wasPartial)
            update();
    }
    m_artComing.clear();
    if (m_artCheck)
        m_artCheck->stop();
    return true;
}

bool Image::opaqueAsFarAsKnown() const {
    if (m_decoded)
        return opaque();
    // A JPEG has no transparency.
    return m_file.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
           m_file.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

void Image::prepareToDraw(const QRectF &shown) {
    if (m_decoded)
        return;
    m_partAsked = {};
    const QRectF box = boundingRect();
    const QRectF part = mapRectFromScene(shown) & box;
    // Not when the whole picture is kept or under way already (a press that opens the
    // screen starts it, say).
    const bool wholeComing = m_assets.holds(m_file) || m_assets.decodingAhead(m_file);
    const QSize pixels =
        m_shownPartFirst && !wholeComing ? m_assets.pixelSize(m_file) : QSize();
    if (pixels.isValid() && qint64(pixels.width()) * pixels.height() >= kPartFromPixels &&
        !part.isEmpty() &&
        part.width() * part.height() <= kPartUpToShown * box.width() * box.height()) {
        // In the picture's pixels, rounded outwards, with the pixels beside it that a
        // scaled drawing's filter reads at its edges.
        const double sx = pixels.width() / box.width();
        const double sy = pixels.height() / box.height();
        const QPointF from = part.topLeft() - box.topLeft();
        const int left = std::max(0, int(std::floor(from.x() * sx)) - kFilterReachPx);
        const int top = std::max(0, int(std::floor(from.y() * sy)) - kFilterReachPx);
        const int right = std::min(pixels.width(),
                                   int(std::ceil((from.x() + part.width()) * sx)) + kFilterReachPx);
        const int bottom = std::min(
            pixels.height(), int(std::ceil((from.y() + part.height()) * sy)) + kFilterReachPx);
        m_partAsked.rect = QRect(left, top, right - left, bottom - top);
        m_assets.decodePartAhead(m_file, m_partAsked);
    } else {
        m_assets.decodeAhead(m_file);
    }
    decodeMotionArtAhead();
}

void Image::decodeMotionArtAhead() {
    if (!m_movable || motionStep() == 1)
        return;
    const double scale = motionArtScale();
    if (m_assets.resolveAt(m_file, scale) != m_assets.resolveAt(m_file, artScale()))
        m_assets.decodeAheadAt(m_file, scale, ImageDecoder::Urgency::Later);
}

QRectF Image::drawnRect() const {
    const QRectF box = boundingRect();
    if (!m_partial || m_partOf.isEmpty())
        return box;
    const double sx = box.width() / m_partOf.width();
    const double sy = box.height() / m_partOf.height();
    return {box.x() + m_partRect.x() * sx, box.y() + m_partRect.y() * sy,
            m_partRect.width() * sx, m_partRect.height() * sy};
}

void Image::setSize(double width, double height) {
    prepareGeometryChange();
    m_size = QSizeF(width, height);
}

void Image::setSmooth(bool smooth) {
    if (smooth != m_smooth) {
        m_smooth = smooth;
        // At the first finger, in case the cache let it go since the first drawing.
        if (!smooth && m_decoded && !m_pixmap.isNull())
            decodeMotionArtAhead();
        // At rest the coarser art is not drawn: the cache may let it go, and the layer too.
        if (smooth) {
            m_motionPixmap = QPixmap();
            m_motionArt.clear();
            m_motionHeld.clear();
            NearestDraw::releaseLayer();
        }
        update();
    }
}

QRectF Image::boundingRect() const {
    return QRectF(-m_size.width() / 2, -m_size.height() / 2, m_size.width(), m_size.height());
}

void Image::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    const QRectF box = boundingRect();
    // The view also draws what only touches its edge (its antialiasing margin): that need not
    // be decoded.
    if (offDevice(painter, box))
        return;
    const QPixmap &shown = pixmap();
    // Moved by the fingers but neither scaled nor turned, it is still copied whole: as fast,
    // and as sharp as at rest. A part of the picture (its first frame) is drawn as it is.
    if (!m_smooth && !m_partial && !shown.isNull() && !copiesPixelForPixel(painter, box, shown) &&
        NearestDraw::draw(painter, box, motionPixmap(), motionStep()))
        return;
    drawPixmap(painter, drawnRect(), shown, m_file, m_smooth);
}

int Image::motionStep() const {
    return m_assets.displayScale() >= 2 ? 2 : 1;
}

double Image::motionArtScale() const {
    return artScale() / motionStep() * kMotionArtOfSamples;
}

const QPixmap &Image::motionPixmap() {
    const int step = motionStep();
    if (step == 1) {
        m_motionArt = m_art;
        return m_pixmap;
    }
    // Samples per unit: the display scale times the zoom over the step. Art never finer than
    // the samples ("@2x" from 2, "@4x" from 4): each sample then reads pixels of its own, and
    // the picture read stays small enough to sit in the cache.
    const double scale = motionArtScale();
    const QString wanted = m_assets.resolveAt(m_file, scale);
    if (wanted == m_art) {
        // Held apart: it stays drawn in motion when finer art comes for the rest.
        m_motionArt = m_art;
        m_motionPixmap = m_pixmap;
        return m_pixmap;
    }
    if (wanted != m_motionArt) {
        // Never waited for by the app, only taken once a worker has it.
        bool ready = false;
        QPixmap coarser = m_motionHeld.value(wanted);
        ready = !coarser.isNull();
        if (!ready)
            coarser = m_assets.imageFromWorker(m_file, scale, m_assets.awaitsWorkers(), &ready);
        if (!ready) {
            // The art drawn in motion so far stands in: never finer than the samples either,
            // where the art at rest may be a picture many times their size.
            awaitMotionArt();
            return m_motionPixmap.isNull() ? m_pixmap : m_motionPixmap;
        }
        m_motionArt = wanted;
        m_motionPixmap = coarser;
        m_motionHeld.insert(wanted, coarser);
    }
    // Art that did not decode: the picture at rest.
    return m_motionPixmap.isNull() ? m_pixmap : m_motionPixmap;
}

void Image::awaitMotionArt() {
    // Looked for once a frame; drawn once it is there, should the fingers rest meanwhile.
    if (!m_motionCheck) {
        m_motionCheck = new QVariantAnimation(this);
        m_motionCheck->setStartValue(0);
        m_motionCheck->setEndValue(0);
        m_motionCheck->setDuration(AnimationClock::kFrameMs);
        connect(m_motionCheck, &QAbstractAnimation::finished, this, [this] {
            if (m_smooth)
                return;
            bool ready = false;
            m_assets.imageFromWorker(m_file, motionArtScale(), false, &ready);
            if (ready)
                update();
            else
                m_motionCheck->start();
        });
    }
    if (m_motionCheck->state() != QAbstractAnimation::Running)
        m_motionCheck->start();
}

bool Image::offDevice(const QPainter *painter, const QRectF &rect) {
    // The painter's device transform ends in the pixels of the buffer its engine fills (an
    // image, or the window's backing store), while a widget's width and height are logical
    // pixels: at 2 or 3 device pixels per logical one they differ by that ratio. So the
    // buffer's own size is what the rectangle is held against.
    const QPaintEngine *engine = painter->paintEngine();
    const QPaintDevice *buffer = engine ? engine->paintDevice() : nullptr;
    if (!buffer)
        return false;
    const QTransform &toDevice = painter->deviceTransform();
    QRectF shown(0, 0, buffer->width(), buffer->height());
    if (painter->hasClipping())
        shown &= toDevice.mapRect(painter->clipBoundingRect());
    const QRectF onDevice = toDevice.mapRect(rect) & shown;
    return onDevice.width() < kNothingShowsPx || onDevice.height() < kNothingShowsPx;
}

bool Image::copiesPixelForPixel(const QPainter *painter, const QRectF &rect,
                                const QPixmap &pixmap) {
    const QTransform world = painter->worldTransform();
    if (world.type() > QTransform::TxScale || world.m11() <= 0 || world.m22() <= 0)
        return false;
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
    const QRectF target = world.mapRect(rect);
    return qAbs(target.width() * ratio - pixmap.width()) <= kCopyTolerancePx &&
           qAbs(target.height() * ratio - pixmap.height()) <= kCopyTolerancePx;
}

void Image::drawPixmap(QPainter *painter, const QRectF &rect, const QPixmap &pixmap,
                       const QString &file, bool smooth) {
    if (!pixmap.isNull()) {
        if (copiesPixelForPixel(painter, rect, pixmap)) {
            // Compared and copied in device pixels: the device may hold 2 or 3 of them per
            // logical pixel.
            const QTransform world = painter->worldTransform();
            const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
            const QRectF target = world.mapRect(rect);
            painter->setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
            painter->drawPixmap(QPoint(qRound(target.x() * ratio), qRound(target.y() * ratio)),
                                pixmap);
            painter->setWorldTransform(world);
            return;
        }
        painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter->drawPixmap(rect, pixmap, QRectF(pixmap.rect()));
        return;
    }
    // Placeholder: a hatched magenta frame with the file's name, plainly not art.
    painter->save();
    painter->setPen(QPen(QColor(200, 0, 120), 1));
    painter->setBrush(QBrush(QColor(200, 0, 120, 90), Qt::BDiagPattern));
    painter->drawRect(rect);
    painter->drawLine(rect.topLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomLeft());
    QFont f = painter->font();
    f.setPixelSize(9);
    painter->setFont(f);
    painter->drawText(rect, Qt::AlignCenter | Qt::TextWrapAnywhere, file);
    painter->restore();
}

} // namespace tl
