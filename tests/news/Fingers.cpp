/*
 * Plays touch gestures into the stage's viewport through one QTest touch sequence. A press, move
 * or release adds its own finger and the others still down to that sequence, then sends them as
 * one event and flushes the clock. The fingers that are down are kept with their content
 * positions, from which later moves start.
 */
#include "tests/news/Fingers.h"

#include "platform/Clock.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/support/TestApp.h"

#include <QApplication>
#include <QTouchEvent>

namespace {
constexpr int kFrameMs = 16;
}

// The sequence is made without auto-commit, so its points wait for commit().
Fingers::Fingers(TestApp &app)
    : m_app(app)
    , m_device(QTest::createTouchDevice())
    , m_sequence(QTest::touchEvent(app.app().rt().stage().view().viewport(), m_device, false)) {}

// Rounded to whole pixels only here; m_down keeps the exact position.
QPoint Fingers::pixel(QPointF content) const {
    return m_app.app().rt().stage().view().toViewport(content).toPoint();
}

void Fingers::holdOthers(int id) {
    for (auto it = m_down.cbegin(); it != m_down.cend(); ++it) {
        if (it.key() != id)
            m_sequence.stationary(it.key());
    }
}

void Fingers::commit() {
    m_sequence.commit();
    m_app.app().rt().clock().flush();
}

void Fingers::press(QPointF pos, int id) {
    holdOthers(id);
    m_sequence.press(id, pixel(pos));
    m_down.insert(id, pos);
    commit();
}

void Fingers::move(QPointF pos, int id) {
    holdOthers(id);
    m_sequence.move(id, pixel(pos));
    m_down.insert(id, pos);
    commit();
}

void Fingers::release(QPointF pos, int id) {
    holdOthers(id);
    m_sequence.release(id, pixel(pos));
    m_down.remove(id);
    commit();
}

void Fingers::cancel() {
    QTouchEvent event(QEvent::TouchCancel, m_device);
    QApplication::sendEvent(m_app.app().rt().stage().view().viewport(), &event);
    // Otherwise the next event would still hold the cancelled fingers as stationary.
    m_down.clear();
    m_app.app().rt().clock().flush();
}

void Fingers::tap(QPointF pos, int id) {
    press(pos, id);
    release(pos, id);
}

void Fingers::moveAll(const QMap<int, QPointF> &to, int steps) {
    // Copied because m_down changes at each step: 100 to 140 in 4 steps gives 110, 120, 130, 140.
    const QMap<int, QPointF> from = m_down;
    for (int i = 1; i <= steps; ++i) {
        m_app.wait(kFrameMs);
        for (auto it = to.cbegin(); it != to.cend(); ++it) {
            const QPointF start = from.value(it.key());
            const QPointF p = start + (it.value() - start) * (double(i) / steps);
            m_sequence.move(it.key(), pixel(p));
            m_down.insert(it.key(), p);
        }
        for (auto it = m_down.cbegin(); it != m_down.cend(); ++it) {
            if (!to.contains(it.key()))
                m_sequence.stationary(it.key());
        }
        // One commit a step, so all fingers move in the same event.
        commit();
    }
}
