#include "screens/news/ArticleScreen.h"

#include "core/App.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/ImageButton.h"
#include "platform/Runtime.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"
#include "platform/System.h"
#include "platform/TouchRouter.h"
#include "screens/news/ArticlePage.h"
#include "screens/news/NewsListScreen.h"
#include "screens/news/TouchMarker.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kResetSide = 45; // units, whatever the screen
constexpr double kResetXOfW = 0.875;
constexpr double kResetYOfH = 0.93;
constexpr double kBackSideOfW = 0.1;
constexpr double kBackInsetOfSide = 0.6; // from the right and the top edge

// The clipping may always be moved, scaled and turned.
constexpr bool kRotationLock = false;
constexpr bool kScaleLock = false;
} // namespace

ArticleScreen::ArticleScreen(App &app, const ArticlePage &page)
    : AppScreen(app, QString::fromLatin1(page.scene))
    , m_page(page) {}

void ArticleScreen::build() {
    setV();
    app.state.zo = 0;
    m_touches.clear();

    FrameLook frame;
    frame.highlight = Section::News;
    frame.compact = true;
    drawFrame(frame);
    const QString title = NewsListScreen::spokenTitle(m_page.listPosition);
    setTitle(title);

    tl::Group *g = root();
    // Covers the frame; it takes no touches, so they reach the app-wide handler.
    auto *backdrop = rt.newImage(g, QStringLiteral("varios/fundo3.jpg"), W, H);
    backdrop->setPos(W / 2, H / 2);
    backdrop->setName(QStringLiteral("backdrop"));
    fillScreen(backdrop);
    coverWith(backdrop);

    rt.system().hideStatusBar();
    // From the first article page on, for the rest of the run.
    rt.router().setMultitouch(true);

    const QSizeF size = m_page.size(W, H);
    m_clipping = rt.newImage(g, QString::fromLatin1(m_page.image), size.width(), size.height());
    m_clipping->setPos(m_page.startCentre(W, H));
    m_clipping->setName(QStringLiteral("clipping"));
    // Two thirds of it and more lie off the screen: its art is the part that shows.
    m_clipping->setShownPartOnly(true);
    m_clipping->setMovable(true);
    //: %1 is the article's title.
    m_clipping->setAccessibleName(tr("Recorte de imprensa: %1").arg(title));

    if (rt.system().isSimulator())
        rt.router().setAppTapHandler([this](const tl::TapEvent &e) { return tap(e); });
    else
        rt.router().setAppTouchHandler([this](const tl::TouchEvent &e) { return touch(e); });

    auto *reset = rt.newButton(g, QStringLiteral("botoes/reset.png"),
                               QStringLiteral("botoes/reseton.png"), kResetSide, kResetSide);
    reset->setPos(kResetXOfW * W, kResetYOfH * H);
    reset->setName(QStringLiteral("reset"));
    reset->setAccessibleName(tr("Repor o recorte"));
    reset->onRelease(
        [this](const tl::TouchEvent &) { rebuildWithFade(kResetFadeMs, kResetFadeMs); });

    const double backSide = kBackSideOfW * W;
    auto *back = rt.newButton(g, QStringLiteral("botoes/back2.png"),
                              QStringLiteral("botoes/back2on.png"), backSide, backSide);
    back->setPos(W - kBackInsetOfSide * backSide, kBackInsetOfSide * backSide);
    back->setName(QStringLiteral("back"));
    back->setAccessibleName(tr("Voltar às notícias"));
    const auto goBack = [this] { go(QStringLiteral("noticias")); };
    setBackAction(goBack);
    back->onRelease([goBack](const tl::TouchEvent &) { goBack(); });
}

void ArticleScreen::ownTearDown() {
    // A rebuild (reset, language switch) keeps the markers for the new build; once the page
    // is left they go with it, so that none can act on a page that is gone.
    if (rt.scenes().currentScreen() != this)
        removeMarkers();
}

