#include "platform/Circle.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/ImageButton.h"
#include "platform/Runtime.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/Stage.h"
#include "platform/System.h"
#include "platform/TouchRouter.h"
#include "screens/news/TouchMarker.h"
#include "tests/support/TestApp.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr double kW = 320; // content units on the tests' 640 x 1136 screen
constexpr double kH = 568;
constexpr int kFrameMs = 16;
constexpr int kResetDoneMs = 1100; // both 500 ms fades and a little more
const QPointF kResetButton(0.875 * kW, 0.93 * kH);
const QPointF kBackButton(kW - 0.06 * kW, 0.06 * kW);
const QPointF kHomeButton(23.5, 23.5); // under the backdrop, still in reach
const QPointF kEnglishToggle(282, 40); // the part that the back button leaves free
const QPointF kPortugueseToggle(260, 28.5);

enum class Path { Simulator, Device };

const char *pathName(Path p) {
    return p == Path::Device ? "device" : "simulator";
}

void PrintTo(Path p, std::ostream *os) {
    *os << pathName(p);
}

// The clipping's pose: where its centre is in content units, its turn and its scale.
struct Pose {
    QPointF centre;
    double rotation = 0;
    double scale = 1;
};

// A turn of `degrees` clockwise on the screen (y grows downward) and a scale about `pivot`.
QPointF about(QPointF p, QPointF pivot, double degrees, double scale) {
    const double a = degrees * std::numbers::pi / 180;
    const QPointF d = (p - pivot) * scale;
    return pivot + QPointF(d.x() * std::cos(a) - d.y() * std::sin(a),
                           d.x() * std::sin(a) + d.y() * std::cos(a));
}

// A started app on one touch path: the mouse as the one finger of the desktop simulator,
// or real multi-finger touches on a device.
class Page {
public:
    explicit Page(Path path)
        : t({640, 1136}, path == Path::Device)
        , path(path) {}

    tl::Runtime &rt() { return t.app().rt(); }
    tl::Image *clipping() const {
        return dynamic_cast<tl::Image *>(t.find(QStringLiteral("clipping")));
    }
    Pose pose() const {
        const tl::Image *c = clipping();
        if (!c)
            return {{qQNaN(), qQNaN()}, qQNaN(), qQNaN()};
        return {c->localToContent({0, 0}), c->rotation(), c->xScale()};
    }
    QList<TouchMarker *> markers() {
        QList<TouchMarker *> found;
        for (tl::DisplayObject *o : rt().stage().topLevelObjects()) {
            if (auto *marker = qobject_cast<TouchMarker *>(o))
                found.append(marker);
        }
        return found;
    }
    bool anyAppHandler() {
        return rt().router().hasAppTapHandler() || rt().router().hasAppTouchHandler();
    }

    void tap(QPointF p) { t.tap(p.x(), p.y()); }
    void drag(QPointF from, QPointF to) { t.driver().drag(from, to, 8); }
    // The fingers named move together from where they are to `to`, in `steps` frames.
    void moveAll(const QMap<int, QPointF> &to, int steps = 5) {
        QMap<int, QPointF> from;
        for (auto it = to.cbegin(); it != to.cend(); ++it)
            from.insert(it.key(), at.value(it.key()));
        for (int i = 1; i <= steps; ++i) {
            t.wait(kFrameMs);
            for (auto it = to.cbegin(); it != to.cend(); ++it)
                move(from.value(it.key()) +
                         (it.value() - from.value(it.key())) * (double(i) / steps),
                     it.key());
        }
    }
    void press(QPointF p, int id) {
        t.driver().press(p, id);
        at.insert(id, p);
    }
    void move(QPointF p, int id) {
        t.driver().move(p, id);
        at.insert(id, p);
    }
    void release(QPointF p, int id) {
        t.driver().release(p, id);
        at.remove(id);
    }
    void cancel() {
        // The system cancels every finger at once.
        t.driver().cancel(at.first(), at.firstKey());
        at.clear();
    }

    TestApp t;
    Path path;
    QMap<int, QPointF> at; // where each finger down is
};

void expectPose(const Pose &actual, const Pose &expected) {
    EXPECT_NEAR(actual.centre.x(), expected.centre.x(), 1e-6);
    EXPECT_NEAR(actual.centre.y(), expected.centre.y(), 1e-6);
    EXPECT_NEAR(actual.rotation, expected.rotation, 1e-6);
    EXPECT_NEAR(actual.scale, expected.scale, 1e-9);
}

// ---- The page table -------------------------------------------------------------------

