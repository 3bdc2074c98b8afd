/*
 * Finds what a reader has to be told by comparing two snapshots of the display. Each call of tell
 * has look walk the lists from the view down, swaps the result for the last snapshot, and sends
 * the differences through Accessibility::send: lists first, then the view's name, then each node's
 * own changes. The first call after forget has nothing to compare with, so it records and sends
 * nothing.
 */
#include "platform/AccessibilityChanges.h"

#include "platform/Accessibility.h"
#include "platform/AccessibleChildEvent.h"
#include "platform/DisplayObject.h"
#include "platform/StageView.h"

#include <QAccessibleEvent>
#include <QSet>

namespace tl {

AccessibilityChanges::AccessibilityChanges(Accessibility &reader)
    : m_reader(reader) {}

// Clearing m_known is what silences the next tell; call this when the reader will read everything
// afresh.
void AccessibilityChanges::forget() {
    m_known = false;
    m_nodes.clear();
    m_lists.clear();
    m_viewName.clear();
}

// Fills the maps for one container and, by recursion, for those inside it; null stands for the
// view. The order list gets a container before its content. A node without an interface is left
// out together with all it holds.
void AccessibilityChanges::look(const DisplayObject *container, QHash<QAccessible::Id, Told> &nodes,
                                QHash<QAccessible::Id, List> &lists,
                                QList<QAccessible::Id> &order) const {
    QAccessibleInterface *holder =
        container ? QAccessible::queryAccessibleInterface(const_cast<DisplayObject *>(container))
                  : QAccessible::queryAccessibleInterface(&m_reader.view());
    if (!holder)
        return;
    List list{const_cast<DisplayObject *>(container), {}};
    for (DisplayObject *node : m_reader.nodes(container)) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(node);
        if (!iface)
            continue;
        const QAccessible::Id id = QAccessible::uniqueId(iface);
        list.children.append(id);
        const QAccessible::State s = iface->state();
        Told told;
        told.object = node;
        told.name = iface->text(QAccessible::Name);
        told.description = iface->text(QAccessible::Description);
        // Offscreen counts as not showing, so a node scrolled out of view is later told as a hide
        // and one scrolled in as a show.
        told.showing = !s.invisible && !s.offscreen;
        told.disabled = s.disabled;
        told.checked = s.checked;
        told.expanded = s.expanded;
        if (const DisplayObject::AccessibleSteps *steps = node->accessibleSteps())
            told.value = steps->current();
        nodes.insert(id, told);
        order.append(id);
        if (Accessibility::isContainer(node))
            look(node, nodes, lists, order);
    }
    lists.insert(QAccessible::uniqueId(holder), list);
}

void AccessibilityChanges::tell() {
    QHash<QAccessible::Id, Told> nodes;
    QHash<QAccessible::Id, List> lists;
    QList<QAccessible::Id> order;
    look(nullptr, nodes, lists, order);
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(&m_reader.view());
    const QString viewName = view ? view->text(QAccessible::Name) : QString();
    if (!m_known) {
        m_known = true;
        m_nodes = std::move(nodes);
        m_lists = std::move(lists);
        m_viewName = viewName;
        return;
    }
    // The new snapshot is in place before any event goes out, and the local copies stay usable for
    // the comparison below.
    const QHash<QAccessible::Id, Told> was = std::exchange(m_nodes, nodes);
    const QHash<QAccessible::Id, List> wasLists = std::exchange(m_lists, lists);

    // What the lists hold first, so that a node's own news finds it where it now is; the
    // view's list, then each container's in reading order.
    QList<QAccessible::Id> containers{QAccessible::uniqueId(view)};
    for (QAccessible::Id id : order) {
        if (lists.contains(id))
            containers.append(id);
    }
    for (QAccessible::Id id : containers) {
        const auto before = wasLists.constFind(id);
        const auto now = lists.constFind(id);
        // Both snapshots must have the list, for the same container object. A group that has just
        // come therefore sends no child events for its content; only the list that holds it
        // reports the arrival.
        if (before != wasLists.cend() && now != lists.cend() && before->container == now->container)
            tellList(id, *before, *now);
    }
    if (view && viewName != m_viewName) {
        m_viewName = viewName;
        QAccessibleEvent renamed(view, QAccessible::NameChanged);
        m_reader.send(renamed);
    }
    // Held as guarded pointers, because sending events and moving the focus run other code that
    // may delete a control before its turn.
    QList<QPointer<DisplayObject>> closed;
    for (QAccessible::Id id : order) {
        const auto before = was.constFind(id);
        const Told &now = nodes[id];
        // A node seen for the first time has no earlier state to differ from, and an id now
        // standing for another object must not be compared with the old one.
        if (before == was.cend() || before->object != now.object)
            continue;
        tellNode(*before, now);
        if (before->expanded && !now.expanded)
            closed.append(now.object);
    }
    // Once the reader knows what closed: a focus inside it comes back to its control.
    for (const QPointer<DisplayObject> &controller : closed) {
        if (controller)
            m_reader.focusBackFrom(controller);
    }
}

