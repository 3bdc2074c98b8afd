#include "harness/Soak.h"

#include "core/App.h"
#include "core/DisplayConfig.h"
#include "platform/Alerts.h"
#include "platform/DisplayObject.h"
#include "platform/Driver.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Location.h"
#include "platform/Panel.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/Stage.h"
#include "platform/System.h"
#include "platform/TouchRouter.h"
#include "screens/about/ContactsPage.h"
#include "screens/catalogue/CatalogueModels.h"
#include "screens/news/TouchMarker.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>
#include <cmath>
#include <functional>
#include <limits>
#if defined(Q_OS_LINUX) || defined(Q_OS_ANDROID)
#include <unistd.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TL_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TL_SANITIZED_HEAP 1
#endif
#endif
#if TL_SANITIZED_HEAP
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
#include <malloc.h>
#define TL_GLIBC_HEAP 1
#endif

namespace {

// Longer than the longest fade (the article reset's two of 500 ms) and the menu's motion.
constexpr qint64 kSettleMs = 1200;
constexpr int kRecentEvents = 16;
// A long run's resident memory is read this often, in events.
constexpr qint64 kMemorySampleEvents = 100;
// A long run says how far it has got this many times, so that hours under the sanitizers can
// be followed and its memory read at the start, the middle and the end.
constexpr qint64 kProgressLines = 20;
// Tries at a control that a finger can reach before the event goes elsewhere.
constexpr int kPickTries = 4;
constexpr int kMaxFingers = 6;
constexpr qint64 kMenuMotionMs = 250;
// Coordinates of a finger on the phone can be anything the system sends; these are far off.
constexpr double kFarAway = 1e7;

const QRegularExpression kSixDecimals(QStringLiteral(R"(^-?\d{1,3}\.\d{6}$)"));
const QRegularExpression kCatalogueRow(QStringLiteral(R"(^go\d+$)"));
const QRegularExpression kEntry(QStringLiteral(R"(^(entry|row)\d+$)"));
const QStringList kSectionScenes{QStringLiteral("historia"), QStringLiteral("catalogo"),
                                 QStringLiteral("drovels"), QStringLiteral("noticias")};

// How often each kind of event comes, against the others.
struct Weighted {
    int weight;
    int action; // Soak::Action
};

int photosOf(int model) {
    for (const CatalogueModel &m : kCatalogueModels) {
        if (m.number == model)
            return m.thumbnails;
    }
    return 0;
}

bool isArticle(const QString &scene) {
    return scene.startsWith(QStringLiteral("news"));
}

bool isPosition(const QString &text, double limit) {
    return kSixDecimals.match(text).hasMatch() && std::abs(text.toDouble()) <= limit;
}

// Every URL the app can make from its settings and the last position.
bool isKnownUrl(const Settings &s, const AppState &state, const QString &url) {
    if (ContactsPage::rowUrls(s).contains(url))
        return true;
    for (const QString &link : s.newsLinks) {
        if (url == link)
            return true;
    }
    // Directions start from the position known when the row was released, which is the
    // position now: no location event comes in the same event as a touch.
    if (!state.lat || !state.long_)
        return false;
    return url == ContactsPage::directionsUrl(s, *state.lat, *state.long_);
}

QString mebibytes(qint64 bytes) {
    return QString::number(double(bytes) / double(1 << 20), 'f', 1);
}

void mix(quint64 &hash, quint64 value) {
    // FNV-1a over the value's bytes.
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xff;
        hash *= 0x100000001b3ULL;
    }
}

void visit(QGraphicsItem *item, const std::function<void(tl::DisplayObject *)> &f) {
    for (QGraphicsItem *child : item->childItems()) {
        auto *object = dynamic_cast<tl::DisplayObject *>(child->toGraphicsObject());
        if (!object || !object->isVisible())
            continue;
        f(object);
        visit(child, f);
    }
}

// Where the screen now shows a control of this name (its centre on screen), if it does.
std::optional<QPointF> placeOf(QGraphicsItem *root, const QString &name) {
    std::optional<QPointF> at;
    visit(root, [&](tl::DisplayObject *object) {
        if (!at && object->name() == name)
            at = object->sceneBoundingRect().center();
    });
    return at;
}

} // namespace

