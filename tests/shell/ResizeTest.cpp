#include "platform/DisplayObject.h"
#include "platform/Image.h"
#include "platform/Panel.h"
#include "platform/RadioSwitch.h"
#include "platform/Runtime.h"
#include "platform/SceneManager.h"
#include "platform/ScrollView.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/TouchRouter.h"
#include "shell/Launch.h"
#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <tuple>

// A window that changes size, in any direction, shows the screen showing laid out for its new
// size: the same display tree as a screen built in a window of that size from the start, with
// what the user did kept (the slide, the open menu, the scroll offsets, the switches).

namespace {

using rows::PrintTo;

struct Resize {
    const char *label;
    QSize screen; // the phone's shape
    QSize window; // the window's size after the change
    bool device;  // the device's own screen: the content area follows the window
    const char *phone;
};

const Resize kResizes[] = {
    {"shorter", {1000, 1300}, {1000, 1000}, false, ""},
    {"taller", {1000, 1300}, {1000, 1600}, false, ""},
    {"wider", {1000, 1300}, {1400, 1300}, false, ""},
    {"narrower", {1000, 1300}, {700, 1300}, false, ""},
    {"sideways", {640, 1136}, {1136, 640}, false, ""},
    {"phoneShorter", {1125, 2436}, {1125, 2000}, false, "iphonex"},
    {"phoneWider", {1125, 2436}, {1600, 2436}, false, "iphonex"},
    {"deviceTaller", {360, 780}, {412, 915}, true, ""},
    {"deviceTablet", {360, 780}, {768, 1024}, true, ""},
    {"deviceTurned", {360, 780}, {780, 360}, true, ""},
};

std::optional<tl::Glass> glassOf(const Resize &r) {
    for (const PhoneShape &phone : phoneShapes()) {
        if (QLatin1String(phone.name) == QLatin1String(r.phone))
            return phone.glass;
    }
    return std::nullopt;
}

std::unique_ptr<TestApp> start(const Resize &r) {
    auto t = std::make_unique<TestApp>(r.screen, false, r.device, std::function<void(App &)>{},
                                       std::nullopt, glassOf(r));
    t->state().fotodrovel = 2;
    t->state().go = 71;
    t->state().pic = 2;
    return t;
}

void resize(TestApp &t, QSize window) {
    t.app().rt().stage().view().resize(window);
    t.wait(50);
}

// What the tree shows, place by place, to a hundredth of a unit.
QStringList layoutOf(TestApp &t) {
    QStringList rows;
    const auto r = [](double v) { return QString::number(std::round(v * 100) / 100, 'f', 2); };
    for (const QJsonObject &o : t.tree()) {
        rows.append(QStringLiteral("%1 %2 %3 %4 %5x%6 %7")
                        .arg(o.value(QStringLiteral("kind")).toString(),
                             o.value(QStringLiteral("name")).toString(),
                             o.value(QStringLiteral("file")).toString(),
                             r(o.value(QStringLiteral("x")).toDouble()) + QLatin1Char(',') +
                                 r(o.value(QStringLiteral("y")).toDouble()),
                             r(o.value(QStringLiteral("w")).toDouble()),
                             r(o.value(QStringLiteral("h")).toDouble()),
                             o.value(QStringLiteral("visible")).toBool()
                                 ? QStringLiteral("shown")
                                 : QStringLiteral("hidden")));
    }
    return rows;
}

using Row = std::tuple<Resize, const char *>;

class WindowResize : public ::testing::TestWithParam<Row> {};

TEST_P(WindowResize, LaysTheScreenOutAsIfBuiltAtTheNewSize) {
    const auto &[r, scene] = GetParam();
    const QString name = QString::fromLatin1(scene);

    std::unique_ptr<TestApp> resized = start(r);
    resized->go(QStringLiteral("historia"));
    resized->go(name);
    resized->wait(500);
    const int builds = resized->app().rt().scenes().buildCount();
    resize(*resized, r.window);
    // Built again only where the content area itself changed.
    if (!r.device || r.screen.transposed() == r.window) {
        EXPECT_EQ(resized->app().rt().scenes().buildCount(), builds);
    }

    std::unique_ptr<TestApp> fresh = start(r);
    resize(*fresh, r.window);
    fresh->go(QStringLiteral("historia"));
    fresh->go(name);
    fresh->wait(500);

    EXPECT_EQ(resized->W(), fresh->W());
    EXPECT_EQ(resized->H(), fresh->H());
    EXPECT_EQ(layoutOf(*resized), layoutOf(*fresh));
    tl::Stage &stage = resized->app().rt().stage();
    EXPECT_EQ(stage.shownArea(), fresh->app().rt().stage().shownArea());
    // The content area inside the window.
    const QPointF topLeft = stage.view().toViewport({0, 0});
    const QPointF bottomRight = stage.view().toViewport({resized->W(), resized->H()});
    EXPECT_GE(topLeft.x(), -1e-6);
    EXPECT_LE(bottomRight.x(), r.window.width() + 1e-6);
    if (name == QStringLiteral("scene1")) {
        // Home from the window's top edge (the safe area's, under a notch).
        const QRectF bar = resized->state().barratopo->sceneBoundingRect();
        EXPECT_NEAR(stage.view().toViewport(bar.topLeft()).y(),
                    std::ceil(stage.view().toViewport(stage.safeArea().topLeft()).y()), 1);
    } else {
        EXPECT_GE(topLeft.y(), -1e-6);
        EXPECT_LE(bottomRight.y(), r.window.height() + 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowResize,
                         ::testing::Combine(::testing::ValuesIn(kResizes),
                                            ::testing::Values("scene1", "catalogo", "drovels",
                                                              "noticias", "news1", "fotografias",
                                                              "contactos")),
                         rows::ByLabel());

class WindowResizeKeeps : public ::testing::TestWithParam<Resize> {};

// What the user did stays through a resize there and back.
TEST_P(WindowResizeKeeps, TheSlideTheMenuTheOffsetsAndTheSwitches) {
    const Resize r = GetParam();
    std::unique_ptr<TestApp> t = start(r);
    t->state().idio = 2;
    t->driver().drag({250, 300}, {100, 300});
    t->wait(500);
    t->tap(t->find(QStringLiteral("home")));
    t->wait(400);
    for (const QSize window : {r.window, r.screen}) {
        resize(*t, window);
        EXPECT_NEAR(t->find(QStringLiteral("slide2"))->x(), t->W() / 2, 1e-9);
        EXPECT_EQ(t->state().o1, 1);
        // Open under the bar, which home places from the screen's top edge.
        EXPECT_NEAR(t->state().panel->sceneBoundingRect().bottom(),
                    t->state().barratopo->sceneBoundingRect().top() + 0.15 * t->H(), 1e-6);
    }

    t->tap(t->find(QStringLiteral("drovels")));
    t->wait(400);
    auto *scroll = dynamic_cast<tl::ScrollView *>(t->find(QStringLiteral("onBottom")));
    ASSERT_NE(scroll, nullptr);
    scroll->jumpToY(-500);
    t->app().rt().router().activate(t->find(QStringLiteral("Radio Switch 4")), {}, 99, 0);
    for (const QSize window : {r.window, r.screen}) {
        resize(*t, window);
        scroll = dynamic_cast<tl::ScrollView *>(t->find(QStringLiteral("onBottom")));
        ASSERT_NE(scroll, nullptr);
        EXPECT_NEAR(scroll->scrollY(), qMax(-500.0, scroll->minScrollY()), 1e-9);
        auto *radio = dynamic_cast<tl::RadioSwitch *>(t->find(QStringLiteral("Radio Switch 4")));
        ASSERT_NE(radio, nullptr);
        EXPECT_TRUE(radio->isOn());
        EXPECT_EQ(t->state().idio, 2);
        EXPECT_EQ(t->scene(), QStringLiteral("drovels"));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowResizeKeeps, ::testing::ValuesIn(kResizes),
                         rows::ByLabel());

} // namespace
