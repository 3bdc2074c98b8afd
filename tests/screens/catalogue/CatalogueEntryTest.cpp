#include "platform/ScrollView.h"
#include "tests/screens/catalogue/CatalogueHarness.h"
#include "tests/support/RowName.h"

#include <gtest/gtest.h>

// The catalogue among the other sections, in the whole app: the build of every other hub sets
// the catalogue's offset back to the top.

namespace {

using rows::PrintTo;

// --- Entering from another section opens the catalogue at the top ------------------------

struct Entry {
    const char *label;
    const char *section; // the hub the catalogue is entered from
};

class CatalogueEntry : public ::testing::TestWithParam<Entry> {};

TEST_P(CatalogueEntry, OpensAtTheTop) {
    const Entry e = GetParam();
    CatalogueHarness t;
    t.enterCatalogueFromHome();
    t.openRow(QStringLiteral("go8"));
    ASSERT_EQ(t.scene(), QStringLiteral("go8"));
    ASSERT_NE(t.state().zo.value_or(0), 0);

    if (QString::fromLatin1(e.section) == QStringLiteral("scene1")) {
        t.tap(t.find(QStringLiteral("home")));
        t.wait(CatalogueHarness::kSettleMs);
        t.enterCatalogueFromHome();
    } else {
        t.tapSection(QString::fromLatin1(e.section));
        ASSERT_EQ(t.scene(), QString::fromLatin1(e.section));
        t.tapSection(QStringLiteral("catalogo"));
    }

    ASSERT_EQ(t.scene(), QStringLiteral("catalogo"));
    EXPECT_EQ(t.state().zo, 0);
    EXPECT_DOUBLE_EQ(t.scrollView(kColumn)->scrollY(), 0);
}

INSTANTIATE_TEST_SUITE_P(catalogue, CatalogueEntry,
                         ::testing::Values(Entry{"home", "scene1"}, Entry{"simulator", "drovels"},
                                           Entry{"news", "noticias"}, Entry{"about", "historia"}),
                         rows::ByLabel());

} // namespace
