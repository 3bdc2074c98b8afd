#include "platform/Group.h"
#include "platform/ImageButton.h"
#include "platform/Location.h"
#include "platform/ScrollView.h"
#include "platform/Text.h"
#include "tests/screens/about/AboutHarness.h"
#include "tests/support/Ink.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RowName.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

constexpr double kTolerance = 1e-6; // units

tl::DisplayObject *row(const AboutHarness &t, int n) {
    return t.find(QStringLiteral("row%1").arg(n));
}

QString heading(const AboutHarness &t, int n) {
    return t.find(QStringLiteral("heading%1").arg(n))->textContent();
}

QString value(const AboutHarness &t, int n) {
    return t.find(QStringLiteral("value%1").arg(n))->textContent();
}

tl::LocationSource &location(AboutHarness &t) {
    return t.app().rt().location();
}

QString directionsTo(const Settings &s, const QString &from) {
    return QStringLiteral("http://") + s.mapHost + QStringLiteral("/maps?saddr=") + from +
           QStringLiteral("&daddr=") +
           QString::asprintf("%.6f,%.6f", s.atelierLatitude, s.atelierLongitude);
}

// Brings the directions row into view and releases a touch on it.
void releaseDirections(AboutHarness &t) {
    t.release(row(t, 6));
}

struct Contact {
    const char *label;
    int row;
    QString (*url)(const Settings &);
};

class ContactRow : public ::testing::TestWithParam<Contact> {};

TEST_P(ContactRow, ReleaseOpensItsUrl) {
    const Contact s = GetParam();
    AboutHarness t;
    t.enter(QStringLiteral("contactos"));
    t.release(row(t, s.row));
    EXPECT_EQ(t.urls(), QStringList{s.url(TestApp::settings())});
    EXPECT_TRUE(t.driver().alert().isEmpty());
    EXPECT_EQ(t.scene(), QStringLiteral("contactos"));
}

INSTANTIATE_TEST_SUITE_P(
    about, ContactRow,
    ::testing::Values(
        Contact{"web", 1, [](const Settings &s) { return QStringLiteral("http://") + s.web; }},
        Contact{"facebook", 2,
                [](const Settings &s) { return QStringLiteral("http://") + s.facebook; }},
        Contact{"instagram", 3,
                [](const Settings &s) { return QStringLiteral("http://") + s.instagram; }},
        Contact{"email", 4, [](const Settings &s) { return QStringLiteral("mailto:") + s.email; }},
        Contact{"call", 5,
                [](const Settings &s) {
                    return QStringLiteral("tel:+") + s.phoneCountryCode + s.phoneNumber;
                }}),
    rows::ByLabel());

TEST(aboutContactsPage, ShowsEachRowsValue) {
    AboutHarness t;
    t.enter(QStringLiteral("contactos"));
    const Settings s = TestApp::settings();
    EXPECT_EQ(value(t, 1), s.web);
    EXPECT_EQ(value(t, 2), s.facebook);
    EXPECT_EQ(value(t, 3), s.instagram);
    EXPECT_EQ(value(t, 4), s.email);
    EXPECT_EQ(value(t, 5), QStringLiteral("+%1 %2 %3 %4")
                               .arg(s.phoneCountryCode, s.phoneNumber.mid(0, 3),
                                    s.phoneNumber.mid(3, 3), s.phoneNumber.mid(6, 3)));
    EXPECT_EQ(value(t, 6), QStringLiteral("Tessaline Atelier\n%1\n%2 %3")
                               .arg(s.addressStreet, s.addressPostcode, s.addressTown));
}

TEST(aboutContactsPage, DirectionsStartFromTheLastPositionWithSixDecimals) {
    AboutHarness t;
    location(t).inject(1.5, -2.25);
    t.enter(QStringLiteral("contactos"));
    releaseDirections(t);
    ASSERT_EQ(t.urls().size(), 1);
    EXPECT_TRUE(t.urls().front().contains(QStringLiteral("/maps?saddr=1.500000,-2.250000&daddr=")))
        << t.urls().front().toStdString();
    EXPECT_EQ(t.urls().front(),
              directionsTo(TestApp::settings(), QStringLiteral("1.500000,-2.250000")));
    EXPECT_TRUE(t.driver().alert().isEmpty());
}

TEST(aboutContactsPage, ALaterLocationErrorLeavesTheLastPositionInPlace) {
    AboutHarness t;
    location(t).inject(1.5, -2.25);
    location(t).injectError(1, QStringLiteral("closed"));
    ASSERT_TRUE(t.driver().alertPress(0));
    t.enter(QStringLiteral("contactos"));
    releaseDirections(t);
    EXPECT_EQ(t.urls(),
              QStringList{directionsTo(TestApp::settings(), QStringLiteral("1.500000,-2.250000"))});
}

