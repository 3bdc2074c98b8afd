#pragma once

#include "platform/DisplayObject.h"
#include "platform/art/Art.h"

namespace tl {

class TouchRouter;

// A button drawn with a normal and a pressed image, stretched to its size and centred on its
// position. Each image is decoded for the device pixels it is shown at, the first time it is
// drawn. It shows the pressed image while the
// finger that pressed it is on it. It acts on release inside itself (the release handler); an event
// handler, where set, gets every phase of its touches instead, a release outside arriving as a
// cancel.
class ImageButton : public DisplayObject {
    Q_OBJECT
public:
    using ReleaseHandler = std::function<void(const TouchEvent &)>;
    using EventHandler = std::function<void(const TouchEvent &)>;

    ImageButton(Art &art, TouchRouter &router, const QString &normal, const QString &pressed,
                double width, double height, QGraphicsItem *parent = nullptr);

    void setId(int id) { m_id = id; }
    int id() const { return m_id; }
    void onRelease(ReleaseHandler handler) { m_onRelease = std::move(handler); }
    // Told when a finger presses it, whatever handles the rest: a chance to get ready for
    // what its release does.
    void onPress(std::function<void()> handler) { m_onPress = std::move(handler); }
    void onEvent(EventHandler handler) { m_onEvent = std::move(handler); }

    QString normalImage() const { return m_normalName; }
    QString pressedImage() const { return m_pressedName; }
    bool showsPressed() const { return m_showPressed; }
    double width() const { return m_size.width(); }
    double height() const { return m_size.height(); }

    QString file() const override { return m_showPressed ? m_pressedName : m_normalName; }
    bool handlesTouch() const override { return true; }
    bool touch(const TouchEvent &event) override;

    void prepareToDraw(const QRectF &shown) override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

protected:
    // Hidden while held, it will not see that touch end: it lets the touch go at once.
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void showPressed(bool pressed);
    const ArtPiece &shown();
    void notify(const TouchEvent &event);
    void letGo(int touchId);

    Art &m_art;
    TouchRouter &m_router;
    QString m_normalName;
    QString m_pressedName;
    ArtPiece m_normal;
    ArtPiece m_pressed;
    bool m_normalDecoded = false;
    bool m_pressedDecoded = false;
    QSizeF m_size;
    int m_id = 0;
    int m_touchId = -1; // the finger that pressed it, -1 when none
    bool m_showPressed = false;
    ReleaseHandler m_onRelease;
    std::function<void()> m_onPress;
    EventHandler m_onEvent;
};

} // namespace tl
