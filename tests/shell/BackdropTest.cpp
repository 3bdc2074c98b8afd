#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

struct Steps {
    const char *label;
    // What a user does on the screen; the window paints each frame through its own buffer.
    std::function<void(TestApp &)> act;
};

void tapToggle(TestApp &t, const char *name) {
    const tl::DisplayObject *toggle = t.find(QString::fromLatin1(name));
    ASSERT_TRUE(toggle);
    t.driver().tap(TestApp::centreOf(toggle));
}

class WindowFrames : public ::testing::TestWithParam<Steps> {};

// The black the view fills beneath the frame's photograph is left out only in the frames in
// which the photograph paints every pixel shown: what the window holds after frames drawn
// over other frames (a fling, a language switch's fade, another screen) is what a fresh
// drawing of the same moment shows.
TEST_P(WindowFrames, HoldWhatAFreshDrawingShows) {
    TestApp t;
    tl::StageView &view = t.app().rt().stage().view();
    view.show();
    QCoreApplication::processEvents();
    t.state().fotodrovel = 3;
    t.go(QStringLiteral("catalogo"));
    GetParam().act(t);
    // The window's last frame, from its own buffer, and the same moment drawn afresh.
    QBackingStore *store = view.backingStore();
    ASSERT_TRUE(store);
    const auto *buffer = dynamic_cast<const QImage *>(store->paintDevice());
    ASSERT_TRUE(buffer);
    const QImage shown = buffer->convertToFormat(QImage::Format_RGB32);
    const QImage fresh = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shown.isNull());
    ASSERT_EQ(shown.size(), fresh.size());
    EXPECT_TRUE(shown == fresh);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, WindowFrames,
    ::testing::Values(Steps{"atRest", [](TestApp &) {}},
                      Steps{"afterAFling",
                            [](TestApp &app) {
                                app.driver().drag({160, 450}, {160, 250}, 3);
                                app.wait(3000);
                            }},
                      Steps{"midLanguageFade",
                            [](TestApp &app) {
                                tapToggle(app, "linguaen");
                                app.wait(50);
                            }},
                      Steps{"afterTheFade",
                            [](TestApp &app) {
                                tapToggle(app, "linguaen");
                                app.wait(500);
                            }},
                      Steps{"anotherScreen",
                            [](TestApp &app) { app.go(QStringLiteral("quemsomos")); }},
                      Steps{"noPhotographChosen",
                            [](TestApp &app) {
                                app.state().fotodrovel.reset();
                                app.state().imagembg.reset();
                                app.go(QStringLiteral("notas"));
                            }},
                      Steps{"home", [](TestApp &app) { app.go(QStringLiteral("scene1")); }}),
    rows::ByLabel());

} // namespace
