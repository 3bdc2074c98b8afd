#pragma once

#include "tests/support/TestApp.h"

#include <QAccessible>
#include <QList>
#include <QRectF>
#include <QStringList>

// A started app as a screen reader finds it: the tree through Qt's accessibility interfaces,
// places in content units, and the reader's own moves (to a node, pressing a control).
namespace tl {
class StageView;
}

class ReaderApp : public TestApp {
public:
    tl::StageView &stageView();
    // One node of the tree, with the child indices that lead to it from the view.
    struct Node {
        QAccessibleInterface *iface = nullptr;
        QList<int> path;
        QString name;
        QAccessible::Role role = QAccessible::NoRole;
        QRectF rect; // content units
        bool hidden = false;
        bool offscreen = false;
        bool control() const {
            return role == QAccessible::Button || role == QAccessible::RadioButton;
        }
    };

    // What a press or a tap led to.
    struct Outcome {
        QString scene;
        int idio = 0;
        int o1 = 0;
        QString alert;       // the title of the alert showing, if any
        QStringList urls;    // handed to the system by that one act
        QStringList checked; // the names of the controls that are on, in reading order
        bool operator==(const Outcome &) const = default;
    };

    explicit ReaderApp(QSize screen = {640, 1136});
    ~ReaderApp();

    QAccessibleInterface *view() const;
    // Depth first, in reading order.
    QList<Node> nodes() const;
    // The children of one interface, in the order it lists them.
    static QList<QAccessibleInterface *> children(QAccessibleInterface *parent);
    Node nodeAt(const QList<int> &path) const;
    // Where a node stands, content units.
    static QRectF rectOf(QAccessibleInterface *node);
    // The first node of that name, or an empty node.
    Node named(const QString &name) const;
    QStringList controlNames() const;
    // The name of the node the reader is on, or empty.
    QString focusedName();

    // Goes to a scene from home with the section menu open (as a finger gets there), in one
    // language, the gallery on photograph 3 of model 71; lets it settle. "scene1" is home as
    // it starts, "scene1-menu" home with its menu open.
    void enter(const QString &scene, bool english);
    // The reader moves to the node, then presses it; lets the screen settle.
    void readerPress(const Node &node);
    // The reader moves to the node, then a finger taps the middle of what of it shows.
    void tapShown(const Node &node);
    // Moves the reader to a node (a scroll view brings it into view) and lets it settle.
    void moveTo(const Node &node);
    // What the last act led to; closes the alert it left, if any.
    Outcome outcome();

    static constexpr int kSettleMs = 600;

private:
    qsizetype m_urlsSeen = 0;
};
