#pragma once

#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// A desktop of the tests' own for a screen reader: an X server (Xvfb) on a free display, a
// session bus (dbus-launch) and on it the accessibility bus (at-spi-bus-launcher, started
// through the bus as a desktop starts it), with accessibility switched on as a reader
// running switches it on. Each is stopped by its process id, the last started first.
class AtSpiSession {
public:
    AtSpiSession();
    ~AtSpiSession();

    // Starts it all with a screen of `screen` pixels; empty once it runs, else why it cannot
    // (a program missing or failing), and then nothing of it is left running.
    QString start(QSize screen);
    void stop();

    QString display() const { return m_display; }
    QString sessionBus() const { return m_busAddress; }
    QString runtimeDir() const { return m_runtime.path(); }

private:
    // Runs a D-Bus call on the session bus; its printed reply, or why it failed.
    bool sessionCall(const QStringList &args, QString *out);

    QTemporaryDir m_runtime; // XDG_RUNTIME_DIR: the buses' sockets
    QProcess m_xvfb;
    QString m_display;
    QString m_busAddress;
    qint64 m_busPid = 0;
    qint64 m_launcherPid = 0;
};
