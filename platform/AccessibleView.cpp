#include "platform/AccessibleView.h"

#include "platform/Accessibility.h"
#include "platform/DisplayObject.h"
#include "platform/StageView.h"

namespace tl {

namespace {
Accessibility *accessibilityOf(const StageView *view) {
    return Accessibility::of(view->scene());
}
} // namespace

AccessibleView::AccessibleView(StageView *view)
    : QAccessibleWidget(view, view->isWindow() ? QAccessible::Window : QAccessible::Client) {}

StageView *AccessibleView::stageView() const {
    return static_cast<StageView *>(widget());
}

QAccessibleInterface *AccessibleView::child(int index) const {
    const Accessibility *a = accessibilityOf(stageView());
    if (!a)
        return nullptr;
    const QList<DisplayObject *> nodes = a->nodes(nullptr);
    return index >= 0 && index < nodes.size() ? QAccessible::queryAccessibleInterface(nodes[index])
                                              : nullptr;
}

int AccessibleView::childCount() const {
    const Accessibility *a = accessibilityOf(stageView());
    return a ? int(a->nodes(nullptr).size()) : 0;
}

int AccessibleView::indexOfChild(const QAccessibleInterface *child) const {
    const Accessibility *a = accessibilityOf(stageView());
    if (!a || !child)
        return -1;
    return int(a->nodes(nullptr).indexOf(qobject_cast<DisplayObject *>(child->object())));
}

QAccessibleInterface *AccessibleView::childAt(int x, int y) const {
    // The topmost shown node under the point: the last in drawing order would be, but the
    // reading order is what we hold, so the smallest node that holds the point wins. The
    // heading stands for the whole screen: a finger meets it only where nothing else shows
    // (on home it spans the photograph exactly, and took the touches meant for it).
    QAccessibleInterface *best = nullptr;
    QAccessibleInterface *heading = nullptr;
    int bestArea = 0;
    for (int i = 0, n = childCount(); i < n; ++i) {
        QAccessibleInterface *c = child(i);
        if (!c || c->state().invisible || !c->rect().contains(x, y))
            continue;
        if (c->role() == QAccessible::Heading) {
            heading = heading ? heading : c;
            continue;
        }
        const int area = c->rect().width() * c->rect().height();
        if (!best || area < bestArea) {
            best = c;
            bestArea = area;
        }
    }
    return best ? best : heading;
}

QAccessibleInterface *AccessibleView::focusChild() const {
    const Accessibility *a = accessibilityOf(stageView());
    if (a && a->focused())
        return QAccessible::queryAccessibleInterface(a->focused());
    return QAccessibleWidget::focusChild();
}

QAccessible::State AccessibleView::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    const Accessibility *a = accessibilityOf(stageView());
    if (a && a->focused() && !a->hidden(a->focused()))
        s.focused = false;
    return s;
}

QString AccessibleView::text(QAccessible::Text t) const {
    const Accessibility *a = accessibilityOf(stageView());
    if (t == QAccessible::Name && a) {
        // The screen's heading names the view.
        for (const DisplayObject *node : a->nodes(nullptr)) {
            if (node->accessibleRole() == DisplayObject::AccessibleRole::Heading)
                return node->accessibleName();
        }
    }
    return QAccessibleWidget::text(t);
}

} // namespace tl
