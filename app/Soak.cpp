/*
 * Drives the running app with weighted random input and compares its state with a set of rules
 * after each event. A run alternates between one action, sent through the driver or straight into
 * the location source, and one check, and stops at the first check that returns a text. The random
 * choices come from one generator, so adding, removing or reordering a draw changes what an
 * existing seed replays. Touches set the settling time back to zero and clock steps add to it;
 * once it is long enough, the check also demands full opacity and a stable object count.
 */
#include "app/Soak.h"

#include "app/App.h"
#include "app/DisplayConfig.h"
#include "platform/Alerts.h"
#include "platform/DisplayObject.h"
#include "platform/Driver.h"
#include "platform/Group.h"
#include "platform/Location.h"
#include "platform/Panel.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/Stage.h"
#include "platform/System.h"
#include "platform/TouchRouter.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

// Longer than the longest fade or motion (the article reset's two 500 ms fades).
constexpr qint64 kSettleMs = 1200;
constexpr int kRecentEvents = 12;

// The model numbers and their photograph counts.
const QHash<int, int> kModelPhotos{{1, 7}, {2, 7}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {71, 6},
                                   {72, 2}, {8, 6}, {91, 4}, {92, 2}, {10, 8}};

// One to three digits, then exactly six decimals: "-8.400000" passes, "41.5" and "nan" do not. The
// range is not tested, so "999.000000" passes too.
const QRegularExpression kSixDecimals(QStringLiteral(R"(^-?\d{1,3}\.\d{6}$)"));
const QRegularExpression kBackground(QStringLiteral(R"(^imagens/bg[1-8]\.jpg$)"));

bool isArticle(const QString &scene)
{
    return scene.startsWith(QStringLiteral("news")) && scene != QStringLiteral("noticias");
}

// check() compares whole strings against this list, so an opened address that differs by a
// trailing slash or by https counts as unknown. The news links are added as they stand because
// they carry their own scheme.
QStringList knownUrls(const Settings &s)
{
    QStringList urls{QStringLiteral("http://") + s.web, QStringLiteral("http://") + s.facebook,
                     QStringLiteral("http://") + s.instagram, QStringLiteral("mailto:") + s.email, s.phoneUrl()};
    for (const QString &link : s.newsLinks)
        urls.append(link);
    return urls;
}

// The starting point changes with the location fix, so directions cannot be in the fixed list. The
// two ends must match exactly, the destination written with six decimals (41.5 becomes 41.500000),
// and only the part between them is matched by pattern.
bool isDirections(const Settings &s, const QString &url)
{
    const QString prefix = QStringLiteral("http://") + s.mapHost + QStringLiteral("/maps?saddr=");
    const QString suffix = QStringLiteral("&daddr=%1,%2").arg(s.atelierLatitude, 0, 'f', 6).arg(s.atelierLongitude, 0, 'f', 6);
    if (!url.startsWith(prefix) || !url.endsWith(suffix))
        return false;
    // What remains is the starting point. An empty one splits into a single part and is refused,
    // as is one with a second comma.
    const QStringList from = url.mid(prefix.size(), url.size() - prefix.size() - suffix.size()).split(QLatin1Char(','));
    return from.size() == 2 && kSixDecimals.match(from[0]).hasMatch() && kSixDecimals.match(from[1]).hasMatch();
}

} // namespace

Soak::Soak(App &app, tl::Driver &driver, quint64 seed)
    : m_app(app)
    , m_driver(driver)
    , m_rng(seed)
{
}

double Soak::uniform(double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(m_rng);
}

// Gives 0 to n - 1. For n of 1 or less it returns 0 without drawing, since a distribution from 0
// to -1 is undefined.
int Soak::pick(int n)
{
    return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_rng);
}

// The braces evaluate left to right, so x is drawn before y.
QPointF Soak::randomPoint()
{
    return {uniform(0, m_app.W()), uniform(0, m_app.H())};
}

void Soak::note(const QString &what)
{
    m_recent.append(what);
    if (m_recent.size() > kRecentEvents)
        m_recent.removeFirst();
}

