#include "platform/SafeArea.h"

#include "platform/DisplayObject.h"
#include "platform/Image.h"
#include "platform/Panel.h"
#include "platform/RadioSwitch.h"
#include "platform/Runtime.h"
#include "platform/ScrollView.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/TouchRouter.h"
#include "shell/Launch.h"
#include "tests/support/Density.h"
#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestProcess.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

// The display configuration laid out in the window's safe area: W, H and v read from the safe
// area's shape, the content area centred in it, what fills the screen (the backgrounds, the top
// bar) reaching on under the glass, the closed section menu waiting above the glass, a glass
// that changes followed at once, and the glass drawn in the window and the script's shots but
// not in the tour's store screenshots.

namespace {

using rows::PrintTo;

tl::Glass margins(double top, double right, double bottom, double left) {
    tl::Glass glass;
    glass.insets = QMarginsF(left, top, right, bottom);
    return glass;
}

tl::Glass phoneGlass(const char *name) {
    for (const PhoneShape &phone : phoneShapes()) {
        if (QLatin1String(phone.name) == QLatin1String(name))
            return phone.glass;
    }
    ADD_FAILURE() << "no phone " << name;
    return {};
}

struct Layout {
    const char *label;
    QSize screen;
    tl::Glass glass;
    double w, h, v;
    QRectF safe; // in the screen's pixels
};

std::vector<Layout> layouts() {
    return {
        // 375 x 734 pt of 375 x 812: W 320, H 320 x 734 / 375.
        {"iphonex",
         {1125, 2436},
         phoneGlass("iphonex"),
         320,
         320.0 * 2202 / 1125,
         0.29,
         QRectF(0, 132, 1125, 2202)},
        // The camera hole's 136 pixels at the top; at the bottom, no margin from the system but
        // the rounded corners' 105.
        {"pixel7",
         {1080, 2400},
         phoneGlass("pixel7"),
         320,
         320.0 * 2159 / 1080,
         0.29,
         QRectF(0, 136, 1080, 2159)},
        {"margins360x800",
         {360, 800},
         margins(24, 0, 16, 0),
         320,
         320.0 * 760 / 360,
         0.29,
         QRectF(0, 24, 360, 760)},
        // Margins that make a tall screen's safe area squarer than 1.3: the height is fixed.
        {"squarer",
         {1000, 1300},
         margins(40, 30, 60, 30),
         480.0 * 940 / 1200,
         480,
         0.22,
         QRectF(30, 40, 940, 1200)},
        // Below 1.5 by its margins, though the screen is 1.6: v follows the safe area.
        {"bands",
         {1200, 1920},
         margins(140, 0, 140, 0),
         320,
         320.0 * 1640 / 1200,
         0.22,
         QRectF(0, 140, 1200, 1640)},
        {"bare", {640, 1136}, {}, 320, 568, 0.29, QRectF(0, 0, 640, 1136)},
    };
}

class SafeAreaLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(SafeAreaLayout, ReadsTheDisplayFromTheSafeAreaAndFitsItThere) {
    const Layout l = GetParam();
    TestApp t(l.screen, false, false, {}, std::nullopt, l.glass);
    EXPECT_NEAR(t.W(), l.w, 1e-9);
    EXPECT_NEAR(t.H(), l.h, 1e-9);
    EXPECT_EQ(t.state().v, l.v);
    const tl::StageView &view = t.app().rt().stage().view();
    // The content area fills the safe area one way and is centred in it the other, on the
    // whole pixel inside it.
    const QPointF topLeft = view.toViewport({0, 0});
    const QPointF bottomRight = view.toViewport({t.W(), t.H()});
    EXPECT_GE(topLeft.x(), std::ceil(l.safe.left()) - 1e-6);
    EXPECT_GE(topLeft.y(), std::ceil(l.safe.top()) - 1e-6);
    EXPECT_LE(bottomRight.x(), std::floor(l.safe.right()) + 1e-6);
    EXPECT_LE(bottomRight.y(), std::floor(l.safe.bottom()) + 1e-6);
    EXPECT_NEAR(topLeft.x() + bottomRight.x(), l.safe.left() + l.safe.right(), 2);
    EXPECT_NEAR(topLeft.y() + bottomRight.y(), l.safe.top() + l.safe.bottom(), 2);
    const bool acrossFills = bottomRight.x() - topLeft.x() >= l.safe.width() - 1;
    const bool downFills = bottomRight.y() - topLeft.y() >= l.safe.height() - 1;
    EXPECT_TRUE(acrossFills || downFills);
    // The stage says the same in content units; the screen is the whole window.
    const QRectF safe = t.app().rt().stage().safeArea();
    EXPECT_TRUE(safe.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(QRectF(0, 0, t.W(), t.H())));
    const QRectF screen = t.app().rt().stage().screenArea();
    EXPECT_NEAR(screen.width() * view.contentScale(), l.screen.width(), 1e-4);
    EXPECT_NEAR(screen.height() * view.contentScale(), l.screen.height(), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SafeAreaLayout, ::testing::ValuesIn(layouts()), rows::ByLabel());

// --- What fills the screen ----------------------------------------------------------------------

struct Fill {
    const char *label;
    QSize screen;
    const char *phone; // or margins when ""
};

const Fill kFills[] = {
    {"iphonex", {1125, 2436}, "iphonex"},
    {"pixel7", {1080, 2400}, "pixel7"},
    {"margins", {360, 800}, ""},
};

tl::Glass glassOf(const Fill &f) {
    return *f.phone ? phoneGlass(f.phone) : margins(24, 12, 16, 12);
}

using FillRow = std::tuple<Fill, const char *>;

std::string fillName(const ::testing::TestParamInfo<FillRow> &info) {
    return std::string(std::get<0>(info.param).label) + "_" + std::get<1>(info.param);
}

class ScreenFill : public ::testing::TestWithParam<FillRow> {};

// The window's pixels of a row, as the screen shows it now.
QImage windowPicture(TestApp &t) {
    t.wait(0);
    return t.app().rt().stage().view().grab().toImage();
}

TEST_P(ScreenFill, BackgroundsAndTheBarReachTheScreensEdges) {
    const auto &[fill, scene] = GetParam();
    TestApp t(fill.screen, false, false, {}, std::nullopt, glassOf(fill));
    t.state().fotodrovel = 4;
    t.go(QStringLiteral("historia"));
    t.go(QString::fromLatin1(scene));
    t.wait(300);
    tl::Stage &stage = t.app().rt().stage();
    const QRectF screen = stage.screenArea();
    const QRectF safe = stage.safeArea();
    // The window draws all of the screen but for the glass: no band where the glass's margins
    // are.
    EXPECT_TRUE(stage.shownArea().adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(screen));

    // Beneath everything, a picture that covers the whole screen.
    const QString background = QString::fromLatin1(scene) == QStringLiteral("scene1")
                                   ? QStringLiteral("varios/fundo.png")
                               : QString::fromLatin1(scene).startsWith(QStringLiteral("news"))
                                   ? QStringLiteral("varios/fundo3.jpg")
                                   : QStringLiteral("imagens/bg4.jpg");
    const QList<tl::DisplayObject *> pictures = t.objects(QStringLiteral("image"), background);
    ASSERT_FALSE(pictures.isEmpty()) << background.toStdString();
    EXPECT_TRUE(
        pictures.first()->sceneBoundingRect().adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(screen));
    EXPECT_TRUE(tl::Stage::fillsScreen(pictures.first()));
    if (QString::fromLatin1(scene) == QStringLiteral("scene1")) {
        // The slide in view reaches from the screen's top to its bottom.
        const QRectF slide = t.find(QStringLiteral("slide1"))->sceneBoundingRect();
        EXPECT_NEAR(slide.top(), screen.top(), 1e-6);
        EXPECT_NEAR(slide.bottom(), screen.bottom(), 1e-6);
    }

    // The top bar from the screen's top edge, across it, as tall as the frame's bar below the
    // safe area's top.
    const tl::Image *bar = t.state().barratopo;
    ASSERT_NE(bar, nullptr);
    const QRectF barBox = bar->sceneBoundingRect();
    EXPECT_NEAR(barBox.left(), screen.left(), 1e-6);
    EXPECT_NEAR(barBox.right(), screen.right(), 1e-6);
    EXPECT_NEAR(barBox.height(), 0.1 * t.H(), 1e-6);
    const tl::DisplayObject *above = t.find(QStringLiteral("bar-top"));
    ASSERT_NE(above, nullptr) << "no paper above the bar";
    const QRectF aboveBox = above->sceneBoundingRect();
    EXPECT_NEAR(aboveBox.top(), screen.top(), 1e-6);
    EXPECT_NEAR(aboveBox.bottom(), barBox.top(), 1e-6);
    EXPECT_NEAR(aboveBox.width(), screen.width(), 1e-6);

    // On the window's pixels: the bar's paper above the safe area, where no glass is.
    const QImage picture = windowPicture(t);
    const tl::StageView &view = stage.view();
    const double dpr = picture.devicePixelRatio();
    const QPointF paper = view.toViewport(
        QPointF(screen.left() + 0.15 * screen.width(), (screen.top() + safe.top()) / 2));
    if (!stage.glassHidden().contains(view.toContent(paper))) {
        const QColor c = picture.pixelColor((paper * dpr).toPoint());
        if (QString::fromLatin1(scene).startsWith(QStringLiteral("news")))
            EXPECT_LT(c.lightness(), 160) << "the article's backdrop covers the bar";
        else
            EXPECT_GT(c.lightness(), 200) << "no bar paper above the safe area";
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenFill,
                         ::testing::Combine(::testing::ValuesIn(kFills),
                                            ::testing::Values("scene1", "catalogo", "drovels",
                                                              "noticias", "news1", "contactos")),
                         fillName);

// The photograph view shows its photograph in the safe area, and nothing of the frame it
// covers: the glass's margins stay dark, as a photograph viewer's do.
TEST(ScreenFill, ThePhotographStaysInTheSafeArea) {
    TestApp t({1125, 2436}, false, false, {}, std::nullopt, phoneGlass("iphonex"));
    t.state().fotodrovel = 1;
    t.state().go = 71;
    t.state().pic = 3;
    t.go(QStringLiteral("fotografias"));
    t.wait(300);
    const QRectF photo = t.find(QStringLiteral("photo"))->sceneBoundingRect();
    EXPECT_TRUE(t.app().rt().stage().safeArea().adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(photo));
    const QImage picture = windowPicture(t);
    const double dpr = picture.devicePixelRatio();
    // Beside the notch, in the top margin.
    EXPECT_LT(picture.pixelColor(QPoint(100, 100) * dpr).lightness(), 40);
}

// --- The section menu -------------------------------------------------------------------------

TEST(SafeAreaMenu, WaitsAboveTheGlassAndOpensBelowTheBar) {
    TestApp t({1125, 2436}, false, false, {}, std::nullopt, phoneGlass("iphonex"));
    const tl::Stage &stage = t.app().rt().stage();
    const tl::Panel *panel = t.state().panel;
    ASSERT_NE(panel, nullptr);
    // Closed, wholly above the screen's top edge: nothing of it under the notch's sides.
    EXPECT_LE(panel->sceneBoundingRect().bottom(), stage.screenArea().top() + 1e-6);
    t.tap(t.find(QStringLiteral("home")));
    t.wait(400);
    // Open, from 0.11 H to 0.15 H of the content area, inside the safe area.
    EXPECT_NEAR(panel->sceneBoundingRect().top(), 0.11 * t.H(), 1e-6);
    EXPECT_NEAR(panel->sceneBoundingRect().bottom(), 0.15 * t.H(), 1e-6);
    t.tap(t.find(QStringLiteral("home")));
    t.wait(400);
    EXPECT_LE(panel->sceneBoundingRect().bottom(), stage.screenArea().top() + 1e-6);
}

// --- A glass that changes ---------------------------------------------------------------------

struct Change {
    const char *label;
    const char *scene;
    // What the user did before the glass changed, and what must have stayed after it.
    std::function<void(TestApp &)> before;
    std::function<void(TestApp &)> after;
};

tl::ScrollView *scrollNamed(TestApp &t, const QString &name) {
    return dynamic_cast<tl::ScrollView *>(t.find(name));
}

const Change kChanges[] = {
    {"homeOnSlide3WithTheMenuOpen", "scene1",
     // The menu stands open from the home button's tap that every row starts with.
     [](TestApp &t) {
         for (int i = 0; i < 2; ++i) {
             t.driver().drag({250, 300}, {100, 300});
             t.wait(500);
         }
     },
     [](TestApp &t) {
         EXPECT_NEAR(t.find(QStringLiteral("slide3"))->x(), t.W() / 2, 1e-9);
         EXPECT_EQ(t.find(QStringLiteral("indicator"))->file(), QStringLiteral("varios/p3.png"));
         EXPECT_EQ(t.state().o1, 1);
         const tl::Panel *panel = t.state().panel;
         ASSERT_NE(panel, nullptr);
         EXPECT_NEAR(panel->sceneBoundingRect().bottom(), 0.15 * t.H(), 1e-6);
     }},
    {"catalogueScrolled", "catalogo",
     [](TestApp &t) { scrollNamed(t, QStringLiteral("column"))->jumpToY(-420); },
     [](TestApp &t) {
         EXPECT_NEAR(scrollNamed(t, QStringLiteral("column"))->scrollY(), -420, 1e-9);
         // The section menu stands open, made for the new content area.
         const tl::Panel *panel = t.state().panel;
         ASSERT_NE(panel, nullptr);
         EXPECT_NEAR(panel->width(), 0.85 * t.W(), 1e-9);
         EXPECT_NEAR(panel->sceneBoundingRect().bottom(), 0.15 * t.H(), 1e-6);
     }},
    {"simulatorAnswered", "drovels",
     [](TestApp &t) {
         scrollNamed(t, QStringLiteral("onBottom"))->jumpToY(-600);
         for (const char *name : {"Radio Switch 2", "Radio Switch 6"})
             t.app().rt().router().activate(t.find(QString::fromLatin1(name)), {}, 99, 0);
     },
     [](TestApp &t) {
         EXPECT_NEAR(scrollNamed(t, QStringLiteral("onBottom"))->scrollY(), -600, 1e-9);
         for (const char *name : {"Radio Switch 2", "Radio Switch 6"}) {
             auto *radio = dynamic_cast<tl::RadioSwitch *>(t.find(QString::fromLatin1(name)));
             ASSERT_NE(radio, nullptr);
             EXPECT_TRUE(radio->isOn()) << name;
         }
     }},
};

class GlassChange : public ::testing::TestWithParam<Change> {};

TEST_P(GlassChange, LaysTheScreenOutAnewKeepingWhatTheUserDid) {
    const Change c = GetParam();
    TestApp t({1125, 2436}, false, false, {}, std::nullopt, phoneGlass("iphonex"));
    t.state().idio = 2;
    t.tap(t.find(QStringLiteral("home")));
    t.wait(400);
    if (QString::fromLatin1(c.scene) != QStringLiteral("scene1")) {
        t.tap(t.find(QString::fromLatin1(c.scene)));
        t.wait(400);
    }
    ASSERT_EQ(t.scene(), QString::fromLatin1(c.scene));
    c.before(t);
    t.wait(300);
    ASSERT_NEAR(t.H(), 320.0 * 2202 / 1125, 1e-9);

    // The system takes its margins away (the phone turned its bars off, say): the whole screen.
    auto &glass = dynamic_cast<tl::SimulatedSafeArea &>(t.app().rt().safeArea());
    tl::Glass bare = glass.glass();
    bare.insets = {};
    bare.cornerRadius = 0;
    glass.setGlass(bare);
    t.wait(300);
    EXPECT_NEAR(t.H(), 320.0 * 2436 / 1125, 1e-9);
    EXPECT_EQ(t.scene(), QString::fromLatin1(c.scene));
    EXPECT_EQ(t.state().idio, 2);
    const tl::Image *bar = t.state().barratopo;
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->sceneBoundingRect().height(), 0.1 * t.H(), 1e-9);
    c.after(t);

    // And back.
    glass.setGlass(phoneGlass("iphonex"));
    t.wait(300);
    EXPECT_NEAR(t.H(), 320.0 * 2202 / 1125, 1e-9);
    c.after(t);
}

INSTANTIATE_TEST_SUITE_P(Screens, GlassChange, ::testing::ValuesIn(kChanges), rows::ByLabel());

// --- The platform's own safe area --------------------------------------------------------------

// Desktops and the offscreen platform report no margins: the whole window is safe, and Qt's
// widgets do not keep the view's own content out of the margins.
TEST(SystemSafeArea, OffscreenReportsNoMargins) {
    TestApp t({360, 780}, false, true);
    const tl::SafeArea &area = t.app().rt().safeArea();
    EXPECT_EQ(dynamic_cast<const tl::SimulatedSafeArea *>(&area), nullptr);
    EXPECT_EQ(area.glass().insets, QMarginsF());
    EXPECT_FALSE(t.app().rt().stage().view().testAttribute(Qt::WA_ContentsMarginsRespectsSafeArea));
    const QRectF safe = t.app().rt().stage().safeArea();
    EXPECT_NEAR(safe.top(), 0, 1e-6);
    EXPECT_NEAR(safe.left(), 0, 1e-6);
    EXPECT_NEAR(safe.width(), t.W(), 1e-6);
    EXPECT_NEAR(safe.height(), t.H(), 1e-6);
}

// --- The glass, drawn --------------------------------------------------------------------------

// A pixel of a shot: black or not.
bool blackAt(const QImage &shot, QPoint at) {
    return shot.pixelColor(at).lightness() < 16;
}

TEST(GlassDrawn, InTheScriptsShotsNotInTheToursStoreScreenshots) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ProcessOutcome script =
        TestProcess({QStringLiteral("--headless"), QStringLiteral("--script"), QStringLiteral("-"),
                     QStringLiteral("--out"), dir.path(), QStringLiteral("--phone"),
                     QStringLiteral("iphonex")})
            .withTestFiles()
            .offscreen()
            .input("wait 300\nshot home\n")
            .run();
    ASSERT_EQ(script.status, 0) << script.err.toStdString();
    const ProcessOutcome tour =
        TestProcess({QStringLiteral("--headless"), QStringLiteral("--tour"),
                     QStringLiteral("--out"), dir.filePath(QStringLiteral("tour")),
                     QStringLiteral("--phone"), QStringLiteral("iphonex")})
            .withTestFiles()
            .offscreen()
            .run();
    ASSERT_EQ(tour.status, 0) << tour.err.toStdString();
    const QImage shot(dir.filePath(QStringLiteral("home.png")));
    const QImage store(
        QDir(dir.filePath(QStringLiteral("tour")))
            .filePath(QDir(dir.filePath(QStringLiteral("tour")))
                          .entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)
                          .value(0)));
    ASSERT_FALSE(shot.isNull());
    ASSERT_FALSE(store.isNull());
    const double density = testDensity();
    EXPECT_EQ(shot.size(), QSize(1125, 2436) * density);
    EXPECT_EQ(store.size(), QSize(1125, 2436) * density);
    // The notch's middle, and the very corner.
    const QPoint notch = QPoint(562, 40) * density;
    const QPoint corner = QPoint(2, 2) * density;
    EXPECT_TRUE(blackAt(shot, notch));
    EXPECT_TRUE(blackAt(shot, corner));
    EXPECT_FALSE(blackAt(store, notch)) << "the store screenshot shows the notch";
    EXPECT_FALSE(blackAt(store, corner)) << "the store screenshot shows the corners";
}

