#pragma once

#include "platform/Result.h"

#include <QGraphicsScene>
#include <QObject>
#include <QPainterPath>
#include <memory>

namespace tl {

class Accessibility;
class AnimationClock;
class DisplayObject;
class Group;
class SafeArea;
class StageView;
class TouchRouter;

// The display: a content area of W x H units shown letterboxed in the window's safe area (or
// offscreen), the top level of the display list, and the touch router that serves it.
class Stage : public QObject {
    Q_OBJECT
public:
    Stage(QSizeF content, QSize windowSize, const AnimationClock &clock, QObject *parent = nullptr);
    ~Stage() override;

    double width() const { return m_content.width(); }
    double height() const { return m_content.height(); }
    QSizeF contentSize() const { return m_content; }
    void setContentSize(QSizeF content);

    QGraphicsScene &scene() { return m_scene; }
    StageView &view() { return *m_view; }
    TouchRouter &router() { return *m_router; }
    // What an assistive reader finds on the display.
    Accessibility &accessibility() { return *m_accessibility; }

    // The top level of the display. Screens live in screensLayer(), its lowest child, so that
    // objects put on the top level stand above every screen.
    Group *root() const { return m_root; }
    Group *screensLayer() const { return m_screens; }
    QList<DisplayObject *> topLevelObjects() const;

    // Has whatever of the display lies in the content area start its slow preparation, so
    // that the first frame finds it done (images decoding side by side on other threads).
    void prepareShown();

    // Keeps an object alive and off the display until it is put back into a tree.
    void park(DisplayObject *object);

    // The window's whole area in content units, bands included.
    QRectF screenArea() const;
    // The phone the window shows and its glass (see StageView::setPhone).
    void setPhone(QSizeF screen, const SafeArea *glass);
    // Where nothing the phone's glass or its system covers lies, in content units: the content
    // area stands centred in it.
    QRectF safeArea() const;
    // What the glass hides (its cut-out, outside its rounded corners), in content units.
    QPainterPath glassHidden() const;
    // `area` reaching on to the window's edges on each side where the safe area stands inside
    // them: what a picture under the whole screen (a background, the top bar) covers.
    QRectF toScreenEdges(const QRectF &area) const;
    // Whether an object fills the screen under what carries meaning (a background, a bar), so
    // that it may reach under the phone's glass; everything else stays in the safe area.
    static void setFillsScreen(DisplayObject *object);
    static bool fillsScreen(const DisplayObject *object);
    // What the window draws, in content units: the content area, or where a screen placed
    // its tree instead; the bands cover the rest.
    void setShownArea(const QRectF &area);
    QRectF shownArea() const;
    // Device pixels per content unit.
    double displayScale() const;

    // Writes the whole window, bands included, as a PNG.
    Result<void> screenshot(const QString &path);

signals:
    // The window's size or its safe area changed.
    void layoutChanged();

private:
    QSizeF m_content;
    QGraphicsScene m_scene;
    Group *m_root;
    Group *m_screens;
    Group *m_parking;
    std::unique_ptr<TouchRouter> m_router;
    std::unique_ptr<StageView> m_view;
    std::unique_ptr<Accessibility> m_accessibility;
};

} // namespace tl
