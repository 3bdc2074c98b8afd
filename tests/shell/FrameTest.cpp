#include "platform/DisplayObject.h"
#include "platform/Image.h"
#include "platform/ImageButton.h"
#include "platform/Panel.h"
#include "platform/Runtime.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/Text.h"
#include "platform/art/Art.h"
#include "tests/shell/ProbeScreen.h"
#include "tests/support/TestApp.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <array>
#include <gtest/gtest.h>

namespace {

// W = 320, H = 568, v = 0.29 on a 640 x 1136 phone.
constexpr double kW = 320;
constexpr double kH = 568;
constexpr double kV = 0.29;

struct Box {
    const char *label;
    const char *name; // object name, or "" to look it up by file
    const char *file;
    double cx, cy, w, h;
};

void PrintTo(const Box &b, std::ostream *os) {
    *os << b.label;
}

std::string boxName(const ::testing::TestParamInfo<Box> &row) {
    return row.param.label;
}

void expectBox(TestApp &t, const Box &b) {
    const tl::DisplayObject *object = *b.name ? t.find(QString::fromLatin1(b.name))
                                              : t.objects({}, QString::fromLatin1(b.file)).value(0);
    ASSERT_NE(object, nullptr) << b.label;
    const QRectF r = object->sceneBoundingRect();
    EXPECT_NEAR(r.center().x(), b.cx, 0.01) << b.label;
    EXPECT_NEAR(r.center().y(), b.cy, 0.01) << b.label;
    EXPECT_NEAR(r.width(), b.w, 0.01) << b.label;
    EXPECT_NEAR(r.height(), b.h, 0.01) << b.label;
}

// The section menu's panel spans 0.143 W to 0.993 W: its centre lies at 0.568 W.
constexpr double kPanelCentre = 0.568 * kW;
constexpr double kOpenMenuY = 0.13 * kH; // open: from 0.11 H to 0.15 H

class StandardFrame : public ::testing::TestWithParam<Box> {};

TEST_P(StandardFrame, StandsWhereItBelongs) {
    TestApp t;
    ProbeScreen::registerWith(t.app());
    t.tap(t.find(QStringLiteral("home")));
    t.wait(300);
    t.state().fotodrovel = 3;
    t.go(QStringLiteral("probe"));
    expectBox(t, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Elements, StandardFrame,
    ::testing::Values(
        Box{"background", "", "imagens/bg3.jpg", kW / 2, kH / 2, kW, kH},
        Box{"topBar", "", "varios/branca.png", kW / 2, 0.05 * kH, kW, 0.1 * kH},
        Box{"logo", "", "varios/logo.png", 0.55 * 0.32 * kH, 0.9 * kH, 0.32 * kH, 0.15 * kH},
        Box{"englishToggle", "linguaen", "", 0.92 * kW, 0.05 * kH, 0.05 * kH, 0.05 * kH},
        Box{"portugueseToggle", "linguapt", "", 0.92 * kW - 1.2 * 0.05 * kH, 0.05 * kH, 0.05 * kH,
            0.05 * kH},
        Box{"homeButton", "home", "", 163 * kV / 2, 163 * kV / 2, 163 * kV, 163 * kV},
        Box{"about", "historia", "", kPanelCentre - 110, kOpenMenuY, 54.4, 0.04 * kH},
        Box{"catalogue", "catalogo", "", kPanelCentre - 55, kOpenMenuY, 54.4, 0.04 * kH},
        Box{"simulator", "drovels", "", kPanelCentre + 27.2, kOpenMenuY, 108.8, 0.04 * kH},
        Box{"news", "noticias", "", kPanelCentre + 109.5, kOpenMenuY, 54.4, 0.04 * kH},
        Box{"contentPanel", "", "varios/fundo2.png", kW / 2, 0.16 * kH + 0.415 * kH, 0.9 * kW,
            0.83 * kH}),
    boxName);

// Opens the menu on the home screen and lets it settle.
void openMenu(TestApp &t) {
    t.tap(t.find(QStringLiteral("home")));
    t.wait(300);
}

struct MenuWidth {
    const char *label;
    QSize screen;
};

void PrintTo(const MenuWidth &m, std::ostream *os) {
    *os << m.label;
}

class SectionMenuWidth : public ::testing::TestWithParam<MenuWidth> {};

// The four section buttons tile the panel on every width as they do at W = 320 (gaps and
// overhangs under 1.5 units there): their widths follow the panel, and so do their centres,
// so that no button covers its neighbour's name.
TEST_P(SectionMenuWidth, ButtonsTileThePanel) {
    TestApp t(GetParam().screen);
    openMenu(t);
    t.go(QStringLiteral("historia"));
    const double scale = 0.85 * t.W() / (0.85 * 320);
    const tl::DisplayObject *panel = t.find(QStringLiteral("panel"));
    ASSERT_NE(panel, nullptr);
    const double centre = panel->sceneBoundingRect().center().x();
    const std::array<std::pair<const char *, double>, 4> offsets{
        {{"historia", -110}, {"catalogo", -55}, {"drovels", 27.2}, {"noticias", 109.5}}};
    double previousRight = panel->sceneBoundingRect().left() - 1.5 * scale;
    for (const auto &[name, offset] : offsets) {
        const tl::DisplayObject *button = t.find(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        const QRectF r = button->sceneBoundingRect();
        EXPECT_NEAR(r.center().x() - centre, offset * scale, 1e-9) << name;
        EXPECT_GE(r.left(), previousRight - 1e-9) << name << " covers the button on its left";
        previousRight = r.right();
    }
    EXPECT_LE(previousRight, panel->sceneBoundingRect().right() + 1.5 * scale);
}

INSTANTIATE_TEST_SUITE_P(Widths, SectionMenuWidth,
                         ::testing::Values(MenuWidth{"w320", {640, 1136}},
                                           MenuWidth{"square", {1000, 1000}},
                                           MenuWidth{"ratio1_25", {768, 960}},
                                           MenuWidth{"ratio1_3", {1000, 1300}},
                                           MenuWidth{"tabletSquare", {1440, 1600}}),
                         [](const ::testing::TestParamInfo<MenuWidth> &row) {
                             return std::string(row.param.label);
                         });

TEST(Frame, OtherScreensTakeTheMenuOverOpenAndHighlightTheirSection) {
    TestApp t;
    ProbeScreen::registerWith(t.app());
    openMenu(t);
    t.go(QStringLiteral("probe"));
    auto *catalogue = static_cast<tl::ImageButton *>(t.find(QStringLiteral("catalogo")));
    EXPECT_EQ(catalogue->normalImage(), QStringLiteral("botoes/catalogoon.png"));
    EXPECT_EQ(catalogue->pressedImage(), QStringLiteral("botoes/catalogoon.png"));
    auto *about = static_cast<tl::ImageButton *>(t.find(QStringLiteral("historia")));
    EXPECT_EQ(about->normalImage(), QStringLiteral("botoes/historia.png"));
    EXPECT_EQ(about->pressedImage(), QStringLiteral("botoes/historiaon.png"));
    EXPECT_EQ(t.objects(QStringLiteral("container")).size(), 1) << "one section menu";
}

TEST(Frame, DrawsInItsOrderWithTheMenuAboveTheFrameAndTheContentAboveTheMenu) {
    TestApp t;
    ProbeScreen::registerWith(t.app());
    t.state().fotodrovel = 1;
    t.go(QStringLiteral("probe"));
    QStringList order;
    for (const QJsonObject &row : t.tree()) {
        const QString label = row.value(QStringLiteral("name")).toString();
        const QString file = row.value(QStringLiteral("file")).toString();
        if (!label.isEmpty() && label != QStringLiteral("screen-probe") &&
            label != QStringLiteral("background"))
            order.append(label);
        else if (file == QStringLiteral("varios/fundo2.png") ||
                 file == QStringLiteral("varios/branca.png"))
            order.append(file);
    }
    EXPECT_EQ(order,
              (QStringList{"varios/branca.png", "linguaen", "linguapt", "home", "panel", "historia",
                           "catalogo", "drovels", "noticias", "varios/fundo2.png"}));
}

TEST(Frame, CompactFrameHasTheSmallLogoOnTheRightAndOneTitle) {
    TestApp t;
    ProbeScreen::registerWith(t.app());
    t.go(QStringLiteral("probe-compact"));
    expectBox(t,
              Box{"logo", "", "varios/logo.png", kW - 816 * kV / 2, 0.9 * kH, 816 * kV, 235 * kV});
    QStringList titles;
    for (tl::DisplayObject *text : t.objects(QStringLiteral("text")))
        titles.append(text->textContent() + QLatin1Char('/') + text->fontName());
    EXPECT_EQ(titles, QStringList{QStringLiteral("Tessaline/Simplifica")});
}

TEST(Frame, HomeButtonOpensAndClosesTheMenuWithItsEasings) {
    TestApp t;
    auto *panel = static_cast<tl::Panel *>(t.find(QStringLiteral("panel")));
    ASSERT_NE(panel, nullptr);
    EXPECT_NEAR(panel->bottomEdge(), 0, 1e-9) << "a new menu starts closed, above the screen";
    EXPECT_EQ(t.state().o1, 0);

    const double open = 0.15 * kH;
    t.tap(t.find(QStringLiteral("home")));
    EXPECT_EQ(t.state().o1, 1);
    t.wait(100);
    EXPECT_NEAR(panel->bottomEdge(),
                open * QEasingCurve(QEasingCurve::OutBack).valueForProgress(100.0 / 250), 0.01);
    t.wait(150);
    EXPECT_NEAR(panel->bottomEdge(), open, 1e-9);

    t.tap(t.find(QStringLiteral("home")));
    EXPECT_EQ(t.state().o1, 0);
    t.wait(100);
    EXPECT_NEAR(panel->bottomEdge(),
                open * (1 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(100.0 / 250)),
                0.01);
    t.wait(150);
    EXPECT_NEAR(panel->bottomEdge(), 0, 1e-9);
}

TEST(Frame, TwoQuickReleasesOnHomeEndClosed) {
    TestApp t;
    t.tap(t.find(QStringLiteral("home")));
    t.wait(50);
    t.tap(t.find(QStringLiteral("home")));
    EXPECT_EQ(t.state().o1, 0);
    t.wait(400);
    EXPECT_NEAR(static_cast<tl::Panel *>(t.find(QStringLiteral("panel")))->bottomEdge(), 0, 1e-6);
}

TEST(Frame, HomeButtonElsewhereGoesHomeToANewClosedMenu) {
    TestApp t;
    ProbeScreen::registerWith(t.app());
    openMenu(t);
    t.go(QStringLiteral("probe"));
    const QPointer<tl::DisplayObject> oldPanel = t.find(QStringLiteral("panel"));
    t.tap(t.find(QStringLiteral("home")));
    t.wait(0);
    EXPECT_EQ(t.scene(), QStringLiteral("scene1"));
    EXPECT_TRUE(oldPanel.isNull()) << "the old menu is discarded with its buttons";
    EXPECT_NEAR(static_cast<tl::Panel *>(t.find(QStringLiteral("panel")))->bottomEdge(), 0, 1e-9);
    EXPECT_EQ(t.state().o1, 0);
}

TEST(Frame, SectionButtonOnHomeRecordsTheSlideBehindEveryOtherScreen) {
    TestApp t;
    ProbeScreen::registerWith(t.app());
    for (int i = 0; i < 5; ++i) {
        t.driver().drag({250, 300}, {100, 300});
        t.wait(500);
    }
    openMenu(t);
    // The probe stands in for a section: the real button's release records the slide.
    t.tap(t.find(QStringLiteral("catalogo")));
    EXPECT_EQ(t.state().fotodrovel, 6);
    t.go(QStringLiteral("probe"));
    EXPECT_EQ(t.state().imagembg, QStringLiteral("imagens/bg6.jpg"));
    EXPECT_EQ(t.objects(QStringLiteral("image"), QStringLiteral("imagens/bg6.jpg")).size(), 1);
    // Section buttons away from home leave the choice alone.
    t.go(QStringLiteral("probe-compact"));
    EXPECT_EQ(t.state().fotodrovel, 6);
}

// The frame's small art outlives an eviction pass that lets go of everything else no screen
// holds, so that a long run does not decode it again on every visit; the screen's own
// pictures still go.
class FrameArt : public ::testing::TestWithParam<const char *> {};

TEST_P(FrameArt, IsKeptWhenTheCacheLetsGo) {
    TestApp t;
    const QString scene = QString::fromLatin1(GetParam());
    t.go(scene);
    const QStringList frameArt{
        QStringLiteral("varios/branca.png"), QStringLiteral("varios/logo.png"),
        QStringLiteral("botoes/en.png"),     QStringLiteral("botoes/enon.png"),
        QStringLiteral("botoes/pt.png"),     QStringLiteral("botoes/pton.png")};
    // Both toggles' faces: a language switch shows the other two; each screen's art taken by
    // a paint of the window.
    t.tapEnglish();
    t.app().rt().stage().view().grab();
    t.tapPortuguese();
    t.app().rt().stage().view().grab();
    tl::Art &art = t.app().rt().art();
    QStringList own;
    for (tl::DisplayObject *o : t.objects(QStringLiteral("image"))) {
        // Shown or not (a picture below the fold): its art is taken.
        static_cast<tl::Image *>(o)->loaded();
        // The panel, menu and backdrop are kept on their own account.
        static const QStringList keptAnyway{QStringLiteral("varios/fundo2.png"),
                                            QStringLiteral("varios/barrapainel.png"),
                                            QStringLiteral("varios/fundo3.jpg")};
        if (!frameArt.contains(o->file()) && !keptAnyway.contains(o->file()))
            own.append(o->file());
    }
    ASSERT_FALSE(own.isEmpty());
    for (const QString &name : frameArt)
        ASSERT_GT(art.log().count(tl::ArtEvent::What::Decoded, name), 0) << name.toStdString();

    // No screen on the display: nothing holds the frame's art but the cache.
    t.app().rt().scenes().removeScene(scene);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qint64 limit = art.keepLimit();
    art.clearLog();
    art.setKeepLimit(0);
    for (const QString &name : frameArt)
        EXPECT_EQ(art.log().count(tl::ArtEvent::What::LetGo, name), 0) << name.toStdString();
    int letGo = 0;
    for (const QString &name : own)
        letGo += art.log().count(tl::ArtEvent::What::LetGo, name) > 0 ? 1 : 0;
    EXPECT_GT(letGo, 0) << own.join(u' ').toStdString();
    art.setKeepLimit(limit);
}

INSTANTIATE_TEST_SUITE_P(Scenes, FrameArt,
                         ::testing::Values("catalogo", "noticias", "drovels", "go4"));

} // namespace
