#include "platform/Assets.h"
#include "platform/DisplayObject.h"
#include "platform/ImageButton.h"
#include "platform/ScrollView.h"
#include "screens/catalogue/CatalogueModels.h"
#include "tests/screens/catalogue/CatalogueHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QString kGrid = QStringLiteral("grid");

template <typename Row> std::string rowName(const ::testing::TestParamInfo<Row> &info) {
    return info.param.label;
}

// --- The grid ------------------------------------------------------------------------------

struct Place {
    double xOfW; // centre across the screen
    double yOfW; // centre below the top of the scroll area
};

struct Grid {
    const char *label;
    const char *scene;
    int model;
    std::vector<Place> places; // thumbnail k at places[k - 1]
};

void PrintTo(const Grid &g, std::ostream *os) {
    *os << g.label;
}

class ModelPageGrid : public ::testing::TestWithParam<Grid> {};

TEST_P(ModelPageGrid, ThumbnailsFillTheRowsFromTheLeft) {
    const Grid g = GetParam();
    CatalogueHarness t;
    t.go(QString::fromLatin1(g.scene));
    const double W = t.W();
    const double side = 0.2 * W;
    tl::ScrollView *grid = t.scrollView(kGrid);
    ASSERT_NE(grid, nullptr);

    int k = 1;
    for (const Place &p : g.places) {
        SCOPED_TRACE(k);
        const tl::DisplayObject *thumb = t.thumbnail(k);
        ASSERT_NE(thumb, nullptr);
        const QPointF c = CatalogueHarness::centreOf(thumb);
        EXPECT_NEAR(c.x(), p.xOfW * W, 1e-6);
        EXPECT_NEAR(c.y() - grid->y(), p.yOfW * W, 1e-6);
        EXPECT_NEAR(thumb->sceneBoundingRect().width(), side, 1e-6);
        EXPECT_NEAR(thumb->sceneBoundingRect().height(), side, 1e-6);
        const QString file = QStringLiteral("imagens/fotos/%1/%2.jpg").arg(g.model).arg(k);
        const auto *button = static_cast<const tl::ImageButton *>(thumb);
        EXPECT_EQ(button->normalImage(), file);
        EXPECT_EQ(button->pressedImage(), file);
        ++k;
    }
    EXPECT_EQ(t.thumbnail(k), nullptr);
    // Opening a page chooses no photograph.
    EXPECT_FALSE(t.state().go.has_value());
    EXPECT_FALSE(t.state().pic.has_value());
}

const Place kLeft1{0.19, 0.2}, kMid1{0.5, 0.2}, kRight1{0.81, 0.2};
const Place kLeft2{0.19, 0.5}, kMid2{0.5, 0.5}, kRight2{0.81, 0.5};
const Place kLeft3{0.19, 0.8}, kMid3{0.5, 0.8};

INSTANTIATE_TEST_SUITE_P(
    catalogue, ModelPageGrid,
    ::testing::Values(
        Grid{"two", "go72", 72, {kLeft1, kMid1}},
        Grid{"four", "go91", 91, {kLeft1, kMid1, kRight1, kLeft2}},
        Grid{"six", "go71", 71, {kLeft1, kMid1, kRight1, kLeft2, kMid2, kRight2}},
        Grid{"seven", "go1", 1, {kLeft1, kMid1, kRight1, kLeft2, kMid2, kRight2, kLeft3}},
        Grid{"eight", "go10", 10, {kLeft1, kMid1, kRight1, kLeft2, kMid2, kRight2, kLeft3, kMid3}}),
    rowName<Grid>);

// --- The header of every page ------------------------------------------------------------------

struct Page {
    const char *scene;
    const char *header;
};

void PrintTo(const Page &p, std::ostream *os) {
    *os << p.scene;
}

std::string pageName(const ::testing::TestParamInfo<Page> &info) {
    return info.param.scene;
}

class ModelPageHeader : public ::testing::TestWithParam<Page> {};