struct Start {
    const char *scene;
    const char *file;
    QSizeF size;
    QPointF centre;
};

void PrintTo(const Start &s, std::ostream *os) {
    *os << s.scene;
}

class ArticleStart : public ::testing::TestWithParam<Start> {};

TEST_P(ArticleStart, StartsWhereTheTableSaysAndResetsThere) {
    const Start s = GetParam();
    Page p(Path::Simulator);
    p.t.go(QString::fromLatin1(s.scene));
    ASSERT_EQ(p.t.scene(), QLatin1String(s.scene));
    const tl::Image *c = p.clipping();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->file(), QLatin1String(s.file));
    EXPECT_NEAR(c->width(), s.size.width(), 1e-9);
    EXPECT_NEAR(c->height(), s.size.height(), 1e-9);
    expectPose(p.pose(), {s.centre, 0, 1});

    // A marker dragged moves the clipping; the reset brings it back.
    p.tap({100, 300});
    p.drag({100, 300}, {140, 330});
    expectPose(p.pose(), {s.centre + QPointF(40, 30), 0, 1});
    p.tap(kResetButton);
    p.t.wait(kResetDoneMs);
    expectPose(p.pose(), {s.centre, 0, 1});
    EXPECT_EQ(p.t.scene(), QLatin1String(s.scene));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ArticleStart,
    ::testing::Values(Start{"news1", "imagens/news/1.jpg", {2 * kW, 1.7 * kH}, {kW, 0.85 * kH}},
                      Start{"news2", "imagens/news/2.jpg", {2 * kW, kH}, {kW, 0.5 * kH}},
                      Start{"news3", "imagens/news/3.jpg", {kH, kH}, {0.9 * kW, 0.5 * kH}},
                      Start{"news4", "imagens/news/4.jpg", {kW, 2.6 * kW}, {0.5 * kW, 1.3 * kW}},
                      Start{"news5", "imagens/news/5.jpg", {kW, 2 * kW}, {0.5 * kW, kW}},
                      Start{"news9", "imagens/news/6.jpg", {1.47 * kH, kH}, {0.735 * kH, 0.5 * kH}},
                      Start{"news16", "imagens/news/16.jpg", {3 * kW, kH}, {-0.4 * kW, 0.5 * kH}},
                      Start{"news17", "imagens/news/17.jpg", {kW, 1.5 * kH}, {0.5 * kW, 0.75 * kH}},
                      Start{
                          "news18", "imagens/news/18.jpg", {kW, 1.5 * kH}, {0.5 * kW, 0.75 * kH}}),
    [](const ::testing::TestParamInfo<Start> &row) { return std::string(row.param.scene); });

// ---- Gestures ---------------------------------------------------------------------------

// What a gesture should have done to the clipping: a scale and a turn about `pivot`, then
// a shift, all in content units and degrees.
struct Outcome {
    QPointF pivot;
    double turn = 0;
    double scale = 1;
    QPointF shift;
};

struct Gesture {
    const char *label;
    Path path;
    std::function<void(Page &)> run;
    Outcome outcome;
};

void PrintTo(const Gesture &g, std::ostream *os) {
    *os << g.label;
}

// The 3-4-5 turn: fingers 200 apart, turned by atan(4/3) clockwise about their midpoint.
const double kTurn345 = std::atan2(4.0, 3.0) * 180 / std::numbers::pi;

