#pragma once

#include <QAnimationDriver>
#include <QElapsedTimer>
#include <QTimer>

namespace tl {

// The one clock behind every animation. In the app it runs on real time and ticks at 30
// frames per second; in tests and the script mode it is manual and moves only when told,
// by exact milliseconds.
class AnimationClock : public QAnimationDriver {
    Q_OBJECT
public:
    enum class Mode { Real, Manual };
    static constexpr int kFrameMs = 33; // 30 frames per second

    explicit AnimationClock(Mode mode, QObject *parent = nullptr);

    Mode mode() const { return m_mode; }
    // Milliseconds since the clock was made: virtual time in manual mode.
    qint64 now() const;

    // Manual mode: moves time on by ms, running every frame in between (at most 16 ms apart)
    // and everything the frames post.
    void advanceBy(qint64 ms);
    // Manual mode: one frame of the app, as the ticker makes it in the window: time moves on by
    // kFrameMs at once, the animations advance once, and what that posts runs (the window's
    // one paint). Over the same time advanceBy() advances two or three times, and a window
    // may paint after each.
    void advanceFrame();
    // Runs what is queued (animation starts, deferred deletions) without moving time.
    void flush();

    qint64 elapsed() const override;
    // Moves every animation on to now, then says so.
    void advance() override;

signals:
    // The animations have moved on: a frame's motions are done.
    void advanced();

protected:
    void start() override;
    void stop() override;

private:
    Mode m_mode;
    QElapsedTimer m_wall;
    QTimer m_ticker;
    qint64 m_runStart = 0; // now() when the driver last started
    qint64 m_virtual = 0;  // manual mode's total
};

} // namespace tl