// --- The command line ----------------------------------------------------------------------------

struct Options {
    const char *label;
    QStringList args;
    std::optional<QMarginsF> insets; // nullopt: refused
    bool shapes;                     // the phone's cut-out and corners kept
};

const Options kOptions[] = {
    {"anyScreen",
     {"--screen", "360x800", "--safe-area", "24,0,16,0"},
     QMarginsF(0, 24, 0, 16),
     false},
    {"inline", {"--screen=360x800", "--safe-area=24.5,1,16,2"}, QMarginsF(2, 24.5, 1, 16), false},
    {"phone", {"--phone", "iphonex"}, QMarginsF(0, 132, 0, 102), true},
    {"phoneMargins",
     {"--safe-area", "90,0,60,0", "--phone", "iphonex"},
     QMarginsF(0, 90, 0, 60),
     true},
    {"device", {"--screen", "device", "--safe-area", "44,0,34,0"}, QMarginsF(0, 44, 0, 34), false},
    {"threeValues", {"--safe-area", "1,2,3"}, std::nullopt, false},
    {"words", {"--safe-area", "top,0,0,0"}, std::nullopt, false},
    {"negative", {"--safe-area", "-1,0,0,0"}, std::nullopt, false},
    {"notANumber", {"--safe-area", "nan,0,0,0"}, std::nullopt, false},
    {"nothingLeft", {"--screen", "360x800", "--safe-area", "400,0,400,0"}, std::nullopt, false},
    {"nothingAcross", {"--screen", "360x800", "--safe-area", "0,180,0,180"}, std::nullopt, false},
    {"everyPhone",
     {"--headless", "--tour", "--all-phones", "--safe-area", "1,0,0,0"},
     std::nullopt,
     false},
};

