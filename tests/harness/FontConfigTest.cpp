// The binary's fontconfig configuration: its own (the art folder's fonts/fonts.conf) when the
// user names none, the user's when they do; and every screen drawn with its own the same, pixel
// for pixel, as with the system's. Which files fontconfig loads is read from fontconfig's own
// trace of them (FC_DEBUG).
#include "tests/support/RowName.h"
#include "tests/support/TestProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

// fontconfig's trace of the configuration files it reads (FC_DBG_CONFIG).
constexpr const char *kTraceConfigFiles = "1024";
const char *const kSystemConfig = "/etc/fonts/fonts.conf";

const QString kVariables[] = {QStringLiteral("FONTCONFIG_FILE"), QStringLiteral("FONTCONFIG_PATH"),
                              QStringLiteral("FONTCONFIG_SYSROOT")};

// A configuration of the user's own: no folders, nothing else.
const QByteArray kUsersConfig = "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";

QString ownConfig() {
    return QDir(QStringLiteral(TESSALINE_TEST_ASSET_DIR))
        .filePath(QStringLiteral("fonts/fonts.conf"));
}

// The configuration files fontconfig loaded in a short headless run, in order.
QStringList configFilesLoaded(const QList<std::pair<QString, QString>> &env) {
    TestProcess process(
        {QStringLiteral("--headless"), QStringLiteral("--script"), QStringLiteral("-")});
    process.offscreen().withTestFiles().setEnv(QStringLiteral("FC_DEBUG"),
                                               QLatin1String(kTraceConfigFiles));
    for (const QString &name : kVariables)
        process.unsetEnv(name);
    for (const auto &[name, value] : env)
        process.setEnv(name, value);
    const ProcessOutcome r = process.input("state\n").run();
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    static const QRegularExpression loading(QStringLiteral(R"(Loading config file from (\S+)$)"));
    QStringList files;
    for (const QString &line : r.outLines()) {
        const QRegularExpressionMatch m = loading.match(line.trimmed());
        if (m.hasMatch())
            files.append(QFileInfo(m.captured(1)).canonicalFilePath());
    }
    return files;
}

struct ConfigRow {
    const char *label;
    // What the user sets: the variable, and the file (or folder) it names, made by the test.
    const char *variable; // null: nothing
    bool ownLoaded;       // the app's configuration is read
};

class FontConfiguration : public ::testing::TestWithParam<ConfigRow> {};

TEST_P(FontConfiguration, IsTheAppsOwnUnlessTheUserNamesOne) {
    const ConfigRow row = GetParam();
    ASSERT_TRUE(QFileInfo(ownConfig()).isFile()) << ownConfig().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<std::pair<QString, QString>> env;
    QString usersFile;
    if (row.variable) {
        const QString variable = QLatin1String(row.variable);
        // FONTCONFIG_PATH names a folder whose fonts.conf is read; FONTCONFIG_SYSROOT a root
        // under which the system's path is read; FONTCONFIG_FILE the file itself.
        const QString relative = variable == QLatin1String("FONTCONFIG_SYSROOT")
                                     ? QStringLiteral("etc/fonts/fonts.conf")
                                     : QStringLiteral("fonts.conf");
        usersFile = dir.filePath(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(usersFile).path()));
        QFile file(usersFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kUsersConfig);
        file.close();
        usersFile = QFileInfo(usersFile).canonicalFilePath();
        env.append(
            {variable, variable == QLatin1String("FONTCONFIG_FILE") ? usersFile : dir.path()});
    }
    const QStringList loaded = configFilesLoaded(env);
    ASSERT_FALSE(loaded.isEmpty()) << "fontconfig read no configuration file";
    const QString own = QFileInfo(ownConfig()).canonicalFilePath();
    EXPECT_EQ(loaded.contains(own), row.ownLoaded) << loaded.join(' ').toStdString();
    if (row.ownLoaded) {
        EXPECT_EQ(loaded, QStringList{own}) << "the system's configuration was read as well";
    } else {
        EXPECT_TRUE(loaded.contains(usersFile)) << loaded.join(' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Start, FontConfiguration,
                         ::testing::Values(ConfigRow{"nothingSet", nullptr, true},
                                           ConfigRow{"usersFile", "FONTCONFIG_FILE", false},
                                           ConfigRow{"usersFolder", "FONTCONFIG_PATH", false},
                                           ConfigRow{"usersRoot", "FONTCONFIG_SYSROOT", false}),
                         rows::ByLabel());

// Every screen of the tour, in both languages, at the test's density: the same pixels with the
// app's configuration as with the system's (the alerts, the desktop's own dialogs, take the
// configuration's fallback face: Liberation Sans with the app's).
TEST(FontConfiguration, DrawsEveryScreenAsTheSystemsDoes) {
    if (!QFileInfo(QLatin1String(kSystemConfig)).isFile())
        GTEST_SKIP() << "no system configuration at " << kSystemConfig << " to compare with";
    QTemporaryDir own;
    QTemporaryDir system;
    ASSERT_TRUE(own.isValid() && system.isValid());
    for (const auto &[out, file] : {std::pair{own.path(), QString()},
                                    std::pair{system.path(), QString::fromLatin1(kSystemConfig)}}) {
        TestProcess tour(
            {QStringLiteral("--headless"), QStringLiteral("--tour"), QStringLiteral("--out"), out});
        tour.offscreen().withTestFiles();
        for (const QString &name : kVariables)
            tour.unsetEnv(name);
        if (!file.isEmpty())
            tour.setEnv(QStringLiteral("FONTCONFIG_FILE"), file);
        const ProcessOutcome r = tour.run();
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }
    const QStringList shots = QDir(own.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    ASSERT_FALSE(shots.isEmpty());
    EXPECT_EQ(shots, QDir(system.path()).entryList({QStringLiteral("*.png")}, QDir::Files));
    for (const QString &shot : shots) {
        const QImage mine(QDir(own.path()).filePath(shot));
        const QImage theirs(QDir(system.path()).filePath(shot));
        ASSERT_FALSE(mine.isNull()) << shot.toStdString();
        EXPECT_EQ(mine.size(), theirs.size()) << shot.toStdString();
        EXPECT_TRUE(mine.convertToFormat(QImage::Format_ARGB32) ==
                    theirs.convertToFormat(QImage::Format_ARGB32))
            << shot.toStdString() << " differs";
    }
}

} // namespace
