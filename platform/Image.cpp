#include "platform/Image.h"

#include "platform/art/NearestDraw.h"

#include <QGraphicsScene>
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

bool sameRequest(const ArtRequest &a, const ArtRequest &b) {
    return a.name == b.name && a.scale == b.scale && a.pixels == b.pixels && a.part == b.part;
}
} // namespace

Image::Image(Art &art, const QString &file, double width, double height, QGraphicsItem *parent)
    : DisplayObject(Kind::Image, parent)
    , m_art(art)
    , m_size(width, height) {
    setFile(file);
}

Image::~Image() = default;

void Image::setFile(const QString &file) {
    m_file = file;
    m_rest = {};
    m_taken = false;
    m_prepared = false;
    m_wanted = {};
    m_motion = {};
    m_motionWanted.clear();
    m_motionHeld.clear();
    update();
}

void Image::setSize(double width, double height) {
    prepareGeometryChange();
    m_size = QSizeF(width, height);
    if (m_taken)
        wantRest();
}

QRectF Image::boundingRect() const {
    return QRectF(-m_size.width() / 2, -m_size.height() / 2, m_size.width(), m_size.height());
}

QRectF Image::visiblePart() const {
    const QRectF shown = m_shownArea.isEmpty() && scene() ? scene()->sceneRect() : m_shownArea;
    return mapRectFromScene(shown) & boundingRect();
}

ArtRequest Image::restRequest() const {
    const QTransform t = sceneTransform();
    // How many times its size it stands: a finger's zoom (one for every other picture).
    const double zoom = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    QRectF part;
    if (m_shownPartOnly) {
        const QRectF visible = visiblePart();
        part = visible.isEmpty() ? QRectF(0, 0, 1e-3, 1e-3)
                                 : visible.translated(-boundingRect().topLeft());
    }
    return m_art.shown(m_file, m_size, part, std::isfinite(zoom) && zoom > 0 ? zoom : 1);
}

int Image::motionStep() const {
    return m_art.displayScale() >= 2 ? 2 : 1;
}

ArtRequest Image::motionRequest() const {
    const QTransform t = sceneTransform();
    const double zoom = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    // Samples per unit: the display scale times the zoom over the step. Art never finer than
    // the samples: each sample then reads pixels of its own, and the picture read stays small
    // enough to sit in the cache.
    ArtRequest r =
        m_art.own(m_file, m_art.displayScale() * zoom / motionStep() * kMotionArtOfSamples);
    r.later = true;
    return r;
}

void Image::prepareToDraw(const QRectF &shown) {
    m_shownArea = shown;
    if (m_taken)
        return;
    m_firstRequest = restRequest();
    m_prepared = true;
    m_art.ahead(m_firstRequest);
    // Moved by fingers at times: the art drawn while they move is decoded ahead, after what the
    // display is about to show, so that a gesture's first frames need not draw from the larger
    // art at rest.
    if (m_movable && motionStep() > 1)
        m_art.ahead(motionRequest());
}

void Image::decodeAheadForLater() {
    if (m_taken)
        return;
    if (!m_prepared) {
        m_firstRequest = restRequest();
        m_prepared = true;
    }
    ArtRequest later = m_firstRequest;
    later.later = true;
    m_art.ahead(later);
}

void Image::takeFirstArt() const {
    if (m_taken)
        return;
    auto *self = const_cast<Image *>(this);
    const ArtRequest request = m_prepared ? m_firstRequest : restRequest();
    self->m_rest = m_art.take(request);
    self->m_taken = true;
    if (m_wanted.name.isEmpty())
        self->m_wanted = request;
    if (m_rest.isNull())
        emit self->failedToLoad();
}

bool Image::loaded() const {
    takeFirstArt();
    return !m_rest.isNull();
}

bool Image::opaque() const {
    return loaded() && !m_rest.pixmap.hasAlphaChannel();
}

