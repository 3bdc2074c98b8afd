#include "bench/WindowServer.h"

#include <QStandardPaths>

namespace {
// How long the server may take to name its display, ms of wall time.
constexpr int kStartGuardMs = 30 * 1000;
} // namespace

WindowServer::~WindowServer() {
    stop();
}

QString WindowServer::program() {
    return QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
}

QString WindowServer::start(QSize size) {
    stop();
    const QString xvfb = program();
    if (xvfb.isEmpty())
        return QStringLiteral("no Xvfb (Debian: xvfb)");
    m_process.start(
        xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
               QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
               QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_process.waitForStarted())
        return QStringLiteral("Xvfb did not start");
    // The server writes its display's number on the descriptor once it takes clients.
    QByteArray line;
    while (!line.contains('\n') && m_process.waitForReadyRead(kStartGuardMs))
        line += m_process.readAllStandardOutput();
    bool ok = false;
    const int number = line.trimmed().toInt(&ok);
    if (!ok) {
        const QString why = QString::fromLocal8Bit(m_process.readAllStandardError()).trimmed();
        stop();
        return QStringLiteral("Xvfb named no display: %1").arg(why);
    }
    m_display = QStringLiteral(":%1").arg(number);
    return {};
}

void WindowServer::stop() {
    m_display.clear();
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished())
        m_process.kill();
    m_process.waitForFinished();
}
