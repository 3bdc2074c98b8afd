#include "platform/FirstFrameExit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace tl {

FirstFrameExit::FirstFrameExit(QWidget *widget, QObject *parent)
    : QObject(parent) {
    widget->installEventFilter(this);
}

bool FirstFrameExit::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // Queued: the paint this event starts, and the flush that follows it in the same
        // pass, run to their end first.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                std::fflush(nullptr);
                std::_Exit(0);
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tl
