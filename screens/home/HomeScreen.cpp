#include "screens/home/HomeScreen.h"

#include "core/App.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Runtime.h"
#include "platform/TouchRouter.h"
#include "ui/SectionMenu.h"

#include <QLoggingCategory>
#include <cmath>

namespace {
// The slideshow's trace of every touch phase it is given, at debug level, which is off unless
// asked for: QT_LOGGING_RULES="tessaline.home.debug=true".
Q_LOGGING_CATEGORY(lcHome, "tessaline.home", QtInfoMsg)

constexpr double kIndicatorWidthV = 331;
constexpr double kIndicatorHeightV = 41;
constexpr double kIndicatorYOfH = 0.8;

QString slideFile(int n) {
    return QStringLiteral("imagens/bg%1.jpg").arg(n);
}

QString indicatorFile(int n) {
    return QStringLiteral("varios/p%1.png").arg(n);
}
} // namespace

QString HomeScreen::firstSlide() {
    return slideFile(1);
}

HomeScreen::HomeScreen(App &app)
    : AppScreen(app, QStringLiteral("scene1")) {}

void HomeScreen::build() {
    app.state.zo = 0;
    setV();
    m_current = 1;
    m_hasFocus = false;
    m_tween = {};

    setTitle(tr("Início"));
    tl::Group *g = root();
    m_background = rt.newImage(g, QStringLiteral("varios/fundo.png"), W, H);
    m_background->setPos(W / 2, H / 2);
    m_background->setName(QStringLiteral("slideshow"));
    fillScreen(m_background);
    m_background->setTouchHandler([this](const tl::TouchEvent &e) { return onTouch(e); });

    for (int n = 1; n <= kSlides; ++n) {
        auto *image = rt.newImage(g, slideFile(n), W, H);
        image->setPos(n == 1 ? 0.5 * W : 1.5 * W, 0.5 * H);
        image->setName(QStringLiteral("slide%1").arg(n));
        image->setAccessibleName(slideName(n));
        fillScreen(image, false);
        m_slides[size_t(n - 1)] = image;
    }
    for (tl::Image *image : m_slides) {
        connect(image, &QGraphicsObject::xChanged, this, &HomeScreen::updateSlides);
        connect(image, &tl::Image::failedToLoad, this, &HomeScreen::updateSlides);
    }

    m_indicator = rt.newImage(g, indicatorFile(1), kIndicatorWidthV * v(), kIndicatorHeightV * v());
    m_indicator->setPos(W / 2, kIndicatorYOfH * H);
    m_indicator->setName(QStringLiteral("indicator"));
    // A reader cannot swipe: it steps the slides through the indicator, each step the swipe's.
    m_indicator->setAccessibleName(tr("Fotografias"));
    m_indicator->setAccessibleSteps({kSlides, [this] { return m_current; },
                                     [this] { return slideName(m_current); },
                                     [this](int direction) { return step(direction); }});

    gotoSlide(1);

    FrameLook frame;
    frame.background = false;
    frame.home = true;
    // Every visit to home starts with a new, closed section menu.
    SectionMenu::of(app).renew();
    drawFrame(frame);
}

QVariantMap HomeScreen::keptThroughRelayout() const {
    return {{QStringLiteral("slide"), m_current}};
}

void HomeScreen::restoreAfterRelayout(const QVariantMap &kept) {
    gotoSlide(qBound(1, kept.value(QStringLiteral("slide"), 1).toInt(), kSlides));
    m_indicator->setFile(indicatorFile(m_current));
}

bool HomeScreen::onTouch(const tl::TouchEvent &event) {
    qCDebug(lcHome, "slides\t%s", qUtf8Printable(tl::phaseName(event.phase)));
    switch (event.phase) {
    case tl::Phase::Pressed:
        rt.router().setFocus(m_background, event.id);
        m_hasFocus = true;
        m_startPos = event.x();
        break;
    case tl::Phase::Moved:
        // The slides do not follow the finger; a new move only stops the last motion.
        if (m_hasFocus)
            m_tween.cancel();
        break;
    case tl::Phase::Released:
    case tl::Phase::Cancelled:
        if (!m_hasFocus)
            break;
        m_dragDistance = event.x() - m_startPos;
        if (m_dragDistance < -kSwipeThreshold && m_current < kSlides)
            nextSlide();
        else if (m_dragDistance > kSwipeThreshold && m_current > 1)
            previousSlide();
        else
            snapBack();
        if (event.phase == tl::Phase::Cancelled)
            snapBack();
        rt.router().clearFocus(event.id);
        m_hasFocus = false;
        m_indicator->setFile(indicatorFile(m_current));
        break;
    }
    return true;
}