struct NoPosition {
    const char *label;
    std::optional<int> idio;
    bool errorFirst;
    const char *title;
    const char *message;
};

class GpsAlert : public ::testing::TestWithParam<NoPosition> {};

TEST_P(GpsAlert, ShowsInTheCurrentLanguageUntilAPositionArrives) {
    const NoPosition s = GetParam();
    AboutHarness t;
    t.state().idio = s.idio;
    if (s.errorFirst) {
        location(t).injectError(0, QStringLiteral("denied"));
        ASSERT_TRUE(t.driver().alertPress(0)) << "the location error's own alert";
    }
    t.enter(QStringLiteral("contactos"));
    releaseDirections(t);
    const QJsonObject alert = t.driver().alert();
    EXPECT_EQ(alert.value(QStringLiteral("title")).toString(), QString::fromUtf8(s.title));
    EXPECT_EQ(alert.value(QStringLiteral("message")).toString(), QString::fromUtf8(s.message));
    EXPECT_EQ(alert.value(QStringLiteral("buttons")).toArray(), QJsonArray{QStringLiteral("OK")});
    EXPECT_TRUE(t.urls().isEmpty());
    ASSERT_TRUE(t.driver().alertPress(0));
    EXPECT_TRUE(t.driver().alert().isEmpty());
    EXPECT_EQ(t.scene(), QStringLiteral("contactos"));
    EXPECT_TRUE(t.urls().isEmpty()) << "closing the alert does nothing further";

    // A position that arrives while the page is shown counts at the next release.
    location(t).inject(41.5, -8.25);
    releaseDirections(t);
    EXPECT_EQ(t.urls(), QStringList{directionsTo(TestApp::settings(),
                                                 QStringLiteral("41.500000,-8.250000"))});
    EXPECT_TRUE(t.driver().alert().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    about, GpsAlert,
    ::testing::Values(NoPosition{"portuguese", std::nullopt, false, "ALERTA",
                                 "Por favor, active o GPS do seu dispositivo!"},
                      NoPosition{"english", 2, false, "ALERT", "Please enable GPS on your device!"},
                      NoPosition{"portugueseAfterError", 1, true, "ALERTA",
                                 "Por favor, active o GPS do seu dispositivo!"},
                      NoPosition{"englishAfterError", 2, true, "ALERT",
                                 "Please enable GPS on your device!"}),
    rows::ByLabel());

TEST(aboutContactsPage, GpsAlertFollowsTheLanguageSwitchedTo) {
    AboutHarness t;
    t.enter(QStringLiteral("contactos"));
    t.tapEnglish();
    releaseDirections(t);
    EXPECT_EQ(t.driver().alert().value(QStringLiteral("title")).toString(),
              QStringLiteral("ALERT"));
    ASSERT_TRUE(t.driver().alertPress(0));
    t.tapPortuguese();
    releaseDirections(t);
    EXPECT_EQ(t.driver().alert().value(QStringLiteral("title")).toString(),
              QStringLiteral("ALERTA"));
}

struct Move {
    const char *label;
    double dx;
    double dy;
    bool acts;
    bool device = false; // a finger on a phone rather than the mouse
};

class PressOrDrag : public ::testing::TestWithParam<Move> {};

TEST_P(PressOrDrag, RowActsOnlyIfTheTouchStayedWithinFiveUnits) {
    const Move s = GetParam();
    AboutHarness t({640, 1136}, s.device);
    t.enter(QStringLiteral("contactos"));
    t.pressMoveRelease(row(t, 1), s.dx, s.dy);
    EXPECT_EQ(t.urls().size(), s.acts ? 1 : 0);
    EXPECT_EQ(t.scene(), QStringLiteral("contactos"));
}

INSTANTIATE_TEST_SUITE_P(about, PressOrDrag,
                         ::testing::Values(Move{"still", 0, 0, true}, Move{"right5", 5, 0, true},
                                           Move{"left5", -5, 0, true}, Move{"down5", 0, 5, true},
                                           Move{"up5", 0, -5, true}, Move{"diagonal5", 5, -5, true},
                                           Move{"right6", 6, 0, false}, Move{"left6", -6, 0, false},
                                           Move{"down6", 0, 6, false}, Move{"up6", 0, -6, false},
                                           Move{"down5Finger", 0, 5, true, true},
                                           Move{"down6Finger", 0, 6, false, true}),
                         rows::ByLabel());

TEST(aboutContactsPage, ADragFromARowScrollsSubMenuAndRowsTogether) {
    AboutHarness t;
    t.enter(QStringLiteral("contactos"));
    const double entryY = TestApp::centreOf(t.entry(1)).y();
    const double rowY = TestApp::centreOf(row(t, 1)).y();
    const QPointF from = TestApp::centreOf(row(t, 1));
    t.driver().press(from);
    for (int i = 1; i <= 10; ++i) {
        t.wait(tl::Driver::kDragStepMs);
        t.driver().move(from + QPointF(3 * i, -10 * i));
    }
    t.wait(200);
    t.driver().release(from + QPointF(30, -100));
    t.wait(AboutHarness::kSettleMs);
    EXPECT_TRUE(t.urls().isEmpty());
    const double moved = t.scrollView()->scrollY();
    EXPECT_NEAR(moved, -100, kTolerance) << "with the finger from its press, once taken over";
    EXPECT_NEAR(TestApp::centreOf(t.entry(1)).y(), entryY + moved, kTolerance);
    EXPECT_NEAR(TestApp::centreOf(row(t, 1)).y(), rowY + moved, kTolerance);
    EXPECT_NEAR(t.scrollView()->content()->x(), 0, kTolerance) << "never sideways";
}

TEST(aboutContactsPage, SubMenuOpensAtContactsAboveTheRows) {
    AboutHarness t;
    t.enter(QStringLiteral("contactos"));
    const QRectF area = t.scrollArea();
    EXPECT_NEAR(area.top(), 0.16 * t.H(), kTolerance);
    EXPECT_NEAR(area.height(), 0.83 * t.H(), kTolerance);
    const double pitch = 0.18 * 0.9 * t.W() + 0.02 * t.H();
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(t.entry(n)->parentItem(),
                  static_cast<QGraphicsItem *>(t.scrollView()->content()));
        EXPECT_NEAR(t.entry(n)->y(), 0.073 * t.H() + (n - 1) * pitch, kTolerance) << n;
    }
    EXPECT_GT(row(t, 1)->sceneBoundingRect().top(), t.entry(4)->sceneBoundingRect().bottom());
    for (int n = 1; n < 6; ++n)
        EXPECT_GT(row(t, n + 1)->y(), row(t, n)->y()) << n;
}

