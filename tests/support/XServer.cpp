#include "tests/support/XServer.h"

#include "tests/support/TestProcess.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <cstring>

bool XServer::start(const QString &program, QSize size, int guardMs) {
    if (!m_dir.isValid())
        return false;
    m_process.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                              QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                              QStringLiteral("-fbdir"), m_dir.path(), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_process.waitForStarted())
        return false;
    // The server writes its display's number on the descriptor once it takes clients.
    QByteArray line;
    while (!line.contains('\n') && m_process.waitForReadyRead(guardMs))
        line += m_process.readAllStandardOutput();
    bool ok = false;
    const int number = line.trimmed().toInt(&ok);
    if (!ok)
        return false;
    m_display = QStringLiteral(":%1").arg(number);
    return true;
}

XServer::~XServer() {
    m_process.terminate();
    if (!m_process.waitForFinished())
        m_process.kill();
    m_process.waitForFinished();
}

QImage XServer::grab(const QRect &rect) const {
    // The screen file is in XWD form: a header of big-endian words, a colour table, the pixels.
    QFile file(QDir(m_dir.path()).filePath(QStringLiteral("Xvfb_screen0")));
    if (!file.open(QIODevice::ReadOnly) || file.size() < 100)
        return {};
    const uchar *data = file.map(0, file.size());
    if (!data)
        return {};
    const auto word = [data](int i) { return qFromBigEndian<quint32>(data + 4 * i); };
    const quint32 headerSize = word(0), width = word(4), height = word(5), msbFirst = word(7),
                  bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
    const qint64 pixels = qint64(headerSize) + qint64(colours) * 12;
    if (bitsPerPixel != 32 || msbFirst != 0 ||
        !QRect(0, 0, int(width), int(height)).contains(rect) ||
        pixels + qint64(bytesPerLine) * height > file.size())
        return {};
    QImage out(rect.size(), QImage::Format_RGB32);
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(out.scanLine(y),
                    data + pixels + qint64(rect.y() + y) * bytesPerLine + qint64(rect.x()) * 4,
                    std::size_t(rect.width()) * 4);
    return out;
}

std::optional<QString> XServer::command(const QString &program, const QStringList &args,
                                        int guardMs) const {
    const ProcessOutcome r = TestProcess(program, args)
                                 .setEnv(QStringLiteral("DISPLAY"), m_display)
                                 .guard(guardMs)
                                 .run();
    if (r.status != 0)
        return std::nullopt;
    return r.out;
}

QRect XServer::windowGeometry(const QString &xdotool, const QString &id, int guardMs) const {
    QMap<QString, int> g;
    const QString shell =
        command(xdotool, {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id},
                guardMs)
            .value_or(QString());
    for (const QString &line : shell.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        g.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1).toInt());
    return QRect(g.value(QStringLiteral("X")), g.value(QStringLiteral("Y")),
                 g.value(QStringLiteral("WIDTH")), g.value(QStringLiteral("HEIGHT")));
}

bool pixelsDiffer(QRgb p, QRgb q, int slack) {
    return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                     std::abs(qBlue(p) - qBlue(q))}) > slack;
}

double differingShare(const QImage &a, const QImage &b, int slack) {
    if (a.isNull() || a.size() != b.size())
        return 1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            differing += pixelsDiffer(p[col], q[col], slack);
    }
    return double(differing) / (double(x.width()) * x.height());
}

bool XClient::start(const XServer &server, const QString &program, const QStringList &args,
                    const std::function<void(QProcessEnvironment &)> &adjust) {
    m_display = server.display();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    if (adjust)
        adjust(env);
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, args);
    return m_runtime.isValid() && m_process.waitForStarted();
}

bool XClient::startApp(const XServer &server, QSize screen) {
    return start(server, QStringLiteral(TESSALINE_BINARY),
                 QStringList{QStringLiteral("--screen"),
                             QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height())} +
                     testFileArgs());
}

XClient::~XClient() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished())
        m_process.kill();
    m_process.waitForFinished();
}

QString XClient::waitForWindow(const QString &xdotool, const QString &windowClass, int guardMs) {
    QString window;
    // Ended by the guard, the window is still empty: the caller says so.
    (void)QTest::qWaitFor(
        [&] {
            const ProcessOutcome found =
                TestProcess(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--class"), windowClass})
                    .setEnv(QStringLiteral("DISPLAY"), m_display)
                    .guard(guardMs)
                    .run();
            window = found.status == 0 ? found.out.section(QLatin1Char('\n'), 0, 0).trimmed()
                                       : QString();
            return !window.isEmpty() || m_process.state() == QProcess::NotRunning;
        },
        guardMs);
    return window;
}
