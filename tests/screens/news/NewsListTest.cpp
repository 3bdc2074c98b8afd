#include "platform/art/Art.h"
#include "platform/ImageButton.h"
#include "platform/ScrollView.h"
#include "platform/Text.h"
#include "screens/news/ArticlePage.h"
#include "tests/support/TestApp.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString textOf(const TestApp &t, const QString &name) {
    const auto *text = dynamic_cast<const tl::Text *>(t.find(name));
    return text ? text->text() : QStringLiteral("<missing %1>").arg(name);
}

struct Entries {
    QString heading;
    QStringList titles;
    QStringList subLines;
};

Entries entriesShown(const TestApp &t) {
    Entries e{textOf(t, QStringLiteral("titulon1")), {}, {}};
    for (int position = 1; position <= 18; ++position) {
        e.titles.append(textOf(t, QStringLiteral("title%1").arg(position)));
        e.subLines.append(textOf(t, QStringLiteral("subline%1").arg(position)));
    }
    return e;
}

// The date tag of every position, from the top of the list, in each language: a month in
// the other language's abbreviation is a fault a reader sees at once.
const QStringList kDateTagsPt{
    QStringLiteral("Jan2016"), QStringLiteral("Jan2016"), QStringLiteral("Nov2015"),
    QStringLiteral("Nov2015"), QStringLiteral("Set2015"), QStringLiteral("Abr2015"),
    QStringLiteral("Dez2014"), QStringLiteral("Mai2014"), QStringLiteral("Mar2014"),
    QStringLiteral("Fev2014"), QStringLiteral("Fev2014"), QStringLiteral("Fev2014"),
    QStringLiteral("Dez2013"), QStringLiteral("Nov2013"), QStringLiteral("Nov2013"),
    QStringLiteral("Out2013"), QStringLiteral("Out2013"), QStringLiteral("Out2013")};
const QStringList kDateTagsEn{
    QStringLiteral("Jan2016"), QStringLiteral("Jan2016"), QStringLiteral("Nov2015"),
    QStringLiteral("Nov2015"), QStringLiteral("Sep2015"), QStringLiteral("Apr2015"),
    QStringLiteral("Dec2014"), QStringLiteral("May2014"), QStringLiteral("Mar2014"),
    QStringLiteral("Feb2014"), QStringLiteral("Feb2014"), QStringLiteral("Feb2014"),
    QStringLiteral("Dec2013"), QStringLiteral("Nov2013"), QStringLiteral("Nov2013"),
    QStringLiteral("Oct2013"), QStringLiteral("Oct2013"), QStringLiteral("Oct2013")};
const QList<int> kTitlesWithABreak{2, 8, 9, 13, 17};