QString HomeScreen::slideName(int n) const {
    return tr("Fotografia %1 de %2").arg(n).arg(kSlides);
}

bool HomeScreen::step(int direction) {
    // A finger on the slideshow owns it until it lifts.
    if (m_hasFocus)
        return false;
    if (direction > 0 && m_current < kSlides)
        nextSlide();
    else if (direction < 0 && m_current > 1)
        previousSlide();
    else
        return false;
    m_indicator->setFile(indicatorFile(m_current));
    return true;
}

tl::TweenHandle HomeScreen::slideTo(int n, double x) {
    return tl::tween(slide(n), "x", x, kSlideMs, tl::Easing::OutExpo);
}

void HomeScreen::gotoSlide(int n) {
    for (int k = 1; k <= kSlides; ++k)
        slide(k)->setX(k < n ? -0.5 * W : k > n ? 1.5 * W : 0.5 * W);
    m_current = n;
    placeNeighbours();
}

void HomeScreen::placeNeighbours(int sentOut) {
    // The slide just sent out keeps its place until its own motion takes it there: placed at
    // once, it would leave the first frame after the release with neither slide in view
    // (the incoming one moves only from the next frame).
    if (m_current < kSlides && m_current + 1 != sentOut)
        slide(m_current + 1)->setX(1.5 * W);
    if (m_current > 1 && m_current - 1 != sentOut)
        slide(m_current - 1)->setX(-0.5 * W);
    updateSlides();
}

bool HomeScreen::coversScreen(int n) const {
    // A slide spans W: at 0.5 W alone, or with the next one abutting on its right.
    constexpr double kAbutting = 1e-6; // units
    const double x = slide(n)->x();
    if (x == 0.5 * W)
        return slide(n)->opaqueAsFarAsKnown();
    if (n == kSlides || x <= -0.5 * W || x >= 0.5 * W ||
        std::abs(slide(n + 1)->x() - (x + W)) > kAbutting)
        return false;
    return slide(n)->opaqueAsFarAsKnown() && slide(n + 1)->opaqueAsFarAsKnown();
}

void HomeScreen::updateSlides() {
    bool covered = false;
    for (int n = 1; n <= kSlides; ++n) {
        tl::Image *s = slide(n);
        const bool onScreen = s->x() > -0.5 * W && s->x() < 1.5 * W;
        s->setVisible(onScreen || std::abs(n - m_current) <= 1);
        covered = covered || (onScreen && coversScreen(n));
    }
    // Two swipes ahead, the nearer first: a quick hand swipes again before the first slide has
    // come in. After what the display is about to show, and as the art's memory allows.
    for (const int away : {1, 2}) {
        for (const int n : {m_current - away, m_current + away}) {
            if (n >= 1 && n <= kSlides && !slide(n)->decoded())
                slide(n)->decodeAheadForLater();
        }
    }
    // Still touched for the swipes; only its drawing is saved while the slides hide it.
    m_background->setFlag(QGraphicsItem::ItemHasNoContents, covered);
}

void HomeScreen::nextSlide() {
    slideTo(m_current, -0.5 * W);
    m_tween = slideTo(m_current + 1, 0.5 * W);
    ++m_current;
    placeNeighbours(m_current - 1);
}

void HomeScreen::previousSlide() {
    slideTo(m_current, 1.5 * W);
    m_tween = slideTo(m_current - 1, 0.5 * W);
    --m_current;
    placeNeighbours(m_current + 1);
}

void HomeScreen::snapBack() {
    m_tween = slideTo(m_current, 0.5 * W);
    if (m_current > 1)
        m_tween = slideTo(m_current - 1, -0.5 * W);
    if (m_current < kSlides)
        m_tween = slideTo(m_current + 1, 1.5 * W);
}
