/*
 * Checks the text pages origem, quemsomos and notas: where the paragraphs and the entries after
 * them stand, how far the page scrolls, and what it says in both languages. The helpers read the
 * live scene graph: paragraphs takes the groups out of the scroll content, words takes the texts
 * out of a group, and textOf and pageTexts join them back into strings. Tests enter a page first
 * and call the helpers afterwards, again after each language switch, since that rebuilds the page.
 * What must outlast a switch is kept as strings, not as item pointers.
 */
#include "platform/Group.h"
#include "platform/ImageButton.h"
#include "platform/ScrollView.h"
#include "platform/Text.h"
#include "tests/screens/about/AboutHarness.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RowName.h"
#include "ui/Justify.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

// Expected positions are sums of products worked out apart from the layout, so rounding may differ
// in the last digits.
constexpr double kTolerance = 1e-6; // units

// The justified paragraphs of the page, in list order.
QList<tl::Group *> paragraphs(const AboutHarness &t) {
    QList<tl::Group *> found;
    for (QGraphicsItem *child : t.scrollView()->content()->childItems()) {
        // toGraphicsObject gives null for a plain item, and the cast of null is null again, so
        // whatever is not a group is passed over.
        auto *group = dynamic_cast<tl::Group *>(child->toGraphicsObject());
        if (group)
            found.append(group);
    }
    return found;
}

// The pointers still belong to the paragraph; the list must not be used once the page is rebuilt.
QList<tl::Text *> words(const tl::Group *paragraph) {
    QList<tl::Text *> found;
    for (QGraphicsItem *child : paragraph->childItems()) {
        if (auto *text = dynamic_cast<tl::Text *>(child->toGraphicsObject()))
            found.append(text);
    }
    return found;
}

// Joins the words with one space whatever gaps justification left between them, so the result does
// not depend on line breaks or screen width.
QString textOf(const tl::Group *paragraph) {
    QStringList all;
    for (const tl::Text *word : words(paragraph))
        all.append(word->text());
    return all.join(QLatin1Char(' '));
}

// Returns copies of the strings, which stay valid after a language switch replaces the items.
QStringList pageTexts(const AboutHarness &t) {
    QStringList all;
    for (const tl::Group *p : paragraphs(t))
        all.append(textOf(p));
    return all;
}

// The bar is 0.9 W wide and 0.18 of that high: W = 640 gives 103.68.
double barHeight(const AboutHarness &t) {
    return 0.18 * 0.9 * t.W();
}

// k is both the page number and the number of entries kept above the texts; texts is the paragraph
// count expected in either language.
struct Page {
    const char *label;
    int k;
    int texts;
};

class TextPageLayout : public ::testing::TestWithParam<Page> {};

TEST_P(TextPageLayout, TextsRunDownFromTenUnitsFifteenApart) {
    const Page s = GetParam();
    AboutHarness t;
    t.enter(AboutHarness::pageScene(s.k));
    const QList<tl::Group *> list = paragraphs(t);
    ASSERT_EQ(list.size(), s.texts);
    // Running top of the next paragraph: if the first were 40 high, the second would be expected
    // at 10 + 40 + 15 = 65.
    double y = 10;
    for (const tl::Group *p : list) {
        EXPECT_NEAR(p->x(), 0.1 * t.W(), kTolerance);
        EXPECT_NEAR(p->y(), y, kTolerance) << textOf(p).toStdString();
        y += justify::paragraphHeight(p) + 15;
        // front() relies on each paragraph holding at least one word.
        const tl::Text *first = words(p).front();
        EXPECT_EQ(first->fontName(), QStringLiteral("LiberationSans-Regular"));
        EXPECT_EQ(first->fontSize(), 16);
        // Word positions are relative to the paragraph, which starts at 0.1 W, so the limit of 0.8
        // W keeps the right edge within 0.9 W of the content.
        for (const tl::Text *word : words(p))
            EXPECT_LE(word->x() + word->width(), 0.8 * t.W() + kTolerance)
                << word->text().toStdString();
    }
}

