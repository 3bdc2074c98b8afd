#include "harness/ScriptRunner.h"

#include "core/App.h"
#include "platform/Clock.h"
#include "platform/Driver.h"
#include "platform/Location.h"
#include "platform/OpenFolder.h"
#include "platform/SceneManager.h"
#include "platform/StandardOutput.h"
#include "platform/StopSignals.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

namespace {

struct Form {
    const char *name;
    int minNumbers;
    int maxNumbers;
    bool text; // a trailing text argument
    const char *usage;
};

constexpr Form kForms[] = {
    {"press", 2, 3, false, "press X Y [ID]"},
    {"move", 2, 3, false, "move X Y [ID]"},
    {"release", 2, 3, false, "release X Y [ID]"},
    {"cancel", 2, 3, false, "cancel X Y [ID]"},
    {"tap", 2, 2, false, "tap X Y"},
    {"drag", 4, 5, false, "drag X1 Y1 X2 Y2 [STEPS]"},
    {"wheel", 3, 3, false, "wheel X Y NOTCHES"},
    {"wait", 1, 1, false, "wait MS"},
    {"shot", 0, 0, true, "shot NAME"},
    {"state", 0, 0, false, "state"},
    {"tree", 0, 0, false, "tree"},
    {"alert", 0, 0, false, "alert"},
    {"alert-press", 1, 1, false, "alert-press N"},
    {"location", 2, 2, false, "location LAT LON"},
    {"location-error", 1, 1, true, "location-error CODE MESSAGE"},
    {"urls", 0, 0, false, "urls"},
    {"go", 0, 0, true, "go SCENE"},
    {"a11y", 0, 0, false, "a11y"},
    {"a11y-press", 0, 0, true, "a11y-press NAME"},
    {"a11y-increase", 0, 0, true, "a11y-increase NAME"},
    {"a11y-decrease", 0, 0, true, "a11y-decrease NAME"},
};

constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxWaitMs = double(ScriptRunner::kMostClockMs);
constexpr int kMaxDragSteps = 10000;
constexpr int kMaxWheelNotches = 100;
constexpr double kMostAlertButtons = 100;
const QRegularExpression kShotName(QStringLiteral(R"(^[A-Za-z0-9_.-]{1,100}$)"));

QJsonValue optionalInt(const std::optional<int> &value) {
    return value ? QJsonValue(*value) : QJsonValue();
}

QJsonValue optionalNumber(const std::optional<double> &value) {
    return value ? QJsonValue(*value) : QJsonValue();
}

QJsonValue optionalText(const std::optional<QString> &value) {
    return value ? QJsonValue(*value) : QJsonValue();
}

QString compact(const QJsonObject &object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

bool isWhole(double d) {
    return std::floor(d) == d;
}

} // namespace

ScriptRunner::ScriptRunner(App &app, tl::Driver &driver, QString outDir, QTextStream &out)
    : m_app(app)
    , m_driver(driver)
    , m_outDir(std::move(outDir))
    , m_out(out) {}

tl::Result<ScriptCommand> ScriptRunner::parse(const QString &line) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return ScriptCommand{};
    QStringList words = trimmed.split(QRegularExpression(QStringLiteral("\\s+")));
    const QString name = words.takeFirst();
    const Form *form = nullptr;
    for (const Form &f : kForms) {
        if (name == QLatin1String(f.name))
            form = &f;
    }
    if (!form)
        return tl::Failure(QStringLiteral("unknown command \"%1\"").arg(name));
    const QString usage = QStringLiteral("expected \"%1\"").arg(QLatin1String(form->usage));

