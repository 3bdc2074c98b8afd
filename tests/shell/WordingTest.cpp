// Our own wording on the pages of justified paragraphs reads evenly at the narrowest width:
// no stretched line opens gaps wider than three spaces, and every credit stays one line.

#include "ui/Justify.h"
#include "platform/fonts/Fonts.h"
#include "platform/Group.h"
#include "platform/Runtime.h"
#include "platform/ScrollView.h"
#include "platform/Text.h"
#include "tests/support/TestApp.h"

#include <QFontMetricsF>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

constexpr int kMaxGapInSpaces = 3;

struct Page {
    const char *scene;
    bool english;
    // Only the credit lines: the page's other texts are given words, kept as they are.
    bool creditsOnly = false;
    const char *scroll = "onBottom"; // the scroll view holding the paragraphs
};

void PrintTo(const Page &p, std::ostream *os) {
    *os << p.scene << (p.english ? " en" : " pt");
}

QList<tl::Text *> wordsOf(const tl::Group *paragraph) {
    QList<tl::Text *> found;
    for (QGraphicsItem *child : paragraph->childItems())
        if (auto *text = dynamic_cast<tl::Text *>(child->toGraphicsObject()))
            found.append(text);
    return found;
}

// The page's justified paragraphs: the groups of words in its scroll view.
QList<tl::Group *> paragraphsOf(const TestApp &t, const char *scroll = "onBottom") {
    QList<tl::Group *> found;
    auto *view = dynamic_cast<tl::ScrollView *>(t.find(QString::fromLatin1(scroll)));
    if (!view)
        return found;
    for (QGraphicsItem *child : view->content()->childItems()) {
        auto *group = dynamic_cast<tl::Group *>(child->toGraphicsObject());
        if (group && !wordsOf(group).isEmpty())
            found.append(group);
    }
    return found;
}

// The paragraph's lines, top to bottom, each its words left to right.
std::vector<QList<tl::Text *>> linesOf(const tl::Group *paragraph) {
    std::map<double, QList<tl::Text *>> byY;
    for (tl::Text *word : wordsOf(paragraph))
        byY[word->y()].append(word);
    std::vector<QList<tl::Text *>> lines;
    for (auto &[y, words] : byY) {
        std::sort(words.begin(), words.end(),
                  [](const tl::Text *a, const tl::Text *b) { return a->x() < b->x(); });
        lines.push_back(words);
    }
    return lines;
}

QString join(const QList<tl::Text *> &words) {
    QStringList all;
    for (const tl::Text *w : words)
        all.append(w->text());
    return all.join(QLatin1Char(' '));
}

class Wording : public ::testing::TestWithParam<Page> {};

TEST_P(Wording, NoStretchedLineGapsWiderThanThreeSpaces) {
    const Page page = GetParam();
    TestApp t; // 320 units wide
    ASSERT_EQ(t.W(), 320);
    t.go(QString::fromLatin1(page.scene));
    if (page.english)
        t.tapEnglish();
    const QList<tl::Group *> paragraphs = paragraphsOf(t, page.scroll);
    ASSERT_FALSE(paragraphs.isEmpty());
    for (const tl::Group *paragraph : paragraphs) {
        if (page.creditsOnly && wordsOf(paragraph).front()->text() != QStringLiteral("-"))
            continue;
        const auto lines = linesOf(paragraph);
        const tl::Text *first = lines.front().front();
        const double space =
            QFontMetricsF(t.app().rt().fonts().font(first->fontName(), first->fontSize()))
                .horizontalAdvance(QStringLiteral(" "));
        // The last line keeps single spaces; only the full ones are stretched.
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            const QList<tl::Text *> &words = lines[i];
            for (qsizetype k = 0; k + 1 < words.size(); ++k) {
                const double gap = words[k + 1]->x() - words[k]->x() - words[k]->width();
                EXPECT_LE(gap, kMaxGapInSpaces * space)
                    << "line \"" << join(words).toStdString() << "\" of \""
                    << join(wordsOf(paragraph)).toStdString() << "\"";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, Wording,
                         ::testing::Values(Page{"drovels", false}, Page{"drovels", true},
                                           Page{"origem", false}, Page{"origem", true},
                                           Page{"quemsomos", false}, Page{"quemsomos", true},
                                           Page{"notas", false, true}, Page{"notas", true, true},
                                           Page{"catalogo", false, false, "column"},
                                           Page{"catalogo", true, false, "column"}));

class Credits : public ::testing::TestWithParam<bool> {};

// A credit line is a hyphen, a space and a name, one line each.
TEST_P(Credits, EachCreditIsOneLine) {
    TestApp t;
    ASSERT_EQ(t.W(), 320);
    t.go(QStringLiteral("notas"));
    if (GetParam())
        t.tapEnglish();
    int credits = 0;
    for (const tl::Group *paragraph : paragraphsOf(t)) {
        const QList<tl::Text *> words = wordsOf(paragraph);
        if (words.front()->text() != QStringLiteral("-"))
            continue;
        ++credits;
        EXPECT_EQ(linesOf(paragraph).size(), 1u) << join(words).toStdString();
        EXPECT_DOUBLE_EQ(justify::paragraphHeight(paragraph), words.front()->height())
            << join(words).toStdString();
    }
    EXPECT_EQ(credits, 12 + 1 + 1 + 1 + 9 + 5 + 1 + 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, Credits, ::testing::Values(false, true), [](const auto &row) {
    return std::string(row.param ? "English" : "Portuguese");
});

} // namespace
