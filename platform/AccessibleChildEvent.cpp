/*
 * Carries one change in a container's list under Qt's ObjectReorder type, with the child's id and
 * index.
 */
#include "platform/AccessibleChildEvent.h"

namespace tl {

AccessibleChildEvent::AccessibleChildEvent(QAccessibleInterface *container, QAccessible::Id child,
                                           int index, bool added)
    : QAccessibleEvent(container, QAccessible::ObjectReorder)
    , m_child(child)
    , m_index(index)
    , m_added(added) {}

} // namespace tl
