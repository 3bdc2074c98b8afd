#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "tests/platform/Rig.h"
#include "tests/support/RowName.h"
#include "tests/support/UrlRecorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

using rows::PrintTo;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AlertsTest : public ::testing::Test {
protected:
    // The alert on top as the user sees it: the modal message box.
    QMessageBox *shown() const {
        return qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    }

    static QAbstractButton *buttonLabelled(QMessageBox *box, const QString &label) {
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == label)
                return b;
        }
        return nullptr;
    }

    void settle() { rig.rt().clock().flush(); }

    Rig rig;
    tl::Alerts &alerts = rig.rt().alerts();
};

struct Answer {
    const char *label;
    QStringList buttons;
    const char *pressed; // a label, or nullptr for the Escape key
    int index;
};

class AlertAnswer : public AlertsTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(AlertAnswer, ReportsTheButtonByItsPlaceInTheOrderGiven) {
    const Answer a = GetParam();
    std::vector<int> reported;
    alerts.show(QStringLiteral("Title"), QStringLiteral("Message"), a.buttons,
                [&reported](int i) { reported.push_back(i); });
    QMessageBox *box = shown();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(alerts.top().buttons, a.buttons);

    if (a.pressed) {
        QAbstractButton *button = buttonLabelled(box, QString::fromLatin1(a.pressed));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        QTest::keyClick(box, Qt::Key_Escape);
    }
    settle();

    EXPECT_THAT(reported, ElementsAre(a.index));
    EXPECT_FALSE(alerts.showing());
}

const QStringList kThree{QStringLiteral("Cancelar"), QStringLiteral("Ligar"),
                         QStringLiteral("Mais")};

INSTANTIATE_TEST_SUITE_P(
    Buttons, AlertAnswer,
    ::testing::Values(Answer{"first", kThree, "Cancelar", 0}, Answer{"second", kThree, "Ligar", 1},
                      Answer{"third", kThree, "Mais", 2},
                      Answer{"only", {QStringLiteral("OK")}, "OK", 0},
                      // The Escape key (a phone's back key) presses the first button.
                      Answer{"escapeIsTheFirst", kThree, nullptr, 0}),
    rows::ByLabel());

TEST_F(AlertsTest, ShowingDoesNotBlockAndTellsWhatShows) {
    bool answered = false;
    alerts.show(QStringLiteral("Sem rede"), QStringLiteral("Tente mais tarde"),
                {QStringLiteral("OK")}, [&answered](int) { answered = true; });
    EXPECT_FALSE(answered);
    ASSERT_TRUE(alerts.showing());
    EXPECT_EQ(alerts.top().title, QStringLiteral("Sem rede"));
    EXPECT_EQ(alerts.top().message, QStringLiteral("Tente mais tarde"));
    ASSERT_NE(shown(), nullptr);
    EXPECT_TRUE(shown()->text().contains(QStringLiteral("Sem rede")));
    EXPECT_TRUE(shown()->informativeText().contains(QStringLiteral("Tente mais tarde")));
}

TEST_F(AlertsTest, StackedAlertsAnswerTopFirst) {
    std::vector<std::pair<char, int>> reported;
    alerts.show(QStringLiteral("A"), {}, {QStringLiteral("a1"), QStringLiteral("a2")},
                [&reported](int i) { reported.emplace_back('a', i); });
    alerts.show(QStringLiteral("B"), {}, {QStringLiteral("b1"), QStringLiteral("b2")},
                [&reported](int i) { reported.emplace_back('b', i); });
    EXPECT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.top().title, QStringLiteral("B"));

    QTest::mouseClick(buttonLabelled(alerts.topBox(), QStringLiteral("b2")), Qt::LeftButton);
    settle();
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.top().title, QStringLiteral("A"));

    EXPECT_TRUE(alerts.press(0));
    settle();
    EXPECT_FALSE(alerts.showing());
    EXPECT_FALSE(alerts.press(0));
    EXPECT_THAT(reported, ElementsAre(std::pair{'b', 1}, std::pair{'a', 0}));
}

TEST_F(AlertsTest, PressOutOfRangeDoesNothing) {
    int answers = 0;
    alerts.show(QStringLiteral("T"), QStringLiteral("M"), {QStringLiteral("OK")},
                [&answers](int) { ++answers; });
    EXPECT_FALSE(alerts.press(1));
    EXPECT_FALSE(alerts.press(-1));
    settle();
    EXPECT_TRUE(alerts.showing());
    EXPECT_EQ(answers, 0);
}

struct Link {
    const char *label;
    const char *url;
};

class OpenUrl : public ::testing::TestWithParam<Link> {};

TEST_P(OpenUrl, ReachesTheSystemAndIsLogged) {
    UrlRecorder recorder;
    Rig rig;
    const QString url = QString::fromLatin1(GetParam().url);
    EXPECT_TRUE(rig.rt().system().openUrl(url));
    EXPECT_THAT(recorder.urls, ElementsAre(QUrl(url).toString()));
    EXPECT_THAT(rig.rt().system().openedUrls(), ElementsAre(url));
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, OpenUrl,
    ::testing::Values(Link{"tel", "tel:+351273000000"},
                      Link{"mailto", "mailto:atelier@tessaline.example?subject=Drovel"},
                      Link{"http", "http://tessaline.example/"},
                      Link{"https", "https://maps.example/dir/41.8,-6.75/41.79,-6.76"}),
    rows::ByLabel());

TEST(OpenUrlHeadless, OnlyRecordsWhenNotLaunching) {
    UrlRecorder recorder;
    Rig rig;
    rig.rt().system().setLaunching(false);
    EXPECT_FALSE(rig.rt().system().openUrl(QStringLiteral("tel:112")));
    EXPECT_THAT(recorder.urls, IsEmpty());
    EXPECT_THAT(rig.rt().system().openedUrls(), ElementsAre("tel:112"));
}

} // namespace
