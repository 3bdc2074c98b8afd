/*
 * Follows a language switch from the tap on a toggle to the finished screen. The release sets
 * `idio` at once and starts a 1 ms dim; the dim's end rebuilds the screen once, and the new build
 * fades in from half opacity. The tests step time by hand with waits, and compare the scene
 * manager's build count before and after to catch a missing or extra build. Others check that the
 * installed translation follows `idio` at each build, whichever way it was set, and that the fade
 * repaints only a layer. Going to the probe scene needs it registered with the app first.
 */
#include "platform/Clock.h"
#include "platform/Group.h"
#include "platform/ImageButton.h"
#include "platform/Panel.h"
#include "platform/ProcessSettings.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/shell/ProbeScreen.h"
#include "tests/support/Density.h"
#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsItem>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

// A missing object gives an empty name, so the comparison in the test fails instead of a null
// pointer being followed.
QString fileOf(TestApp &t, const char *name) {
    const tl::DisplayObject *object = t.find(QString::fromLatin1(name));
    return object ? object->file() : QString();
}

// Asks for the current screen on each call, because a rebuild replaces it; there has to be one.
double screenAlpha(TestApp &t) {
    return t.app().rt().scenes().currentScreen()->shownOpacity();
}

// One toggle with what must show after its release: `idio` is 2 for English and 1 for Portuguese,
// and the images are the faces of both toggles and of the lit catalogue button.
struct Toggle {
    const char *label;
    const char *toggle; // released toggle
    int idio;
    const char *englishImage;
    const char *portugueseImage;
    const char *catalogueImage;
};

class LanguageToggle : public ::testing::TestWithParam<Toggle> {};