TEST_P(ModelPageHeader, ShowsTheModelsRowAndLeadsBackToTheCatalogue) {
    const Page p = GetParam();
    CatalogueHarness t;
    t.go(QString::fromLatin1(p.scene));
    const double W = t.W();
    const tl::DisplayObject *header = t.find(QStringLiteral("header"));
    const tl::DisplayObject *back = t.find(QStringLiteral("back"));
    ASSERT_NE(header, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(header->file(), QString::fromLatin1(p.header));
    EXPECT_EQ(back->file(), QStringLiteral("botoes/back.png"));
    EXPECT_EQ(header->sceneBoundingRect(), back->sceneBoundingRect());
    const QRectF r = header->sceneBoundingRect();
    EXPECT_NEAR(r.left(), 0.05 * W, 1e-6);
    EXPECT_NEAR(r.top(), 0.16 * t.H(), 1e-6);
    EXPECT_NEAR(r.width(), 0.9 * W, 1e-6);
    EXPECT_NEAR(r.height(), 0.27 * W, 1e-6);
    // The grid runs from under the header to the content panel's bottom edge.
    const tl::ScrollView *grid = t.scrollView(kGrid);
    EXPECT_NEAR(grid->y(), r.bottom(), 1e-6);
    EXPECT_NEAR(grid->y() + grid->height(), 0.99 * t.H(), 1e-6);

    t.tap(back);
    EXPECT_EQ(t.scene(), QStringLiteral("catalogo"));
}

INSTANTIATE_TEST_SUITE_P(
    catalogue, ModelPageHeader,
    ::testing::Values(Page{"go1", "varios/1.jpg"}, Page{"go2", "varios/2.jpg"},
                      Page{"go3", "varios/3.jpg"}, Page{"go4", "varios/4.jpg"},
                      Page{"go5", "varios/5.jpg"}, Page{"go6", "varios/6.jpg"},
                      Page{"go71", "varios/7_1.jpg"}, Page{"go72", "varios/7_2.jpg"},
                      Page{"go8", "varios/8.jpg"}, Page{"go91", "varios/9_1.jpg"},
                      Page{"go92", "varios/9_2.jpg"}, Page{"go10", "varios/10.jpg"}),
    pageName);

// --- Press versus drag on a thumbnail ------------------------------------------------------------

class ThumbnailGesture : public ::testing::TestWithParam<Gesture> {};

TEST_P(ThumbnailGesture, OpensOnlyWithinFiveUnitsAndRecordsTheChoiceFromThePress) {
    const Gesture g = GetParam();
    CatalogueHarness t;
    t.go(QStringLiteral("go91"));
    // Whole units, so that a move of 5 is 5 exactly after the trip through the view's pixels.
    const QPointF c = CatalogueHarness::centreOf(t.thumbnail(2));
    const QPointF at(std::round(c.x()), std::round(c.y()));
    t.driver().press(at);
    EXPECT_EQ(t.state().go, 91);
    EXPECT_EQ(t.state().pic, 2);
    // The photograph is decoded while the finger is down.
    EXPECT_TRUE(t.app().rt().assets().decodingAhead(galleryPhoto(91, 2)));
    t.wait(16);
    t.driver().move(at + QPointF(g.dx, g.dy));
    t.wait(16);
    t.driver().release(at + QPointF(g.dx, g.dy));
    t.wait(CatalogueHarness::kSettleMs);

    EXPECT_EQ(t.scene(), g.opens ? QStringLiteral("fotografias") : QStringLiteral("go91"));
    EXPECT_EQ(t.state().go, 91);
    EXPECT_EQ(t.state().pic, 2);
}

class ThumbnailDrag : public ::testing::TestWithParam<Gesture> {};

TEST_P(ThumbnailDrag, ScrollsTheGridUnderTheHeader) {
    const Gesture g = GetParam();
    CatalogueHarness t({640, 960}); // short enough that eight thumbnails scroll
    t.go(QStringLiteral("go10"));
    tl::ScrollView *grid = t.scrollView(kGrid);
    const QRectF header = t.find(QStringLiteral("header"))->sceneBoundingRect();
    ASSERT_LT(grid->minScrollY(), -20);

    // Once handed over, the grid follows the finger from its press: the way to the hand-over
    // and a further 20 units up.
    const QPointF handed = CatalogueHarness::centreOf(t.thumbnail(8)) + QPointF(g.dx, g.dy);
    t.driver().press(CatalogueHarness::centreOf(t.thumbnail(8)));
    t.wait(16);
    t.driver().move(handed);
    t.wait(16);
    t.driver().move(handed + QPointF(0, -20));
    t.wait(200);
    t.driver().release(handed + QPointF(0, -20));
    t.wait(CatalogueHarness::kSettleMs);

    EXPECT_EQ(t.scene(), QStringLiteral("go10"));
    EXPECT_NEAR(grid->scrollY(), g.dy - 20, 1e-6);
    EXPECT_EQ(t.find(QStringLiteral("header"))->sceneBoundingRect(), header);
    EXPECT_EQ(t.state().go, 10);
    EXPECT_EQ(t.state().pic, 8);
}

const Gesture kThumbnailDrags[] = {
    {"left6", -6, 0, false}, {"down6", 0, 6, false}, {"up6", 0, -6, false}};

INSTANTIATE_TEST_SUITE_P(catalogue, ThumbnailGesture,
                         ::testing::Values(Gesture{"still", 0, 0, true},
                                           Gesture{"right5", 5, 0, true},
                                           Gesture{"up5", 0, -5, true}, kThumbnailDrags[0],
                                           kThumbnailDrags[1], kThumbnailDrags[2]),
                         rowName<Gesture>);
INSTANTIATE_TEST_SUITE_P(catalogue, ThumbnailDrag, ::testing::ValuesIn(kThumbnailDrags),
                         rowName<Gesture>);

// --- Language switch on a page -------------------------------------------------------------------

struct Toggle {
    const char *label;
    bool english;
};

void PrintTo(const Toggle &l, std::ostream *os) {
    *os << l.label;
}

class ModelPageLanguage : public ::testing::TestWithParam<Toggle> {};

TEST_P(ModelPageLanguage, RebuildsThePageAndKeepsTheChoice) {
    const Toggle l = GetParam();
    CatalogueHarness t;
    t.go(QStringLiteral("go72"));
    t.pressMoveRelease(t.thumbnail(2), 0, 10); // records, opens nothing
    if (l.english)
        t.tapEnglish();
    else
        t.tapPortuguese();
    EXPECT_EQ(t.scene(), QStringLiteral("go72"));
    EXPECT_EQ(t.state().english(), l.english);
    EXPECT_EQ(t.state().go, 72);
    EXPECT_EQ(t.state().pic, 2);
    EXPECT_NE(t.thumbnail(2), nullptr);
    EXPECT_EQ(t.thumbnail(3), nullptr);
}

INSTANTIATE_TEST_SUITE_P(catalogue, ModelPageLanguage,
                         ::testing::Values(Toggle{"english", true}, Toggle{"portuguese", false}),
                         rowName<Toggle>);

} // namespace
