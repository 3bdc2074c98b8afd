/*
 * Holds a paint tally that starts at zero and has no reset; a stretch is the difference of two
 * readings.
 */
#pragma once

#include <QObject>

class QWidget;

// Counts the frames a widget paints.
class FrameCounter : public QObject {
    Q_OBJECT
public:
    explicit FrameCounter(QWidget *widget, QObject *parent = nullptr);

    int frames() const { return m_frames; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_frames = 0;
};
