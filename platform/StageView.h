#pragma once

#include <QGraphicsView>
#include <QHash>
#include <QPainterPath>
#include <QPointer>
#include <functional>

namespace tl {

class Image;

class AnimationClock;
class SafeArea;
class TouchRouter;

// The window onto the content area: scales it uniformly to fit the window's safe area,
// centred in it, with empty bands where the shapes differ, and turns touches and the mouse
// into our own touch events in content units for the router. Qt does not pass touch cancels
// to items, so all four touch phases are handled here.
class StageView : public QGraphicsView {
    Q_OBJECT
public:
    StageView(QGraphicsScene *scene, QSizeF content, TouchRouter &router,
              const AnimationClock &clock);

    double contentScale() const { return transform().m11(); }
    // Fits a content area of another size.
    void setContentSize(QSizeF content);
    // The phone the window shows: its screen in the pixels of the glass's margins (empty: the
    // window is the screen, in its logical pixels) and the glass over it, which the window
    // draws where the safe area says so. The content area fits inside the glass's margins.
    void setPhone(QSizeF screen, const SafeArea *glass);
    // The safe area, and what the glass hides (the window draws it black), in content units.
    QRectF safeArea() const;
    QPainterPath glassHidden() const { return m_hidden; }
    // The window's pixels between each of its edges and the safe area (left, top, right, bottom).
    QMarginsF edgeMargins() const { return m_margins; }
    // Device pixels per content unit.
    double displayScale() const { return contentScale() * devicePixelRatioF(); }
    // Where a viewport point lies in content units, and back.
    QPointF toContent(QPointF viewportPoint) const;
    QPointF toViewport(QPointF contentPoint) const;
    // Cancels every finger that is down, the mouse included (the system took the touches away).
    void cancelAll();
    // What is drawn, in content units: the content area unless a screen stands elsewhere
    // (home reaches into the band above it); the bands cover everything else.
    void setShownArea(const QRectF &area);
    QRectF shownArea() const { return m_shown; }
    // A picture that stands beneath the whole screen (the frame's photograph). In a frame in
    // which it paints every pixel the view exposes, wholly opaque, the view does not fill them
    // black first; in any other (not loaded, transparent, faded, covered, clipped, turned,
    // moved off) it does, as without one.
    void setBackdrop(const Image *picture);
    // What Android's Back key and Escape do; returning false lets the system have the key.
    void onBack(std::function<bool()> handler) { m_onBack = std::move(handler); }
    // Every other key, Tab and Shift+Tab included, before the view's own handling; true
    // when it was used.
    void onKey(std::function<bool(const QKeyEvent &)> handler) { m_onKey = std::move(handler); }

signals:
    // The window has painted a frame of its own.
    void framePainted();
    // The window's size or its safe area changed: what shows is laid out for the new area.
    void layoutChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fitContent();
    // Whether the backdrop paints all of `rect` (scene units) opaquely in this frame.
    bool backdropCovers(const QRectF &rect) const;
    bool handleTouch(QEvent *event);
    bool handleMouse(QEvent *event);
    bool handleWheel(QEvent *event);

    QSizeF m_content;
    QSizeF m_phone;
    QPointer<const SafeArea> m_glass;
    QRectF m_safe;         // viewport pixels
    QMarginsF m_margins;   // viewport pixels between the window's edges and the safe area
    QPainterPath m_hidden; // content units
    bool m_drawsGlass = false;
    QRectF m_shown;
    QPointer<const Image> m_backdrop;
    TouchRouter &m_router;
    const AnimationClock &m_clock;
    bool m_mouseDown = false;
    QPointF m_lastMouse;
    QHash<int, QPointF> m_touches; // fingers down: id and last position, content units
    std::function<bool()> m_onBack;
    std::function<bool(const QKeyEvent &)> m_onKey;
};

} // namespace tl