    ScriptCommand command{name, {}, {}};
    if (name == QLatin1String("location-error")) {
        if (words.size() < 2)
            return tl::Failure(usage);
        bool ok = false;
        const int code = words.first().toInt(&ok);
        if (!ok)
            return tl::Failure(usage);
        command.numbers.append(code);
        command.text = trimmed.section(QRegularExpression(QStringLiteral("\\s+")), 2);
        return command;
    }
    if (name.startsWith(QLatin1String("a11y-"))) {
        // The name is the rest of the line, spaces and all.
        command.text = trimmed.section(QRegularExpression(QStringLiteral("\\s+")), 1);
        if (command.text.isEmpty())
            return tl::Failure(usage);
        return command;
    }
    if (form->text) {
        if (words.size() != 1)
            return tl::Failure(usage);
        command.text = words.first();
        if (name == QLatin1String("shot") && !kShotName.match(command.text).hasMatch())
            return tl::Failure(QStringLiteral("a shot name is letters, digits, '.', '_' or '-'"));
        return command;
    }
    if (words.size() < form->minNumbers || words.size() > form->maxNumbers)
        return tl::Failure(usage);
    for (const QString &word : words) {
        bool ok = false;
        const double d = word.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return tl::Failure(usage + QStringLiteral(": \"%1\" is not a number").arg(word));
        command.numbers.append(d);
    }
    return command;
}

QJsonObject ScriptRunner::stateJson() const {
    const AppState &s = m_app.state;
    return {{QStringLiteral("scene"), m_app.rt().scenes().current()},
            {QStringLiteral("W"), m_app.W()},
            {QStringLiteral("H"), m_app.H()},
            {QStringLiteral("idio"), optionalInt(s.idio)},
            {QStringLiteral("fotodrovel"), optionalInt(s.fotodrovel)},
            {QStringLiteral("imagembg"), optionalText(s.imagembg)},
            {QStringLiteral("go"), optionalInt(s.go)},
            {QStringLiteral("pic"), optionalInt(s.pic)},
            {QStringLiteral("zo"), optionalNumber(s.zo)},
            {QStringLiteral("lat"), optionalText(s.lat)},
            {QStringLiteral("long"), optionalText(s.long_)},
            {QStringLiteral("v"), optionalNumber(s.v)},
            {QStringLiteral("o1"), optionalInt(s.o1)}};
}

tl::Result<void> ScriptRunner::execute(const ScriptCommand &c) {
    using Handler = tl::Result<void> (ScriptRunner::*)(const ScriptCommand &);
    static const QHash<QString, Handler> kHandlers{
        {QStringLiteral("press"), &ScriptRunner::fingers},
        {QStringLiteral("move"), &ScriptRunner::fingers},
        {QStringLiteral("release"), &ScriptRunner::fingers},
        {QStringLiteral("cancel"), &ScriptRunner::fingers},
        {QStringLiteral("tap"), &ScriptRunner::gestures},
        {QStringLiteral("drag"), &ScriptRunner::gestures},
        {QStringLiteral("wheel"), &ScriptRunner::gestures},
        {QStringLiteral("wait"), &ScriptRunner::clockAndShots},
        {QStringLiteral("shot"), &ScriptRunner::clockAndShots},
        {QStringLiteral("state"), &ScriptRunner::report},
        {QStringLiteral("tree"), &ScriptRunner::report},
        {QStringLiteral("alert"), &ScriptRunner::report},
        {QStringLiteral("urls"), &ScriptRunner::report},
        {QStringLiteral("alert-press"), &ScriptRunner::world},
        {QStringLiteral("location"), &ScriptRunner::world},
        {QStringLiteral("location-error"), &ScriptRunner::world},
        {QStringLiteral("go"), &ScriptRunner::world},
        {QStringLiteral("a11y"), &ScriptRunner::report},
        {QStringLiteral("a11y-press"), &ScriptRunner::world},
        {QStringLiteral("a11y-increase"), &ScriptRunner::world},
        {QStringLiteral("a11y-decrease"), &ScriptRunner::world},
    };
    const Handler handler = kHandlers.value(c.name);
    if (!handler)
        return tl::Failure(QStringLiteral("unknown command \"%1\"").arg(c.name));
    return (this->*handler)(c);
}

namespace {

QPointF pointAt(const ScriptCommand &c, int i) {
    return QPointF(c.numbers.at(i), c.numbers.at(i + 1));
}

// Whether the first `count` numbers are coordinates the driver can take.
tl::Result<void> checkCoordinates(const ScriptCommand &c, int count) {
    for (int i = 0; i < count; ++i) {
        if (std::abs(c.numbers.at(i)) > kMaxCoordinate)
            return tl::Failure(
                QStringLiteral("coordinates must lie within ±%1").arg(kMaxCoordinate));
    }
    return {};
}

} // namespace

