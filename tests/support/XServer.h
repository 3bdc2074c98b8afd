#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// An X server of a test's own (Xvfb) on a free display, its screen kept in a file as it draws,
// so that a test can read back what a real window shows.
class XServer {
public:
    // Starts a server whose one screen is `size` device pixels, 24 bits deep; false if it could
    // not (the program is missing, or named no display within `guardMs`).
    bool start(const QString &program, QSize size, int guardMs);
    ~XServer();

    QString display() const { return m_display; }
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }
    // A rectangle of the screen as it is now; null if it cannot be read.
    QImage grab(const QRect &rect) const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_display;
};
