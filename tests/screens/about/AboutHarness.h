#pragma once

#include "tests/support/TestApp.h"

#include <QSize>

namespace tl {
class DisplayObject;
class ImageButton;
class ScrollView;
} // namespace tl

// A started app with the ways about the About section that a person would take: entries and
// rows released where they stand, the page's scroll view dragged by a finger beside its
// items, the language toggles.
class AboutHarness : public TestApp {
public:
    // device: real touch events, as on a phone; the mouse otherwise.
    explicit AboutHarness(QSize screen = {640, 1136}, bool device = false,
                          const std::function<void(App &)> &beforeStart = {},
                          const std::optional<Settings> &ownSettings = std::nullopt);

    // Long enough for any motion a page starts (fades 100 ms, bounces 300 ms), in ms.
    static constexpr int kSettleMs = 500;

    static QString pageScene(int entry);

    // Goes to a scene and lets it settle.
    void enter(const QString &scene);

    // The sub-menu entry's indicator button and label (1 to 4) on the screen shown.
    tl::ImageButton *entry(int n) const;
    QString label(int n) const;
    QStringList labels() const;
    // The indicator buttons that show the close image.
    QList<tl::ImageButton *> closeEntries() const;

    // The page's scroll view ("onBottom"), or null on the hub.
    tl::ScrollView *scrollView() const;
    // The scroll view's visible area on screen, in units.
    QRectF scrollArea() const;

    // Drags the scroll view by a finger beside its items, slowly and held still before the
    // release so that nothing flings on, until the object's centre stands in the middle of
    // the scroll area or the page's range stops it.
    void bringIntoView(const tl::DisplayObject *object);
    // One such drag by dy units (negative moves the content up).
    void dragContent(double dy);
    // Drags up (down) until the scroll view stops at the end (start) of its range.
    void scrollToEnd();
    void scrollToStart();

    // Brings the object into view and releases a touch on it.
    void release(const tl::DisplayObject *object);

private:
    void dragUntilStopped(double direction);
};