Soak::Soak(App &app, tl::Driver &driver, quint64 seed, QTextStream *report)
    : m_app(app)
    , m_driver(driver)
    , m_rng(seed)
    , m_report(report)
    , m_fingerprint(0xcbf29ce484222325ULL) {}

double Soak::uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(m_rng);
}

int Soak::pick(int n) {
    return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_rng);
}

QPointF Soak::randomPoint() {
    return {uniform(0, m_app.W()), uniform(0, m_app.H())};
}

void Soak::note(const QString &what) {
    m_recent.append(
        QStringLiteral("#%1 %2: %3").arg(m_event).arg(m_app.rt().scenes().current(), what));
    if (m_recent.size() > kRecentEvents)
        m_recent.removeFirst();
}

void Soak::touched() {
    m_sinceTouchMs = 0;
}

qint64 Soak::residentBytes() {
#if defined(Q_OS_LINUX) || defined(Q_OS_ANDROID)
    // The second field: pages resident.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readLine().split(' ');
    bool ok = false;
    const qint64 pages = fields.value(1).toLongLong(&ok);
    return ok ? pages * qint64(sysconf(_SC_PAGESIZE)) : -1;
#else
    return -1;
#endif
}

qint64 Soak::heapBytes() {
#if TL_SANITIZED_HEAP
    return qint64(__sanitizer_get_current_allocated_bytes());
#elif TL_GLIBC_HEAP
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

bool Soak::watchesHeap() {
#if TL_SANITIZED_HEAP
    return true;
#else
    return false;
#endif
}

qint64 Soak::watchedBytes() {
    return watchesHeap() ? heapBytes() : residentBytes();
}

tl::Result<void, Soak::Failure> Soak::run(qint64 events) {
    std::optional<Failure> failure;
    const bool watched = events >= m_watch.fromEvents;
    // The highest memory in the quarter before the half and in the last quarter: decoded
    // pictures come and go by megabytes, their peaks recur; what a leak adds stays.
    m_watchedAtHalf = m_watchedAtEnd = -1;
    const qint64 every = std::max<qint64>(1, std::min<qint64>(kMemorySampleEvents, events / 40));
    const qint64 progressEvery = std::max<qint64>(1, events / kProgressLines);
    QElapsedTimer elapsed;
    elapsed.start();
    for (qint64 i = 1; i <= events && !failure; ++i) {
        m_event = i;
        ++m_eventsPerScene[m_app.rt().scenes().current()];
        step();
        const tl::Result<void> holds = check(m_sinceTouchMs >= kSettleMs);
        mix(m_fingerprint, qHash(m_app.rt().scenes().current()));
        mix(m_fingerprint, quint64(tl::DisplayObject::liveCount()));
        if (!holds)
            failure = Failure{i, holds.error()};
        if (watched && (i % every == 0 || i == events)) {
            if (i > events / 4 && i <= events / 2)
                m_watchedAtHalf = std::max(m_watchedAtHalf, watchedBytes());
            else if (i > events - events / 4)
                m_watchedAtEnd = std::max(m_watchedAtEnd, watchedBytes());
        }
        if (watched && (i == 1 || i % progressEvery == 0))
            writeProgress(i, events, elapsed.elapsed());
    }
    if (watched && !failure && m_watchedAtHalf >= 0 && m_watchedAtEnd >= 0) {
        const qint64 growth = m_watchedAtEnd - m_watchedAtHalf;
        if (growth > m_watch.flatBytes)
            failure = Failure{events, QStringLiteral("%1 grew by %2 MiB over the last half of the "
                                                     "run, more than %3 MiB")
                                          .arg(watchedMemory())
                                          .arg(mebibytes(growth))
                                          .arg(mebibytes(m_watch.flatBytes))};
    }
    if (m_report) {
        writeCoverage(*m_report);
    } else {
        QTextStream out(stdout);
        writeCoverage(out);
    }
    if (failure)
        return tl::Failure(*failure);
    return {};
}

QStringList Soak::unvisited() const {
    QStringList missing;
    for (const QString &scene : m_app.rt().scenes().names()) {
        if (!m_eventsPerScene.contains(scene))
            missing.append(scene);
    }
    return missing;
}

void Soak::writeProgress(qint64 event, qint64 events, qint64 elapsedMs) const {
    QTextStream standardOutput(stdout);
    QTextStream &out = m_report ? *m_report : standardOutput;
    const qsizetype scenes = m_app.rt().scenes().names().size();
    out << "Soak progress: " << event << " of " << events << " events, " << elapsedMs / 1000
        << " s, " << scenes - unvisited().size() << " of " << scenes << " scenes visited, "
        << mebibytes(residentBytes()) << " MiB resident";
    if (const qint64 heap = heapBytes(); heap >= 0)
        out << ", " << mebibytes(heap) << " MiB in use on the heap";
    out << Qt::endl;
}

void Soak::writeCoverage(QTextStream &out) const {
    const QStringList names = m_app.rt().scenes().names();
    const QStringList missing = unvisited();
    out << "Soak coverage: " << names.size() - missing.size() << " of " << names.size()
        << " scenes visited; events while each showed:\n";
    for (const QString &scene : names) {
        if (m_eventsPerScene.contains(scene))
            out << "  " << scene << ' ' << m_eventsPerScene.value(scene) << '\n';
    }
    if (!missing.isEmpty())
        out << "  not visited: " << missing.join(QStringLiteral(", ")) << '\n';
    if (m_watchedAtHalf >= 0 && m_watchedAtEnd >= 0)
        out << "Soak memory: at most " << mebibytes(m_watchedAtHalf) << " MiB "
            << (watchesHeap() ? "in use on the heap" : "resident")
            << " in the quarter before the half, " << mebibytes(m_watchedAtEnd)
            << " MiB in the last quarter (allowed: " << mebibytes(m_watch.flatBytes)
            << " MiB more)\n";
    out << "Soak fingerprint: " << QString::number(m_fingerprint, 16) << Qt::endl;
}

void Soak::step() {
    static const Weighted kActions[] = {
        {24, int(Action::Navigate)},
        {12, int(Action::TouchControl)},
        {7, int(Action::TouchAnywhere)},
        {6, int(Action::Drag)},
        {5, int(Action::Scroll)},
        {4, int(Action::RepeatedReleases)},
        {6, int(Action::Fingers)},
        {4, int(Action::ToggleDuringFade)},
        {4, int(Action::HomeOrBackDuringMotion)},
        {5, int(Action::PressAlert)},
        {4, int(Action::Location)},
        {2, int(Action::GotoScene)},
        {17, int(Action::AdvanceClock)},
    };
    int total = 0;
    for (const Weighted &w : kActions)
        total += w.weight;
    int roll = pick(total);
    Action action = Action::AdvanceClock;
    for (const Weighted &w : kActions) {
        if (roll < w.weight) {
            action = Action(w.action);
            break;
        }
        roll -= w.weight;
    }
    switch (action) {
    case Action::Navigate:
        return navigate();
    case Action::TouchControl:
        return touchControl();
    case Action::TouchAnywhere:
        return touchAnywhere();
    case Action::Drag:
        return drag();
    case Action::Scroll:
        return scroll();
    case Action::RepeatedReleases:
        return repeatedReleases();
    case Action::Fingers:
        return fingers();
    case Action::ToggleDuringFade:
        return toggleDuringFade();
    case Action::HomeOrBackDuringMotion:
        return homeOrBackDuringMotion();
    case Action::PressAlert:
        return pressAlert();
    case Action::Location:
        return location();
    case Action::GotoScene:
        return gotoScene();
    case Action::AdvanceClock:
        return advanceClock();
    }
}

QList<Soak::Target> Soak::targets(bool navigation) const {
    const QString scene = m_app.rt().scenes().current();
    const bool menuClosed = m_app.state.o1.value_or(0) == 0;
    const QRectF content(0, 0, m_app.W(), m_app.H());
    QList<Target> found;
    visit(m_app.rt().stage().root(), [&](tl::DisplayObject *object) {
        const auto kind = object->kind();
        if (kind != tl::DisplayObject::Kind::Button && kind != tl::DisplayObject::Kind::Switch &&
            kind != tl::DisplayObject::Kind::Circle)
            return;
        const QPointF at = object->sceneBoundingRect().center();
        if (!content.contains(at))
            return;
        int weight = 1;
        if (navigation) {
            const QString name = object->name();
            if (name == QLatin1String("home"))
                weight = scene == QLatin1String("scene1") && menuClosed ? 12 : 1;
            else if (kSectionScenes.contains(name))
                weight = scene == QLatin1String("scene1") ? 10 : 4;
            else if (kCatalogueRow.match(name).hasMatch() || kEntry.match(name).hasMatch() ||
                     name == QLatin1String("fotografias1"))
                weight = 3;
            else if (name == QLatin1String("back"))
                weight = 2;
        }
        found.append(Target{object, at, weight});
    });
    return found;
}

bool Soak::reachable(const Target &target) const {
    for (tl::DisplayObject *object : m_app.rt().router().objectsAt(target.at)) {
        if (object->handlesTouch() || object->handlesTap())
            return object == target.object;
    }
    return false;
}

std::optional<Soak::Target> Soak::pickTarget(bool navigation) {
    const QList<Target> all = targets(navigation);
    int total = 0;
    for (const Target &t : all)
        total += t.weight;
    for (int attempt = 0; attempt < kPickTries && total > 0; ++attempt) {
        int roll = pick(total);
        for (const Target &t : all) {
            if (roll < t.weight) {
                if (reachable(t))
                    return t;
                break;
            }
            roll -= t.weight;
        }
    }
    return std::nullopt;
}

void Soak::navigate() {
    const std::optional<Target> target = pickTarget(true);
    if (!target)
        return touchAnywhere();
    const bool opensMenu = m_app.rt().scenes().current() == QLatin1String("scene1") &&
                           target->object->name() == QLatin1String("home") &&
                           m_app.state.o1.value_or(0) == 0;
    note(QStringLiteral("navigate at %1,%2").arg(target->at.x()).arg(target->at.y()));
    m_driver.tap(target->at);
    touched();
    // Mostly, like a person, wait for the menu to come down before reaching into it.
    if (opensMenu && !chance(5))
        m_driver.wait(kMenuMotionMs + pick(150));
}

void Soak::touchControl() {
    const std::optional<Target> target = pickTarget(false);
    if (!target)
        return touchAnywhere();
    const QPointF *at = &target->at;
    if (chance(4)) {
        // A press that wanders a little, or past the slop, before it lets go.
        const double reach = chance(2) ? 5 : 12;
        const QPointF to = *at + QPointF(uniform(-reach, reach), uniform(-reach, reach));
        note(QStringLiteral("press %1,%2, wander to %3,%4")
                 .arg(at->x())
                 .arg(at->y())
                 .arg(to.x())
                 .arg(to.y()));
        m_driver.drag(*at, to, 1 + pick(4));
    } else {
        note(QStringLiteral("tap control at %1,%2").arg(at->x()).arg(at->y()));
        m_driver.tap(*at);
    }
    touched();
}

void Soak::touchAnywhere() {
    // Now and then in the bands outside the content area.
    const double w = m_app.W();
    const double h = m_app.H();
    const QPointF at = chance(10) ? QPointF(uniform(-0.2 * w, 1.2 * w), uniform(-0.2 * h, 1.2 * h))
                                  : randomPoint();
    note(QStringLiteral("tap at %1,%2").arg(at.x()).arg(at.y()));
    m_driver.tap(at);
    touched();
}

void Soak::drag() {
    const QPointF from = randomPoint();
    const QPointF to = chance(2) ? randomPoint() : from + QPointF(uniform(-8, 8), uniform(-8, 8));
    const int steps = 1 + pick(12);
    if (chance(6)) {
        // The system takes the touch away halfway.
        note(QStringLiteral("drag from %1,%2, cancelled").arg(from.x()).arg(from.y()));
        m_driver.press(from);
        for (int i = 1; i <= steps; ++i) {
            m_driver.wait(tl::Driver::kDragStepMs);
            m_driver.move(from + (to - from) * (double(i) / steps));
        }
        m_driver.cancel(to);
    } else {
        note(QStringLiteral("drag %1,%2 to %3,%4 in %5")
                 .arg(from.x())
                 .arg(from.y())
                 .arg(to.x())
                 .arg(to.y())
                 .arg(steps));
        m_driver.drag(from, to, steps);
    }
    touched();
}

void Soak::scroll() {
    QList<QRectF> views;
    visit(m_app.rt().stage().root(), [&](tl::DisplayObject *object) {
        if (object->kind() == tl::DisplayObject::Kind::Scroll)
            views.append(object->sceneBoundingRect());
    });
    if (views.isEmpty())
        return drag();
    const QRectF r = views.at(pick(int(views.size())));
    const double x = uniform(r.left(), r.right());
    const double y = uniform(r.top(), r.bottom());
    const double by = uniform(-1.5, 1.5) * r.height();
    // Few steps make a fling, many a slow drag.
    const int steps = 1 + pick(10);
    note(QStringLiteral("scroll at %1,%2 by %3 in %4").arg(x).arg(y).arg(by).arg(steps));
    m_driver.drag({x, y}, {x + uniform(-4, 4), y + by}, steps);
    touched();
}

void Soak::repeatedReleases() {
    const std::optional<Target> control = pickTarget(false);
    const QPointF at = control ? control->at : randomPoint();
    const int times = 2 + pick(4);
    const qint64 apart = chance(2) ? 0 : 1 + pick(30);
    note(QStringLiteral("tap x%1 at %2,%3, %4 ms apart")
             .arg(times)
             .arg(at.x())
             .arg(at.y())
             .arg(apart));
    for (int i = 0; i < times; ++i) {
        m_driver.tap(at);
        m_driver.wait(apart);
    }
    touched();
}

void Soak::fingers() {
    if (m_driver.deviceTouch())
        return deviceFingers();
    if (isArticle(m_app.rt().scenes().current()))
        return markers();
    return drag();
}

void Soak::deviceFingers() {
    const int count = 2 + pick(kMaxFingers - 1);
    const bool together = chance(8);
    const bool far = chance(20);
    const QPointF first = randomPoint();
    QList<QPointF> at;
    for (int f = 0; f < count; ++f) {
        QPointF p = together ? first : randomPoint();
        if (far && f == 0)
            p = QPointF(uniform(-kFarAway, kFarAway), uniform(-kFarAway, kFarAway));
        at.append(p);
        m_driver.press(p, f + 2);
    }
    // Spread, pinch and turn about the centroid, with some jitter.
    QPointF centre;
    for (const QPointF &p : at)
        centre += p / count;
    const double scale = uniform(0.8, 1.25);
    const double turn = uniform(-0.3, 0.3); // radians a step
    const int moves = 1 + pick(8);
    for (int m = 0; m < moves; ++m) {
        m_driver.wait(tl::Driver::kDragStepMs);
        for (int f = 0; f < count; ++f) {
            const QPointF d = (at[f] - centre) * scale;
            const QPointF turned(d.x() * std::cos(turn) - d.y() * std::sin(turn),
                                 d.x() * std::sin(turn) + d.y() * std::cos(turn));
            at[f] = centre + turned + QPointF(uniform(-5, 5), uniform(-5, 5));
            m_driver.move(at[f], f + 2);
        }
        if (chance(6)) {
            // One finger lifts and comes down again elsewhere.
            const int f = pick(count);
            m_driver.release(at[f], f + 2);
            at[f] = randomPoint();
            m_driver.press(at[f], f + 2);
        }
    }
    if (chance(5)) {
        m_driver.cancel(at.first(), 2);
    } else {
        for (int f = 0; f < count; ++f)
            m_driver.release(at[f], f + 2);
    }
    note(QStringLiteral("%1 fingers%2, %3 moves")
             .arg(count)
             .arg(together ? QStringLiteral(" on one spot") : QString())
             .arg(moves));
    touched();
}

void Soak::markers() {
    QList<tl::DisplayObject *> shown;
    for (tl::DisplayObject *object : m_app.rt().stage().topLevelObjects()) {
        if (qobject_cast<TouchMarker *>(object))
            shown.append(object);
    }
    const int choice = pick(3);
    if (choice == 0 || shown.isEmpty()) {
        const QPointF at = randomPoint();
        note(QStringLiteral("marker down at %1,%2").arg(at.x()).arg(at.y()));
        m_driver.tap(at);
    } else if (choice == 1) {
        const QPointF from = shown.at(pick(int(shown.size())))->pos();
        const QPointF to = from + QPointF(uniform(-100, 100), uniform(-100, 100));
        note(QStringLiteral("marker dragged from %1,%2").arg(from.x()).arg(from.y()));
        m_driver.drag(from, to, 1 + pick(8));
    } else {
        const QPointF at = shown.at(pick(int(shown.size())))->pos();
        note(QStringLiteral("marker lifted at %1,%2").arg(at.x()).arg(at.y()));
        m_driver.tap(at);
    }
    touched();
}

void Soak::toggleDuringFade() {
    // Where the frame put them: every screen has both.
    QGraphicsItem *root = m_app.rt().stage().root();
    const QPointF english = placeOf(root, QStringLiteral("linguaen")).value_or(QPointF());
    const QPointF portuguese = placeOf(root, QStringLiteral("linguapt")).value_or(QPointF());
    m_driver.tap(chance(2) ? english : portuguese);
    m_driver.wait(pick(3) * 8);
    if (chance(3)) {
        if (const std::optional<Target> control = pickTarget(true))
            m_driver.tap(control->at);
    } else {
        m_driver.tap(chance(2) ? english : portuguese);
    }
    note(QStringLiteral("toggles during a fade"));
    touched();
}

void Soak::homeOrBackDuringMotion() {
    // Where the screen shows them; a screen with no back button of its own has the home one.
    QGraphicsItem *root = m_app.rt().stage().root();
    const QPointF home = placeOf(root, QStringLiteral("home")).value_or(QPointF());
    const QPointF back = placeOf(root, QStringLiteral("back")).value_or(home);
    m_driver.tap(chance(2) ? home : back);
    m_driver.wait(pick(20) * 10);
    if (chance(2)) {
        m_driver.tap(home);
    } else if (const std::optional<Target> control = pickTarget(true)) {
        m_driver.tap(control->at);
    }
    note(QStringLiteral("home or back during a motion"));
    touched();
}

void Soak::pressAlert() {
    const QJsonObject alert = m_driver.alert();
    if (alert.isEmpty())
        return touchControl();
    const int buttons = int(alert.value(QStringLiteral("buttons")).toArray().size());
    // Now and then a button that is not there, which presses nothing.
    const int index = chance(10) ? (chance(2) ? -1 : buttons) : pick(buttons);
    note(QStringLiteral("alert button %1 of %2").arg(index + 1).arg(buttons));
    m_driver.alertPress(index);
}

void Soak::location() {
    tl::LocationSource &source = m_app.rt().location();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    static const double kOdd[] = {kNaN,
                                  kInf,
                                  -kInf,
                                  1e300,
                                  -1e300,
                                  4.9e-324,
                                  -0.0,
                                  90,
                                  -90,
                                  180,
                                  -180,
                                  89.9999996,
                                  -1e-7,
                                  1e-300,
                                  90.001,
                                  -180.5,
                                  std::numeric_limits<double>::max()};
    const int oddCount = int(std::size(kOdd));
    switch (pick(5)) {
    case 0: {
        const int burst = 1 + pick(4);
        for (int i = 0; i < burst; ++i)
            source.injectError(pick(7) - 1, QStringLiteral("soak %1").arg(i + 1));
        note(QStringLiteral("%1 location errors").arg(burst));
        break;
    }
    case 1: {
        const double lat = kOdd[pick(oddCount)];
        const double lon = chance(2) ? kOdd[pick(oddCount)] : uniform(-180, 180);
        source.inject(lat, lon);
        note(QStringLiteral("location %1 %2").arg(lat).arg(lon));
        break;
    }
    default: {
        const double lat = uniform(-90, 90);
        const double lon = uniform(-180, 180);
        source.inject(lat, lon);
        note(QStringLiteral("location %1 %2").arg(lat).arg(lon));
    }
    }
    m_driver.wait(0);
}

void Soak::gotoScene() {
    tl::SceneManager &scenes = m_app.rt().scenes();
    const QStringList names = scenes.names();
    const QString &scene = names.at(pick(int(names.size())));
    if (scene == QLatin1String("fotografias")) {
        // Only a thumbnail opens the gallery, and it sets both first.
        const CatalogueModel &model = kCatalogueModels[size_t(pick(int(kCatalogueModels.size())))];
        m_app.state.go = model.number;
        m_app.state.pic = 1 + pick(model.thumbnails);
    }
    note(QStringLiteral("go to %1").arg(scene));
    scenes.gotoScene(scene);
    m_driver.wait(0);
}

void Soak::advanceClock() {
    const qint64 ms = chance(40) ? 1 + pick(10000) : chance(4) ? 1 + pick(2000) : 1 + pick(120);
    m_driver.wait(ms);
    m_sinceTouchMs += ms;
    note(QStringLiteral("wait %1 ms").arg(ms));
}

tl::Result<void> Soak::checkUrls() {
    const QStringList opened = m_app.rt().system().openedUrls();
    for (; m_urlsChecked < opened.size(); ++m_urlsChecked) {
        const QString &url = opened.at(m_urlsChecked);
        if (!isKnownUrl(m_app.settings, m_app.state, url))
            return tl::Failure(QStringLiteral("the app opened a URL it cannot make: %1").arg(url));
    }
    return {};
}

tl::Result<void> Soak::check(bool settled) {
    tl::Runtime &rt = m_app.rt();
    tl::SceneManager &scenes = rt.scenes();
    const AppState &s = m_app.state;
    const QString scene = scenes.current();
    tl::Screen *screen = scenes.currentScreen();

    // One screen, the current one, alive and on the display.
    if (!screen)
        return tl::Failure(QStringLiteral("no screen is showing"));
    const auto alive = scenes.findChildren<tl::Screen *>(QString(), Qt::FindDirectChildrenOnly);
    if (scenes.screenCount() != 1 || alive.size() != 1)
        return tl::Failure(
            QStringLiteral("%1 screens are alive, %2 of them known to the scene manager")
                .arg(alive.size())
                .arg(scenes.screenCount()));
    const QList<QGraphicsItem *> shown = rt.stage().screensLayer()->childItems();
    if (shown.size() != 1 || shown.first() != screen->view())
        return tl::Failure(QStringLiteral("%1 screen trees are on the display").arg(shown.size()));

    // An article page's handler, and only while one is the screen.
    const bool tap = rt.router().hasAppTapHandler();
    const bool touch = rt.router().hasAppTouchHandler();
    if (!isArticle(scene) && (tap || touch))
        return tl::Failure(QStringLiteral("an app-wide %1 handler is installed on %2")
                               .arg(tap ? QStringLiteral("tap") : QStringLiteral("touch"), scene));
    const bool simulator = rt.system().isSimulator();
    if (isArticle(scene) && (tap != simulator || touch == simulator))
        return tl::Failure(QStringLiteral("%1 has the app-wide tap handler %2 and touch handler %3")
                               .arg(scene)
                               .arg(tap)
                               .arg(touch));

    if (!s.panel)
        return tl::Failure(QStringLiteral("the section menu is gone"));
    if (!screen->view()->isAncestorOf(s.panel))
        return tl::Failure(QStringLiteral("the section menu is not in the tree of %1").arg(scene));
    if (!s.barratopo || !screen->view()->isAncestorOf(s.barratopo))
        return tl::Failure(QStringLiteral("barratopo is not the top bar of %1").arg(scene));
    if (settled && screen->shownOpacity() != 1.0)
        return tl::Failure(
            QStringLiteral("%1 stays at opacity %2").arg(scene).arg(screen->shownOpacity()));
    if (settled && scene == QLatin1String("scene1")) {
        const tl::Image *bar = s.barratopo;
        const double open = bar->y() + bar->height() - s.panel->height() / 2;
        const double expected = s.o1.value_or(0) == 1 ? open : s.panel->closedCentreY();
        if (std::abs(s.panel->y() - expected) > 1e-6)
            return tl::Failure(QStringLiteral("the section menu stands at %1 with o1 at %2")
                                   .arg(s.panel->y())
                                   .arg(s.o1.value_or(-1)));
    }

    // The app state holds only what its table allows.
    if (s.idio && *s.idio != 1 && *s.idio != 2)
        return tl::Failure(QStringLiteral("idio is %1").arg(*s.idio));
    if (s.fotodrovel && (*s.fotodrovel < 1 || *s.fotodrovel > 8))
        return tl::Failure(QStringLiteral("fotodrovel is %1").arg(*s.fotodrovel));
    if (s.imagembg.has_value() != s.fotodrovel.has_value() ||
        (s.imagembg && *s.imagembg != QStringLiteral("imagens/bg%1.jpg").arg(*s.fotodrovel)))
        return tl::Failure(QStringLiteral("imagembg is %1 with fotodrovel %2")
                               .arg(s.imagembg.value_or(QStringLiteral("unset")))
                               .arg(s.fotodrovel.value_or(0)));
    if (s.go.has_value() != s.pic.has_value())
        return tl::Failure(QStringLiteral("only one of go and pic is set"));
    if (s.go && photosOf(*s.go) == 0)
        return tl::Failure(QStringLiteral("go is %1").arg(*s.go));
    if (s.pic && (*s.pic < 1 || *s.pic > photosOf(*s.go)))
        return tl::Failure(QStringLiteral("pic is %1 for model %2").arg(*s.pic).arg(*s.go));
    if (!s.zo || !std::isfinite(*s.zo))
        return tl::Failure(QStringLiteral("zo is unset or not finite"));
    if (s.lat.has_value() != s.long_.has_value())
        return tl::Failure(QStringLiteral("only one of lat and long is set"));
    if (s.lat && (!isPosition(*s.lat, 90) || !isPosition(*s.long_, 180)))
        return tl::Failure(
            QStringLiteral("lat and long are \"%1\" and \"%2\"").arg(*s.lat, *s.long_));
    if (!s.v || *s.v != DisplayConfig::buttonScale(m_app.r))
        return tl::Failure(QStringLiteral("v is %1").arg(s.v.value_or(0)));
    if (!s.o1 || (*s.o1 != 0 && *s.o1 != 1))
        return tl::Failure(QStringLiteral("o1 is %1").arg(s.o1.value_or(-1)));

    if (tl::Result<void> urls = checkUrls(); !urls)
        return urls;

    if (settled) {
        // Markers on the top level come and go with taps; everything else is the screen's.
        qint64 markers = 0;
        for (const tl::DisplayObject *object : rt.stage().topLevelObjects())
            markers += qobject_cast<const TouchMarker *>(object) ? 1 : 0;
        const qint64 objects = tl::DisplayObject::liveCount() - markers;
        const QString key =
            QStringLiteral("%1 in %2%3")
                .arg(scene, s.english() ? QStringLiteral("English") : QStringLiteral("Portuguese"),
                     s.imagembg ? QStringLiteral(" over a photograph") : QString());
        const auto first = m_settledObjects.constFind(key);
        if (first == m_settledObjects.constEnd())
            m_settledObjects.insert(key, objects);
        else if (objects != *first)
            return tl::Failure(
                QStringLiteral("%1 has %2 live display objects, %3 on its first visit")
                    .arg(key)
                    .arg(objects)
                    .arg(*first));
    }
    return {};
}