const std::vector<Gesture> kGestures{
    {"deviceOneFingerDrags",
     Path::Device,
     [](Page &p) {
         p.drag({100, 300}, {140, 330});
     },
     {{}, 0, 1, {40, 30}}},
    {"deviceTwoFingersSpread",
     Path::Device,
     [](Page &p) {
         p.press({110, 300}, 1);
         p.press({210, 300}, 2);
         p.moveAll({{1, {60, 300}}, {2, {260, 300}}}, 10);
     },
     {{160, 300}, 0, 2, {}}},
    {"deviceTwoFingersTurn",
     Path::Device,
     [](Page &p) {
         p.press({60, 300}, 1);
         p.press({260, 300}, 2);
         p.moveAll({{1, {100, 220}}, {2, {220, 380}}}, 10);
     },
     {{160, 300}, kTurn345, 1, {}}},
    {"deviceFingerAddedAndLifted",
     Path::Device,
     [](Page &p) {
         p.press({100, 300}, 1);
         p.move({120, 300}, 1);
         p.press({250, 400}, 2);
         p.moveAll({{1, {130, 310}}, {2, {260, 410}}}, 5);
         p.release({130, 310}, 1);
         p.move({270, 400}, 2);
     },
     {{}, 0, 1, {40, 0}}},
    {"deviceCancelEndsEveryFinger",
     Path::Device,
     [](Page &p) {
         p.press({100, 300}, 1);
         p.press({200, 300}, 2);
         p.cancel();
         p.press({50, 450}, 3);
         p.move({55, 455}, 3);
     },
     {{}, 0, 1, {5, 5}}},
    {"simulatorOneMarkerDrags",
     Path::Simulator,
     [](Page &p) {
         p.tap({100, 300});
         p.drag({100, 300}, {140, 330});
     },
     {{}, 0, 1, {40, 30}}},
    {"simulatorMarkerDraggedAwaySpreads",
     Path::Simulator,
     [](Page &p) {
         p.tap({110, 300});
         p.t.wait(20);
         p.tap({210, 300});
         p.drag({210, 300}, {310, 300});
     },
     {{110, 300}, 0, 2, {}}},
    {"simulatorMarkerDraggedAroundTurns",
     Path::Simulator,
     [](Page &p) {
         p.tap({60, 300});
         p.t.wait(20);
         p.tap({260, 300});
         p.drag({260, 300}, {220, 420});
     },
     {{60, 300}, std::atan2(120.0, 160.0) * 180 / std::numbers::pi, 1, {}}},
    {"simulatorMarkerLiftedByATap",
     Path::Simulator,
     [](Page &p) {
         p.tap({110, 300});
         p.t.wait(20);
         p.tap({210, 300});
         p.tap({210, 300});
         p.drag({110, 300}, {130, 320});
     },
     {{}, 0, 1, {20, 20}}},
};

class ArticleGesture : public ::testing::TestWithParam<Gesture> {};

TEST_P(ArticleGesture, MovesTheClippingWithTheFingers) {
    const Gesture g = GetParam();
    Page p(g.path);
    p.t.go(QStringLiteral("news17"));
    const Pose start = p.pose();
    g.run(p);
    const Outcome &o = g.outcome;
    expectPose(p.pose(),
               {about(start.centre, o.pivot, o.turn, o.scale) + o.shift, o.turn, o.scale});
}

INSTANTIATE_TEST_SUITE_P(Gestures, ArticleGesture, ::testing::ValuesIn(kGestures),
                         [](const ::testing::TestParamInfo<Gesture> &row) {
                             return std::string(row.param.label);
                         });

TEST(ArticleDevice, FingerDownOrUpNeverMakesTheClippingJump) {
    Page p(Path::Device);
    p.t.go(QStringLiteral("news1"));
    p.press({100, 300}, 1);
    p.moveAll({{1, {120, 310}}});
    const Pose oneFinger = p.pose();
    p.press({250, 420}, 2);
    expectPose(p.pose(), oneFinger);
    p.moveAll({{1, {90, 300}}, {2, {270, 450}}});
    const Pose twoFingers = p.pose();
    p.release({90, 300}, 1);
    expectPose(p.pose(), twoFingers);
    p.release({270, 450}, 2);
    expectPose(p.pose(), twoFingers);
}

// ---- Markers ----------------------------------------------------------------------------

TEST(ArticleSimulator, TapsPutMarkersDownAndLiftThem) {
    Page p(Path::Simulator);
    p.t.go(QStringLiteral("news2"));
    p.t.wait(40);
    p.tap({100, 300});
    p.t.wait(40);
    p.tap({220, 400});
    ASSERT_EQ(p.markers().size(), 2);

    const TouchMarker *first = p.markers().first();
    EXPECT_EQ(first->name(), QStringLiteral("touchpoint"));
    EXPECT_EQ(first->parentItem(), p.rt().stage().root());
    EXPECT_EQ(first->pos(), QPointF(100, 300));
    EXPECT_EQ(first->radius(), 25);
    EXPECT_EQ(first->stroke(), QColor(Qt::red));
    EXPECT_EQ(first->strokeWidth(), 2);
    EXPECT_EQ(first->fill(), QColor(Qt::blue));
    EXPECT_DOUBLE_EQ(first->opacity(), 0.6);
    EXPECT_NE(first->id(), p.markers().last()->id());

    // A tap on a marker lifts it and puts no new one down.
    p.tap({100 + 20, 300});
    ASSERT_EQ(p.markers().size(), 1);
    EXPECT_EQ(p.markers().first()->pos(), QPointF(220, 400));
}