TEST_P(TextPageLayout, TrailingEntriesFollowTheTexts) {
    const Page s = GetParam();
    AboutHarness t;
    t.enter(AboutHarness::pageScene(s.k));
    const tl::Group *last = paragraphs(t).back();
    // The gap of 15 is counted after the last paragraph too, so this is where one more paragraph
    // would start.
    const double end = last->y() + justify::paragraphHeight(last) + 15;
    const double pitch = barHeight(t) + 0.02 * t.H();
    // On page 2 this covers entry 3, at end + 0.07 H, and entry 4, one pitch lower.
    for (int n = s.k + 1; n <= 4; ++n) {
        const tl::ImageButton *entry = t.entry(n);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->parentItem(), static_cast<QGraphicsItem *>(t.scrollView()->content()))
            << "scrolls with the texts";
        EXPECT_NEAR(entry->y(), end + 0.07 * t.H() + (n - s.k - 1) * pitch, kTolerance) << n;
    }
    EXPECT_GE(t.entry(s.k + 1)->sceneBoundingRect().top(), t.scrollArea().bottom())
        << "the texts are taller than the scroll view: the entries wait below";
}

TEST_P(TextPageLayout, ScrollsUntilTheLastEntryStandsFiftyUnitsAboveTheBottom) {
    const Page s = GetParam();
    AboutHarness t;
    t.enter(AboutHarness::pageScene(s.k));
    t.scrollToEnd();
    // Measured in scene coordinates, which move with the scrolling, unlike the entry's own y
    // inside the content.
    const double bottom = t.entry(4)->sceneBoundingRect().bottom();
    EXPECT_NEAR(bottom, t.scrollArea().bottom() - 50, kTolerance);
    // Drags on past the end: an unchanged bottom edge shows that the scroll position is held at
    // its limit.
    t.dragContent(-150);
    EXPECT_NEAR(t.entry(4)->sceneBoundingRect().bottom(), bottom, kTolerance) << "and no further";
    t.scrollToStart();
    EXPECT_NEAR(t.scrollView()->scrollY(), 0, kTolerance) << "nor past the top";
}

TEST_P(TextPageLayout, LanguageSwitchRebuildsInEnglishScrolledToTheTop) {
    const Page s = GetParam();
    AboutHarness t;
    t.enter(AboutHarness::pageScene(s.k));
    const QStringList portuguese = pageTexts(t);
    // Scrolls away from the top first, so that the zero expected after the switch can come only
    // from the rebuild.
    t.dragContent(-120);
    ASSERT_LT(t.scrollView()->scrollY(), -100);
    t.tapEnglish();
    EXPECT_EQ(t.scene(), AboutHarness::pageScene(s.k));
    EXPECT_NEAR(t.scrollView()->scrollY(), 0, kTolerance);
    const QStringList english = pageTexts(t);
    ASSERT_EQ(english.size(), s.texts);
    // Compares the first paragraph alone, because other lines may read the same in both languages,
    // as the credits on notas do.
    EXPECT_NE(english.front(), portuguese.front());
    t.tapPortuguese();
    // Going back must restore every paragraph, not just the first.
    EXPECT_EQ(pageTexts(t), portuguese);
}

INSTANTIATE_TEST_SUITE_P(about, TextPageLayout,
                         ::testing::Values(Page{"origem", 1, 6}, Page{"quemsomos", 2, 15},
                                           Page{"notas", 3, 46}),
                         rows::ByLabel());

// vscrollOfH is the share of H taken off the scroll view's height for this page at this screen
// shape.
struct Shape {
    const char *label;
    QSize screen;
    int k;
    double vscrollOfH;
};

class ScrollViewExtent : public ::testing::TestWithParam<Shape> {};

// The smaller of two heights wins. Taking W and H as 640 and 1136 on page 1, the first is 942.88 -
// 103.68 - 34.08 = 805.12 and the panel leaves 811.52, so the first holds. With 1125 and 2436 the
// first is 1766.55 but the panel leaves 1760.235, so the panel's edge decides.
TEST_P(ScrollViewExtent, ShortensByTheBarsAboveAndTheAllowanceOfTheScreensBand) {
    const Shape s = GetParam();
    AboutHarness t(s.screen);
    t.enter(AboutHarness::pageScene(s.k));
    const QRectF area = t.scrollArea();
    EXPECT_NEAR(area.left(), 0, kTolerance);
    EXPECT_NEAR(area.width(), t.W(), kTolerance);
    EXPECT_NEAR(area.top(), t.entry(s.k)->sceneBoundingRect().bottom(), kTolerance);
    // Never below the content panel's lower edge (0.99 H), which taller screens would reach.
    EXPECT_NEAR(
        area.height(),
        qMin(0.83 * t.H() - s.k * barHeight(t) - s.vscrollOfH * t.H(), 0.99 * t.H() - area.top()),
        kTolerance);
    EXPECT_LE(area.bottom(), 0.99 * t.H() + kTolerance);
    // A looser check that does not use the allowance: a wrong value in the table could agree with
    // the formula and still leave the view ending far from the panel's edge.
    EXPECT_NEAR(area.bottom(), 0.99 * t.H(), 0.05 * t.H())
        << "about the content panel's lower edge";
    // The same 50 units that the last entry keeps below it at the end of the scroll.
    EXPECT_EQ(t.scrollView()->bottomPadding(), 50);
}

