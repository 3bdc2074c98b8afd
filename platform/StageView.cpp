#include "platform/StageView.h"

#include "platform/Clock.h"
#include "platform/Image.h"
#include "platform/SafeArea.h"
#include "platform/ScrollView.h"
#include "platform/TouchRouter.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <cmath>

namespace tl {

namespace {
const QColor kBand(0, 0, 0);
// The mouse is the first finger of the desktop simulator.
constexpr int kMouseTouchId = 1;
constexpr double kContentGrid = 1.0 / (1 << 20); // content units
// One notch of a mouse wheel (120 eighths of a degree) at the desktop's usual three lines.
constexpr double kWheelNotchUnits = 40; // content units
constexpr int kDesktopWheelLines = 3;
} // namespace

StageView::StageView(QGraphicsScene *scene, QSizeF content, TouchRouter &router,
                     const AnimationClock &clock)
    : QGraphicsView(scene)
    , m_content(content)
    , m_shown(QPointF(0, 0), content)
    , m_router(router)
    , m_clock(clock) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSceneRect(QRectF(QPointF(0, 0), content));
    // fitContent() gives the view a scene rectangle exactly as large as the window, placed
    // so that the content area stands centred in the safe area.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                   QPainter::TextAntialiasing);
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    setBackgroundBrush(kBand);
    // The view's opaque background brush fills every exposed part of each frame first: the
    // viewport's own fill beneath it (Qt turns it on for every graphics view) would paint the
    // whole window once more each frame.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setInteractive(false);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    // The scroll area under the view grabs a two-finger pan of its own; our router has the
    // fingers, and the view never scrolls.
    viewport()->ungrabGesture(Qt::PanGesture);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

void StageView::fitContent() {
    const QSizeF port = viewport()->size();
    if (port.isEmpty())
        return;
    // The phone's pixels in the window's: one scale, whatever shape the window was given.
    const QSizeF phone = m_phone.isEmpty() ? port : m_phone;
    const double pixels = qMin(port.width() / phone.width(), port.height() / phone.height());
    const Glass glass = m_glass ? m_glass->glass() : Glass{};
    const QRectF window(QPointF(0, 0), port);
    // In whole pixels, inwards: the view places the content area on a whole pixel, and on the
    // axis it fills that is the safe area's edge, never a part of a pixel beyond it.
    const QRectF safe = window.marginsRemoved(glass.safeMargins() * pixels);
    m_safe = QRectF(QPointF(std::ceil(safe.left()), std::ceil(safe.top())),
                    QPointF(std::floor(safe.right()), std::floor(safe.bottom())));
    if (m_safe.width() <= 0 || m_safe.height() <= 0)
        m_safe = window;
    m_margins = QMarginsF(m_safe.left(), m_safe.top(), port.width() - m_safe.right(),
                          port.height() - m_safe.bottom());
    const double scale =
        qMin(m_safe.width() / m_content.width(), m_safe.height() / m_content.height());
    // The view puts the content area's corner on a whole pixel, the one at or before where it
    // is asked for; asked a hair past it, the rounding of the sums cannot take it a pixel back
    // over the safe area's edge.
    constexpr double kHair = 1e-6; // pixels
    const QPointF origin(
        std::floor(m_safe.left() + (m_safe.width() - m_content.width() * scale) / 2 + kHair),
        std::floor(m_safe.top() + (m_safe.height() - m_content.height() * scale) / 2 + kHair));
    setTransform(QTransform::fromScale(scale, scale));
    // As large as the window, a hair short, so that the view never finds room to scroll.
    setSceneRect(QRectF(-(origin + QPointF(kHair, kHair)) / scale,
                        QSizeF(port.width() - kHair, port.height() - kHair) / scale));
    // What the glass hides, as the window shows it: the corners at the window's corners, the
    // cut-out at the middle of its top edge.
    m_drawsGlass = m_glass && m_glass->drawn() && glass.hasShapes();
    Glass shown;
    shown.cornerRadius = glass.cornerRadius * pixels;
    shown.cutOut = QTransform::fromTranslate(port.width() / 2 - phone.width() / 2 * pixels, 0)
                       .scale(pixels, pixels)
                       .map(glass.cutOut);
    m_hidden =
        glass.hasShapes() ? viewportTransform().inverted().map(shown.hidden(port)) : QPainterPath();
    viewport()->update();
}

void StageView::setContentSize(QSizeF content) {
    m_content = content;
    fitContent();
}

void StageView::setPhone(QSizeF screen, const SafeArea *glass) {
    if (m_glass)
        disconnect(m_glass, nullptr, this, nullptr);
    m_phone = screen;
    m_glass = glass;
    if (glass)
        connect(glass, &SafeArea::changed, this, [this] {
            fitContent();
            emit layoutChanged();
        });
    fitContent();
}

QRectF StageView::safeArea() const {
    return QRectF(toContent(m_safe.topLeft()), toContent(m_safe.bottomRight()));
}

void StageView::resizeEvent(QResizeEvent *event) {
    QGraphicsView::resizeEvent(event);
    fitContent();
    emit layoutChanged();
}

void StageView::paintEvent(QPaintEvent *event) {
    QGraphicsView::paintEvent(event);
    emit framePainted();
}

QPointF StageView::toContent(QPointF viewportPoint) const {
    // Where the scale is no power of two (1000 pixels over 480 units) the inverted transform
    // is off in the last bits: a press and a move 5 units from it came back 5.000000000001
    // apart, past a scroll view's hand-over. On a grid of kContentGrid units, far finer than
    // any pixel, whole-unit distances between points stay exact.
    const QPointF p = viewportTransform().inverted().map(viewportPoint);
    const auto snap = [](double v) { return std::round(v / kContentGrid) * kContentGrid; };
    return {snap(p.x()), snap(p.y())};
}

QPointF StageView::toViewport(QPointF contentPoint) const {
    return viewportTransform().map(contentPoint);
}

void StageView::setShownArea(const QRectF &area) {
    if (area == m_shown)
        return;
    m_shown = area;
    viewport()->update();
}

void StageView::setBackdrop(const Image *picture) {
    m_backdrop = picture;
}

bool StageView::backdropCovers(const QRectF &rect) const {
    // Asking whether it is opaque decodes it where it was not yet: its own paint, later in the
    // same frame, would.
    const Image *picture = m_backdrop;
    if (!picture || picture->scene() != scene() || !picture->isVisible() ||
        picture->flags().testFlag(QGraphicsItem::ItemHasNoContents) ||
        picture->effectiveOpacity() < 1 || !picture->opaque() ||
        picture->sceneTransform().type() > QTransform::TxScale)
        return false;
    // A fade drawn as a layer (the language switch's) or a clip above it would let the fill
    // show through or leave it bare.
    for (const QGraphicsItem *item = picture; item; item = item->parentItem()) {
        if (item->graphicsEffect() && item->graphicsEffect()->isEnabled())
            return false;
        if (item != picture && item->flags().testFlag(QGraphicsItem::ItemClipsChildrenToShape))
            return false;
    }
    return picture->sceneBoundingRect().contains(rect);
}

void StageView::drawBackground(QPainter *painter, const QRectF &rect) {
    // Most frames repaint inside the frame's photograph, which paints every pixel there: the
    // black beneath it would be a whole window filled for nothing.
    if (backdropCovers(rect))
        return;
    QGraphicsView::drawBackground(painter, rect);
}

void StageView::drawForeground(QPainter *painter, const QRectF &rect) {
    // The simulator's phone: its glass hides the cut-out and the rounded corners.
    if (m_drawsGlass && m_hidden.intersects(rect))
        painter->fillPath(m_hidden, kBand);
    // Keep the bands empty: nothing outside the shown area shows. Most frames draw inside
    // it, with no band to clear.
    if (m_shown.contains(rect))
        return;
    QPainterPath outside;
    outside.addRect(rect.adjusted(-1, -1, 1, 1));
    QPainterPath inside;
    inside.addRect(m_shown);
    painter->fillPath(outside.subtracted(inside), kBand);
}

void StageView::keyPressEvent(QKeyEvent *event) {
    if (event->key() != Qt::Key_Back && event->key() != Qt::Key_Escape) {
        if (m_onKey && m_onKey(*event))
            event->accept();
        else
            QGraphicsView::keyPressEvent(event);
        return;
    }
    // A held key repeats: one press, one step back.
    if (event->isAutoRepeat() || (m_onBack && m_onBack()))
        event->accept();
    else
        event->ignore();
}

bool StageView::event(QEvent *event) {
    // Tab and Shift+Tab would move the window's focus to the next widget before any key
    // handler sees them; here they move the reader's focus along the screen.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && m_onKey &&
            m_onKey(*key)) {
            event->accept();
            return true;
        }
    }
    return QGraphicsView::event(event);
}

