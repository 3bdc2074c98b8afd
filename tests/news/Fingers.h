#pragma once

#include <QMap>
#include <QPointF>
#include <QTest>

class TestApp;

// Real fingers on the app's view: touch events go through the window system, Qt's widget
// delivery and the view, as a phone's would. Points are content units; touches land on whole
// pixels, and only inside the offscreen screen (800 x 600 pixels).
class Fingers {
public:
    explicit Fingers(TestApp &app);

    void press(QPointF pos, int id);
    void move(QPointF pos, int id);
    void release(QPointF pos, int id);
    // The system cancels every finger at once.
    void cancel();
    void tap(QPointF pos, int id = 1);
    // Every finger moves from its start to its end together, in `steps` frames 16 ms apart.
    void moveAll(const QMap<int, QPointF> &to, int steps = 5);

private:
    QPoint pixel(QPointF content) const;
    // Fingers that stay put this frame are reported as stationary, as a phone does.
    void holdOthers(int id);
    void commit();

    TestApp &m_app;
    QPointingDevice *m_device;
    QTest::QTouchEventWidgetSequence m_sequence;
    QMap<int, QPointF> m_down;
};