TEST(aboutContactsPage, LanguageSwitchChangesHeadingsAndLabelsButNotValues) {
    AboutHarness t;
    t.enter(QStringLiteral("contactos"));
    QStringList values;
    for (int n = 1; n <= 6; ++n)
        values.append(value(t, n));
    const QStringList portuguese{QStringLiteral("CLIQUE"), QStringLiteral("SIGA"),
                                 QStringLiteral("SIGA"),   QStringLiteral("CONTACTE"),
                                 QStringLiteral("LIGUE"),  QStringLiteral("VISITE-NOS (GPS)")};
    const QStringList english{QStringLiteral("CLICK"),  QStringLiteral("FOLLOW"),
                              QStringLiteral("FOLLOW"), QStringLiteral("CONTACT"),
                              QStringLiteral("CALL"),   QStringLiteral("VISIT US (GPS)")};
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(heading(t, n), portuguese.at(n - 1));
    t.tapEnglish();
    EXPECT_EQ(t.scene(), QStringLiteral("contactos"));
    EXPECT_EQ(t.label(4), QStringLiteral("Contacts"));
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(heading(t, n), english.at(n - 1));
        EXPECT_EQ(value(t, n), values.at(n - 1));
    }
    t.release(row(t, 1));
    EXPECT_EQ(t.urls(), QStringList{QStringLiteral("http://") + TestApp::settings().web})
        << "the rebuilt rows still act";
}

// Settings far longer than the shipped ones: each value wraps inside its box (at its spaces,
// or inside a word wider than the box), and its row grows to hold it.
struct LongValues {
    const char *label;
    QSize screen;
    void (*lengthen)(Settings &);
};

// 80 characters.
const char *const kLongStreet =
    "Avenida Doutor Francisco Sá Carneiro, Edifício das Tecedeiras, Bloco B, 3.º Esq.";

void lengthenStreet(Settings &s) {
    s.addressStreet = QString::fromUtf8(kLongStreet);
}
void lengthenWeb(Settings &s) {
    s.web = QStringLiteral("www.tessaline-capas-de-burel-feitas-a-mao.example.pt/atelier/loja");
}
void lengthenEmail(Settings &s) {
    s.email = QStringLiteral("encomendas.e.informacoes@tessaline-capas-tradicionais.example.pt");
}
// One word with nowhere to break, far wider than its box.
void lengthenOneWord(Settings &s) {
    s.instagram = QStringLiteral("www.instagram.com/"
                                 "tessalinecapasdeburelfeitasamaoembragancadesdemilnovecentos");
}
void lengthenAll(Settings &s) {
    lengthenStreet(s);
    lengthenWeb(s);
    lengthenEmail(s);
    lengthenOneWord(s);
    s.facebook = QStringLiteral("www.facebook.com/tessalinedrovel/capas-de-burel-de-braganca");
    s.addressTown = QStringLiteral("Bragança (Trás-os-Montes e Alto Douro)");
}