// The app is first checked after event 1, not before it. A count of zero runs nothing and reports
// no failure.
std::optional<Soak::Failure> Soak::run(qint64 events)
{
    for (qint64 i = 1; i <= events; ++i) {
        step();
        // Waits add up across events: 700 ms and then 600 ms with no touch between them make 1300,
        // which counts as settled.
        const QString broken = check(m_sinceTouchMs >= kSettleMs);
        if (!broken.isEmpty())
            return Failure{i, broken};
    }
    return std::nullopt;
}

void Soak::step()
{
    // Weights: controls most, then the clock, then everything else.
    static const int kWeights[] = {30, 10, 10, 4, 6, 5, 5, 6, 4, 20};
    // The weights add up to 100, so each reads as a percentage, and its position is the case
    // number below; the last one, 20, lands in default. A weight added without its own case would
    // only advance the clock.
    std::discrete_distribution<int> which(std::begin(kWeights), std::end(kWeights));
    switch (which(m_rng)) {
    case 0:
        touchControl();
        break;
    case 1:
        touchAnywhere();
        break;
    case 2:
        dragSomewhere();
        break;
    case 3:
        repeatedReleases();
        break;
    case 4:
        severalFingers();
        break;
    case 5:
        toggleDuringFade();
        break;
    case 6:
        homeOrBackDuringMotion();
        break;
    case 7:
        pressAlert();
        break;
    case 8:
        location();
        break;
    default:
        advanceClock();
        break;
    }
}

void Soak::touchControl()
{
    QList<QPointF> targets;
    for (const QJsonObject &row : m_driver.tree()) {
        const QString kind = row.value(QStringLiteral("kind")).toString();
        if (kind != QStringLiteral("button") && kind != QStringLiteral("switch") && kind != QStringLiteral("circle"))
            continue;
        const QRectF r(row.value(QStringLiteral("x")).toDouble(), row.value(QStringLiteral("y")).toDouble(),
                       row.value(QStringLiteral("w")).toDouble(), row.value(QStringLiteral("h")).toDouble());
        // The centre decides, not the whole frame: a control at x -10 and 40 wide has its centre
        // at 10 and stays in, while one at x -30 is left out.
        const QPointF c = r.center();
        if (c.x() >= 0 && c.y() >= 0 && c.x() <= m_app.W() && c.y() <= m_app.H())
            targets.append(c);
    }
    if (targets.isEmpty())
        return touchAnywhere();
    const QPointF at = targets.at(pick(int(targets.size())));
    note(QStringLiteral("tap control %1 %2").arg(at.x()).arg(at.y()));
    m_driver.tap(at);
    m_sinceTouchMs = 0;
}

void Soak::touchAnywhere()
{
    const QPointF at = randomPoint();
    note(QStringLiteral("tap %1 %2").arg(at.x()).arg(at.y()));
    m_driver.tap(at);
    m_sinceTouchMs = 0;
}

void Soak::dragSomewhere()
{
    const QPointF from = randomPoint();
    // Half of the drags end within 8 units of their start on each axis. That end is not clamped,
    // so it can fall just outside the screen.
    const QPointF to = pick(2) ? randomPoint() : from + QPointF(uniform(-8, 8), uniform(-8, 8));
    const int steps = 1 + pick(12);
    note(QStringLiteral("drag %1 %2 %3 %4 %5").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y()).arg(steps));
    m_driver.drag(from, to, steps);
    m_sinceTouchMs = 0;
}

// Two to five taps on one point with no wait between them. Half of the time the point is the one
// toggleDuringFade() uses for English.
void Soak::repeatedReleases()
{
    const QPointF at = pick(2) ? randomPoint() : QPointF(0.92 * m_app.W(), 0.05 * m_app.H());
    const int times = 2 + pick(4);
    note(QStringLiteral("tap x%1 %2 %3").arg(times).arg(at.x()).arg(at.y()));
    for (int i = 0; i < times; ++i)
        m_driver.tap(at);
    m_sinceTouchMs = 0;
}

