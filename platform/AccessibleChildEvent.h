#pragma once

#include <QAccessibleEvent>

namespace tl {

// A node came into a container's list (the view's, a scroll view's, a group's) or left it, at
// an index of that list: one of what Qt calls the container's reorder. The node that left
// may be gone already, so it is known by its id alone.
class AccessibleChildEvent : public QAccessibleEvent {
public:
    AccessibleChildEvent(QAccessibleInterface *container, QAccessible::Id child, int index,
                         bool added);

    QAccessible::Id childId() const { return m_child; }
    int index() const { return m_index; }
    bool added() const { return m_added; }

private:
    QAccessible::Id m_child;
    int m_index;
    bool m_added;
};

} // namespace tl
