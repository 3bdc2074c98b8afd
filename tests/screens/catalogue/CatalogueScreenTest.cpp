#include "platform/DisplayObject.h"
#include "platform/ScrollView.h"
#include "tests/screens/catalogue/CatalogueHarness.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

// The row's height at W units wide, and where a restored row's centre stands: 4.5 row heights
// below the top of the scroll area.
double rowHeight(const TestApp &t) {
    return 0.27 * t.W();
}

double restoredBelowTop(const TestApp &t) {
    return 4.5 * rowHeight(t);
}

// --- Back from a model page the touched row comes back into place ---------------------------

// Where the touched row comes back: 4.5 row heights below the top of the scroll area where
// the whole row shows there; else with its bottom on the area's bottom, the nearest offset
// that shows it whole; or, where the offset lies past the column's end, at the end.
enum class Back { FourAndAHalfRows, OnTheBottomEdge, AtTheColumnsEnd };

struct Restore {
    const char *label;
    QSize screen;
    const char *row;
    Back where;
};

// The row is whole in the scroll area, and stands where `where` says.
void expectBack(CatalogueHarness &t, const QString &scene, Back where) {
    tl::ScrollView *column = t.scrollView(kColumn);
    const double centre = t.belowTop(kColumn, t.button(scene));
    const double half = rowHeight(t) / 2;
    EXPECT_GE(centre - half, -1e-6) << "the row's top is cut";
    EXPECT_LE(centre + half, column->height() + 1e-6) << "the row's bottom is cut";
    switch (where) {
    case Back::FourAndAHalfRows:
        EXPECT_NEAR(centre, restoredBelowTop(t), 1e-6);
        break;
    case Back::OnTheBottomEdge:
        EXPECT_GT(restoredBelowTop(t) + half, column->height());
        EXPECT_NEAR(centre + half, column->height(), 1e-6);
        break;
    case Back::AtTheColumnsEnd:
        EXPECT_NEAR(column->scrollY(), column->minScrollY(), 1e-6);
        EXPECT_GT(centre, restoredBelowTop(t));
        break;
    }
}

class CatalogueRestore : public ::testing::TestWithParam<Restore> {};

TEST_P(CatalogueRestore, TouchedRowComesBackWhole) {
    const Restore r = GetParam();
    CatalogueHarness t(r.screen);
    t.enterCatalogueFromHome();
    const QString scene = QString::fromLatin1(r.row);
    t.openRow(scene);
    ASSERT_EQ(t.scene(), scene);
    const double saved = t.state().zo.value_or(0);

    t.tap(t.find(QStringLiteral("back")));
    t.wait(100);

    ASSERT_EQ(t.scene(), QStringLiteral("catalogo"));
    EXPECT_EQ(t.state().zo, saved);
    if (r.where == Back::FourAndAHalfRows) {
        EXPECT_NEAR(t.scrollView(kColumn)->scrollY(), saved, 1e-6);
    }
    expectBack(t, scene, r.where);
}

INSTANTIATE_TEST_SUITE_P(
    catalogue, CatalogueRestore,
    ::testing::Values(Restore{"firstRow", {640, 1136}, "go1", Back::FourAndAHalfRows},
                      Restore{"model71", {640, 1136}, "go71", Back::FourAndAHalfRows},
                      Restore{"lastRow", {640, 1136}, "go10", Back::FourAndAHalfRows},
                      Restore{"lastRowOnATallScreen", {640, 1280}, "go10", Back::AtTheColumnsEnd},
                      Restore{"model92OnATallScreen", {640, 1280}, "go92", Back::FourAndAHalfRows},
                      Restore{"model5OnATallScreen", {640, 1280}, "go5", Back::FourAndAHalfRows},
                      Restore{"model71OnAShortScreen", {640, 960}, "go71", Back::OnTheBottomEdge},
                      Restore{"model4OnATablet", {768, 1024}, "go4", Back::OnTheBottomEdge},
                      Restore{"model8OnASquare", {1000, 1000}, "go8", Back::OnTheBottomEdge},
                      Restore{"model2OnATabletSquare", {1440, 1600}, "go2", Back::OnTheBottomEdge},
                      Restore{"model6OnAPixel7", {1080, 2400}, "go6", Back::FourAndAHalfRows}),
    rows::ByLabel());

// --- Press versus drag on a row --------------------------------------------------------------

class CatalogueRowGesture : public ::testing::TestWithParam<Gesture> {};

TEST_P(CatalogueRowGesture, OpensOnlyWithinFiveUnits) {
    const Gesture g = GetParam();
    CatalogueHarness t;
    t.enterCatalogueFromHome();
    const QString scene = QStringLiteral("go71");
    t.bringIntoView(kColumn, t.button(scene));
    const double rowBelowTop = t.belowTop(kColumn, t.button(scene));
    const double rowInColumn = rowBelowTop - t.scrollView(kColumn)->scrollY();

    t.pressMoveRelease(t.button(scene), g.dx, g.dy);

    EXPECT_EQ(t.scene(), g.opens ? scene : QStringLiteral("catalogo"));
    // Every touch on the row saves its offset, a drag as well as a press.
    EXPECT_NEAR(t.state().zo.value_or(0), restoredBelowTop(t) - rowInColumn, 1e-6);
}