// Without the device touch path this becomes a drag. Otherwise two to four fingers, with ids from
// 2 up, go down together and drift by up to 30 units per axis every 16 ms, possibly off the
// screen.
void Soak::severalFingers()
{
    if (!m_driver.deviceTouch())
        return dragSomewhere();
    const int fingers = 2 + pick(3);
    QList<QPointF> at;
    for (int f = 0; f < fingers; ++f) {
        at.append(randomPoint());
        m_driver.press(at.last(), f + 2);
    }
    const int moves = 1 + pick(8);
    for (int m = 0; m < moves; ++m) {
        m_driver.wait(16);
        for (int f = 0; f < fingers; ++f) {
            at[f] += QPointF(uniform(-30, 30), uniform(-30, 30));
            m_driver.move(at[f], f + 2);
        }
    }
    // One gesture in five ends with a single cancel under the first finger's id instead of a
    // release for each finger.
    if (pick(5) == 0) {
        m_driver.cancel(at.first(), 2);
    } else {
        for (int f = 0; f < fingers; ++f)
            m_driver.release(at[f], f + 2);
    }
    note(QStringLiteral("%1 fingers, %2 moves").arg(fingers).arg(moves));
    m_sinceTouchMs = 0;
}

void Soak::toggleDuringFade()
{
    // These points repeat the layout by hand, and nothing reports a tap that misses, so they must
    // follow the toggles if those move. At 640 by 1136 English is at 588.8, Portuguese at 520.64,
    // both at height 56.8.
    const double barCentre = 0.05 * m_app.H();
    const QPointF english(0.92 * m_app.W(), barCentre);
    const QPointF portuguese(0.92 * m_app.W() - 1.2 * 0.05 * m_app.H(), barCentre);
    m_driver.tap(pick(2) ? english : portuguese);
    // The gap is 0, 8 or 16 ms, and both taps may hit the same language.
    m_driver.wait(pick(3) * 8);
    m_driver.tap(pick(2) ? english : portuguese);
    note(QStringLiteral("toggles during a fade"));
    m_sinceTouchMs = 0;
}

void Soak::homeOrBackDuringMotion()
{
    // Until v is set, 0.29 stands in and the tap lands about 23.6 units from the top and left
    // edges.
    const double home = 163 * m_app.state.v.value_or(0.29) / 2;
    // The back buttons of the gallery and the article pages stand in the top-right corner.
    const QPointF back(m_app.W() - 0.06 * m_app.W(), 0.06 * m_app.W());
    m_driver.tap(pick(2) ? QPointF(home, home) : back);
    m_driver.wait(pick(20) * 10);
    m_driver.tap(pick(2) ? QPointF(home, home) : randomPoint());
    note(QStringLiteral("home or back during motion"));
    m_sinceTouchMs = 0;
}

// With no alert showing, the turn goes to touchControl(), so that action runs more often than its
// own weight says.
void Soak::pressAlert()
{
    const QJsonObject alert = m_driver.alert();
    if (alert.isEmpty())
        return touchControl();
    const int buttons = int(alert.value(QStringLiteral("buttons")).toVariant().toList().size());
    const int index = pick(buttons);
    note(QStringLiteral("alert button %1").arg(index + 1));
    m_driver.alertPress(index);
}

void Soak::location()
{
    tl::LocationSource &source = m_app.rt().location();
    switch (pick(5)) {
    case 0:
        source.injectError(pick(5), QStringLiteral("soak"));
        note(QStringLiteral("location error"));
        break;
    case 1:
        // If the app stored either number, check() would catch it: neither "nan" nor a longitude
        // with more than three digits before the point fits the six-decimal pattern.
        source.inject(std::numeric_limits<double>::quiet_NaN(), uniform(-1e9, 1e9));
        note(QStringLiteral("location nonsense"));
        break;
    default: {
        const double lat = uniform(-90, 90);
        const double lon = uniform(-180, 180);
        source.inject(lat, lon);
        note(QStringLiteral("location %1 %2").arg(lat).arg(lon));
    }
    }
}

// A quarter of the waits reach up to 2000 ms, so one can settle the app alone; of the others, at
// most 120 ms each, it takes at least ten without a touch between them.
void Soak::advanceClock()
{
    const qint64 ms = pick(4) == 0 ? 1 + pick(2000) : 1 + pick(120);
    m_driver.wait(ms);
    m_sinceTouchMs += ms;
    note(QStringLiteral("wait %1").arg(ms));
}

