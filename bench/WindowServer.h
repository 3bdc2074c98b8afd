#pragma once

#include <QProcess>
#include <QSize>
#include <QString>

// A real window system for the figures taken in a real window: an X server of the run's own
// (Xvfb, as CI can run it) on a free display, stopped with the run.
class WindowServer {
public:
    WindowServer() = default;
    WindowServer(const WindowServer &) = delete;
    WindowServer &operator=(const WindowServer &) = delete;
    ~WindowServer();

    // The server's program, or empty when the machine has none.
    static QString program();
    // Starts a server whose one screen is `size` pixels, 24 bits deep; an empty string when
    // it started, else why not.
    QString start(QSize size);
    void stop();
    bool running() const { return !m_display.isEmpty(); }
    // The DISPLAY of its clients.
    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};
