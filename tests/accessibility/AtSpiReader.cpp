/*
 * Runs the AT-SPI client as a child process and talks to it over its pipes, one JSON object a line
 * each way. start() launches it and takes its greeting; after that each public request sends one
 * command through ask() and unpacks the line that comes back. Answers are matched to commands by
 * order alone, and m_pending carries bytes read but not yet used from one request to the next.
 */
#include "tests/accessibility/AtSpiReader.h"

#include <QAccessible>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

namespace {

// Guards only: how long the client may take on a loaded machine before it counts as gone.
constexpr int kAnswerGuardMs = 120 * 1000;

// A missing key reads as an empty string or list. Extents and value stay unset instead, so that no
// place and no value remain distinct from a box at 0, 0 and a value of 0.
AtSpiReader::Node nodeOf(const QJsonObject &row) {
    AtSpiReader::Node n;
    n.path = row.value(QStringLiteral("path")).toString();
    n.role = row.value(QStringLiteral("role")).toString();
    n.name = row.value(QStringLiteral("name")).toString();
    n.description = row.value(QStringLiteral("description")).toString();
    for (const QJsonValue &s : row.value(QStringLiteral("states")).toArray())
        n.states.append(s.toString());
    const QJsonArray box = row.value(QStringLiteral("extents")).toArray();
    if (box.size() == 4)
        n.extents = QRect(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt());
    for (const QJsonValue &c : row.value(QStringLiteral("children")).toArray())
        n.children.append(c.toString());
    if (row.contains(QStringLiteral("value")))
        n.value = row.value(QStringLiteral("value")).toDouble();
    return n;
}

QList<AtSpiReader::Node> nodesOf(const QJsonValue &rows) {
    QList<AtSpiReader::Node> nodes;
    for (const QJsonValue &row : rows.toArray())
        nodes.append(nodeOf(row.toObject()));
    return nodes;
}

} // namespace

AtSpiReader::AtSpiReader() = default;

AtSpiReader::~AtSpiReader() {
    if (m_client.state() == QProcess::NotRunning)
        return;
    // This wait runs the app's events, so a call the client still has open to the app can be
    // answered while it leaves; a blocking wait would hold up both sides.
    m_client.write("{\"cmd\": \"quit\"}\n");
    m_client.closeWriteChannel();
    if (!QTest::qWaitFor([this] { return m_client.state() == QProcess::NotRunning; },
                         kAnswerGuardMs))
        m_client.kill();
    m_client.waitForFinished();
}

// The last part is the interface's id in decimal, so an id of 2147483649 ends the path in
// /2147483649. The tests cut it off again to find the interface.
QString AtSpiReader::pathOf(QAccessibleInterface *iface) {
    return QStringLiteral("/org/a11y/atspi/accessible/") +
           QString::number(QAccessible::uniqueId(iface));
}

QString AtSpiReader::start() {
    if (!QFileInfo(QStringLiteral(TESSALINE_SYSTEM_PYTHON)).isExecutable())
        return QStringLiteral("no system Python to run the AT-SPI client (Debian: python3)");
    // The client's error output goes straight to the tests' own, which leaves its standard output
    // to the JSON lines.
    m_client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_client.start(QStringLiteral(TESSALINE_SYSTEM_PYTHON),
                   {QStringLiteral(TESSALINE_ATSPI_CLIENT),
                    QString::number(QCoreApplication::applicationPid())});
    if (!m_client.waitForStarted(kAnswerGuardMs))
        return QStringLiteral("the AT-SPI client did not start");
    // An empty command writes nothing and only waits for a line: the client's greeting.
    const QJsonObject hello = ask({});
    if (hello.value(QStringLiteral("ready")).toBool())
        return {};
    // The error is the client's own or the one ask() makes up when no line came; the last text
    // covers a greeting with neither "ready" nor "error".
    const QString why = hello.value(QStringLiteral("error")).toString();
    return why.isEmpty() ? QStringLiteral("the AT-SPI client never listened") : why;
}

QJsonObject AtSpiReader::ask(const QJsonObject &command) {
    if (!command.isEmpty())
        m_client.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    // The app's events run meanwhile, woken as they come: the client's calls reach it and
    // are answered at once.
    QEventLoop waiting;
    const auto read = [this, &waiting] {
        m_pending += m_client.readAllStandardOutput();
        if (m_pending.contains('\n'))
            waiting.quit();
    };
    QObject::connect(&m_client, &QProcess::readyReadStandardOutput, &waiting, read);
    QObject::connect(&m_client, &QProcess::finished, &waiting, &QEventLoop::quit);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &waiting, &QEventLoop::quit);
    // The line may have arrived before the signals were connected, and no signal would come for it
    // again.
    read();
    // A client that has already ended emits no second finished signal, so waiting for it would
    // last the whole guard.
    if (!m_pending.contains('\n') && m_client.state() != QProcess::NotRunning) {
        guard.start(kAnswerGuardMs);
        waiting.exec();
    }
    const qsizetype end = m_pending.indexOf('\n');
    if (end < 0)
        return {{QStringLiteral("error"), QStringLiteral("the AT-SPI client gave no answer")}};
    const QByteArray line = m_pending.left(end);
    // Only the first line is taken. With "{A}\n{B" pending, end is 3, "{A}" is parsed and "{B"
    // stays for the next call.
    m_pending.remove(0, end + 1);
    // A line that is not a JSON object becomes an empty object, which callers read as false or as
    // empty lists.
    return QJsonDocument::fromJson(line).object();
}

// An answer without events, as from a client that has ended, gives an empty list, just as when
// nothing was sent.
QList<AtSpiReader::Event> AtSpiReader::sync() {
    QList<Event> events;
    const QJsonObject answer = ask({{QStringLiteral("cmd"), QStringLiteral("sync")}});
    for (const QJsonValue &v : answer.value(QStringLiteral("events")).toArray()) {
        const QJsonObject e = v.toObject();
        events.append({e.value(QStringLiteral("type")).toString(),
                       e.value(QStringLiteral("source")).toString(),
                       e.value(QStringLiteral("detail1")).toInt(),
                       e.value(QStringLiteral("child")).toString()});
    }
    return events;
}

// Both lists are empty when the client gave no answer; the tests check the fresh one before
// comparing.
AtSpiReader::Snapshot AtSpiReader::snapshot(const QString &windowPath) {
    const QJsonObject answer = ask({{QStringLiteral("cmd"), QStringLiteral("snapshot")},
                                    {QStringLiteral("window"), windowPath}});
    return {nodesOf(answer.value(QStringLiteral("cached"))),
            nodesOf(answer.value(QStringLiteral("fresh")))};
}

bool AtSpiReader::press(const QString &path) {
    return ask({{QStringLiteral("cmd"), QStringLiteral("press")}, {QStringLiteral("path"), path}})
        .value(QStringLiteral("done"))
        .toBool();
}

bool AtSpiReader::grabFocus(const QString &path) {
    return ask({{QStringLiteral("cmd"), QStringLiteral("focus")}, {QStringLiteral("path"), path}})
        .value(QStringLiteral("done"))
        .toBool();
}