INSTANTIATE_TEST_SUITE_P(about, ScrollViewExtent,
                         ::testing::Values(Shape{"origemTablet", {768, 1024}, 1, 0.015},
                                           Shape{"origemRatio1_5", {640, 960}, 1, 0.02},
                                           Shape{"origemTall", {640, 1136}, 1, 0.03},
                                           Shape{"quemsomosTablet", {768, 1024}, 2, 0.03},
                                           Shape{"quemsomosRatio1_6", {500, 800}, 2, 0.04},
                                           Shape{"quemsomosRatio1_7", {600, 1020}, 2, 0.05},
                                           Shape{"notasRatio1_5", {640, 960}, 3, 0.06},
                                           Shape{"notasRatio1_65", {600, 990}, 3, 0.06},
                                           Shape{"notasTall", {640, 1136}, 3, 0.07},
                                           Shape{"origemIphoneX", {1125, 2436}, 1, 0.03},
                                           Shape{"quemsomosPixel7", {1080, 2400}, 2, 0.05},
                                           Shape{"notasIphoneX", {1125, 2436}, 3, 0.07}),
                         rows::ByLabel());

// first is UTF-8 and must equal the whole first paragraph, not just its beginning.
struct Heading {
    const char *label;
    int k;
    std::optional<int> idio;
    const char *first;
};

class PageHeading : public ::testing::TestWithParam<Heading> {};

TEST_P(PageHeading, OpensThePageInItsLanguage) {
    const Heading s = GetParam();
    AboutHarness t;
    t.state().idio = s.idio;
    t.enter(AboutHarness::pageScene(s.k));
    EXPECT_EQ(pageTexts(t).front(), QString::fromUtf8(s.first));
}

// An unset idio and the value 0 both expect the Portuguese heading.
INSTANTIATE_TEST_SUITE_P(about, PageHeading,
                         ::testing::Values(Heading{"quemsomosUnset", 2, std::nullopt, "PERFIL"},
                                           Heading{"quemsomosEnglish", 2, 2, "PROFILE"},
                                           Heading{"notasPortuguese", 3, 1, "TOME NOTA"},
                                           Heading{"notasEnglish", 3, 2, "CHECK"},
                                           Heading{"notasOtherValue", 3, 0, "TOME NOTA"}),
                         rows::ByLabel());

class WhoWeAreHeading : public ::testing::TestWithParam<const char *> {};

// The headings of the who-we-are page are spelt as Portuguese spells them (Ã and Õ, not Á
// and Ó): each begins one of the page's paragraphs.
TEST_P(WhoWeAreHeading, BeginsAParagraph) {
    AboutHarness t;
    t.enter(QStringLiteral("quemsomos"));
    const QString heading = QString::fromUtf8(GetParam());
    const QStringList texts = pageTexts(t);
    // The place in the list is left open, so paragraphs may move without breaking this; a failure
    // prints all the texts.
    EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(), [&](const QString &p) {
        return p.startsWith(heading);
    })) << texts.join(QLatin1Char('\n')).toStdString();
}

// The space after the dash asks for more text in the same paragraph, and it matches because textOf
// puts one space between words.
INSTANTIATE_TEST_SUITE_P(about, WhoWeAreHeading,
                         ::testing::Values("ESTE PROJECTO É ORIENTADO POR 4 RAZÕES:", "VISÃO - ",
                                           "MISSÃO/ESTRATÉGIA - "),
                         [](const ::testing::TestParamInfo<const char *> &row) {
                             // Test names may not hold the spaces, accents and punctuation of
                             // these headings, so the index makes the name: heading0 to heading2.
                             return std::string("heading") + std::to_string(row.index);
                         });