class SafeAreaOption : public ::testing::TestWithParam<Options> {};

TEST_P(SafeAreaOption, GivesTheGlassOrSaysWhy) {
    const Options o = GetParam();
    const tl::Result<LaunchOptions> read = parseLaunchOptions(o.args);
    if (!o.insets) {
        EXPECT_FALSE(read);
        return;
    }
    ASSERT_TRUE(read) << read.error().toStdString();
    const LaunchOptions &launch = *read;
    ASSERT_TRUE(launch.glass.has_value());
    EXPECT_EQ(launch.glass->insets, *o.insets);
    EXPECT_EQ(launch.glass->hasShapes(), o.shapes);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, SafeAreaOption, ::testing::ValuesIn(kOptions),
                         rows::ByLabel());

// A phone without a notch has no glass to draw, and its whole screen is safe.
TEST(SafeAreaOption, PhonesWithoutANotchAreBare) {
    for (const PhoneShape &phone : phoneShapes()) {
        const QString name = QLatin1String(phone.name);
        if (name == QStringLiteral("iphonex") || name == QStringLiteral("pixel7")) {
            EXPECT_TRUE(phone.glass.hasShapes()) << phone.name;
            EXPECT_GT(phone.glass.insets.top(), 0) << phone.name;
        } else {
            EXPECT_EQ(phone.glass, tl::Glass{}) << phone.name;
        }
    }
}

} // namespace