class CatalogueRowDrag : public ::testing::TestWithParam<Gesture> {};

TEST_P(CatalogueRowDrag, ScrollsTheColumnAndTheOffsetOutlivesIt) {
    const Gesture g = GetParam();
    CatalogueHarness t;
    t.enterCatalogueFromHome();
    const QString scene = QStringLiteral("go71");
    t.bringIntoView(kColumn, t.button(scene));
    tl::ScrollView *column = t.scrollView(kColumn);
    const double before = column->scrollY();

    // Past the slop the column has the touch: it follows the finger from its press, the way
    // to the hand-over and a further 30 units down.
    const QPointF at = CatalogueHarness::centreOf(t.button(scene));
    const QPointF handed = at + QPointF(g.dx, g.dy);
    t.driver().press(at);
    t.wait(16);
    t.driver().move(handed);
    t.wait(16);
    t.driver().move(handed + QPointF(0, 30));
    t.wait(200);
    t.driver().release(handed + QPointF(0, 30));
    t.wait(CatalogueHarness::kSettleMs);
    EXPECT_EQ(t.scene(), QStringLiteral("catalogo"));
    EXPECT_NEAR(column->scrollY(), before + g.dy + 30, 1e-6);

    // A model page reached some other way leaves the offset alone: back on the catalogue, the
    // dragged row stands where a press would have put it.
    t.go(QStringLiteral("go3"));
    t.tap(t.find(QStringLiteral("back")));
    t.wait(100);
    ASSERT_EQ(t.scene(), QStringLiteral("catalogo"));
    EXPECT_NEAR(t.belowTop(kColumn, t.button(scene)), restoredBelowTop(t), 1e-6);
}

const Gesture kRowPresses[] = {{"still", 0, 0, true},  {"right5", 5, 0, true},
                               {"left5", -5, 0, true}, {"down5", 0, 5, true},
                               {"up5", 0, -5, true},   {"diagonal5", 5, -5, true}};
const Gesture kRowDrags[] = {{"right6", 6, 0, false},
                             {"left6", -6, 0, false},
                             {"down6", 0, 6, false},
                             {"up6", 0, -6, false},
                             {"diagonal6", 6, 6, false}};

INSTANTIATE_TEST_SUITE_P(catalogue, CatalogueRowGesture,
                         ::testing::Values(kRowPresses[0], kRowPresses[1], kRowPresses[2],
                                           kRowPresses[3], kRowPresses[4], kRowPresses[5],
                                           kRowDrags[0], kRowDrags[1], kRowDrags[2], kRowDrags[3],
                                           kRowDrags[4]),
                         rows::ByLabel());
INSTANTIATE_TEST_SUITE_P(catalogue, CatalogueRowDrag, ::testing::ValuesIn(kRowDrags),
                         rows::ByLabel());

// --- Language switch --------------------------------------------------------------------------

struct Language {
    const char *label;
    bool english;
    const char *heading;
};

class CatalogueLanguage : public ::testing::TestWithParam<Language> {
protected:
    static void toggle(CatalogueHarness &t, bool english) {
        if (english)
            t.tapEnglish();
        else
            t.tapPortuguese();
    }
};

TEST_P(CatalogueLanguage, OnTheCatalogueRebuildsAtTheTop) {
    const Language l = GetParam();
    CatalogueHarness t;
    t.enterCatalogueFromHome();
    t.bringIntoView(kColumn, t.button(QStringLiteral("go6")));
    t.pressMoveRelease(t.button(QStringLiteral("go6")), 0, 20); // a drag: saves, stays
    ASSERT_NE(t.state().zo.value_or(0), 0);

    toggle(t, l.english);

    EXPECT_EQ(t.scene(), QStringLiteral("catalogo"));
    EXPECT_EQ(t.state().zo, 0);
    EXPECT_DOUBLE_EQ(t.scrollView(kColumn)->scrollY(), 0);
    EXPECT_EQ(t.find(QStringLiteral("heading"))->textContent(), QString::fromUtf8(l.heading));
    EXPECT_EQ(t.find(QStringLiteral("season"))->textContent(), QStringLiteral("2016/17"));
}

TEST_P(CatalogueLanguage, OnAModelPageKeepsTheOffset) {
    const Language l = GetParam();
    CatalogueHarness t;
    t.enterCatalogueFromHome();
    t.openRow(QStringLiteral("go91"));
    ASSERT_EQ(t.scene(), QStringLiteral("go91"));
    const double saved = t.state().zo.value_or(0);

    toggle(t, l.english);
    ASSERT_EQ(t.scene(), QStringLiteral("go91"));
    EXPECT_EQ(t.state().zo, saved);

    // Back on the catalogue, in the new language: the column's text runs to another length
    // in the other language, and the row still comes back 4.5 row heights down.
    t.tap(t.find(QStringLiteral("back")));
    t.wait(100);
    EXPECT_EQ(t.find(QStringLiteral("heading"))->textContent(), QString::fromUtf8(l.heading));
    expectBack(t, QStringLiteral("go91"), Back::FourAndAHalfRows);
}

INSTANTIATE_TEST_SUITE_P(catalogue, CatalogueLanguage,
                         ::testing::Values(Language{"english", true, "Velumber"},
                                           Language{"portuguese", false, "Velumbra"}),
                         rows::ByLabel());

} // namespace
