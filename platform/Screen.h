#pragma once

#include "platform/Group.h"

#include <QObject>
#include <QString>
#include <memory>

namespace tl {

// One screen, known by its scene name. Its view is the root of its display tree, owned by the
// screen alone and freed with it; a rebuild discards the view's content and builds it again.
class Screen : public QObject {
    Q_OBJECT
public:
    explicit Screen(QString name, QObject *parent = nullptr);
    ~Screen() override;

    QString name() const { return m_name; }
    Group *view() const { return m_view.get(); }
    // The opacity the whole screen is drawn with: its root's, and that of a fade of the
    // whole tree (an opacity effect on the root, which draws the tree once and blends it).
    double shownOpacity() const;

    // Builds the screen's content into view().
    virtual void create() = 0;
    // The tear-down run every time the screen goes away or is rebuilt.
    virtual void tearDown() {}
    // Runs just before the content is destroyed: a chance to rescue shared objects.
    virtual void beforeDiscard() {}
    // The window changed size or safe area, or the content area changed: the screen lays
    // itself out for the new area, keeping its state.
    virtual void relayout() {}
    // The system's back key (Android's Back, Escape in the desktop window) on this screen.
    // Returns false where it has nothing to do: then the app is left.
    virtual bool back() { return false; }

    // Removes every object of the view from the display now and frees it later.
    void discardContent();
    // Takes the whole tree off the display now; it goes when the screen does.
    void takeOffDisplay();

private:
    QString m_name;
    std::unique_ptr<Group> m_view;
};

} // namespace tl
