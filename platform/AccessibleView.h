#pragma once

#include <QAccessibleWidget>

namespace tl {

class StageView;

// The app's view as Qt's accessibility sees it: named after the screen showing, it lists
// that screen's heading and then what the screen shows, in reading order.
class AccessibleView : public QAccessibleWidget {
public:
    explicit AccessibleView(StageView *view);

    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    QString text(QAccessible::Text t) const override;
    // The window holds the reader's focus; the node it is on has it.
    QAccessible::State state() const override;

private:
    StageView *stageView() const;
};

} // namespace tl
