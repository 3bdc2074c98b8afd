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

} // namespace