void ArticleScreen::endGesture() {
    const QList<pinchlib::TouchPoint> none;
    pinchlib::doPinchZoom(m_clipping, &none, kRotationLock, kScaleLock);
}

bool ArticleScreen::touch(const tl::TouchEvent &event) {
    switch (event.phase) {
    case tl::Phase::Pressed:
        // A new finger starts a new gesture from where the clipping stands.
        endGesture();
        devPinch(event, TouchChange::Update);
        break;
    case tl::Phase::Moved:
        devPinch(event, TouchChange::Update);
        break;
    case tl::Phase::Released:
    case tl::Phase::Cancelled:
        endGesture();
        devPinch(event, TouchChange::Remove);
        break;
    }
    return true;
}

void ArticleScreen::devPinch(const tl::TouchEvent &event, TouchChange change) {
    const auto entry =
        std::find_if(m_touches.begin(), m_touches.end(),
                     [&](const pinchlib::TouchPoint &p) { return p.id == event.id; });
    if (change == TouchChange::Update) {
        const pinchlib::TouchPoint point{event.x(), event.y(), event.id};
        if (entry != m_touches.end())
            *entry = point;
        else
            m_touches.append(point);
    } else if (entry != m_touches.end()) {
        m_touches.erase(entry);
    }
    pinchlib::doPinchZoom(m_clipping, &m_touches, kRotationLock, kScaleLock);
    followFingers(event.phase == tl::Phase::Moved, !m_touches.isEmpty());
}

bool ArticleScreen::tap(const tl::TapEvent &event) {
    addMarker(event.pos);
    simPinch(false);
    return true;
}

TouchMarker *ArticleScreen::addMarker(QPointF at) {
    // One more than any marker down: two put down in the same millisecond are two fingers
    // to the pinch, and markers kept through a rebuild keep theirs.
    qint64 id = 0;
    for (const TouchMarker *down : std::as_const(m_markers)) {
        if (down)
            id = qMax(id, down->id());
    }
    auto *marker = new TouchMarker(id + 1, rt.stage().root());
    m_markers.append(marker);
    marker->setPos(at);
    marker->setTapHandler([this, marker](const tl::TapEvent &) { return onMarkerTap(marker); });
    marker->setTouchHandler(
        [this, marker](const tl::TouchEvent &e) { return onMarkerTouch(marker, e); });
    return marker;
}

bool ArticleScreen::onMarkerTap(TouchMarker *marker) {
    // Off the display at once, so no later touch reaches it; its handlers go with it.
    m_markers.removeAll(marker);
    marker->discard();
    simPinch(false);
    return true;
}

bool ArticleScreen::onMarkerTouch(TouchMarker *marker, const tl::TouchEvent &event) {
    switch (event.phase) {
    case tl::Phase::Pressed:
        rt.router().setFocus(marker, event.id);
        break;
    case tl::Phase::Moved:
        marker->setPos(event.pos);
        break;
    case tl::Phase::Released:
    case tl::Phase::Cancelled:
        marker->setPos(event.pos);
        rt.router().clearFocus(event.id);
        break;
    }
    simPinch(event.phase != tl::Phase::Pressed);
    return true;
}

void ArticleScreen::simPinch(bool moved) {
    QList<pinchlib::TouchPoint> points;
    for (const TouchMarker *down : std::as_const(m_markers)) {
        if (down)
            points.append(down->touchPoint());
    }
    pinchlib::doPinchZoom(m_clipping, &points, kRotationLock, kScaleLock);
    followFingers(moved, !points.isEmpty());
}

void ArticleScreen::followFingers(bool moved, bool anyDown) {
    // Markers or fingers resting on it leave it sharp, from art for how it stands.
    if (!anyDown)
        m_clipping->fingersLifted();
    else if (moved)
        m_clipping->fingersMoved();
}

void ArticleScreen::removeMarkers() {
    for (TouchMarker *down : std::as_const(m_markers)) {
        if (down)
            down->discard();
    }
    m_markers.clear();
}