// Turns one list into the other by removals, then insertions. From A B C to B D C, B and C stay: A
// leaves index 0, then D comes at index 1.
void AccessibilityChanges::tellList(QAccessible::Id container, const List &was, const List &now) {
    if (was.children == now.children)
        return;
    QAccessibleInterface *holder = QAccessible::accessibleInterface(container);
    if (!holder)
        return;
    // The nodes that stay where they were among each other; every other one that was there
    // left, and every other one there now came, so that applying the events in order to the
    // list as it was gives the list as it is.
    const QSet<QAccessible::Id> there(now.children.cbegin(), now.children.cend());
    const QSet<QAccessible::Id> before(was.children.cbegin(), was.children.cend());
    QList<QAccessible::Id> keptBefore;
    for (QAccessible::Id id : was.children) {
        if (there.contains(id))
            keptBefore.append(id);
    }
    QSet<QAccessible::Id> stays;
    qsizetype from = 0;
    for (QAccessible::Id id : now.children) {
        if (!before.contains(id))
            continue;
        // Searching only past the last match keeps the staying nodes in the same order in both
        // lists. The choice is greedy, not the shortest: from A B C to C A B, C matches first, so
        // A and B each leave and come back, four events where moving C would take two.
        const qsizetype at = keptBefore.indexOf(id, from);
        if (at >= 0) {
            stays.insert(id);
            from = at + 1;
        }
    }
    // From the end backwards, so that a removal never shifts the index of one still to be told.
    for (qsizetype i = was.children.size() - 1; i >= 0; --i) {
        if (stays.contains(was.children.at(i)))
            continue;
        AccessibleChildEvent left(holder, was.children.at(i), int(i), false);
        m_reader.send(left);
    }
    // Forwards, because by index i the reader's list already matches the new one up to there,
    // which makes i the right place to insert.
    for (qsizetype i = 0; i < now.children.size(); ++i) {
        if (stays.contains(now.children.at(i)))
            continue;
        AccessibleChildEvent came(holder, now.children.at(i), int(i), true);
        m_reader.send(came);
    }
}

// The checks are independent: a node whose name and value both changed sends two events, in the
// order below.
void AccessibilityChanges::tellNode(const Told &was, const Told &now) {
    DisplayObject *object = now.object;
    if (!object)
        return;
    if (was.name != now.name) {
        QAccessibleEvent renamed(object, QAccessible::NameChanged);
        m_reader.send(renamed);
    }
    if (was.description != now.description) {
        QAccessibleEvent described(object, QAccessible::DescriptionChanged);
        m_reader.send(described);
    }
    if (was.showing != now.showing) {
        QAccessibleEvent shown(object,
                               now.showing ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        m_reader.send(shown);
    }
    // One state to an event: Qt's bridges pass on the first one they know of.
    const auto stateChange = [this, object](QAccessible::State changed) {
        // The flags name the states that changed, not their new values; a listener reads those
        // from the object's interface.
        QAccessibleStateChangeEvent event(object, changed);
        m_reader.send(event);
    };
    if (was.disabled != now.disabled) {
        QAccessible::State changed;
        changed.disabled = true;
        stateChange(changed);
    }
    if (was.checked != now.checked) {
        QAccessible::State changed;
        changed.checked = true;
        stateChange(changed);
    }
    if (was.expanded != now.expanded) {
        QAccessible::State changed;
        // Both flags go in one event, since they are two sides of one change;
        // AccessibilityAtSpi::sendBeside acts on either and reports both.
        changed.expanded = true;
        changed.collapsed = true;
        stateChange(changed);
    }
    if (was.value != now.value) {
        // Unlike a state change, this event carries the new value itself.
        QAccessibleValueChangeEvent moved(object, now.value);
        m_reader.send(moved);
    }
}

} // namespace tl
