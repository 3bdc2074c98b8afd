/*
 * Serves the screens' requests to the system: URL opening, full screen on phones, and clock
 * reading.
 */
#include "platform/System.h"

#include "platform/Clock.h"

#include <QDesktopServices>
#include <QWidget>

namespace tl {

System::System(const AnimationClock &clock, bool simulator, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_simulator(simulator) {}

bool System::openUrl(const QString &url) {
    // Recorded before the launching check, so a headless run, which gets false, still lists the
    // URL.
    m_opened.append(url);
    if (!m_launching)
        return false;
    return QDesktopServices::openUrl(QUrl(url));
}

void System::hideStatusBar() {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    if (m_window)
        m_window->showFullScreen();
#endif
}

qint64 System::millis() const {
    return m_clock.now();
}

} // namespace tl