bool StageView::viewportEvent(QEvent *event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return handleTouch(event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return handleMouse(event);
    case QEvent::Wheel:
        return handleWheel(event);
    default:
        return QGraphicsView::viewportEvent(event);
    }
}

void StageView::cancelAll() {
    const qint64 now = m_clock.now();
    const auto fingers = m_touches;
    m_touches.clear();
    for (auto it = fingers.cbegin(); it != fingers.cend(); ++it)
        m_router.dispatch(TouchEvent{Phase::Cancelled, it.value(), it.value(), it.key(), now});
    if (m_mouseDown) {
        m_mouseDown = false;
        m_router.dispatch(
            TouchEvent{Phase::Cancelled, m_lastMouse, m_lastMouse, kMouseTouchId, now});
    }
}

bool StageView::handleTouch(QEvent *event) {
    event->accept();
    if (event->type() == QEvent::TouchCancel) {
        cancelAll();
        return true;
    }
    auto *touch = static_cast<QTouchEvent *>(event);
    for (const QEventPoint &point : touch->points()) {
        TouchEvent e;
        e.id = point.id();
        // From the global position: a touch event made by hand (the driver's, a test's)
        // carries no widget-local position, while every touch event carries a global one.
        e.pos = toContent(viewport()->mapFromGlobal(point.globalPosition()));
        e.time = m_clock.now();
        switch (point.state()) {
        case QEventPoint::Pressed:
            e.phase = Phase::Pressed;
            m_touches.insert(e.id, e.pos);
            break;
        case QEventPoint::Updated:
            e.phase = Phase::Moved;
            m_touches.insert(e.id, e.pos);
            break;
        case QEventPoint::Released:
            e.phase = Phase::Released;
            m_touches.remove(e.id);
            break;
        default:
            continue; // stationary fingers have nothing to report
        }
        m_router.dispatch(e);
    }
    return true;
}

