#include "bench/FirstFrameExit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

FirstFrameExit::FirstFrameExit(QWidget *widget, QObject *parent)
    : QObject(parent) {
    widget->installEventFilter(this);
}

bool FirstFrameExit::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // Queued: the paint this event starts, and its flush, run to their end first.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