class LongContactValues : public ::testing::TestWithParam<LongValues> {};

// A value is never cut by what clips it (a letter halved at the box's or the panel's edge),
// keeps within its row (the row is what a touch finds) and clear of the headings around it,
// "VISITE-NOS (GPS)" under the phone number above all.
TEST_P(LongContactValues, WrapWithinTheirBoxAndRow) {
    const LongValues s = GetParam();
    Settings settings = TestApp::settings();
    s.lengthen(settings);
    AboutHarness t(s.screen, false, {}, settings);
    t.enter(QStringLiteral("contactos"));
    ASSERT_EQ(value(t, 1), settings.web) << "the page shows the settings given";
    EXPECT_EQ(value(t, 6),
              QStringLiteral("Tessaline Atelier\n%1\n%2 %3")
                  .arg(settings.addressStreet, settings.addressPostcode, settings.addressTown));

    constexpr double kTouching = 0.5; // units: anti-aliased edges
    constexpr double kTextGap = 1;    // units between two texts' letters
    const QRectF panel = t.scrollArea();
    // The phone number is one line whatever the settings: a line's height.
    const double line = t.find(QStringLiteral("value5"))->boundingRect().height();
    bool wraps = false;
    for (int n = 1; n <= 6; ++n) {
        auto *text = static_cast<tl::Text *>(t.find(QStringLiteral("value%1").arg(n)));
        ASSERT_NE(text, nullptr) << n;
        const QRectF box = text->sceneBoundingRect();
        const QRectF ink = text->mapRectToScene(inkOf(text));
        ASSERT_FALSE(ink.isEmpty()) << n;
        const std::string what =
            QStringLiteral("value%1 \"%2\"").arg(n).arg(text->text().left(30)).toStdString();
        // The address is three lines as shipped, the others one.
        wraps = wraps || text->height() > (n == 6 ? 3.5 : 1.5) * line;
        EXPECT_GE(ink.left(), box.left() - kTouching) << what;
        // The box clips what it paints: a letter that does not fit is cut at its edge, and its
        // ink ends there. A whole letter ends before its advance does, and so before the edge.
        EXPECT_LT(ink.right(), box.right() - kTouching)
            << what << " is cut at its box's edge, or runs out of it";
        EXPECT_GE(ink.left(), panel.left() - kTouching) << what;
        EXPECT_LE(ink.right(), panel.right() + kTouching) << what << " is cut by the panel";
        const QRectF rowArea = row(t, n)->sceneBoundingRect();
        EXPECT_GE(ink.top(), rowArea.top() - kTouching) << what << " above its row";
        EXPECT_LE(ink.bottom(), rowArea.bottom() + kTouching) << what << " below its row";
        for (const int h : {n, n + 1}) {
            if (h > 6)
                continue;
            auto *heading = static_cast<tl::Text *>(t.find(QStringLiteral("heading%1").arg(h)));
            const QRectF headingInk = heading->mapRectToScene(inkOf(heading));
            const QRectF both = ink.adjusted(-kTextGap, -kTextGap, kTextGap, kTextGap) & headingInk;
            EXPECT_TRUE(both.isEmpty())
                << what << " over the heading \"" << heading->text().toStdString() << "\"";
        }
        if (n < 6) {
            EXPECT_LE(rowArea.bottom(), row(t, n + 1)->sceneBoundingRect().top() + kTouching)
                << "row" << n << " runs into the next";
        }
    }
    EXPECT_TRUE(wraps) << "a lengthened value takes more lines than it did";
}

INSTANTIATE_TEST_SUITE_P(about, LongContactValues,
                         ::testing::Values(LongValues{"street", {640, 1136}, lengthenStreet},
                                           LongValues{"web", {640, 1136}, lengthenWeb},
                                           LongValues{"email", {640, 1136}, lengthenEmail},
                                           LongValues{"oneWord", {640, 1136}, lengthenOneWord},
                                           LongValues{"all", {640, 1136}, lengthenAll},
                                           LongValues{"allOnIphone4", {640, 960}, lengthenAll},
                                           LongValues{"allOnSquare", {1000, 1000}, lengthenAll},
                                           LongValues{"allOnIpad", {1536, 2048}, lengthenAll}),
                         rows::ByLabel());

} // namespace
