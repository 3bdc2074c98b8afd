/*
 * Brings up a private desktop step by step, each needing the one before: the X server, the session
 * bus, the accessibility launcher activated on that bus, then the switch that turns accessibility
 * on. start() records the display, bus address and process ids as it learns them, and
 * sessionCall() depends on the recorded address. stop() undoes whatever was recorded and resets
 * it, so it serves a half-finished start, a normal end and the destructor alike.
 */
#include "tests/accessibility/AtSpiSession.h"

#include "tests/support/TestProcess.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>
#include <sys/types.h>

namespace {

// Guards only: how long a start-up step may take on a loaded machine.
constexpr int kStartGuardMs = 60 * 1000;

bool runnable(const char *program) {
    return QFileInfo(QString::fromUtf8(program)).isExecutable();
}

} // namespace

AtSpiSession::AtSpiSession() {
    m_runtime.setAutoRemove(true);
}

// Runs before the members are destroyed, so the processes are told to end while the runtime folder
// still exists. After an explicit stop() it finds nothing left to do.
AtSpiSession::~AtSpiSession() {
    stop();
}

// Needs m_busAddress set, since dbus-send finds the bus through it. On failure `out` gets the
// error text in place of the reply, which start() appends to its message.
bool AtSpiSession::sessionCall(const QStringList &args, QString *out) {
    const ProcessOutcome r =
        TestProcess(QStringLiteral(TESSALINE_DBUS_SEND),
                    QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply")} +
                        args)
            .setEnv(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress)
            .guard(kStartGuardMs)
            .run();
    if (out)
        *out = r.status == 0 ? r.out : r.err;
    return r.finished && r.status == 0;
}

// The checks up to the runtime folder come before anything is launched, so they return without
// stop(). The screen size becomes Xvfb's geometry: a 320 x 568 window grown by 40 on each side is
// 400 x 648, and at density 2 the argument reads 800x1296x24.
QString AtSpiSession::start(QSize screen) {
    if (!runnable(TESSALINE_XVFB))
        return QStringLiteral("Xvfb is missing (Debian: xvfb)");
    if (!runnable(TESSALINE_DBUS_LAUNCH) || !runnable(TESSALINE_DBUS_SEND))
        return QStringLiteral("dbus-launch or dbus-send is missing (Debian: dbus-x11)");
    if (!QFileInfo::exists(QStringLiteral("/usr/share/dbus-1/services/org.a11y.Bus.service")))
        return QStringLiteral("the accessibility bus is not installed (Debian: at-spi2-core)");
    if (!m_runtime.isValid())
        return QStringLiteral("no temporary folder for the buses");

    // The X server names its display on the descriptor once it accepts clients.
    m_xvfb.start(QStringLiteral(TESSALINE_XVFB),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"),
                  QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                  QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_xvfb.waitForStarted(kStartGuardMs))
        return QStringLiteral("Xvfb did not start");
    QByteArray line;
    // The number may arrive in pieces, so reading goes on to the newline. The wait fails when Xvfb
    // exits or the guard runs out, which ends the loop with what there is.
    while (!line.contains('\n') && m_xvfb.waitForReadyRead(kStartGuardMs))
        line += m_xvfb.readAllStandardOutput();
    bool ok = false;
    // "99\n" trims to 99 and gives the display ":99"; an empty line fails the conversion and is
    // reported below.
    const int number = line.trimmed().toInt(&ok);
    if (!ok) {
        const QString why = QStringLiteral("Xvfb gave no display: ") +
                            QString::fromLocal8Bit(m_xvfb.readAllStandardError());
        stop();
        return why;
    }
    m_display = QStringLiteral(":%1").arg(number);

    // A session bus of our own, away from any desktop's: no display, so that it does not
    // tie itself to the X server, and our own runtime folder.
    const ProcessOutcome bus = TestProcess(QStringLiteral(TESSALINE_DBUS_LAUNCH), {})
                                   .unsetEnv(QStringLiteral("DISPLAY"))
                                   .unsetEnv(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"))
                                   .setEnv(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path())
                                   .guard(kStartGuardMs)
                                   .run();
    // The address itself holds equals signs and commas, so everything up to the end of its line is
    // taken.
    const QRegularExpressionMatch address =
        QRegularExpression(QStringLiteral("^DBUS_SESSION_BUS_ADDRESS=(.+)$"),
                           QRegularExpression::MultilineOption)
            .match(bus.out);
    // dbus-launch exits and leaves the bus running in the background, so this id is the only
    // handle stop() has on it.
    const QRegularExpressionMatch pid =
        QRegularExpression(QStringLiteral("^DBUS_SESSION_BUS_PID=(\\d+)$"),
                           QRegularExpression::MultilineOption)
            .match(bus.out);
    // Both values are required: without the address no call reaches the bus, and without the id it
    // could not be ended.
    if (bus.status != 0 || !address.hasMatch() || !pid.hasMatch()) {
        stop();
        return QStringLiteral("dbus-launch started no session bus: ") + bus.err;
    }
    m_busAddress = address.captured(1).trimmed();
    m_busPid = pid.captured(1).toLongLong();

    // The accessibility bus's launcher, started by the session bus as a desktop starts it:
    // the call returns once it is there.
    QString reply;
    if (!sessionCall({QStringLiteral("--dest=org.freedesktop.DBus"),
                      QStringLiteral("/org/freedesktop/DBus"),
                      QStringLiteral("org.freedesktop.DBus.StartServiceByName"),
                      QStringLiteral("string:org.a11y.Bus"), QStringLiteral("uint32:0")},
                     &reply)) {
        stop();
        return QStringLiteral("the accessibility bus did not start: ") + reply;
    }
    // The bus started the launcher, so it is the bus that knows its process id. If this call
    // fails, start() goes on with the id at 0 and stop() sends the launcher no signal.
    if (sessionCall({QStringLiteral("--dest=org.freedesktop.DBus"),
                     QStringLiteral("/org/freedesktop/DBus"),
                     QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"),
                     QStringLiteral("string:org.a11y.Bus")},
                    &reply)) {
        // The printed reply begins with a header that has numbers of its own; the type name picks
        // out the value, as 1234 from "uint32 1234".
        const QRegularExpressionMatch launcher =
            QRegularExpression(QStringLiteral("uint32 (\\d+)")).match(reply);
        if (launcher.hasMatch())
            m_launcherPid = launcher.captured(1).toLongLong();
    }
    // As a screen reader does when it starts.
    if (!sessionCall({QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                      QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                      QStringLiteral("string:org.a11y.Status"), QStringLiteral("string:IsEnabled"),
                      QStringLiteral("variant:boolean:true")},
                     &reply)) {
        stop();
        return QStringLiteral("accessibility could not be switched on: ") + reply;
    }
    return {};
}

void AtSpiSession::stop() {
    // The launcher takes its own bus down with it; the registry there ends with that bus.
    if (m_launcherPid > 0)
        ::kill(pid_t(m_launcherPid), SIGTERM);
    // Zeroed at once so that a second stop() cannot signal an id the system has since given to
    // another process. The check above matters too: kill() with 0 would signal the tests' own
    // process group.
    m_launcherPid = 0;
    if (m_busPid > 0)
        ::kill(pid_t(m_busPid), SIGTERM);
    m_busPid = 0;
    m_busAddress.clear();
    // Xvfb is a direct child, so unlike the two signalled above its end can be waited for: first
    // politely up to the guard, then after a kill. The last wait returns at once if it has already
    // ended.
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(kStartGuardMs))
            m_xvfb.kill();
        m_xvfb.waitForFinished();
    }
    m_display.clear();
}