// Returns the first broken rule, so the order matters: the screen and the panel are tested for
// null before later lines use them. The optional state fields may be unset; only a value that is
// present is judged.
QString Soak::check(bool settled)
{
    tl::Runtime &rt = m_app.rt();
    tl::SceneManager &scenes = rt.scenes();
    const AppState &s = m_app.state;
    const QString scene = scenes.current();
    tl::Screen *screen = scenes.currentScreen();

    if (!screen)
        return QStringLiteral("no screen is showing");
    // Holds during transitions too, so a scene change must not leave the old screen alive once the
    // event is over.
    if (scenes.screenCount() != 1)
        return QStringLiteral("%1 screens exist").arg(scenes.screenCount());
    const bool appWide = rt.router().hasAppTapHandler() || rt.router().hasAppTouchHandler();
    if (appWide && !isArticle(scene))
        return QStringLiteral("an app-wide handler is installed on %1").arg(scene);
    if (!s.panel)
        return QStringLiteral("the section menu is gone");
    if (!screen->view()->isAncestorOf(s.panel))
        return QStringLiteral("the section menu is not in the tree of %1").arg(scene);
    // The comparison is exact: a fade has to finish on 1.0 itself, not close to it.
    if (settled && screen->view()->opacity() != 1.0)
        return QStringLiteral("%1 stays at opacity %2").arg(scene).arg(screen->view()->opacity());

    if (s.idio && *s.idio != 1 && *s.idio != 2)
        return QStringLiteral("idio is %1").arg(*s.idio);
    if (s.fotodrovel && (*s.fotodrovel < 1 || *s.fotodrovel > 8))
        return QStringLiteral("fotodrovel is %1").arg(*s.fotodrovel);
    if (s.imagembg && !kBackground.match(*s.imagembg).hasMatch())
        return QStringLiteral("imagembg is %1").arg(*s.imagembg);
    if (s.go && !kModelPhotos.contains(*s.go))
        return QStringLiteral("go is %1").arg(*s.go);
    // The upper bound depends on go, already known to be in the table here: go 72 has 2
    // photographs, so pic 3 fails. Without go only the lower bound applies.
    if (s.pic && (*s.pic < 1 || (s.go && *s.pic > kModelPhotos.value(*s.go))))
        return QStringLiteral("pic is %1").arg(*s.pic);
    if (s.zo && !std::isfinite(*s.zo))
        return QStringLiteral("zo is not finite");
    // Must come before the next test, which reads long_ after looking only at lat.
    if (s.lat.has_value() != s.long_.has_value())
        return QStringLiteral("only one of lat and long is set");
    if (s.lat && (!kSixDecimals.match(*s.lat).hasMatch() || !kSixDecimals.match(*s.long_).hasMatch()))
        return QStringLiteral("lat/long are %1/%2").arg(*s.lat, *s.long_);
    if (s.v && *s.v != DisplayConfig::buttonScale(m_app.r))
        return QStringLiteral("v is %1").arg(*s.v);
    if (s.o1 && *s.o1 != 0 && *s.o1 != 1)
        return QStringLiteral("o1 is %1").arg(*s.o1);

    const QStringList known = knownUrls(m_app.settings);
    for (const QString &url : rt.system().openedUrls()) {
        if (!known.contains(url) && !isDirections(m_app.settings, url))
            return QStringLiteral("an unknown URL was opened: %1").arg(url);
    }

    if (settled) {
        // Markers on the top level come and go with taps; everything else belongs to a screen.
        const int objects = int(rt.stage().scene().items().size() - rt.stage().topLevelObjects().size());
        const QString key = scene + QLatin1Char('/') + QString::number(s.idio.value_or(1));
        // The first settled visit fixes the limit and later ones never change it: after 120
        // objects, 118 passes and 121 fails.
        const int first = m_settledObjects.value(key, -1);
        if (first < 0)
            m_settledObjects.insert(key, objects);
        else if (objects > first)
            return QStringLiteral("%1 holds %2 objects, %3 on an earlier visit").arg(key).arg(objects).arg(first);
    }
    return {};
}
