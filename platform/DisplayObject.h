#pragma once

#include "platform/TouchEvent.h"

#include <QGraphicsObject>
#include <functional>
#include <memory>
#include <optional>

namespace tl {

// Base of every object on the display list. Its position is its reference point in the
// parent's coordinates (the centre for images, texts, buttons and containers, the origin
// for groups); rotation (degrees, clockwise) and the two scales act about that point.
class DisplayObject : public QGraphicsObject {
    Q_OBJECT
    Q_PROPERTY(qreal xScale READ xScale WRITE setXScale)
    Q_PROPERTY(qreal yScale READ yScale WRITE setYScale)

public:
    enum class Kind { Image, Text, Button, Group, Circle, Scroll, Switch, Container };
    // A handler returns true when it took the event; false lets it pass to what lies below.
    using TouchHandler = std::function<bool(const TouchEvent &)>;
    using TapHandler = std::function<bool(const TapEvent &)>;

    explicit DisplayObject(Kind kind, QGraphicsItem *parent = nullptr);
    ~DisplayObject() override;

    // Display objects alive now, on the display or not: a leak shows here even once it has
    // left the display.
    static qint64 liveCount() { return s_live; }

    Kind kind() const { return m_kind; }
    static QString kindName(Kind kind);

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    qreal xScale() const { return m_xScale; }
    qreal yScale() const { return m_yScale; }
    void setXScale(qreal s);
    void setYScale(qreal s);

    void setTouchHandler(TouchHandler handler) { m_touchHandler = std::move(handler); }
    void setTapHandler(TapHandler handler) { m_tapHandler = std::move(handler); }
    virtual bool handlesTouch() const { return bool(m_touchHandler); }
    bool handlesTap() const { return bool(m_tapHandler); }
    // Called by the router; widgets override touch() with their own behaviour.
    virtual bool touch(const TouchEvent &event);
    bool tap(const TapEvent &event);
    // Offered every phase of a touch that an object inside this one holds, before that object
    // gets it, and the press that an object inside this one is about to get. Returns true when
    // this object took the touch over (the router has then sent the holder, if any, its
    // cancel); false lets the holder have the event.
    virtual bool takeOver(DisplayObject *holder, const TouchEvent &event) {
        Q_UNUSED(holder);
        Q_UNUSED(event);
        return false;
    }

    // Conversions between this object's own coordinates and content coordinates.
    QPointF localToContent(QPointF p) const { return mapToScene(p); }
    QPointF contentToLocal(QPointF p) const { return mapFromScene(p); }

    // Moves this object into another parent (another screen's tree, say), keeping its local
    // position, rotation and scale.
    void moveTo(QGraphicsItem *newParent);

    // What the tree listing reports of images, buttons and texts.
    virtual QString file() const { return {}; }
    virtual QString textContent() const { return {}; }
    virtual QString fontName() const { return {}; }
    virtual double fontSize() const { return 0; }

    // Starts what its first paint would otherwise do itself and is slow (decoding its image)
    // on another thread; called for what the display is about to show, with the part of the
    // content area that shows (scene units).
    virtual void prepareToDraw(const QRectF &shown) { Q_UNUSED(shown); }

    // What an assistive reader (a screen reader) is told of this object. Auto: buttons are
    // buttons, switches radio buttons, texts static text, scroll views scroll areas, images
    // images once they have a name (unnamed ones are decoration); groups and containers are
    // not reported themselves, but what they hold is. None keeps an object itself out (a
    // label whose words a control already carries). A group given Text is one text: its
    // words are not reported apart. A Heading names a screen; what it holds is listed
    // beside it. A Group (a group given the role) holds what it holds the way a scroll view
    // does, under its own name: the radio switches that answer one question.
    // Adjustable: stepped through one value at a time (see setAccessibleSteps).
    enum class AccessibleRole {
        Auto,
        None,
        Heading,
        Button,
        Radio,
        Text,
        Image,
        Scroll,
        Group,
        Adjustable
    };
    void setAccessibleRole(AccessibleRole role);
    // Auto resolved.
    AccessibleRole accessibleRole() const;
    // The name a reader speaks, in the language on screen; a text without one speaks its words.
    void setAccessibleName(const QString &name);
    QString accessibleName() const;
    // What an image shows, or what a control is about; empty when its name says it all.
    void setAccessibleDescription(const QString &description);
    QString accessibleDescription() const;
    // A control that is on or off (a radio switch, a language toggle, a highlighted section
    // button), or that opens and closes something (the section menu); unset: neither. The
    // reader is told of every change of these and of the name, as of what shows.
    void setAccessibleChecked(std::optional<bool> checked);
    std::optional<bool> accessibleChecked() const;
    void setAccessibleExpanded(std::optional<bool> expanded);
    std::optional<bool> accessibleExpanded() const;
    // What this control opens and closes (the section menu it drops down): a reader meets
    // what that content holds right after this control, wherever it stands, as a Tab does;
    // and once it closes, a reader's focus inside it comes back to this control.
    void setAccessibleControls(DisplayObject *content);
    // Null when it opens nothing, or what it opened is gone.
    DisplayObject *accessibleControls() const;
    // What a reader steps through one at a time where a finger swipes (the home slideshow,
    // through its page indicator): the value now, 1 to `count`, what is said of it, and a
    // step of +1 or -1 that does what the finger's swipe does, false where there is no step
    // that way. An object given steps is Adjustable.
    struct AccessibleSteps {
        int count = 0;
        std::function<int()> current;
        std::function<QString()> spoken;
        std::function<bool(int direction)> step;
    };
    void setAccessibleSteps(AccessibleSteps steps);
    // Null when it has none.
    const AccessibleSteps *accessibleSteps() const;

    // Removes this object from the display at once and frees it once the event being
    // handled has returned, so that a handler of its own may still be running.
    void discard();

    QRectF boundingRect() const override { return {}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

private:
    struct Accessible;
    void applyScale();
    Accessible &accessible();

    static inline qint64 s_live = 0; // the app's one thread makes and frees them all

    Kind m_kind;
    QString m_name;
    qreal m_xScale = 1;
    qreal m_yScale = 1;
    TouchHandler m_touchHandler;
    TapHandler m_tapHandler;
    std::unique_ptr<Accessible> m_accessible; // made when first set: most objects have none
};

} // namespace tl
