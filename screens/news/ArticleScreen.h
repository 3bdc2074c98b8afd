#pragma once

#include "ui/AppScreen.h"
#include "screens/news/PinchLib.h"

#include <QList>
#include <QPointer>

struct ArticlePage;
class TouchMarker;
namespace tl {
class Image;
struct TapEvent;
struct TouchEvent;
} // namespace tl

// news1 … news18: one press clipping over a plain backdrop, moved, scaled and turned with
// the fingers. On a device real touches drive it; in the desktop simulator a tap puts down a
// marker that stands for a finger, dragging a marker moves that finger and a tap on it lifts
// it. A reset button rebuilds the page, a back button returns to the news list.
class ArticleScreen : public AppScreen {
    Q_OBJECT
public:
    static constexpr int kResetFadeMs = 500; // each way

    ArticleScreen(App &app, const ArticlePage &page);

protected:
    void build() override;
    void ownTearDown() override;

private:
    // The app-wide handlers: tap in the desktop simulator, touch on a device.
    bool tap(const tl::TapEvent &event);
    bool touch(const tl::TouchEvent &event);
    // Feed the pinch zoom with the markers, or with the touch list after one touch changed;
    // `moved`: a marker or a finger moved.
    void simPinch(bool moved);
    enum class TouchChange { Update, Remove };
    void devPinch(const tl::TouchEvent &event, TouchChange change);
    void endGesture();
    // The clipping is drawn fast while fingers move it, sharp once they rest or lift.
    void followFingers(bool moved, bool anyDown);

    TouchMarker *addMarker(QPointF at);
    bool onMarkerTap(TouchMarker *marker);
    bool onMarkerTouch(TouchMarker *marker, const tl::TouchEvent &event);
    void removeMarkers();

    const ArticlePage &m_page;
    tl::Image *m_clipping = nullptr;
    QList<pinchlib::TouchPoint> m_touches; // fingers down, in the order they went down
    // Markers down, in the order they went down; they stay through a rebuild of the page.
    QList<QPointer<TouchMarker>> m_markers;
};
