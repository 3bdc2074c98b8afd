#pragma once

#include "platform/Result.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>

class App;
namespace tl {
class Driver;
class OpenFolder;
} // namespace tl

// One line of a QA script, parsed.
struct ScriptCommand {
    QString name;          // press, move, release, cancel, tap, drag, wait, shot, state, tree, …
    QList<double> numbers; // coordinates, ids, steps, milliseconds, codes
    QString text;          // shot name, scene name, location error message
};

// Runs QA scripts against a started app: one command a line, coordinates in content units.
// A line that cannot be run stops the script with "line N: <reason>": so does one whose output
// `out` cannot take, and one that would run the clock past kMostClockMs since the first line.
// The shots' folder is opened (made if missing) at the first shot, and they are written into
// it whatever takes its path's place later. Once a stop signal is caught (see
// tl::catchStopSignals) the script stops before its next line, its shots written whole.
class ScriptRunner {
public:
    // What a whole script may move the clock by, waits and drags together: a day.
    static constexpr qint64 kMostClockMs = qint64(24) * 3600 * 1000;

    ScriptRunner(App &app, tl::Driver &driver, QString outDir, QTextStream &out);

    // Parses one line; blank lines and comments give an empty command name.
    static tl::Result<ScriptCommand> parse(const QString &line);

    // Runs every line; fails with "line N: <reason>" at the first that cannot be run.
    tl::Result<void> run(const QStringList &lines);

    QJsonObject stateJson() const;

private:
    tl::Result<void> runLines(const QStringList &lines);
    // Parses and runs one line, its output written.
    tl::Result<void> runLine(const QString &line);
    // Runs one parsed command; fails with the reason it could not run.
    tl::Result<void> execute(const ScriptCommand &command);
    // The commands by what they act on, each as execute() promises.
    tl::Result<void> fingers(const ScriptCommand &command);       // press, move, release, cancel
    tl::Result<void> gestures(const ScriptCommand &command);      // tap, drag, wheel
    tl::Result<void> clockAndShots(const ScriptCommand &command); // wait, shot
    tl::Result<void> report(const ScriptCommand &command);        // state, tree, a11y, alert, urls
    tl::Result<void> world(const ScriptCommand &command); // alert-press, location…, a11y-press, go
    // Whether the clock may move on by `ms` more, and why not.
    tl::Result<void> clockRoom(qint64 ms) const;
    qint64 clockRun() const; // milliseconds the clock has moved since the first line

    App &m_app;
    tl::Driver &m_driver;
    QString m_outDir;
    QTextStream &m_out;
    qsizetype m_line = 0;             // the line running, from 0
    QMap<QString, qsizetype> m_shots; // each shot's file and the line that last asked for it
    std::shared_ptr<const tl::OpenFolder> m_folder; // the shots', from the first one on
    qint64 m_clockStart = 0;                        // the clock when the first line ran
};