tl::Result<void> ScriptRunner::fingers(const ScriptCommand &c) {
    const QString &n = c.name;
    const double id = c.numbers.size() > 2 ? c.numbers.at(2) : 1.0;
    if (const tl::Result<void> bad = checkCoordinates(c, 2); !bad)
        return bad;
    if (!isWhole(id) || id < 0 || id > 1000)
        return tl::Failure(QStringLiteral("a finger ID is a whole number from 0 to 1000"));
    if (!m_driver.deviceTouch() && id != 1)
        return tl::Failure(
            QStringLiteral("the desktop simulator has one finger, the mouse (ID 1); use --device"));
    bool ok = false;
    if (n == QLatin1String("press"))
        ok = m_driver.press(pointAt(c, 0), int(id));
    else if (n == QLatin1String("move"))
        ok = m_driver.move(pointAt(c, 0), int(id));
    else if (n == QLatin1String("release"))
        ok = m_driver.release(pointAt(c, 0), int(id));
    else
        ok = m_driver.cancel(pointAt(c, 0), int(id));
    if (!ok)
        return tl::Failure(n == QLatin1String("press")
                               ? QStringLiteral("finger %1 is already down").arg(id)
                               : QStringLiteral("finger %1 is not down").arg(id));
    return {};
}

tl::Result<void> ScriptRunner::gestures(const ScriptCommand &c) {
    const QString &n = c.name;
    if (n == QLatin1String("tap")) {
        if (const tl::Result<void> bad = checkCoordinates(c, 2); !bad)
            return bad;
        if (!m_driver.tap(pointAt(c, 0)))
            return tl::Failure(QStringLiteral("finger 1 is already down"));
        return {};
    }
    if (n == QLatin1String("drag")) {
        const double steps = c.numbers.size() > 4 ? c.numbers.at(4) : 10;
        if (const tl::Result<void> bad = checkCoordinates(c, 4); !bad)
            return bad;
        if (!isWhole(steps) || steps < 1 || steps > kMaxDragSteps)
            return tl::Failure(
                QStringLiteral("STEPS is a whole number from 1 to %1").arg(kMaxDragSteps));
        if (const tl::Result<void> room = clockRoom(qint64(steps) * tl::Driver::kDragStepMs); !room)
            return room;
        if (!m_driver.drag(pointAt(c, 0), pointAt(c, 2), int(steps)))
            return tl::Failure(QStringLiteral("finger 1 is already down"));
        return {};
    }
    const double notches = c.numbers.at(2);
    if (const tl::Result<void> bad = checkCoordinates(c, 2); !bad)
        return bad;
    if (!isWhole(notches) || std::abs(notches) > kMaxWheelNotches)
        return tl::Failure(
            QStringLiteral("NOTCHES is a whole number from -%1 to %1").arg(kMaxWheelNotches));
    m_driver.wheel(pointAt(c, 0), notches);
    return {};
}

tl::Result<void> ScriptRunner::clockRoom(qint64 ms) const {
    if (clockRun() + ms <= kMostClockMs)
        return {};
    return tl::Failure(
        QStringLiteral("a script runs the clock %1 ms (24 hours) at most, and this line would "
                       "take it to %2 ms")
            .arg(kMostClockMs)
            .arg(clockRun() + ms));
}

qint64 ScriptRunner::clockRun() const {
    return m_app.rt().clock().now() - m_clockStart;
}

tl::Result<void> ScriptRunner::clockAndShots(const ScriptCommand &c) {
    if (c.name == QLatin1String("wait")) {
        const double ms = c.numbers.at(0);
        if (ms < 0 || ms > kMaxWaitMs || !isWhole(ms))
            return tl::Failure(QStringLiteral("MS is a whole number of milliseconds from 0 to %1")
                                   .arg(kMaxWaitMs));
        if (const tl::Result<void> room = clockRoom(qint64(ms)); !room)
            return room;
        m_driver.wait(qint64(ms));
        return {};
    }
    // The folder is asked for only once a shot is to be written into it.
    if (!m_folder) {
        auto folder = tl::OpenFolder::open(m_outDir);
        if (!folder)
            return tl::Failure(folder.error());
        m_folder = folder.value();
    }
    const QString file = c.text + QStringLiteral(".png");
    m_driver.shotLater(m_folder, file);
    m_shots.insert(m_folder->filePath(file), m_line);
    return {};
}

