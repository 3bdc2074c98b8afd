#pragma once

#include "platform/FocusRing.h"

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <functional>
#include <memory>

class QAccessibleEvent;
class QKeyEvent;
class QGraphicsItem;
class QGraphicsScene;

namespace tl {

class AccessibilityChanges;
class AnimationClock;
class DisplayObject;
class ScrollView;
class Stage;
class StageView;

// The display as an assistive reader (a screen reader) finds it, through Qt's accessibility
// interfaces: the view lists the screen's heading and then what it shows, in reading order
// (top to bottom, a line's objects left to right); a scroll view, and a group, lists what it
// holds the same way. Controls are pressed as a finger would press and release them where they
// stand. Objects that nothing of shows (hidden, faded out, covered, clipped away, off the
// content area) are reported invisible; what a scroll view holds out of its view, offscreen;
// everything, while an alert covers the app, offscreen and disabled.
//
// While a reader listens, it is told of every change it would otherwise miss (what shows,
// names, states, values, what a list holds), once the change has been drawn; a client that
// keeps what it was told (as Orca does) stays current. Where the keyboard moves the focus, a
// focus ring shows where it is.
class Accessibility : public QObject, public QAccessible::ActivationObserver {
    Q_OBJECT
public:
    // A scroll view brings a node the reader moves to into view over this time, ms.
    static constexpr int kScrollIntoViewMs = 200;
    // And leaves this much room above or below it, content units.
    static constexpr double kScrollMargin = 10;
    // The touch id of the reader's presses: no finger has it.
    static constexpr int kReaderTouchId = 1 << 20;

    Accessibility(Stage &stage, const AnimationClock &clock, QObject *parent = nullptr);
    ~Accessibility() override;

    // The reader's view of the stage an object is shown on; null when it is on none.
    static Accessibility *of(const QGraphicsItem *item);
    static Accessibility *of(const QGraphicsScene *scene);
    StageView &view() const;

    // What a container lists, in reading order: null for the view, else a scroll view or a
    // group. What a control opens follows that control (see
    // DisplayObject::setAccessibleControls).
    QList<DisplayObject *> nodes(const DisplayObject *container) const;
    static bool isContainer(const DisplayObject *node);
    // The nodes of what a control opens, in reading order; empty when it opens nothing.
    QList<DisplayObject *> controlledBy(const DisplayObject *controller) const;
    // The control that opens what holds a node, or null.
    DisplayObject *controllerOf(const DisplayObject *node) const;
    // The scroll view or group that lists a node, or null when the view does.
    DisplayObject *containerOf(const DisplayObject *node) const;
    // The scroll view a node moves in, or null.
    ScrollView *scrollOf(const DisplayObject *node) const;
    // Where a node stands, content units.
    QRectF rectOf(const DisplayObject *node) const;
    bool hidden(const DisplayObject *node) const;
    bool offscreen(const DisplayObject *node) const;
    static bool isControl(const DisplayObject *node);

    // Presses and releases a shown control where it shows, through the handlers a finger's
    // touch reaches; one out of a scroll view's view comes into view at once first. Returns
    // false, doing nothing, for a hidden object or one that is no control.
    bool press(DisplayObject *control);
    // The reader moves to a node: a scroll view brings it into view, and it has the focus.
    void focus(DisplayObject *node);
    DisplayObject *focused() const { return m_focus.data(); }
    // Steps an Adjustable object by +1 or -1 as a finger's swipe would; the reader is told
    // its new value. False, doing nothing, for a hidden object, one without steps, or at its
    // end that way.
    bool step(DisplayObject *adjustable, int direction);
    // While this says so, an alert covers the app: the reader presses and steps nothing
    // under it, as a finger cannot.
    void setCovered(std::function<bool()> covered) { m_covered = std::move(covered); }
    bool covered() const { return m_covered && m_covered(); }
    // The keyboard as a reader's: Tab and Shift+Tab move the focus along the screen in
    // reading order (into and through scroll views, which bring it into view), Enter and
    // Space press the control it is on, the arrow keys step an adjustable. True when used.
    bool key(const QKeyEvent &key);
    // Scrolls by most of a view's height: direction -1 towards the top, 1 towards the end.
    void scrollPage(ScrollView *scroll, int direction);
    // The screen showing is new (or built again): the reader is told what changed, then its
    // focus goes to the screen's heading.
    void announceScreen();

    // Something a reader sees of an object may have changed: it is told once the change is
    // drawn (or, offscreen, once what is queued runs).
    static void changed(const DisplayObject *object);
    void changed();
    // Whether anyone hears what the app tells the reader: a reader through the platform, or
    // an observer.
    bool listening() const;
    // Where the keyboard moved the focus, a ring around it, until a finger or the mouse is
    // used: null while none is drawn.
    const FocusRing *focusRing() const;
    void setFocusRingStyle(const FocusRing::Style &style);

    // Every event this view hands to Qt goes to the observer first. Qt passes events on only
    // while a reader is listening (never offscreen), so tests watch them here.
    using Observer = std::function<void(const QAccessibleEvent &)>;
    void setObserver(Observer observer);
    void send(QAccessibleEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void accessibilityActiveChanged(bool active) override;

private:
    void collect(const QGraphicsItem *item, QList<DisplayObject *> &out) const;
    // Moves what each control in a container's list opens to right after that control.
    static QList<DisplayObject *> followControllers(const QList<DisplayObject *> &ordered);
    // A closed control's content takes the reader's focus with it: back to the control.
    void focusBackFrom(DisplayObject *controller);
    friend class AccessibilityChanges;
    // How far a scroll view's content moves down to show a node, content units.
    double shiftIntoView(const DisplayObject *node, const ScrollView &scroll) const;
    // What Tab reaches, in reading order: every node not hidden, those inside scroll views
    // and groups after them.
    QList<DisplayObject *> focusChain() const;
    void appendChain(const DisplayObject *container, QList<DisplayObject *> &out) const;
    void moveFocus(int direction);
    // Tells the reader what changed, and puts the ring where the focus now shows.
    void refresh();
    // Starts telling the reader from what shows now: what it reads next is fresh.
    void learn();
    void placeRing();
    void setKeyboardFocus(bool keyboard);
    void watchAlert(QObject *child);

    Stage &m_stage;
    const AnimationClock &m_clock;
    QPointer<DisplayObject> m_focus;
    std::function<bool()> m_covered;
    Observer m_observer;
    std::unique_ptr<AccessibilityChanges> m_changes;
    QPointer<FocusRing> m_ring; // made when first drawn; gone with what it stood in
    FocusRing::Style m_ringStyle;
    bool m_refreshQueued = false;
    bool m_wasCovered = false;
    bool m_keyboard = false; // the focus was last moved by a key
};

} // namespace tl
