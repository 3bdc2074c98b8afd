/*
 * Tallies a widget's paint events through an event filter and passes each event on to the widget
 * unchanged.
 */
#include "bench/FrameCounter.h"

#include <QEvent>
#include <QWidget>

FrameCounter::FrameCounter(QWidget *widget, QObject *parent)
    : QObject(parent) {
    widget->installEventFilter(this);
}

bool FrameCounter::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint)
        ++m_frames;
    return QObject::eventFilter(watched, event);
}
