#pragma once

#include <QMarginsF>
#include <QObject>
#include <QPainterPath>
#include <QPointer>
#include <QSizeF>

class QWidget;

namespace tl {

// What a phone's glass does to the screen under it, in the screen's own pixels: the margins
// that its system may cover or its edges hide (the notch or camera hole, the rounded corners,
// the home indicator), and, where they are known, the shapes that hide: nothing that carries
// meaning may lie outside the margins, nor under the shapes.
struct Glass {
    QMarginsF insets;        // left, top, right, bottom
    double cornerRadius = 0; // the screen's rounded corners
    QPainterPath cutOut;     // the notch or the camera hole, from the screen's top-left corner

    bool hasShapes() const { return cornerRadius > 0 || !cutOut.isEmpty(); }
    // The margins that keep a rectangle clear of all it hides: the insets, and more at the top
    // or the bottom where a corner of what they leave would lie outside a rounded corner (a
    // phone whose system leaves no margin at its rounded bottom corners), by more than a
    // fringe.
    QMarginsF safeMargins() const;
    // What the glass hides of a screen of `size`: the cut-out and what lies outside the
    // rounded corners, in the same pixels.
    QPainterPath hidden(QSizeF size) const;
    bool operator==(const Glass &other) const;
};

// Where the window's safe area comes from: the platform's own margins on a phone, a phone of
// the simulator's in the desktop window, script mode and the tests. It says when they change
// (the phone turned, the system showed or hid its bars).
class SafeArea : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The glass over the screen now; its pixels are the screen's (see Stage::setPhone).
    virtual Glass glass() const = 0;
    // Whether the window draws the glass over itself: a phone's own glass needs no drawing.
    virtual bool drawn() const { return false; }

signals:
    void changed();
};

// The platform's safe area of the window `widget`, in its logical pixels, followed as it
// changes. Qt 6.4 to 6.8 report it through the platform window (private API): iOS reports the
// system's margins; Android reports none before Qt 6.9. From Qt 6.9 QWindow says it itself.
// The desktop's and the offscreen platforms report none.
class SystemSafeArea : public SafeArea {
    Q_OBJECT
public:
    explicit SystemSafeArea(QWidget *widget, QObject *parent = nullptr);

    Glass glass() const override { return m_glass; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void read();

    QPointer<QWidget> m_widget;
    Glass m_glass;
    bool m_followsWindow = false;
};

// A phone that is not there: its glass fixed until set again. The simulator's phones, the
// --safe-area option, and the tests' stand-in for a phone's own safe area.
class SimulatedSafeArea : public SafeArea {
    Q_OBJECT
public:
    explicit SimulatedSafeArea(const Glass &glass = {}, bool drawn = true,
                               QObject *parent = nullptr);

    Glass glass() const override { return m_glass; }
    bool drawn() const override { return m_drawn; }
    // A new glass: the phone turned, or its system's bars came or went.
    void setGlass(const Glass &glass);

private:
    Glass m_glass;
    bool m_drawn;
};

} // namespace tl