// Markers put down in the same millisecond are two fingers all the same: pulling one away
// from the other enlarges the clipping about the still one, and turns it not at all.
TEST(ArticleSimulator, MarkersPutDownTogetherAreTwoFingers) {
    Page p(Path::Simulator);
    p.t.go(QStringLiteral("news2"));
    p.t.wait(40);
    const Pose start = p.pose();
    p.tap({100, 300});
    p.tap({200, 300}); // no time between them
    ASSERT_EQ(p.markers().size(), 2);
    EXPECT_NE(p.markers().first()->id(), p.markers().last()->id());
    p.drag({200, 300}, {300, 300});
    expectPose(p.pose(), {about(start.centre, {100, 300}, 0, 2), 0, 2});
}

TEST(ArticleSimulator, ButtonsTakeTheirTapsWithoutAMarker) {
    Page p(Path::Simulator);
    p.t.go(QStringLiteral("news3"));
    p.tap(kResetButton);
    EXPECT_TRUE(p.markers().isEmpty());
    p.t.wait(kResetDoneMs);
    p.tap(kBackButton);
    EXPECT_TRUE(p.markers().isEmpty());
    EXPECT_EQ(p.t.scene(), QStringLiteral("noticias"));
}

TEST(ArticleSimulator, MarkersStayThroughAResetAndDriveTheNewClipping) {
    Page p(Path::Simulator);
    p.t.go(QStringLiteral("news4"));
    const Pose start = p.pose();
    p.tap({100, 300});
    p.drag({100, 300}, {150, 300});
    p.tap(kResetButton);
    p.t.wait(kResetDoneMs);
    ASSERT_EQ(p.markers().size(), 1);
    EXPECT_EQ(p.markers().first()->pos(), QPointF(150, 300));
    p.drag({150, 300}, {150, 340});
    expectPose(p.pose(), {start.centre + QPointF(0, 40), 0, 1});
}

// ---- Reset and back ---------------------------------------------------------------------

class ArticleOnPath : public ::testing::TestWithParam<Path> {};

// While fingers (or the simulator's markers) are down the clipping is drawn with fast
// filtering; once the last lifts, smooth again.
TEST_P(ArticleOnPath, FiltersFastOnlyWhileFingersAreDown) {
    Page p(GetParam());
    p.t.go(QStringLiteral("news5"));
    ASSERT_TRUE(p.clipping());
    EXPECT_TRUE(p.clipping()->smooth());
    if (p.path == Path::Device) {
        p.press({100, 300}, 1);
        p.press({200, 300}, 2);
        p.moveAll({{1, {90, 300}}, {2, {210, 300}}});
        EXPECT_FALSE(p.clipping()->smooth());
        p.release({90, 300}, 1);
        EXPECT_FALSE(p.clipping()->smooth()) << "one finger is still down";
        p.release({210, 300}, 2);
    } else {
        p.tap({100, 300});
        p.tap({200, 300});
        EXPECT_FALSE(p.clipping()->smooth());
        p.tap({100, 300});
        EXPECT_FALSE(p.clipping()->smooth()) << "one marker is still down";
        p.tap({200, 300});
    }
    EXPECT_TRUE(p.clipping()->smooth());
}

TEST_P(ArticleOnPath, ResetActsOncePerPressAndRelease) {
    Page p(GetParam());
    p.t.go(QStringLiteral("news5"));
    const Pose start = p.pose();
    if (p.path == Path::Device) {
        p.drag({100, 300}, {130, 300});
    } else {
        p.tap({100, 300});
        p.drag({100, 300}, {130, 300});
    }
    const int builds = p.rt().scenes().buildCount();

    // Held down: nothing yet.
    p.press(kResetButton, 1);
    p.t.wait(kResetDoneMs);
    EXPECT_EQ(p.rt().scenes().buildCount(), builds);
    p.release(kResetButton, 1);
    // A second tap while the page fades changes nothing.
    p.t.wait(100);
    p.tap(kResetButton);
    p.t.wait(kResetDoneMs);

    EXPECT_EQ(p.rt().scenes().buildCount(), builds + 1);
    EXPECT_EQ(p.t.scene(), QStringLiteral("news5"));
    expectPose(p.pose(), start);
    EXPECT_DOUBLE_EQ(p.rt().scenes().currentScreen()->shownOpacity(), 1);
    // The new build's handler, and only the one of this path.
    EXPECT_EQ(p.rt().router().hasAppTapHandler(), GetParam() == Path::Simulator);
    EXPECT_EQ(p.rt().router().hasAppTouchHandler(), GetParam() == Path::Device);
    // A finger now starts from the new build's empty touch list.
    if (p.path == Path::Device) {
        p.drag({200, 200}, {210, 190});
        expectPose(p.pose(), {start.centre + QPointF(10, -10), 0, 1});
    }
}

