#pragma once

#include <QAccessible>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

namespace tl {

class Accessibility;
class DisplayObject;

// What the reader was last told of every node, and the events that bring it up to date: a
// client that keeps what it is told (names, states, the lists of children, as libatspi does
// for Orca) and refreshes it only from events would otherwise go on reading a screen that has
// changed under it.
class AccessibilityChanges {
public:
    explicit AccessibilityChanges(Accessibility &reader);

    // Tells the reader every difference between what it was told and what it finds now:
    // what came into or left a list, what began or stopped showing, names, descriptions,
    // checked, expanded, disabled and values. The first call after forget() only learns.
    void tell();
    // Forgets everything told: the next tell() starts from what shows then.
    void forget();

private:
    struct Told {
        QPointer<DisplayObject> object;
        QString name;
        QString description;
        bool showing = false;
        bool disabled = false;
        bool checked = false;
        bool expanded = false;
        double value = 0;
    };
    // A container's list: the view's (null), a scroll view's, a group's.
    struct List {
        QPointer<DisplayObject> container;
        QList<QAccessible::Id> children;
    };

    // What a container and those inside it hold now; `order` takes the nodes in reading order.
    void look(const DisplayObject *container, QHash<QAccessible::Id, Told> &nodes,
              QHash<QAccessible::Id, List> &lists, QList<QAccessible::Id> &order) const;
    void tellList(QAccessible::Id container, const List &was, const List &now);
    void tellNode(const Told &was, const Told &now);

    Accessibility &m_reader;
    bool m_known = false;
    QHash<QAccessible::Id, Told> m_nodes;
    QHash<QAccessible::Id, List> m_lists; // by the container's id
    QString m_viewName;
};

} // namespace tl