bool Image::opaqueAsFarAsKnown() const {
    if (m_taken)
        return opaque();
    // A JPEG has no transparency.
    return m_file.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
           m_file.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

void Image::wantRest() {
    const ArtRequest request = restRequest();
    if (sameRequest(request, m_wanted))
        return;
    m_wanted = request;
    const auto arrived = [this, request](const ArtPiece &piece) {
        // Asked for again since, or not to be had: what is drawn stays.
        if (!sameRequest(request, m_wanted) || piece.isNull())
            return;
        m_rest = piece;
        m_taken = true;
        update();
    };
    const ArtPiece now = m_art.ask(request, this, arrived);
    if (!now.isNull())
        arrived(now);
}

void Image::wantMotion() {
    if (!m_movable || motionStep() == 1)
        return;
    const ArtRequest request = motionRequest();
    const QString file = m_art.fileFor(request);
    if (file == m_motionWanted)
        return;
    m_motionWanted = file;
    if (const auto it = m_motionHeld.constFind(file); it != m_motionHeld.constEnd()) {
        m_motion = *it;
        return;
    }
    // The art at rest is that file, whole: nothing coarser to wait for.
    if (m_rest.file == file && m_rest.isWhole() && !m_rest.isNull()) {
        m_motion = m_rest;
        m_motionHeld.insert(file, m_rest);
        return;
    }
    const auto arrived = [this, file](const ArtPiece &piece) {
        if (piece.isNull())
            return;
        m_motionHeld.insert(file, piece);
        if (file == m_motionWanted) {
            m_motion = piece;
            if (m_moving)
                update();
        }
    };
    const ArtPiece now = m_art.ask(request, this, arrived);
    if (!now.isNull())
        arrived(now);
}

void Image::fingersMoved() {
    if (!m_still) {
        // A constant animation as a delay, so that it runs on the app's clock.
        m_still = new QVariantAnimation(this);
        m_still->setStartValue(0);
        m_still->setEndValue(0);
        m_still->setDuration(kStillMs);
        connect(m_still, &QAbstractAnimation::finished, this, [this] {
            m_moving = false;
            m_nearest.reset();
            wantRest();
            update();
        });
    }
    m_still->stop();
    m_still->start();
    m_moving = true;
    wantMotion();
    update();
}

void Image::fingersLifted() {
    if (m_still)
        m_still->stop();
    m_moving = false;
    m_nearest.reset();
    m_motionHeld.clear();
    m_motionWanted.clear();
    wantRest();
    update();
}

QRectF Image::rectOf(const ArtPiece &piece) const {
    const QRectF box = boundingRect();
    if (piece.whole.isEmpty() || piece.isWhole())
        return box;
    const double sx = box.width() / piece.whole.width();
    const double sy = box.height() / piece.whole.height();
    return {box.x() + piece.rect.x() * sx, box.y() + piece.rect.y() * sy, piece.rect.width() * sx,
            piece.rect.height() * sy};
}

void Image::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    const QRectF box = boundingRect();
    // The view also draws what only touches its edge (its antialiasing margin): that need not
    // be decoded.
    if (offDevice(painter, box))
        return;
    takeFirstArt();
    if (m_rest.isNull()) {
        drawPixmap(painter, box, {}, m_file);
        return;
    }
    const QRectF restRect = rectOf(m_rest);
    const bool covers = restRect.contains(visiblePart());
    if (m_moving) {
        // Moved but neither scaled nor turned, it is still copied whole: as fast, and as sharp
        // as at rest.
        if (covers && copiesPixelForPixel(painter, restRect, m_rest.pixmap)) {
            drawPixmap(painter, restRect, m_rest.pixmap, m_file);
            return;
        }
        const ArtPiece &coarse = m_motion.isNull() ? m_rest : m_motion;
        if (!m_nearest)
            m_nearest = std::make_unique<NearestDraw>();
        if (m_nearest->draw(painter, rectOf(coarse), coarse.pixmap, motionStep()))
            return;
    }
    // Art for part of it, which no longer covers what shows (it was moved): the coarser whole
    // beneath until the part for where it stands has come.
    if (!covers && !m_motion.isNull())
        drawPixmap(painter, rectOf(m_motion), m_motion.pixmap, m_file);
    drawPixmap(painter, restRect, m_rest.pixmap, m_file);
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
