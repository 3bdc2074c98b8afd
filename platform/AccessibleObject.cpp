#include "platform/AccessibleObject.h"

#include "platform/Accessibility.h"
#include "platform/DisplayObject.h"
#include "platform/ScrollView.h"
#include "platform/StageView.h"

#include <QWidget>
#include <QWindow>

namespace tl {

namespace {
using Role = DisplayObject::AccessibleRole;
} // namespace

AccessibleObject::AccessibleObject(DisplayObject *object)
    : QAccessibleObject(object) {}

DisplayObject *AccessibleObject::displayObject() const {
    return static_cast<DisplayObject *>(object());
}

Accessibility *AccessibleObject::accessibility() const {
    return isValid() ? Accessibility::of(displayObject()) : nullptr;
}

bool AccessibleObject::isScroll() const {
    return isValid() && displayObject()->accessibleRole() == Role::Scroll;
}

bool AccessibleObject::isContainer() const {
    return isValid() && Accessibility::isContainer(displayObject());
}

const DisplayObject::AccessibleSteps *AccessibleObject::steps() const {
    return isValid() ? displayObject()->accessibleSteps() : nullptr;
}

void *AccessibleObject::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    if (type == QAccessible::ValueInterface && (isScroll() || steps()))
        return static_cast<QAccessibleValueInterface *>(this);
    return nullptr;
}

QWindow *AccessibleObject::window() const {
    const Accessibility *a = accessibility();
    return a ? a->view().window()->windowHandle() : nullptr;
}

QAccessibleInterface *AccessibleObject::parent() const {
    const Accessibility *a = accessibility();
    if (!a)
        return nullptr;
    if (DisplayObject *container = a->containerOf(displayObject()))
        return QAccessible::queryAccessibleInterface(container);
    return QAccessible::queryAccessibleInterface(&a->view());
}

QAccessibleInterface *AccessibleObject::child(int index) const {
    const Accessibility *a = accessibility();
    if (!a || !isContainer())
        return nullptr;
    const QList<DisplayObject *> nodes = a->nodes(displayObject());
    return index >= 0 && index < nodes.size() ? QAccessible::queryAccessibleInterface(nodes[index])
                                              : nullptr;
}

int AccessibleObject::childCount() const {
    const Accessibility *a = accessibility();
    return a && isContainer() ? int(a->nodes(displayObject()).size()) : 0;
}

int AccessibleObject::indexOfChild(const QAccessibleInterface *child) const {
    const Accessibility *a = accessibility();
    if (!a || !child || !isContainer())
        return -1;
    return int(a->nodes(displayObject()).indexOf(qobject_cast<DisplayObject *>(child->object())));
}

QString AccessibleObject::text(QAccessible::Text t) const {
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name: {
        // A scroll view holds the screen's content: it goes by the screen's name.
        const QString name = displayObject()->accessibleName();
        const Accessibility *a = accessibility();
        if (name.isEmpty() && isScroll() && a) {
            if (QAccessibleInterface *view = QAccessible::queryAccessibleInterface(&a->view()))
                return view->text(QAccessible::Name);
        }
        return name;
    }
    case QAccessible::Description: {
        // An image's name is what it shows; an adjustable's, what is said of its value, which
        // is how a reader on Qt's AT-SPI bridge hears it (the bridge has no place for a
        // value's words).
        const QString description = displayObject()->accessibleDescription();
        if (!description.isEmpty())
            return description;
        if (displayObject()->accessibleRole() == Role::Image)
            return displayObject()->accessibleName();
        return text(QAccessible::Value);
    }
    case QAccessible::Value:
        return steps() && steps()->spoken ? steps()->spoken() : QString();
    default:
        return {};
    }
}

QAccessible::Role AccessibleObject::role() const {
    if (!isValid())
        return QAccessible::NoRole;
    switch (displayObject()->accessibleRole()) {
    case Role::Heading:
        return QAccessible::Heading;
    case Role::Button:
        return QAccessible::Button;
    case Role::Radio:
        return QAccessible::RadioButton;
    case Role::Text:
        return QAccessible::StaticText;
    case Role::Image:
        return QAccessible::Graphic;
    case Role::Scroll:
        return QAccessible::Pane;
    case Role::Group:
        return QAccessible::Grouping;
    case Role::Adjustable:
        return QAccessible::Slider;
    case Role::Auto:
    case Role::None:
        break;
    }
    return QAccessible::NoRole;
}