TEST(NewsList, ShowsTheSameEighteenEntriesInBothLanguages) {
    TestApp t;
    t.go(QStringLiteral("noticias"));
    const Entries pt = entriesShown(t);
    t.tapEnglish();
    t.wait(200);
    ASSERT_EQ(t.scene(), QStringLiteral("noticias"));
    const Entries en = entriesShown(t);

    // As the section button and the reader on the same screen spell it.
    EXPECT_EQ(pt.heading, QStringLiteral("NOTÍCIAS"));
    EXPECT_EQ(en.heading, QStringLiteral("NEWS"));
    EXPECT_EQ(en.titles, pt.titles);
    const QRegularExpression subLineFormPt(
        QStringLiteral("^- (Jan|Fev|Mar|Abr|Mai|Set|Out|Nov|Dez)\\d{4} - \\S"));
    const QRegularExpression subLineFormEn(
        QStringLiteral("^- (Jan|Feb|Mar|Apr|May|Sep|Oct|Nov|Dec)\\d{4} - \\S"));
    for (int i = 0; i < 18; ++i) {
        const int position = i + 1;
        SCOPED_TRACE(position);
        EXPECT_TRUE(pt.titles[i].startsWith(QStringLiteral("- "))) << pt.titles[i].toStdString();
        EXPECT_EQ(pt.titles[i].contains(QLatin1Char('\n')), kTitlesWithABreak.contains(position));
        EXPECT_TRUE(subLineFormPt.match(pt.subLines[i]).hasMatch()) << pt.subLines[i].toStdString();
        EXPECT_TRUE(subLineFormEn.match(en.subLines[i]).hasMatch()) << en.subLines[i].toStdString();
        EXPECT_TRUE(pt.subLines[i].startsWith(QStringLiteral("- ") + kDateTagsPt[i]));
        EXPECT_TRUE(en.subLines[i].startsWith(QStringLiteral("- ") + kDateTagsEn[i]));
        // Past the date tag the two languages show the same source.
        const QString ptSource = pt.subLines[i].mid(2 + kDateTagsPt[i].size());
        const QString enSource = en.subLines[i].mid(2 + kDateTagsEn[i].size());
        if (position == 11 || position == 12) {
            // Portuguese breaks before the part number; English keeps it on one line.
            const QString partNumber = position == 11 ? QStringLiteral("2") : QStringLiteral("1");
            EXPECT_EQ(pt.subLines[i].count(QLatin1Char('\n')), 1);
            EXPECT_TRUE(pt.subLines[i].section(QLatin1Char('\n'), 1).endsWith(partNumber));
            EXPECT_FALSE(en.subLines[i].contains(QLatin1Char('\n')));
            EXPECT_EQ(enSource, QString(ptSource).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        } else {
            EXPECT_FALSE(pt.subLines[i].contains(QLatin1Char('\n')));
            EXPECT_EQ(enSource, ptSource);
        }
    }
    // The award appears twice: as a clipping and as the brand's post.
    EXPECT_EQ(pt.titles[2], pt.titles[3]);
    EXPECT_EQ(pt.subLines[2], pt.subLines[3]);
}

TEST(NewsList, StacksEntriesTopToBottomWithoutOverlap) {
    TestApp t;
    t.go(QStringLiteral("noticias"));
    double lastBottom = t.find(QStringLiteral("titulon1"))->sceneBoundingRect().bottom();
    for (int position = 1; position <= 18; ++position) {
        SCOPED_TRACE(position);
        const QRectF title = t.find(QStringLiteral("title%1").arg(position))->sceneBoundingRect();
        const QRectF sub = t.find(QStringLiteral("subline%1").arg(position))->sceneBoundingRect();
        const QRectF button = t.find(QStringLiteral("entry%1").arg(position))->sceneBoundingRect();
        EXPECT_GT(title.top(), lastBottom);
        EXPECT_GT(sub.top(), title.bottom());
        EXPECT_DOUBLE_EQ(button.top(), title.top());
        EXPECT_LT(button.right(), 0.95 * t.W()); // inside the content panel
        lastBottom = qMax(sub.bottom(), button.bottom());
    }
}

struct Entry {
    const char *label;
    int position;
    const char *image; // base name of the button's images
    const char *scene; // the article page, or null for a link
};

void PrintTo(const Entry &e, std::ostream *os) {
    *os << e.label;
}

std::string entryName(const ::testing::TestParamInfo<Entry> &row) {
    return row.param.label;
}

class NewsEntry : public ::testing::TestWithParam<Entry> {
protected:
    // Scrolls the list so that the entry's button is in view; returns the button.
    tl::ImageButton *bringIntoView(int position) {
        auto *scroll = dynamic_cast<tl::ScrollView *>(t.find(QStringLiteral("onBottom")));
        auto *button =
            dynamic_cast<tl::ImageButton *>(t.find(QStringLiteral("entry%1").arg(position)));
        if (!scroll || !button)
            return nullptr;
        scroll->scrollToY(-(button->y() - scroll->height() / 2), 1);
        t.wait(50);
        return button;
    }

    TestApp t;
};

TEST_P(NewsEntry, ButtonShowsAndOpensItsTarget) {
    const Entry e = GetParam();
    t.go(QStringLiteral("noticias"));
    tl::ImageButton *button = bringIntoView(e.position);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->normalImage(), QStringLiteral("botoes/%1.png").arg(QLatin1String(e.image)));
    EXPECT_EQ(button->pressedImage(),
              QStringLiteral("botoes/%1on.png").arg(QLatin1String(e.image)));
    const QList<QJsonObject> before = t.tree();

    const QPointF at = TestApp::centreOf(button);
    t.driver().press(at);
    if (e.scene) {
        // Its clipping is decoded while the finger is down.
        const QString clipping =
            QString::fromLatin1(ArticlePage::atListPosition(e.position)->image);
        EXPECT_GT(t.app().rt().art().log().count(tl::ArtEvent::What::Asked, clipping), 0);
    }
    t.driver().release(at);
    t.wait(50);
    if (e.scene) {
        EXPECT_EQ(t.scene(), QLatin1String(e.scene));
        EXPECT_TRUE(t.urls().isEmpty());
    } else {
        EXPECT_EQ(t.urls(), QStringList{TestApp::settings().newsLinks.value(e.position)});
        EXPECT_EQ(t.scene(), QStringLiteral("noticias"));
        EXPECT_EQ(t.tree(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, NewsEntry,
    ::testing::Values(Entry{"p1", 1, "gonews", "news18"}, Entry{"p2", 2, "gonews", "news17"},
                      Entry{"p3", 3, "gonews", "news16"}, Entry{"p4", 4, "goface", nullptr},
                      Entry{"p5", 5, "gowww", nullptr}, Entry{"p6", 6, "govideo", nullptr},
                      Entry{"p7", 7, "govideo", nullptr}, Entry{"p8", 8, "govideo", nullptr},
                      Entry{"p9", 9, "gonews", "news9"}, Entry{"p10", 10, "govideo", nullptr},
                      Entry{"p11", 11, "govideo", nullptr}, Entry{"p12", 12, "govideo", nullptr},
                      Entry{"p13", 13, "govideo", nullptr}, Entry{"p14", 14, "gonews", "news5"},
                      Entry{"p15", 15, "gonews", "news4"}, Entry{"p16", 16, "gonews", "news3"},
                      Entry{"p17", 17, "gonews", "news2"}, Entry{"p18", 18, "gonews", "news1"}),
    entryName);

} // namespace
