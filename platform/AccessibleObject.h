#pragma once

#include "platform/DisplayObject.h"

#include <QAccessibleObject>

namespace tl {

class Accessibility;

// A display object as Qt's accessibility sees it: role, name, state and place from the
// object, the press of a control as a finger's, the position and paging of a scroll view.
class AccessibleObject : public QAccessibleObject,
                         public QAccessibleActionInterface,
                         public QAccessibleValueInterface {
public:
    explicit AccessibleObject(DisplayObject *object);

    DisplayObject *displayObject() const;
    Accessibility *accessibility() const;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    // A control and what it opens: each node of that content is Controlled by the control,
    // which is their Controller.
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // A scroll view's position: how far its content has moved up, content units; an
    // Adjustable's value.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    bool isScroll() const;
    // A scroll view or a group: it lists what it holds.
    bool isContainer() const;
    const DisplayObject::AccessibleSteps *steps() const;
};

} // namespace tl
