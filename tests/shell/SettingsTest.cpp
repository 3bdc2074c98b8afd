/*
 * Checks that settings are read from JSON whole or refused with the key at fault. Most tests take
 * the shipped file as a valid JSON object, change one entry, turn it back into bytes and pass it
 * to Settings::fromJson with the link positions the news list needs. Tables of rows drive these:
 * one set must be refused with the right key blamed, another must come back unchanged. The
 * remaining tests cover the shipped file itself, the choice of link positions, a missing file and
 * text that is not a JSON object.
 */
#include "core/Settings.h"

#include "screens/news/NewsListScreen.h"
#include "shell/SceneTable.h"
#include "tests/support/RowName.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

using ::testing::HasSubstr;
using ::testing::Not;

// Parses the file afresh for each caller, so a test may edit its object freely. A failed open is
// recorded but does not stop the caller, which then gets an empty object and is likely to fail on
// some other key as well.
QJsonObject shipped() {
    QFile file(QStringLiteral(TESSALINE_TEST_SETTINGS_FILE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
}

TEST(Settings, TheShippedFileIsValidAndGivesTheDialledForms) {
    const tl::Result<Settings, BadSetting> read =
        readSettings(QStringLiteral(TESSALINE_TEST_SETTINGS_FILE));
    // This has to stop the test, since a failed read has no settings to dereference below. The
    // error is only asked for when the assertion fails.
    ASSERT_TRUE(read) << read.error().message.toStdString();
    const Settings &s = *read;
    // The expected forms are built from the fields just read, so a new number in the shipped file
    // needs no edit here. Country code 351 with number 273418652 would give tel:+351273418652,
    // shown as 273 418 652.
    EXPECT_EQ(s.phoneUrl(), QStringLiteral("tel:+") + s.phoneCountryCode + s.phoneNumber);
    EXPECT_EQ(s.phoneShown(),
              s.phoneNumber.left(3) + " " + s.phoneNumber.mid(3, 3) + " " + s.phoneNumber.mid(6));
    // Unlike the phone forms, this count is fixed and must change along with the number of links
    // read.
    EXPECT_EQ(s.newsLinks.size(), 9);
}

// One change to the otherwise valid shipped object, and the key the refusal must blame.
struct Fault {
    const char *label;
    const char *key;    // the key to change ("newsLinks.6" reaches into the links)
    QJsonValue value;   // Undefined removes the key
    const char *blamed; // the key the message must name
};

class SettingsFault : public ::testing::TestWithParam<Fault> {};

TEST_P(SettingsFault, StopsStartUpNamingTheKey) {
    const Fault f = GetParam();
    QJsonObject o = shipped();
    const QString key = QString::fromLatin1(f.key);
    if (key.startsWith(QStringLiteral("newsLinks."))) {
        QJsonObject links = o.value(QStringLiteral("newsLinks")).toObject();
        // Takes what follows the first dot, so "newsLinks.6" gives "6", the name of the link
        // inside the nested object.
        const QString position = key.section(QLatin1Char('.'), 1);
        // The cast to void gives both arms the same type, because insert returns an iterator and
        // remove returns nothing.
        f.value.isUndefined() ? links.remove(position) : void(links.insert(position, f.value));
        // The nested object was edited as a copy, so it must be put back or the change would never
        // reach the JSON under test.
        o.insert(QStringLiteral("newsLinks"), links);
    } else if (f.value.isUndefined()) {
        o.remove(key);
    } else {
        o.insert(key, f.value);
    }
    const tl::Result<Settings, BadSetting> s =
        Settings::fromJson(QJsonDocument(o).toJson(), QStringLiteral("settings.json"),
                           NewsListScreen::linkPositions());
    ASSERT_FALSE(s) << "accepted";
    // The key is checked both as a field and inside the message, since code reads the one and a
    // person the other.
    EXPECT_EQ(s.error().key, QString::fromLatin1(f.blamed));
    EXPECT_TRUE(s.error().message.contains(QString::fromLatin1(f.blamed)))
        << s.error().message.toStdString();
}

// Each row should break a single rule, so that the blamed key is certain. Lengths are tried on
// both sides: eight and ten digits are refused where the shipped phone number must pass. The
// phoneOtherDigits row has nine characters that Unicode counts as digits but that are not 0 to 9,
// so a check by QChar::isDigit alone would let it through.
INSTANTIATE_TEST_SUITE_P(
    Faults, SettingsFault,
    ::testing::Values(
        Fault{"missingPhone", "phoneNumber", QJsonValue::Undefined, "phoneNumber"},
        Fault{"eightDigits", "phoneNumber", "27341865", "phoneNumber"},
        Fault{"spacedDigits", "phoneNumber", "273 418 652", "phoneNumber"},
        Fault{"plusInCountry", "phoneCountryCode", "+351", "phoneCountryCode"},
        Fault{"webWithScheme", "web", "http://www.tessaline.pt", "web"},
        Fault{"facebookNoPath", "facebook", "www.facebook.com", "facebook"},
        Fault{"instagramWithScheme", "instagram", "https://www.instagram.com/x", "instagram"},
        Fault{"emailNoAt", "email", "atelier.tessaline.pt", "email"},
        Fault{"postcode", "addressPostcode", "5300214", "addressPostcode"},
        Fault{"latitudeRange", "atelierLatitude", 90.5, "atelierLatitude"},
        Fault{"longitudeText", "atelierLongitude", "-6.75", "atelierLongitude"},
        Fault{"mapHostWithScheme", "mapHost", "https://maps.google.com", "mapHost"},
        Fault{"missingLink", "newsLinks.6", QJsonValue::Undefined, "newsLinks.6"},
        Fault{"linkNotWeb", "newsLinks.13", "javascript:alert(1)", "newsLinks.13"},
        Fault{"linkNoScheme", "newsLinks.5", "www.example.pt/x", "newsLinks.5"},
        // The edges of each form, checked by hand.
        Fault{"webOneLabel", "web", "localhost", "web"},
        Fault{"webEmptyLabel", "web", "www..pt", "web"},
        Fault{"webTrailingDot", "web", "www.tessaline.pt.", "web"},
        Fault{"webUnderscore", "web", "www.tess_aline.pt", "web"},
        Fault{"webNotAscii", "web", "www.tessalinë.pt", "web"},
        Fault{"facebookOnlySlash", "facebook", "www.facebook.com/", "facebook"},
        Fault{"facebookEmptySegment", "facebook", "www.facebook.com//name", "facebook"},
        Fault{"facebookTwoLastSlashes", "facebook", "www.facebook.com/name//", "facebook"},
        Fault{"instagramSpaceInPath", "instagram", "www.instagram.com/a b", "instagram"},
        Fault{"emailNoMailbox", "email", "@tessaline.pt", "email"},
        Fault{"emailTwoAts", "email", "a@b@tessaline.pt", "email"},
        Fault{"emailOneLabel", "email", "atelier@localhost", "email"},
        Fault{"countryLeadingZero", "phoneCountryCode", "035", "phoneCountryCode"},
        Fault{"countryFourDigits", "phoneCountryCode", "3510", "phoneCountryCode"},
        Fault{"countryEmpty", "phoneCountryCode", "", "phoneCountryCode"},
        Fault{"phoneOtherDigits", "phoneNumber",
              "\u0662\u0667\u0663\u0664\u0661"
              "\u0668\u0666\u0665\u0662",
              "phoneNumber"},
        Fault{"phoneTenDigits", "phoneNumber", "2734186520", "phoneNumber"},
        Fault{"postcodeSpace", "addressPostcode", "5300 214", "addressPostcode"},
        Fault{"postcodeLong", "addressPostcode", "5300-2140", "addressPostcode"},
        Fault{"streetEmpty", "addressStreet", "", "addressStreet"},
        Fault{"street81", "addressStreet", QString(81, QLatin1Char('a')), "addressStreet"},
        Fault{"mapHostWithPath", "mapHost", "maps.example.pt/x", "mapHost"}),
    rows::ByLabel());

// The value is a plain string because it is compared with the field read back.
struct Allowed {
    const char *label;
    const char *key;
    QString value;
};

class SettingsForm : public ::testing::TestWithParam<Allowed> {};

// What each form allows is read as written.
TEST_P(SettingsForm, ReadsWhatTheFormAllows) {
    const Allowed a = GetParam();
    QJsonObject o = shipped();
    o.insert(QString::fromLatin1(a.key), a.value);
    const tl::Result<Settings, BadSetting> parsed =
        Settings::fromJson(QJsonDocument(o).toJson(), QStringLiteral("settings.json"),
                           NewsListScreen::linkPositions());
    ASSERT_TRUE(parsed) << parsed.error().message.toStdString();
    const Settings &s = *parsed;
    // Ties each JSON key to its field. A row with a key not listed here would look up an empty
    // string and fail, so a new key in the table needs an entry here too.
    const QMap<QString, QString> read{{"web", s.web},
                                      {"facebook", s.facebook},
                                      {"email", s.email},
                                      {"phoneCountryCode", s.phoneCountryCode},
                                      {"addressPostcode", s.addressPostcode},
                                      {"addressStreet", s.addressStreet},
                                      {"mapHost", s.mapHost}};
    EXPECT_EQ(read.value(QString::fromLatin1(a.key)), a.value);
}

// These rows sit just inside the limits that the fault rows cross: a street of 80 characters
// passes, one of 81 does not. In street80Wide each character takes two UTF-16 units, so the
// QString has size 160 and a limit checked with size() would wrongly refuse it.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsForm,
    ::testing::Values(Allowed{"webHyphensAndDigits", "web", "www.tess-aline-2.pt"},
                      Allowed{"webManyLabels", "web", "a.b.c.d.pt"},
                      Allowed{"facebookLastSlash", "facebook", "www.facebook.com/tessaline/"},
                      Allowed{"facebookPathCharacters", "facebook",
                              "m.facebook.com/a.b_c~d%20-e/f"},
                      Allowed{"emailMailboxCharacters", "email", "a.b_c%d+e-f@tessaline.pt"},
                      Allowed{"countryOneDigit", "phoneCountryCode", "1"},
                      Allowed{"countryThreeDigits", "phoneCountryCode", "999"},
                      Allowed{"postcode", "addressPostcode", "0000-000"},
                      Allowed{"street80", "addressStreet", QString(80, QLatin1Char('a'))},
                      // Characters, not UTF-16 units: 80 of them past the first 65,536 fit.
                      Allowed{"street80Wide", "addressStreet",
                              QString::fromUcs4(std::u32string(80, U'\U0001F9F6').c_str(), 80)},
                      Allowed{"mapHost", "mapHost", "maps.example.pt"}),
    rows::ByLabel());

// The links read are those of the positions the caller names, no more: each one must be there.
TEST(Settings, ReadTheLinksOfThePositionsAskedFor) {
    QJsonObject o = shipped();
    // Replaces the whole set of links, leaving position 4 alone. Both reads below use the same
    // bytes, so only the list of positions can change the outcome.
    o.insert(QStringLiteral("newsLinks"),
             QJsonObject{{QStringLiteral("4"), QStringLiteral("https://www.example.pt/4")}});
    const QByteArray json = QJsonDocument(o).toJson();
    const tl::Result<Settings, BadSetting> one =
        Settings::fromJson(json, QStringLiteral("settings.json"), {4});
    ASSERT_TRUE(one) << one.error().message.toStdString();
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(one->newsLinks,
              (QMap<int, QString>{{4, QStringLiteral("https://www.example.pt/4")}}));
    const tl::Result<Settings, BadSetting> two =
        Settings::fromJson(json, QStringLiteral("settings.json"), {4, 5});
    ASSERT_FALSE(two) << "accepted without the link of position 5";
    EXPECT_EQ(two.error().key, QStringLiteral("newsLinks.5"));
}

TEST(Settings, AFileThatIsMissingIsNamed) {
    const tl::Result<Settings, BadSetting> s =
        readSettings(QStringLiteral("/nonexistent/settings.json"));
    ASSERT_FALSE(s) << "read a file that is not there";
    // No single key is to blame when the file cannot be read, so "(file)" takes its place and the
    // path goes in the message.
    EXPECT_EQ(s.error().key, QStringLiteral("(file)"));
    EXPECT_THAT(s.error().message.toStdString(), HasSubstr("/nonexistent/settings.json"));
    EXPECT_THAT(s.error().message.toStdString(), HasSubstr("a readable file"));
}

struct Unreadable {
    const char *label;
    const char *json;
    const char *says; // what the message must tell the person editing the file
};

class NotJson : public ::testing::TestWithParam<Unreadable> {};

TEST_P(NotJson, SaysWhereTheFileGoesWrong) {
    const tl::Result<Settings, BadSetting> s = Settings::fromJson(
        GetParam().json, QStringLiteral("settings.json"), NewsListScreen::linkPositions());
    ASSERT_FALSE(s) << "read " << GetParam().json;
    const std::string message = s.error().message.toStdString();
    EXPECT_THAT(message, HasSubstr("settings.json"));
    EXPECT_THAT(message, HasSubstr(GetParam().says));
    // Text such as "[]" parses well but is not an object. Qt's parser then reports that no error
    // occurred, and quoting that would mislead the reader.
    EXPECT_THAT(message, Not(HasSubstr("no error")));
}

// Positions count from 1: in "{ not json" the n is the third character, and in trailingComma the
// closing brace follows two spaces on the third line. The array row expects the kind of value
// found instead of a position, as its syntax is valid.
INSTANTIATE_TEST_SUITE_P(
    Files, NotJson,
    ::testing::Values(Unreadable{"notJson", "{ not json", "line 1, column 3"},
                      // A comma too many on the third line, as an editor would leave it.
                      Unreadable{"trailingComma", "{\n  \"web\": \"x\",\n  }\n",
                                 "line 3, column 3"},
                      Unreadable{"empty", "", "JSON ("},
                      Unreadable{"array", "[]", "a JSON object, not an array"}),
    rows::ByLabel());

} // namespace
