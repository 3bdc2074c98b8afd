#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>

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
    // A client command (xdotool, xprop) run to its end on this display within `guardMs`: its
    // standard output, or nothing if it failed.
    std::optional<QString> command(const QString &program, const QStringList &args,
                                   int guardMs) const;
    // Where window `id` stands on the screen, as `xdotool` reports it; null if it cannot say.
    QRect windowGeometry(const QString &xdotool, const QString &id, int guardMs) const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_display;
};

// Whether two pixels differ by more than `slack` in some channel: a window and an offscreen
// shot that one raster engine draws differ by its rounding alone.
bool pixelsDiffer(QRgb p, QRgb q, int slack);
// The share of the pixels of two images that differ so; 1 where their sizes differ.
double differingShare(const QImage &a, const QImage &b, int slack);

// A program showing its windows on an XServer, run beside the test (not to its end) and
// stopped when this goes. Declare it after the server, so that it stops first.
class XClient {
public:
    // Starts `program` on the server's display through Qt's xcb platform, with no Wayland
    // display and a runtime folder of its own; `adjust` may change the environment further.
    // Its errors go to the test's. False if it did not start.
    bool start(const XServer &server, const QString &program, const QStringList &args,
               const std::function<void(QProcessEnvironment &)> &adjust = {});
    // The app's own binary, as `tessaline --screen WxH` with the tests' art and settings.
    bool startApp(const XServer &server, QSize screen);
    ~XClient();

    QProcess &process() { return m_process; }
    // The first shown window of the class, found with `xdotool` once mapped; empty if none
    // came within `guardMs` or the program ended first.
    QString waitForWindow(const QString &xdotool, const QString &windowClass, int guardMs);

private:
    QString m_display;
    QTemporaryDir m_runtime;
    QProcess m_process;
};
