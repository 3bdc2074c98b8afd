#include "tests/support/XServer.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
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
