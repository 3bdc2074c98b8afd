#include "core/Settings.h"
#include "screens/news/NewsListScreen.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Only a guard against a hung process.
constexpr int kGuardMs = 120 * 1000;

QJsonObject shipped() {
    QFile file(QStringLiteral(TESSALINE_TEST_SETTINGS_FILE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
}

QByteArray without(const QString &key) {
    QJsonObject o = shipped();
    o.remove(key);
    return QJsonDocument(o).toJson();
}

QByteArray with(const QString &key, const QJsonValue &value) {
    QJsonObject o = shipped();
    o.insert(key, value);
    return QJsonDocument(o).toJson();
}

// A value that JSON can write but no JSON value holds, put in as it stands.
QByteArray withLiteral(const QString &key, const QByteArray &literal) {
    return with(key, QStringLiteral("@literal@")).replace("\"@literal@\"", literal);
}

QByteArray withLink(const QString &position, const QJsonValue &value) {
    QJsonObject o = shipped();
    QJsonObject links = o.value(QStringLiteral("newsLinks")).toObject();
    value.isUndefined() ? links.remove(position) : void(links.insert(position, value));
    o.insert(QStringLiteral("newsLinks"), links);
    return QJsonDocument(o).toJson();
}

enum class Kind { Missing, Folder, File, Endless, Pipe };

// Past what a settings file may hold (1 MiB): valid JSON, only too long.
QByteArray tooLong() {
    QByteArray json = QJsonDocument(shipped()).toJson();
    json.insert(1, QByteArray(1 << 20, ' '));
    return json;
}

struct BadSettings {
    const char *name;
    Kind kind;
    QByteArray (*content)();
    const char *named; // what the message must name; null: the file's path
};

void PrintTo(const BadSettings &row, std::ostream *os) {
    *os << row.name;
}

const BadSettings kRows[] = {
    {"missingFile", Kind::Missing, nullptr, nullptr},
    {"aFolder", Kind::Folder, nullptr, nullptr},
    {"emptyFile", Kind::File, [] { return QByteArray(); }, nullptr},
    {"notJson", Kind::File, [] { return QByteArray("{ \"phoneNumber\": 2734"); }, nullptr},
    {"binaryBytes", Kind::File, [] { return QByteArray("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12); },
     nullptr},
    {"aListNotAnObject", Kind::File, [] { return QByteArray("[1, 2, 3]"); }, nullptr},
    {"missingPhone", Kind::File, [] { return without(QStringLiteral("phoneNumber")); },
     "phoneNumber"},
    {"missingMapHost", Kind::File, [] { return without(QStringLiteral("mapHost")); }, "mapHost"},
    {"latitudeAsText", Kind::File,
     [] { return with(QStringLiteral("atelierLatitude"), QStringLiteral("41.8")); },
     "atelierLatitude"},
    // The JSON reader itself refuses a number past a double, before any key is read.
    {"latitudeOverflowing", Kind::File,
     [] { return withLiteral(QStringLiteral("atelierLatitude"), "1e999"); }, nullptr},
    {"emailNull", Kind::File, [] { return with(QStringLiteral("email"), QJsonValue::Null); },
     "email"},
    {"linksAList", Kind::File, [] { return with(QStringLiteral("newsLinks"), QJsonArray()); },
     "newsLinks"},
    {"linkMissing", Kind::File,
     [] { return withLink(QStringLiteral("10"), QJsonValue::Undefined); }, "newsLinks.10"},
    {"linkToALocalFile", Kind::File,
     [] { return withLink(QStringLiteral("4"), QStringLiteral("file:///bin/sh")); }, "newsLinks.4"},
    // Files that are not files: read without end, or waiting for a writer that never comes.
    {"endlessDevice", Kind::Endless, nullptr, nullptr},
    {"namedPipe", Kind::Pipe, nullptr, nullptr},
    {"pastTheSizeLimit", Kind::File, tooLong, nullptr},
    // Characters that no setting holds, in any key: "$" matched before a final newline.
    {"hostEndingInANewline", Kind::File,
     [] { return with(QStringLiteral("web"), QStringLiteral("www.tessaline.pt\n")); }, "web"},
    {"phoneEndingInANewline", Kind::File,
     [] { return with(QStringLiteral("phoneNumber"), QStringLiteral("253123456\n")); },
     "phoneNumber"},
    {"emailEndingInANewline", Kind::File,
     [] { return with(QStringLiteral("email"), QStringLiteral("info@tessaline.pt\n")); }, "email"},
    {"streetWithAnEscape", Kind::File,
     [] { return with(QStringLiteral("addressStreet"), QStringLiteral("Rua \x1b[2J Nova")); },
     "addressStreet"},
    {"townWithARightToLeftOverride", Kind::File,
     [] { return with(QStringLiteral("addressTown"), QStringLiteral("Bra\u202Egana")); },
     "addressTown"},
    {"streetWithADirectionIsolate", Kind::File,
     [] { return with(QStringLiteral("addressStreet"), QStringLiteral("Rua \u2067Nova\u2069")); },
     "addressStreet"},
    {"instagramWithANul", Kind::File,
     [] {
         return with(QStringLiteral("instagram"),
                     QStringLiteral("www.instagram.com/t") + QChar(0) + QLatin1Char('x'));
     },
     "instagram"},
    {"linkEndingInANewline", Kind::File,
     [] { return withLink(QStringLiteral("6"), QStringLiteral("http://www.example.pt/a\n")); },
     "newsLinks.6"},
    // Every key is one line: no line or paragraph separator, which a text view breaks at.
    {"streetWithALineSeparator", Kind::File,
     [] {
         return with(QStringLiteral("addressStreet"), QStringLiteral("Rua das\u2028Tecedeiras"));
     },
     "addressStreet"},
    {"townWithAParagraphSeparator", Kind::File,
     [] { return with(QStringLiteral("addressTown"), QStringLiteral("Bragan\u00e7a\u2029Norte")); },
     "addressTown"},
    {"webWithALineSeparator", Kind::File,
     [] { return with(QStringLiteral("web"), QStringLiteral("www.tessaline.pt\u2028")); }, "web"},
    {"linkWithAParagraphSeparator", Kind::File,
     [] {
         return withLink(QStringLiteral("7"), QStringLiteral("https://www.example.pt/a\u2029b"));
     },
     "newsLinks.7"},
    // Nor a format character, which shows nothing of itself.
    {"streetWithAZeroWidthSpace", Kind::File,
     [] {
         return with(QStringLiteral("addressStreet"), QStringLiteral("Rua das Tece\u200Bdeiras"));
     },
     "addressStreet"},
    {"streetWithAZeroWidthJoiner", Kind::File,
     [] { return with(QStringLiteral("addressStreet"), QStringLiteral("Rua\u200D 27")); },
     "addressStreet"},
    {"townWithASoftHyphen", Kind::File,
     [] { return with(QStringLiteral("addressTown"), QStringLiteral("Bra\u00ADgan\u00e7a")); },
     "addressTown"},
    // Inside the value: at its start Qt's JSON reader drops it.
    {"townWithAByteOrderMark", Kind::File,
     [] { return with(QStringLiteral("addressTown"), QStringLiteral("Bra\uFEFFgan\u00e7a")); },
     "addressTown"},
    // Past the first 65,536 characters too: a tag letter.
    {"streetWithATag", Kind::File,
     [] { return with(QStringLiteral("addressStreet"), QStringLiteral("Rua \U000E0041 27")); },
     "addressStreet"},
    // A link's host is plain ASCII as written: the URL reader takes an ideographic full stop
    // or full-width letters for plain ones, and the link would open a host other than it reads.
    {"linkWithAnIdeographicFullStop", Kind::File,
     [] {
         return withLink(QStringLiteral("4"),
                         QStringLiteral("https://www.facebook\u3002com/tessalinedrovel"));
     },
     "newsLinks.4"},
    {"linkWithFullWidthLetters", Kind::File,
     [] {
         return withLink(QStringLiteral("5"), QStringLiteral("https://www.\uFF46acebook.com/x"));
     },
     "newsLinks.5"},
    {"linkWithAnAccentInTheHost", Kind::File,
     [] {
         return withLink(QStringLiteral("8"),
                         QStringLiteral("https://www.jornalnordest\u00e9.example/x"));
     },
     "newsLinks.8"},
    {"linkWithAZeroWidthSpaceInTheHost", Kind::File,
     [] {
         return withLink(QStringLiteral("10"), QStringLiteral("https://www.face\u200Bbook.com/x"));
     },
     "newsLinks.10"},
    // The host that opens comes after a user name: not the one the link starts with.
    {"linkWithAUserName", Kind::File,
     [] {
         return withLink(QStringLiteral("11"),
                         QStringLiteral("https://www.facebook.com@other.example/x"));
     },
     "newsLinks.11"},
};

class BadSettingsFile : public ::testing::TestWithParam<BadSettings> {};

// The real binary, asked for the tour: it stops before anything is drawn, with a non-zero
// status and a message that names the key at fault (or the file, when it cannot be read).
TEST_P(BadSettingsFile, StopsStartUpNamingTheFault) {
    const BadSettings &row = GetParam();
    QTemporaryDir dir;
    QString settings = dir.filePath(QStringLiteral("settings.json"));
    if (row.kind == Kind::Endless) {
        settings = QStringLiteral("/dev/zero");
    } else if (row.kind == Kind::Pipe) {
        ASSERT_EQ(mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
    } else if (row.kind == Kind::Folder) {
        ASSERT_TRUE(QDir().mkpath(settings));
    } else if (row.kind == Kind::File) {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(row.content());
    }
    const QString out = dir.filePath(QStringLiteral("shots"));
    ASSERT_TRUE(QDir().mkpath(out));

    const ProcessOutcome r =
        TestProcess({QStringLiteral("--headless"), QStringLiteral("--tour"),
                     QStringLiteral("--out"), out, QStringLiteral("--assets"), TestApp::assetDir(),
                     QStringLiteral("--settings"), settings})
            .offscreen()
            .guard(kGuardMs)
            .run();
    ASSERT_TRUE(r.finished);
    const QString &err = r.err;

    EXPECT_GT(r.status, 0) << "crashed or passed";
    const QString named =
        row.named ? QStringLiteral("\"%1\"").arg(QLatin1String(row.named)) : settings;
    EXPECT_TRUE(err.contains(named)) << err.toStdString();
    // One line says it.
    EXPECT_EQ(err.count(QStringLiteral("tessaline: ")), 1) << err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(QDir(out).isEmpty()) << "something was drawn";
}

INSTANTIATE_TEST_SUITE_P(Files, BadSettingsFile, ::testing::ValuesIn(kRows),
                         [](const auto &row) { return std::string(row.param.name); });

struct HonestRow {
    const char *name;
    const char *key; // "newsLinks.N" reaches into the links
    QString value;
};

void PrintTo(const HonestRow &row, std::ostream *os) {
    *os << row.name;
}

const HonestRow kHonest[] = {
    {"streetWithANoBreakSpace", "addressStreet", QStringLiteral("Rua das Tecedeiras,\u00A027")},
    {"townWithLettersOfAnyScript", "addressTown", QStringLiteral("Bragan\u00e7a \u00c1\u0434")},
    {"linkWithAnAccentInItsPath", "newsLinks.5",
     QStringLiteral("https://www.jornalnordeste.example/2015/09/not\u00edcia")},
    {"linkWithAPort", "newsLinks.6", QStringLiteral("https://www.example.pt:8443/a")},
    {"linkWithAQuery", "newsLinks.7", QStringLiteral("https://www.example.pt?v=1#t")},
};

class HonestSettings : public ::testing::TestWithParam<HonestRow> {};

// What reads as it is still reads: a no-break space, letters of any script, and in a link's
// path or port what the path may hold.
TEST_P(HonestSettings, AreRead) {
    const HonestRow &row = GetParam();
    const QString key = QString::fromLatin1(row.key);
    const QByteArray json = key.startsWith(QStringLiteral("newsLinks."))
                                ? withLink(key.section(QLatin1Char('.'), 1), row.value)
                                : with(key, row.value);
    const tl::Result<Settings, BadSetting> read =
        Settings::fromJson(json, QStringLiteral("settings.json"), NewsListScreen::linkPositions());
    ASSERT_TRUE(read) << read.error().message.toStdString();
    const Settings &s = *read;
    const QString value = key == QLatin1String("addressStreet") ? s.addressStreet
                          : key == QLatin1String("addressTown")
                              ? s.addressTown
                              : s.newsLinks.value(key.section(QLatin1Char('.'), 1).toInt());
    EXPECT_EQ(value, row.value);
}

INSTANTIATE_TEST_SUITE_P(Values, HonestSettings, ::testing::ValuesIn(kHonest),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