QAccessible::State AccessibleObject::state() const {
    QAccessible::State s;
    const Accessibility *a = accessibility();
    if (!a) {
        s.invalid = true;
        s.invisible = true;
        return s;
    }
    const DisplayObject *o = displayObject();
    s.invisible = a->hidden(o);
    s.offscreen = s.invisible || a->offscreen(o);
    // Whether it can take the focus does not come and go with what shows (a reader would
    // hear of neither change): a node shown can, one hidden waits until it shows.
    s.focusable = true;
    s.focused = a->focused() == o;
    // Under an alert nothing of the app shows to the reader or can be used, as to a finger.
    if (a->covered()) {
        s.offscreen = true;
        s.disabled = true;
    }
    if (const std::optional<bool> checked = o->accessibleChecked()) {
        s.checkable = true;
        s.checked = *checked;
    }
    if (const std::optional<bool> expanded = o->accessibleExpanded()) {
        s.expandable = true;
        s.expanded = *expanded;
        s.collapsed = !*expanded;
    }
    return s;
}

QRect AccessibleObject::rect() const {
    const Accessibility *a = accessibility();
    if (!a)
        return {};
    const StageView &view = a->view();
    const QRectF r = a->rectOf(displayObject());
    const QWidget *port = view.viewport();
    // Each edge to its nearest pixel: a QRect from two corners would take in the pixel past
    // the far one, a pixel too wide and too tall.
    const QPoint topLeft = port->mapToGlobal(view.toViewport(r.topLeft()).toPoint());
    const QPoint bottomRight = port->mapToGlobal(view.toViewport(r.bottomRight()).toPoint());
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
AccessibleObject::relations(QAccessible::Relation match) const {
    // Each pair says what the other object is to this one.
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> related;
    const Accessibility *a = accessibility();
    if (!a)
        return related;
    if (match & QAccessible::Controlled) {
        for (DisplayObject *held : a->controlledBy(displayObject())) {
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(held))
                related.append({iface, QAccessible::Controlled});
        }
    }
    if (match & QAccessible::Controller) {
        if (DisplayObject *controller = a->controllerOf(displayObject())) {
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(controller))
                related.append({iface, QAccessible::Controller});
        }
    }
    return related;
}

QStringList AccessibleObject::actionNames() const {
    const Accessibility *a = accessibility();
    if (!a || a->hidden(displayObject()))
        return {};
    if (isScroll())
        return {scrollUpAction(), scrollDownAction(), setFocusAction()};
    // Under an alert a reader, like a finger, can only read.
    if (a->covered())
        return {setFocusAction()};
    if (steps())
        return {increaseAction(), decreaseAction(), setFocusAction()};
    if (Accessibility::isControl(displayObject()))
        return {pressAction(), setFocusAction()};
    return {setFocusAction()};
}

void AccessibleObject::doAction(const QString &actionName) {
    Accessibility *a = accessibility();
    if (!a || !actionNames().contains(actionName))
        return;
    if (actionName == pressAction())
        a->press(displayObject());
    else if (actionName == setFocusAction())
        a->focus(displayObject());
    else if (actionName == scrollUpAction())
        a->scrollPage(static_cast<ScrollView *>(displayObject()), -1);
    else if (actionName == scrollDownAction())
        a->scrollPage(static_cast<ScrollView *>(displayObject()), 1);
    else if (actionName == increaseAction())
        a->step(displayObject(), 1);
    else if (actionName == decreaseAction())
        a->step(displayObject(), -1);
}

QVariant AccessibleObject::currentValue() const {
    if (const DisplayObject::AccessibleSteps *st = steps())
        return st->current();
    return isScroll() ? QVariant(-static_cast<ScrollView *>(displayObject())->scrollY())
                      : QVariant();
}

void AccessibleObject::setCurrentValue(const QVariant &value) {
    if (isScroll()) {
        static_cast<ScrollView *>(displayObject())
            ->scrollToY(-value.toDouble(), Accessibility::kScrollIntoViewMs);
        return;
    }
    // An Adjustable goes there a step at a time, each as a swipe.
    const DisplayObject::AccessibleSteps *st = steps();
    Accessibility *a = accessibility();
    if (!st || !a)
        return;
    const int target = qBound(1, value.toInt(), st->count);
    for (int guard = st->count; guard > 0 && st->current() != target; --guard) {
        if (!a->step(displayObject(), target > st->current() ? 1 : -1))
            break;
    }
}

QVariant AccessibleObject::maximumValue() const {
    if (const DisplayObject::AccessibleSteps *st = steps())
        return st->count;
    return isScroll() ? QVariant(-static_cast<ScrollView *>(displayObject())->minScrollY())
                      : QVariant();
}

QVariant AccessibleObject::minimumValue() const {
    if (steps())
        return 1;
    return isScroll() ? QVariant(0.0) : QVariant();
}

QVariant AccessibleObject::minimumStepSize() const {
    if (steps())
        return 1;
    return isScroll() ? QVariant(1.0) : QVariant();
}

} // namespace tl