tl::Result<void> ScriptRunner::report(const ScriptCommand &c) {
    const QString &n = c.name;
    if (n == QLatin1String("state")) {
        m_out << compact(stateJson()) << '\n';
    } else if (n == QLatin1String("tree")) {
        for (const QJsonObject &row : m_driver.tree())
            m_out << compact(row) << '\n';
    } else if (n == QLatin1String("a11y")) {
        for (const QJsonObject &row : m_driver.accessibleTree())
            m_out << compact(row) << '\n';
    } else if (n == QLatin1String("alert")) {
        const QJsonObject alert = m_driver.alert();
        m_out << (alert.isEmpty() ? QStringLiteral("null") : compact(alert)) << '\n';
    } else {
        m_out << QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(m_driver.urls()))
                                       .toJson(QJsonDocument::Compact))
              << '\n';
    }
    return {};
}

tl::Result<void> ScriptRunner::world(const ScriptCommand &c) {
    const QString &n = c.name;
    if (n == QLatin1String("alert-press")) {
        const double button = c.numbers.at(0);
        if (m_driver.alert().isEmpty())
            return tl::Failure(QStringLiteral("no alert is showing"));
        // Only a whole number within an int's range becomes one (anything past it is no
        // button of any alert).
        if (!isWhole(button) || button < 1 || button > kMostAlertButtons ||
            !m_driver.alertPress(int(button) - 1))
            return tl::Failure(
                QStringLiteral("the alert has no button %1").arg(QString::number(button, 'g', 16)));
        return {};
    }
    if (n == QLatin1String("location")) {
        m_app.rt().location().inject(c.numbers.at(0), c.numbers.at(1));
        return {};
    }
    if (n == QLatin1String("location-error")) {
        m_app.rt().location().injectError(int(c.numbers.at(0)), c.text);
        return {};
    }
    if (n == QLatin1String("a11y-press"))
        return m_driver.accessiblePress(c.text);
    if (n == QLatin1String("a11y-increase") || n == QLatin1String("a11y-decrease"))
        return m_driver.accessibleStep(c.text, n == QLatin1String("a11y-increase") ? 1 : -1);
    if (!m_app.rt().scenes().knows(c.text))
        return tl::Failure(
            QStringLiteral("unknown scene \"%1\"; known: %2")
                .arg(c.text, m_app.rt().scenes().names().join(QStringLiteral(", "))));
    m_app.rt().scenes().gotoScene(c.text);
    m_driver.wait(0);
    return {};
}

tl::Result<void> ScriptRunner::run(const QStringList &lines) {
    const tl::Result<void> ran = runLines(lines);
    // The shots are written on worker threads: the script ends once they are, and a file that
    // could not be written fails the line that asked for it.
    const QList<tl::ShotFailure> failed = m_driver.finishShots();
    if (!ran || failed.isEmpty())
        return ran;
    return tl::Failure(QStringLiteral("line %1: %2")
                           .arg(m_shots.value(failed.first().path) + 1)
                           .arg(failed.first().error));
}

tl::Result<void> ScriptRunner::runLine(const QString &line) {
    const tl::Result<ScriptCommand> parsed = parse(line);
    tl::Result<void> done;
    if (!parsed)
        done = tl::Failure(parsed.error());
    else if (!parsed->name.isEmpty())
        done = execute(*parsed);
    const tl::Result<void> written = tl::flushStream(m_out);
    if (done && !written)
        return tl::Failure(QStringLiteral("cannot write to standard output: ") + written.error());
    if (done && clockRun() > kMostClockMs)
        return clockRoom(0);
    return done;
}

tl::Result<void> ScriptRunner::runLines(const QStringList &lines) {
    m_clockStart = m_app.rt().clock().now();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (tl::stopSignal())
            return {};
        m_line = i;
        if (const tl::Result<void> done = runLine(lines.at(i)); !done)
            return tl::Failure(QStringLiteral("line %1: %2").arg(i + 1).arg(done.error()));
    }
    return {};
}
