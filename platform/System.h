#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace tl {

class AnimationClock;

// The system services the screens use: URL opening (never through a shell), whether this
// is the desktop simulator or a device, the status bar, and the app's millisecond clock.
class System : public QObject {
    Q_OBJECT
public:
    System(const AnimationClock &clock, bool simulator, QObject *parent = nullptr);

    // Hands a URL to the system and records it as given. Returns what the system answered.
    bool openUrl(const QString &url);
    QStringList openedUrls() const { return m_opened; }
    // When off (headless runs), URLs are only recorded.
    void setLaunching(bool on) { m_launching = on; }

    bool isSimulator() const { return m_simulator; }
    void setStatusBarWindow(QWidget *window) { m_window = window; }
    // Hides the status bar: full screen on a phone, nothing on a desktop.
    void hideStatusBar();
    qint64 millis() const;

private:
    const AnimationClock &m_clock;
    bool m_simulator;
    bool m_launching = true;
    QWidget *m_window = nullptr;
    QStringList m_opened;
};

} // namespace tl