bool StageView::handleMouse(QEvent *event) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    // Mouse events that the system made from touches would arrive twice; real touches
    // down also keep the mouse out.
    if (mouse->source() != Qt::MouseEventNotSynthesized || !m_touches.isEmpty()) {
        event->accept();
        return true;
    }
    TouchEvent e;
    e.id = kMouseTouchId;
    e.pos = toContent(mouse->position());
    e.time = m_clock.now();
    m_lastMouse = e.pos;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (mouse->button() != Qt::LeftButton || m_mouseDown)
            return true;
        m_mouseDown = true;
        e.phase = Phase::Pressed;
        break;
    case QEvent::MouseMove:
        if (!m_mouseDown)
            return true;
        e.phase = Phase::Moved;
        break;
    default:
        if (mouse->button() != Qt::LeftButton || !m_mouseDown)
            return true;
        m_mouseDown = false;
        e.phase = Phase::Released;
        break;
    }
    m_router.dispatch(e);
    event->accept();
    return true;
}

bool StageView::handleWheel(QEvent *event) {
    auto *wheel = static_cast<QWheelEvent *>(event);
    event->accept();
    // A finger or the mouse button down already moves what is under it.
    if (m_mouseDown || !m_touches.isEmpty())
        return true;
    // What a drag from here would move: the scroll view around the first object that would
    // take a press here. Anything else on top (a menu, a backdrop) keeps the wheel off the
    // views beneath it, as it would keep a finger off them.
    ScrollView *view = nullptr;
    for (DisplayObject *object : m_router.objectsAt(toContent(wheel->position()))) {
        if (!object->handlesTouch())
            continue;
        for (QGraphicsItem *item = object; item && !view; item = item->parentItem())
            view = qobject_cast<ScrollView *>(item->toGraphicsObject());
        break;
    }
    if (!view)
        return true;
    // A touchpad reports the distance its fingers went, in pixels; a wheel turns in notches.
    if (!wheel->pixelDelta().isNull()) {
        view->wheel(wheel->pixelDelta().y() / contentScale(), false);
    } else if (wheel->angleDelta().y() != 0) {
        const double lines = QApplication::wheelScrollLines();
        view->wheel(wheel->angleDelta().y() / 120.0 * kWheelNotchUnits * lines / kDesktopWheelLines,
                    true);
    }
    return true;
}

} // namespace tl