TEST_P(LanguageToggle, RebuildsOnceWithTheFadesAndKeepsTheMenuElsewhere) {
    const Toggle s = GetParam();
    TestApp t;
    ProbeScreen::registerWith(t.app());
    t.tap(t.find(QStringLiteral("home")));
    t.wait(300);
    t.go(QStringLiteral("probe"));
    // Read once the probe is built, so the difference below is the switch's own. In the
    // samePortuguese row the language does not change, yet the release still rebuilds once.
    const int builds = t.app().rt().scenes().buildCount();

    t.tap(t.find(QString::fromLatin1(s.toggle)));
    EXPECT_EQ(t.state().idio, s.idio);
    t.wait(16); // the 1 ms dim ends with the first frame, and the rebuild with it
    EXPECT_EQ(t.app().rt().scenes().buildCount(), builds + 1);
    EXPECT_NEAR(screenAlpha(t), 0.5, 0.05) << "the new build fades in from half opacity";
    // Long enough for the fade to end; the build count is checked again after it, as a second
    // rebuild could come late.
    t.wait(100);
    EXPECT_DOUBLE_EQ(screenAlpha(t), 1.0);
    EXPECT_EQ(t.app().rt().scenes().buildCount(), builds + 1);

    EXPECT_EQ(fileOf(t, "linguaen"), QString::fromLatin1(s.englishImage));
    EXPECT_EQ(fileOf(t, "linguapt"), QString::fromLatin1(s.portugueseImage));
    EXPECT_EQ(fileOf(t, "catalogo"), QString::fromLatin1(s.catalogueImage));
    EXPECT_NEAR(static_cast<tl::Panel *>(t.find(QStringLiteral("panel")))->bottomEdge(),
                0.15 * t.H(), 1e-6)
        << "the menu stays open through the switch";
    EXPECT_EQ(t.objects(QStringLiteral("container")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Toggles, LanguageToggle,
                         ::testing::Values(Toggle{"toEnglish", "linguaen", 2, "botoes/enon.png",
                                                  "botoes/pt.png", "botoes/catalogoenon.png"},
                                           Toggle{"samePortuguese", "linguapt", 1, "botoes/en.png",
                                                  "botoes/pton.png", "botoes/catalogoon.png"}),
                         rows::ByLabel());

TEST(LanguageSwitch, OnHomeComesBackOnSlideOneWithTheMenuClosed) {
    TestApp t;
    // Three drags move on from slide 1, so that finding slide 1 after the switch shows the rebuild
    // went back to it.
    for (int i = 0; i < 3; ++i) {
        t.driver().drag({250, 300}, {100, 300});
        t.wait(500);
    }
    t.tap(t.find(QStringLiteral("home")));
    t.wait(300);
    // Without an open menu here, the closed one expected below would prove nothing.
    ASSERT_EQ(t.state().o1, 1);
    t.tap(t.find(QStringLiteral("linguaen")));
    t.wait(200);
    EXPECT_EQ(t.state().o1, 0);
    EXPECT_EQ(fileOf(t, "indicator"), QStringLiteral("varios/p1.png"));
    // The first slide stands in the middle of the screen, which a changed indicator alone would
    // not show.
    EXPECT_DOUBLE_EQ(t.find(QStringLiteral("slide1"))->x(), 0.5 * t.W());
    EXPECT_NEAR(static_cast<tl::Panel *>(t.find(QStringLiteral("panel")))->bottomEdge(), 0, 1e-9);
    EXPECT_EQ(t.objects(QStringLiteral("container")).size(), 1);
}

TEST(LanguageSwitch, ASecondReleaseDuringTheDimRebuildsOnceInTheLatestLanguage) {
    TestApp t;
    ProbeScreen::registerWith(t.app());
    t.go(QStringLiteral("probe"));
    const int builds = t.app().rt().scenes().buildCount();
    // Both releases land before the first frame.
    t.tap(t.find(QStringLiteral("linguaen")));
    // No time passes between the two taps, so the first dim is still pending. One rebuild must
    // serve both, and it reads `idio` as the second left it, 1.
    t.tap(t.find(QStringLiteral("linguapt")));
    t.wait(500);
    EXPECT_EQ(t.app().rt().scenes().buildCount(), builds + 1);
    EXPECT_EQ(t.state().idio, 1);
    EXPECT_EQ(fileOf(t, "linguapt"), QStringLiteral("botoes/pton.png"));
    EXPECT_DOUBLE_EQ(screenAlpha(t), 1.0);
    EXPECT_EQ(t.objects(QStringLiteral("container")).size(), 1);
}

TEST(LanguageSwitch, LeavingDuringTheDimBuildsNothingMore) {
    TestApp t;
    ProbeScreen::registerWith(t.app());
    t.go(QStringLiteral("probe"));
    t.tap(t.find(QStringLiteral("linguaen")));
    // Home goes before the dim's first frame.
    t.tap(t.find(QStringLiteral("home")));
    // Read after the home release, so home's own build is already in the count and a rebuild from
    // the abandoned dim would show as one more.
    const int builds = t.app().rt().scenes().buildCount();
    t.wait(500);
    EXPECT_EQ(t.scene(), QStringLiteral("scene1"));
    EXPECT_EQ(t.app().rt().scenes().buildCount(), builds);
    EXPECT_EQ(t.app().rt().scenes().screenCount(), 1);
    // The dim belonged to the screen that was left; home must be neither dimmed by it nor joined
    // by a second screen.
    EXPECT_DOUBLE_EQ(screenAlpha(t), 1.0);
}

// However `idio` came to be what it is, the next build reads its texts in that language: the
// English translation is installed while it is 2 and removed otherwise, and goes with the app.
struct LanguageRoute {
    const char *label;
    std::function<void(TestApp &)> route; // ends with a screen built
    bool english;
};

class TextsLanguage : public ::testing::TestWithParam<LanguageRoute> {};

// The title is translated text given to the view as the screen builds, so it tells the language of
// that build. It is empty when no screen is showing.
QString homeTitle(TestApp &t) {
    const tl::Screen *screen = t.app().rt().scenes().currentScreen();
    return screen ? screen->view()->accessibleName() : QString();
}

TEST_P(TextsLanguage, FollowIdioAsTheScreenBuilds) {
    const LanguageRoute row = GetParam();
    {
        // The inner block destroys the app before the last check, which needs to run with no app
        // left.
        TestApp t;
        row.route(t);
        EXPECT_EQ(t.app().englishInstalled(), row.english);
        EXPECT_EQ(homeTitle(t), row.english ? QStringLiteral("Home") : QString::fromUtf8("Início"));
        // The source texts are Portuguese: with no translator installed, translate() hands back
        // "Vinho" itself.
        EXPECT_EQ(QCoreApplication::translate("CatalogueModels", "Vinho"),
                  row.english ? QStringLiteral("Burgundy") : QStringLiteral("Vinho"));
    }
    EXPECT_EQ(QCoreApplication::translate("CatalogueModels", "Vinho"), QStringLiteral("Vinho"))
        << "the translation ends with the app";
}

INSTANTIATE_TEST_SUITE_P(
    Routes, TextsLanguage,
    ::testing::Values(LanguageRoute{"startsPortuguese", [](TestApp &) {}, false},
                      LanguageRoute{"englishToggle", [](TestApp &app) { app.tapEnglish(); }, true},
                      LanguageRoute{"backByThePortugueseToggle",
                                    [](TestApp &app) {
                                        app.tapEnglish();
                                        app.tapPortuguese();
                                    },
                                    false},
                      LanguageRoute{"setBeforeABuild",
                                    [](TestApp &app) {
                                        // Sets the state with no toggle involved. Going to the
                                        // catalogue and back makes home a build that came after
                                        // the change.
                                        app.state().idio = 2;
                                        app.go(QStringLiteral("catalogo"));
                                        app.go(QStringLiteral("scene1"));
                                    },
                                    true},
                      LanguageRoute{"unsetAfterEnglish",
                                    [](TestApp &app) {
                                        app.tapEnglish();
                                        // Leaves `idio` with no value at all, which has to count
                                        // as not English and take the installed translation out at
                                        // the next build.
                                        app.state().idio.reset();
                                        app.go(QStringLiteral("catalogo"));
                                        app.go(QStringLiteral("scene1"));
                                    },
                                    false},
                      LanguageRoute{"anyOtherValueIsPortuguese",
                                    [](TestApp &app) {
                                        app.state().idio = 3;
                                        app.go(QStringLiteral("catalogo"));
                                        app.go(QStringLiteral("scene1"));
                                    },
                                    false}),
    rows::ByLabel());

// A switch rebuilds the screen in the new language; Qt's own LanguageChange, which comes with
// every translator installed or removed, reaches no window, where it would only redraw it all.
TEST(LanguageSwitch, QtsLanguageChangeReachesNoWindow) {
    // Only watches: returning false lets every event go on to the view. It is declared before the
    // app, so it outlives the view it filters.
    struct Count : QObject {
        int changes = 0;
        bool eventFilter(QObject *, QEvent *event) override {
            changes += event->type() == QEvent::LanguageChange ? 1 : 0;
            return false;
        }
    } count;
    TestApp t;
    // Installed once the app is up, so only events from the two switches below are counted.
    t.app().rt().stage().view().installEventFilter(&count);
    t.tapEnglish();
    EXPECT_EQ(homeTitle(t), QStringLiteral("Home"));
    t.tapPortuguese();
    EXPECT_EQ(homeTitle(t), QString::fromUtf8("Início"));
    EXPECT_EQ(count.changes, 0);
}

// The phone sizes in device pixels, the window that many at the test's density.
struct FadeRow {
    const char *label;
    QSize device;
};

class FadeLayer : public ::testing::TestWithParam<FadeRow> {};

// While a switch's new build fades in, the screen is drawn once into its layer and the layer
// blended on each frame: the screen is not drawn again while only the opacity changes, at a
// phone's size as at 640 x 1136 (with the pixmap cache the start-up sets).
TEST_P(FadeLayer, TheScreenIsDrawnOnceWhileItFadesIn) {
    // Counts how often the scene really paints it. Its rectangle lies inside the screen and it
    // fills it, so a redraw of the screen has to call paint().
    struct Counted : QGraphicsItem {
        int paints = 0;
        QRectF boundingRect() const override { return {10, 10, 20, 20}; }
        void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override {
            ++paints;
            painter->fillRect(boundingRect(), Qt::red);
        }
    };
    tl::applyApplicationSettings();
    // The window takes logical pixels: at a density of 2, a phone of 1080 x 2400 needs one of 540
    // x 1200.
    const QSizeF logical = QSizeF(GetParam().device) / testDensity();
    TestApp t(QSize(qRound(logical.width()), qRound(logical.height())));
    t.go(QStringLiteral("notas"));
    t.tap(t.find(QStringLiteral("linguaen")));
    t.wait(16); // the 1 ms dim ends with the first frame, and the rebuild with it
    tl::Screen *screen = t.app().rt().scenes().currentScreen();
    // Makes sure the fade is still under way, as a screen at full opacity would not put the layer
    // to the test.
    ASSERT_LT(screen->shownOpacity(), 0.9);
    auto *counted = new Counted;
    // The parent item takes ownership, so nothing here deletes it. It joins after the rebuild,
    // since the earlier screen's items do not carry over.
    counted->setParentItem(screen->view());
    // grab() forces a paint now: this first one draws the screen into its layer and accounts for
    // the single paint allowed.
    t.app().rt().stage().view().grab();
    ASSERT_EQ(counted->paints, 1);
    for (int frame = 0; frame < 2; ++frame) {
        t.wait(tl::AnimationClock::kFrameMs);
        // Each frame has to fall within the fade, or the unchanged count at the end would say
        // nothing about blending.
        ASSERT_LT(screen->shownOpacity(), 1.0);
        t.app().rt().stage().view().grab();
    }
    EXPECT_EQ(counted->paints, 1) << "drawn again as only the opacity changed";
}

INSTANTIATE_TEST_SUITE_P(Phones, FadeLayer,
                         ::testing::Values(FadeRow{"phone640", {640, 1136}},
                                           FadeRow{"phone1080", {1080, 2400}},
                                           FadeRow{"phone1284", {1284, 2778}}),
                         rows::ByLabel());

} // namespace
