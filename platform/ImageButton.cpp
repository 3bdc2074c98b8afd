#include "platform/ImageButton.h"

#include "platform/Image.h"
#include "platform/TouchRouter.h"

namespace tl {

ImageButton::ImageButton(Art &art, TouchRouter &router, const QString &normal,
                         const QString &pressed, double width, double height, QGraphicsItem *parent)
    : DisplayObject(Kind::Button, parent)
    , m_art(art)
    , m_router(router)
    , m_normalName(normal)
    , m_pressedName(pressed)
    , m_size(width, height) {}

QRectF ImageButton::boundingRect() const {
    return QRectF(-m_size.width() / 2, -m_size.height() / 2, m_size.width(), m_size.height());
}

void ImageButton::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    const QRectF box = boundingRect();
    if (Image::offDevice(painter, box))
        return;
    const ArtPiece &piece = shown();
    // Where its pixels lie in the box: a picture clear about its edges is kept without them.
    QRectF drawn = box;
    if (!piece.isNull() && !piece.whole.isEmpty() && !piece.isWhole()) {
        const double sx = box.width() / piece.whole.width();
        const double sy = box.height() / piece.whole.height();
        drawn = QRectF(box.x() + piece.rect.x() * sx, box.y() + piece.rect.y() * sy,
                       piece.rect.width() * sx, piece.rect.height() * sy);
    }
    Image::drawPixmap(painter, drawn, piece.pixmap, file());
}

void ImageButton::prepareToDraw(const QRectF &) {
    if (m_showPressed ? !m_pressedDecoded : !m_normalDecoded)
        m_art.ahead(m_art.shown(file(), m_size));
}

const ArtPiece &ImageButton::shown() {
    bool &decoded = m_showPressed ? m_pressedDecoded : m_normalDecoded;
    ArtPiece &piece = m_showPressed ? m_pressed : m_normal;
    if (!decoded) {
        piece = m_art.take(m_art.shown(file(), m_size));
        decoded = true;
    }
    return piece;
}

void ImageButton::showPressed(bool pressed) {
    if (pressed != m_showPressed) {
        m_showPressed = pressed;
        update();
    }
}

void ImageButton::notify(const TouchEvent &event) {
    if (m_onEvent)
        m_onEvent(event);
    else if (event.phase == Phase::Released && m_onRelease)
        m_onRelease(event);
}

void ImageButton::letGo(int touchId) {
    m_touchId = -1;
    showPressed(false);
    if (m_router.focus(touchId) == this)
        m_router.clearFocus(touchId);
}

QVariant ImageButton::itemChange(GraphicsItemChange change, const QVariant &value) {
    if (change == ItemVisibleHasChanged && !value.toBool() && m_touchId >= 0)
        letGo(m_touchId);
    return DisplayObject::itemChange(change, value);
}

bool ImageButton::touch(const TouchEvent &event) {
    if (event.phase == Phase::Pressed) {
        if (m_touchId >= 0)
            return true; // already held by another finger
        m_touchId = event.id;
        m_router.setFocus(this, event.id);
        showPressed(true);
        if (m_onPress)
            m_onPress();
        notify(event);
        return true;
    }
    if (event.id != m_touchId)
        return false;
    const bool inside = contains(mapFromScene(event.pos));
    switch (event.phase) {
    case Phase::Moved:
        showPressed(inside);
        notify(event);
        break;
    case Phase::Released:
        letGo(event.id);
        if (inside) {
            notify(event);
        } else {
            TouchEvent cancel = event;
            cancel.phase = Phase::Cancelled;
            notify(cancel);
        }
        break;
    case Phase::Cancelled:
        letGo(event.id);
        notify(event);
        break;
    case Phase::Pressed:
        break;
    }
    return true;
}

} // namespace tl