TEST(aboutNotesPage, SwitchingLanguageChangesTheSheetAndHeadingsButNotTheNames) {
    AboutHarness t;
    t.enter(QStringLiteral("notas"));
    const QStringList portuguese = pageTexts(t);
    t.tapEnglish();
    const QStringList english = pageTexts(t);
    // Both counts are asserted because the at() calls below reach index 45.
    ASSERT_EQ(portuguese.size(), 46);
    ASSERT_EQ(english.size(), 46);
    // Takes items 1 to 5, the lines between the page's opening heading at 0 and the sheet's
    // heading at 6.
    EXPECT_EQ(
        english.mid(1, 5),
        (QStringList{
            QStringLiteral("Own manufacturing with exclusively Portuguese fabrics and materials."),
            QStringLiteral("Outer fabric — Wool, cashmere and polyamide."),
            QStringLiteral("Inner fabric — Viscose and acetate."),
            QStringLiteral("Collar — Lamb fur"), QStringLiteral("Sizes — S, M, L or by order.")}));
    EXPECT_EQ(
        portuguese.mid(1, 5),
        (QStringList{QStringLiteral("Confecção própria com materiais exclusivamente portugueses."),
                     QStringLiteral("Tecido exterior – lã, caxemira e poliamida."),
                     QStringLiteral("Forro – viscose e acetato."),
                     QStringLiteral("Gola – pele natural de borrego."),
                     QStringLiteral("Tamanhos – S, M e L e/ou personalizado.")}));
    // The group headings, by their place in the list; every other line from the eighth on
    // is a credit line.
    const QList<int> groupHeadings{7, 20, 22, 24, 26, 36, 42, 44};
    // Runs parallel to groupHeadings, so the two lists must keep the same length and order: index
    // 7 pairs with MODELS: and index 44 with the last one.
    const QStringList englishHeadings{QStringLiteral("MODELS:"),
                                      QStringLiteral("PHOTOGRAPHY:"),
                                      QStringLiteral("GRAPHICAL EDITING:"),
                                      QStringLiteral("MOBILE APPLICATION (App):"),
                                      QStringLiteral("PARTNERS:"),
                                      QStringLiteral("A SPECIAL THANKS:"),
                                      QStringLiteral("SPECIAL PARTICIPATION:"),
                                      QStringLiteral("Photography by:")};
    EXPECT_EQ(english.at(6), QStringLiteral("DATASHEET:"));
    EXPECT_EQ(portuguese.at(6), QStringLiteral("FICHA TÉCNICA:"));
    for (int i = 7; i < 46; ++i) {
        // Gives the heading's place in the parallel list, or -1 for a credit line: i = 20 gives 1,
        // PHOTOGRAPHY:, while i = 8 gives -1.
        const qsizetype group = groupHeadings.indexOf(i);
        if (group >= 0) {
            EXPECT_EQ(english.at(i), englishHeadings.at(group));
            EXPECT_NE(portuguese.at(i), english.at(i));
        } else {
            EXPECT_TRUE(english.at(i).startsWith(QStringLiteral("- "))) << i;
            // Credit lines must be identical in both languages, so a change to one list of names
            // has to be made in the other.
            EXPECT_EQ(portuguese.at(i), english.at(i)) << i;
        }
    }
}

struct Offset {
    const char *label;
    int page;
    double zo;
};

class CatalogueOffset : public ::testing::TestWithParam<Offset> {};

// zo starts at 120, so 0 afterwards means the page reset it and 120 means it was left alone, as
// expected of contactos.
TEST_P(CatalogueOffset, TextPagesResetItAndContactsLeavesIt) {
    const Offset s = GetParam();
    AboutHarness t;
    t.state().zo = 120;
    t.enter(AboutHarness::pageScene(s.page));
    EXPECT_EQ(t.state().zo, s.zo);
}

INSTANTIATE_TEST_SUITE_P(about, CatalogueOffset,
                         ::testing::Values(Offset{"origem", 1, 0}, Offset{"quemsomos", 2, 0},
                                           Offset{"notas", 3, 0}, Offset{"contactos", 4, 120}),
                         rows::ByLabel());

} // namespace
