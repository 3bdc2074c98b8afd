/*
 * Walks the hub scene historia and its four pages through AboutHarness and checks the menu
 * entries: labels by language, what a press or a release leads to, and where the entries stand.
 * Each test builds its own harness, sets idio or zo before entering a scene where they matter,
 * then reads back labels, entries and the scene name. Entries and pages share the numbers 1 to 4,
 * and pageScene turns such a number into the name to enter.
 */
#include "platform/ImageButton.h"
#include "platform/SceneManager.h"
#include "platform/ScrollView.h"
#include "tests/screens/about/AboutHarness.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using rows::PrintTo;

const QStringList kPortuguese{QStringLiteral("Origem"), QStringLiteral("Quem Somos"),
                              QStringLiteral("Sobre"), QStringLiteral("Contactos")};
const QStringList kEnglish{QStringLiteral("Origin"), QStringLiteral("Who are we"),
                           QStringLiteral("About"), QStringLiteral("Contacts")};

// Among the tested values 2 alone gives English; an unset idio, 1 and the unknown 3 all expect
// Portuguese.
struct Language {
    const char *label;
    std::optional<int> idio;
    bool english;
};

class HubLabels : public ::testing::TestWithParam<Language> {};

TEST_P(HubLabels, FollowTheLanguageOnTheHubAndEveryPage) {
    const Language s = GetParam();
    AboutHarness t;
    // Set before the first enter, so that the hub and the pages are all entered with this language
    // in place.
    t.state().idio = s.idio;
    const QStringList expected = s.english ? kEnglish : kPortuguese;
    t.enter(QStringLiteral("historia"));
    EXPECT_EQ(t.labels(), expected);
    for (int page = 1; page <= 4; ++page) {
        t.enter(AboutHarness::pageScene(page));
        EXPECT_EQ(t.labels(), expected) << AboutHarness::pageScene(page).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(about, HubLabels,
                         ::testing::Values(Language{"unset", std::nullopt, false},
                                           Language{"portuguese", 1, false},
                                           Language{"english", 2, true},
                                           Language{"otherValue", 3, false}),
                         rows::ByLabel());

TEST(aboutHub, EntriesAreAllOpenAndEachOpensItsPage) {
    AboutHarness t;
    for (int n = 1; n <= 4; ++n) {
        // The previous turn ended on a page, so the hub is entered again before the next entry is
        // tried.
        t.enter(QStringLiteral("historia"));
        EXPECT_TRUE(t.closeEntries().isEmpty());
        ASSERT_NE(t.entry(n), nullptr);
        EXPECT_EQ(t.entry(n)->normalImage(), QStringLiteral("botoes/open.png"));
        // Press and release are sent apart, with a wait after each, so that a scene change started
        // by the press would show before the release.
        t.driver().press(TestApp::centreOf(t.entry(n)));
        t.wait(AboutHarness::kSettleMs);
        EXPECT_EQ(t.scene(), QStringLiteral("historia")) << "a press alone does nothing";
        t.driver().release(TestApp::centreOf(t.entry(n)));
        t.wait(AboutHarness::kSettleMs);
        EXPECT_EQ(t.scene(), AboutHarness::pageScene(n));
    }
}

TEST(aboutHub, LanguageTogglesRebuildItWithTheOtherLabels) {
    AboutHarness t;
    t.enter(QStringLiteral("historia"));
    t.tapEnglish();
    EXPECT_EQ(t.scene(), QStringLiteral("historia"));
    EXPECT_EQ(t.labels(), kEnglish);
    t.tapPortuguese();
    EXPECT_EQ(t.labels(), kPortuguese);
    t.tapPortuguese();
    EXPECT_EQ(t.labels(), kPortuguese) << "the language in use rebuilds the same";
}

TEST(aboutHub, SetsTheCatalogueOffsetToTheTop) {
    AboutHarness t;
    // Starts away from zero; otherwise the check would pass even if nothing reset it.
    t.state().zo = 120;
    t.enter(QStringLiteral("historia"));
    EXPECT_EQ(t.state().zo, 0.0);
}

// Page k of the sub-menu: entry k is its close entry.
class PageEntries : public ::testing::TestWithParam<int> {};

// Names each case after its scene, so a failure reads as the page and not as an index.
std::string pageName(const ::testing::TestParamInfo<int> &row) {
    return AboutHarness::pageScene(row.param).toStdString();
}

TEST_P(PageEntries, OwnEntryIsTheOnlyCloseEntryAndReturnsToTheHub) {
    const int k = GetParam();
    AboutHarness t;
    t.enter(AboutHarness::pageScene(k));
    const QList<tl::ImageButton *> close = t.closeEntries();
    // Stops here on a wrong count, as front() needs a list that is not empty.
    ASSERT_EQ(close.size(), 1);
    EXPECT_EQ(close.front(), t.entry(k));
    EXPECT_EQ(close.front()->pressedImage(), QStringLiteral("botoes/closeon.png"));
    t.release(close.front());
    EXPECT_EQ(t.scene(), QStringLiteral("historia"));
}

TEST_P(PageEntries, OpenEntriesGoStraightToTheirPage) {
    const int k = GetParam();
    AboutHarness t;
    for (int n = 1; n <= 4; ++n) {
        if (n == k)
            continue;
        // Every turn leaves the scene on page n, so page k must be entered again to be the
        // starting point of the next one.
        t.enter(AboutHarness::pageScene(k));
        ASSERT_NE(t.entry(n), nullptr);
        EXPECT_EQ(t.entry(n)->normalImage(), QStringLiteral("botoes/open.png"));
        EXPECT_EQ(t.entry(n)->pressedImage(), QStringLiteral("botoes/openon.png"));
        t.release(t.entry(n));
        EXPECT_EQ(t.scene(), AboutHarness::pageScene(n));
        // Had the hub come in between, previous() would give historia.
        EXPECT_EQ(t.app().rt().scenes().previous(), AboutHarness::pageScene(k))
            << "without passing through the hub";
    }
}

INSTANTIATE_TEST_SUITE_P(about, PageEntries, ::testing::Values(1, 2, 3, 4), pageName);

// The text pages keep entries 1 to k where the hub shows them.
class FixedEntries : public ::testing::TestWithParam<int> {};

TEST_P(FixedEntries, StandAtTheHubsHeightsAndStayWhileTheTextScrolls) {
    const int k = GetParam();
    AboutHarness t;
    t.enter(QStringLiteral("historia"));
    // Holds the centres as plain points, so they can be compared after the hub has been left.
    QList<QPointF> hub;
    for (int n = 1; n <= 4; ++n)
        hub.append(TestApp::centreOf(t.entry(n)));
    // The first centre 0.07 H under the content panel's top (0.16 H), then one bar height
    // (0.18 of the 0.9 W bar) plus 0.02 H apart.
    const double pitch = 0.18 * 0.9 * t.W() + 0.02 * t.H();
    // With W = 640 and H = 1136 the pitch is 103.68 + 22.72 = 126.4, which puts the centres at
    // 261.28, 387.68, 514.08 and 640.48.
    for (int n = 1; n <= 4; ++n)
        EXPECT_NEAR(hub[n - 1].y(), 0.23 * t.H() + (n - 1) * pitch, 1e-6) << n;

    t.enter(AboutHarness::pageScene(k));
    t.dragContent(-100);
    // Without real movement the comparison below would prove nothing about entries staying in
    // place.
    ASSERT_LT(t.scrollView()->scrollY(), -50) << "the texts scrolled";
    for (int n = 1; n <= k; ++n) {
        EXPECT_NEAR(TestApp::centreOf(t.entry(n)).x(), hub[n - 1].x(), 1e-6) << n;
        EXPECT_NEAR(TestApp::centreOf(t.entry(n)).y(), hub[n - 1].y(), 1e-6) << n;
    }
    // From the centre of entry k, half a bar height leads to its lower edge.
    EXPECT_NEAR(t.scrollArea().top(), hub[k - 1].y() + 0.18 * 0.9 * t.W() / 2, 1e-6)
        << "the scroll view starts at the bottom edge of the close entry's bar";
}

INSTANTIATE_TEST_SUITE_P(about, FixedEntries, ::testing::Values(1, 2, 3), pageName);

} // namespace