TEST_P(ArticleOnPath, BackGoesToTheNewsList) {
    Page p(GetParam());
    p.t.go(QStringLiteral("news9"));
    p.tap(kBackButton);
    EXPECT_EQ(p.t.scene(), QStringLiteral("noticias"));
}

INSTANTIATE_TEST_SUITE_P(Paths, ArticleOnPath, ::testing::Values(Path::Simulator, Path::Device),
                         [](const ::testing::TestParamInfo<Path> &row) {
                             return std::string(pathName(row.param));
                         });

// ---- Leaving the page -------------------------------------------------------------------

struct Leaving {
    const char *label;
    Path path;
    std::vector<QPointF> taps; // on the page, in order, with no time between them
    const char *next;          // the scene that should follow
};

void PrintTo(const Leaving &l, std::ostream *os) {
    *os << l.label;
}

class ArticleLeaving : public ::testing::TestWithParam<Leaving> {};

TEST_P(ArticleLeaving, LeavesNoHandlerNoMarkerAndNoRebuild) {
    const Leaving l = GetParam();
    Page p(l.path);
    EXPECT_FALSE(p.rt().router().multitouch());
    p.t.go(QStringLiteral("news16"));
    EXPECT_TRUE(p.rt().router().multitouch());
    if (l.path == Path::Simulator) {
        p.tap({100, 300});
        p.t.wait(20);
        p.tap({200, 350});
    } else {
        p.press({150, 400}, 2); // a finger that stays down as the page goes
    }

    for (const QPointF &at : l.taps) {
        if (at.isNull())
            p.t.wait(kResetDoneMs); // a pause: whatever was fading has finished
        else
            p.tap(at);
    }
    ASSERT_EQ(p.t.scene(), QLatin1String(l.next));
    const int builds = p.rt().scenes().buildCount();
    p.t.wait(kResetDoneMs);

    EXPECT_EQ(p.t.scene(), QLatin1String(l.next));
    EXPECT_EQ(p.rt().scenes().buildCount(), builds);
    EXPECT_EQ(p.rt().scenes().screenCount(), 1);
    EXPECT_FALSE(p.anyAppHandler());
    EXPECT_TRUE(p.markers().isEmpty());
    EXPECT_FALSE(p.clipping());
    EXPECT_TRUE(p.rt().router().multitouch());

    // Touches on the next screen reach no page: nothing appears, nothing is rebuilt.
    const int buildsBefore = p.rt().scenes().buildCount();
    if (l.path == Path::Device) {
        p.move({160, 420}, 2);
        p.release({160, 420}, 2);
    }
    p.tap({160, 0.95 * kH});
    p.t.wait(100);
    EXPECT_TRUE(p.markers().isEmpty());
    EXPECT_FALSE(p.anyAppHandler());
    EXPECT_EQ(p.rt().scenes().buildCount(), buildsBefore);
}

const QPointF kPause; // in a list of taps: wait until every fade is over

std::vector<Leaving> leavingRows() {
    std::vector<Leaving> rows;
    for (Path path : {Path::Simulator, Path::Device}) {
        const bool device = path == Path::Device;
        rows.push_back({device ? "deviceBack" : "simulatorBack", path, {kBackButton}, "noticias"});
        rows.push_back({device ? "deviceHome" : "simulatorHome", path, {kHomeButton}, "scene1"});
        rows.push_back({device ? "deviceResetThenBack" : "simulatorResetThenBack",
                        path,
                        {kResetButton, kPause, kResetButton, kPause, kBackButton},
                        "noticias"});
        rows.push_back({device ? "deviceBackDuringReset" : "simulatorBackDuringReset",
                        path,
                        {kResetButton, kBackButton},
                        "noticias"});
        rows.push_back({device ? "deviceHomeDuringReset" : "simulatorHomeDuringReset",
                        path,
                        {kResetButton, kHomeButton},
                        "scene1"});
        rows.push_back({device ? "deviceBackDuringSwitch" : "simulatorBackDuringSwitch",
                        path,
                        {kEnglishToggle, kBackButton},
                        "noticias"});
        rows.push_back({device ? "deviceSwitchesThenBack" : "simulatorSwitchesThenBack",
                        path,
                        {kEnglishToggle, kPause, kPortugueseToggle, kPause, kBackButton},
                        "noticias"});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Ways, ArticleLeaving, ::testing::ValuesIn(leavingRows()),
                         [](const ::testing::TestParamInfo<Leaving> &row) {
                             return std::string(row.param.label);
                         });

} // namespace
