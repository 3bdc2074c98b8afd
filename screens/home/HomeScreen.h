#pragma once

#include "ui/AppScreen.h"

#include <array>

namespace tl {
class Image;
struct TouchEvent;
} // namespace tl

// scene1: eight photographs to swipe through, a page indicator, and the frame whose home
// button opens and closes the section menu.
class HomeScreen : public AppScreen {
    Q_OBJECT
public:
    static constexpr int kSlides = 8;
    static constexpr double kSwipeThreshold = 40; // units
    static constexpr int kSlideMs = 400;
    // The slide home opens on, the largest picture of the app's first frame.
    static QString firstSlide();

    explicit HomeScreen(App &app);

    int currentSlide() const override { return m_current; }

protected:
    void build() override;
    // The slide showing stays when the screen is built for a new content area.
    QVariantMap keptThroughRelayout() const override;
    void restoreAfterRelayout(const QVariantMap &kept) override;

private:
    bool onTouch(const tl::TouchEvent &event);
    void gotoSlide(int n);
    void nextSlide();
    void previousSlide();
    void snapBack();
    // A reader's step through the indicator: +1 as a swipe to the left, -1 to the right.
    bool step(int direction);
    QString slideName(int n) const;
    // Places the current slide's neighbours at once, all but `sentOut` (0: none), which its
    // own motion takes away.
    void placeNeighbours(int sentOut = 0);
    // Shows only the slides that can be seen now or come in next, decodes the next two on
    // either side ahead, and lets the background draw only where the slides leave it
    // uncovered.
    void updateSlides();
    tl::Image *slide(int n) const { return m_slides[size_t(n - 1)]; }
    bool coversScreen(int n) const;
    tl::TweenHandle slideTo(int n, double x);

    std::array<tl::Image *, kSlides> m_slides{};
    tl::Image *m_background = nullptr;
    tl::Image *m_indicator = nullptr;
    int m_current = 1;
    bool m_hasFocus = false;
    double m_startPos = 0;
    double m_dragDistance = 0;
    tl::TweenHandle m_tween; // the slide animation started last
};
