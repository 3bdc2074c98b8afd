/*
 * Runs the built program with many command lines and checks its exit status, its standard error
 * and output, and the files it leaves. Tables of rows drive the parameterised tests: a row's
 * placeholders are filled in, its text is split into arguments, a child process runs, and the
 * outcome is compared with the row. Plain tests then follow single options through to their
 * effect, such as the size of a written picture. One suite starts no process and calls
 * withoutPlatform directly. Runs get temporary folders for their files, so tests share no state
 * and can go in any order.
 */
#include "shell/Launch.h"
#include "tests/support/Density.h"
#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

using ::testing::IsEmpty;
using ::testing::StartsWith;

// The real binary with these arguments, offscreen and with no display to find, so that
// nothing here can open a window.
ProcessOutcome tessaline(const QStringList &args, const QString &workingDir = {},
                         const QByteArray &input = {}) {
    // No art or settings arguments are added here, so a caller whose run needs them passes them
    // itself, through testFileArgs(), the ART macro or options of its own.
    return TestProcess(args)
        .offscreen()
        .withoutDisplay()
        .withRuntimeFolder()
        .inFolder(workingDir)
        .input(input)
        .run();
}

// A command line the app refuses: its status and the one line that says why.
// In the arguments and the line, {dir} is a fresh folder and {file} a plain file in it.
struct Refusal {
    const char *label;
    // The text is filled before it is split, so the paths put in must hold no spaces. Empty parts
    // are kept here, so two spaces in a row would hand the program an empty argument.
    const char *args; // split at spaces
    int status;
    // Compared for equality, not searched for, so a second line or an extra warning from a library
    // fails the row.
    const char *line; // the whole of standard error, without its newline
};

// Each row gets a fixture of its own, hence a new folder, so what one refused run might write
// cannot be seen by the next.
class Refused : public ::testing::TestWithParam<Refusal> {
protected:
    // Used on both the arguments and the expected line: the temporary folder's name differs from
    // run to run, and only filling both from the same members makes them agree. Text without a
    // placeholder comes back unchanged.
    QString fill(const char *text) const {
        return QString::fromUtf8(text)
            .replace(QStringLiteral("{dir}"), dir.path())
            .replace(QStringLiteral("{file}"), file)
            .replace(QStringLiteral("{assets}"), TestApp::assetDir())
            .replace(QStringLiteral("{settings}"), QStringLiteral(TESSALINE_TEST_SETTINGS_FILE));
    }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("plain.txt"));
        // The file is local to this method, so its destructor flushes and closes it before the
        // test body starts the program that looks at it.
        QFile plain(file);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.write("not a folder\n");
    }

    QTemporaryDir dir;
    // The full path of the plain file, not just its name; it stands for something that exists but
    // is not a folder.
    QString file;
};

TEST_P(Refused, WithOneLineAndAFailingStatus) {
    const Refusal row = GetParam();
    // The fixture's folder is also the working folder, so anything written to a relative path
    // shows in the listing below.
    const ProcessOutcome r = tessaline(fill(row.args).split(QLatin1Char(' ')), dir.path());
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.err, fill(row.line) + QLatin1Char('\n'));
    // The complaint belongs on standard error alone; a script reading standard output must get
    // nothing from a refused run.
    EXPECT_THAT(r.outLines(), IsEmpty());
    // Nothing was left behind in the folder it ran from.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("plain.txt")});
}

// Starts with a space because the compiler joins it straight onto the message before it. Rows
// about how the command line is written end with it; the rows about a missing or unsuitable path,
// at the end of the table, do not.
#define HELP " (tessaline --help lists the options)"
// Real art and settings, so that a row using it is refused for its own path and not for these. It
// has no space at either end: the rows supply them.
#define ART "--assets {assets} --settings {settings}"

// Form is checked apart from range: 6x1136 and 640x113600 get the message about WIDTHxHEIGHT,
// while 99x1136 and 640x8001 are well formed and lie one pixel outside 100 to 8000. Rows that name
// {dir}/shots also show that the refusal comes before the output folder is made, since the test
// allows only plain.txt to remain.
const Refusal kRefusals[] = {
    {"unknownOption", "--fly", 2, "tessaline: unknown option \"--fly\"" HELP},
    {"unknownOptionWithValue", "--fly=high", 2, "tessaline: unknown option \"--fly\"" HELP},
    {"unknownSingleDash", "-fly", 2, "tessaline: unknown option \"-fly\"" HELP},
    {"unknownBesideQtsOwn", "-reverse --fly -style Fusion", 2,
     "tessaline: unknown option \"--fly\"" HELP},
    {"strayArgument", "--headless --tour extra", 2,
     "tessaline: unexpected argument \"extra\"" HELP},
    {"qtOptionWithoutItsValue", "--headless --tour -platform", 2,
     "tessaline: -platform needs a value" HELP},
    {"qtFlagGivenAValue", "-reverse=yes", 2, "tessaline: -reverse takes no value" HELP},
    {"qtsOwnDoNotStandForTheApps", "-style Fusion --headless", 2,
     "tessaline: --headless runs --script FILE, --tour, --soak N or --first-frame: add one" HELP},
    {"headlessAlone", "--headless", 2,
     "tessaline: --headless runs --script FILE, --tour, --soak N or --first-frame: add one" HELP},
    {"headlessWithADevice", "--headless --device", 2,
     "tessaline: --headless runs --script FILE, --tour, --soak N or --first-frame: add one" HELP},
    {"flagGivenAValue", "--headless=yes --tour", 2, "tessaline: --headless takes no value" HELP},
    {"versionGivenAValue", "--version=2", 2, "tessaline: --version takes no value" HELP},
    {"valueMissing", "--headless --tour --out", 2, "tessaline: --out needs a value" HELP},
    {"inlineValueEmpty", "--screen=", 2,
     "tessaline: --screen takes WIDTHxHEIGHT in pixels, such as 640x1136, or device" HELP},
    {"inlineValueChecked", "--screen=640by1136", 2,
     "tessaline: --screen takes WIDTHxHEIGHT in pixels, such as 640x1136, or device" HELP},
    {"screenOneDigit", "--screen=6x1136", 2,
     "tessaline: --screen takes WIDTHxHEIGHT in pixels, such as 640x1136, or device" HELP},
    {"screenSixDigits", "--screen=640x113600", 2,
     "tessaline: --screen takes WIDTHxHEIGHT in pixels, such as 640x1136, or device" HELP},
    {"screenNoHeight", "--screen=640x", 2,
     "tessaline: --screen takes WIDTHxHEIGHT in pixels, such as 640x1136, or device" HELP},
    {"screenCapitalX", "--screen=640X1136", 2,
     "tessaline: --screen takes WIDTHxHEIGHT in pixels, such as 640x1136, or device" HELP},
    {"screenTwoTimes", "--screen=64x0x1136", 2,
     "tessaline: --screen takes WIDTHxHEIGHT in pixels, such as 640x1136, or device" HELP},
    {"screenSigned", "--screen=+640x1136", 2,
     "tessaline: --screen takes WIDTHxHEIGHT in pixels, such as 640x1136, or device" HELP},
    {"screenTooNarrow", "--screen=99x1136", 2,
     "tessaline: --screen sizes run from 100 to 8000 pixels" HELP},
    {"screenTooTall", "--screen=640x8001", 2,
     "tessaline: --screen sizes run from 100 to 8000 pixels" HELP},
    {"unknownPhoneInline", "--phone=x", 2,
     "tessaline: unknown phone \"x\"; known: ipad, iphone4, galaxy-s3, iphone5, iphonex, pixel7, "
     "tablet-square, nexus7" HELP},
    {"allPhonesWithScreen", "--headless --tour --all-phones --screen 640x960", 2,
     "tessaline: --all-phones visits every shape: leave out --screen and --phone" HELP},
    {"allPhonesWithPhone", "--headless --tour --phone=ipad --all-phones", 2,
     "tessaline: --all-phones visits every shape: leave out --screen and --phone" HELP},
    {"screenWithPhone", "--screen 640x960 --phone ipad", 2,
     "tessaline: --screen and --phone both give the shape: give one" HELP},
    {"locationWithNmea", "--location 41.8,-6.75 --nmea={file}", 2,
     "tessaline: --location and --nmea both give the position: give one" HELP},
    {"nmeaWithLocation", "--headless --tour --nmea {file} --location=41.8,-6.75", 2,
     "tessaline: --location and --nmea both give the position: give one" HELP},
    {"tourWithoutHeadless", "--tour", 2,
     "tessaline: --script, --tour and --soak run headless: add --headless" HELP},
    {"artFolderMissing",
     "--headless --tour --out {dir}/shots --settings {settings} --assets {dir}/none", 2,
     "tessaline: no art folder at {dir}/none"},
    {"artFolderIsAFile",
     "--headless --tour --out {dir}/shots --settings {settings} --assets={file}", 2,
     "tessaline: no art folder at {file}"},
    {"outIsAFile", "--headless --tour " ART " --out {file}", 2,
     "tessaline: cannot make the folder {file}"},
    {"outUnderAFile", "--headless --tour " ART " --out={file}/shots", 2,
     "tessaline: cannot make the folder {file}/shots"},
    // Refused before the position source is made, whose plugin would say so in a line of its own.
    {"nmeaMissing", "--headless --tour " ART " --out {dir}/shots --nmea {dir}/none.nmea", 2,
     "tessaline: cannot replay {dir}/none.nmea: there is no such file"},
    {"nmeaIsAFolder", "--headless --script - " ART " --out {dir}/shots --nmea={dir}", 2,
     "tessaline: cannot replay {dir}: it is not a file"},
};

#undef HELP
#undef ART

// gtest needs the generated names to be unique within the suite and made of letters, digits and
// underscores, so new labels must keep to that. The prefix matches the plain tests' suite name, so
// the filter CommandLine* selects them all.
INSTANTIATE_TEST_SUITE_P(CommandLine, Refused, ::testing::ValuesIn(kRefusals), rows::ByLabel());

// Qt's own options reach QApplication, beside the app's: a script runs with them as without.
// -platform is asked of Qt as QT_QPA_PLATFORM is: headless runs offscreen whatever it names
// (offscreen's own options kept), and a window on one that cannot start is said in one line.
struct QtOption {
    const char *label;
    const char *args;        // split at spaces; {config} is a file of one 400 x 800 screen
    const char *environment; // QT_QPA_PLATFORM, or null to leave it unset
    // 1 when the window cannot be opened, where a command line that is refused gives 2 in the
    // table above.
    int status;
    const char *said; // standard error's one line begins so; null: nothing is said
    const char *out;  // what standard output holds
};

// The dash makes the program read its script from standard input, where the test puts a single
// state command. The trailing space lets an option follow directly.
#define SCRIPT "--headless --script - "

// The expected output is a piece of text to find, so "H":64 accepts 640 or 641.5 but not 568. In
// platformBeforeTheEnvironment the variable names a platform that does not exist, so status 0
// shows that the argument won over it.
const QtOption kQtOptions[] = {
    {"reverse", SCRIPT "-reverse", nullptr, 0, nullptr, "\"scene\":\"scene1\""},
    {"styleThenItsName", SCRIPT "-style Fusion", nullptr, 0, nullptr, "\"scene\":\"scene1\""},
    {"styleInline", "-style=Fusion " SCRIPT, nullptr, 0, nullptr, "\"scene\":\"scene1\""},
    {"twoDashes", SCRIPT "--style Fusion --reverse", nullptr, 0, nullptr, "\"scene\":\"scene1\""},
    {"windowTitleAndSession", "-qwindowtitle Tessaline -session s1 " SCRIPT, nullptr, 0, nullptr,
     "\"scene\":\"scene1\""},
    {"x11Display", SCRIPT "-display :987 -name tessaline", nullptr, 0, nullptr,
     "\"scene\":\"scene1\""},
    {"platformHeadless", SCRIPT "-platform xcb", nullptr, 0, nullptr, "\"scene\":\"scene1\""},
    // The configured screen, twice as tall as wide: H about 640 (not 568), as the density
    // rounds its logical pixels.
    {"platformKeepsOffscreensOptions",
     SCRIPT "--screen device -platform offscreen:configfile={config}", nullptr, 0, nullptr,
     "\"H\":64"},
    {"platformBeforeTheEnvironment", "--first-frame --screen 200x356 -platform offscreen", "xbc", 0,
     nullptr, ""},
    {"windowOnAMisspeltPlatform", "--screen 200x356 -platform xbc", nullptr, 1,
     "tessaline: cannot open a window: -platform names xbc, which did not start", ""},
    {"windowOnAnUnreachableX", "--screen=200x356 -platform=xcb", nullptr, 1,
     "tessaline: cannot open a window: -platform names xcb, which did not start (could not "
     "connect to display :987)",
     ""},
};

#undef SCRIPT

class QtOptions : public ::testing::TestWithParam<QtOption> {};

// Builds its process by hand instead of through tessaline(), because the platform and the display
// settings are what these rows vary.
TEST_P(QtOptions, PassToQtBesideTheAppsOwn) {
    const QtOption row = GetParam();
    QTemporaryDir dir;
    const QString config = writeOffscreenPhone(dir.path());
    ASSERT_FALSE(config.isEmpty());
    // Empty parts are dropped here because SCRIPT ends in a space: "-style=Fusion " SCRIPT would
    // otherwise end with an empty argument.
    const QStringList args = QString::fromUtf8(row.args)
                                 .replace(QStringLiteral("{config}"), config)
                                 .split(u' ', Qt::SkipEmptyParts);
    TestProcess run(args + testFileArgs());
    // Display names that are meant to have no server behind them, so a row that asks for xcb fails
    // to connect rather than opening a window on the desktop of whoever runs the tests. The number
    // 987 also stands in the expected message of windowOnAnUnreachableX; change both together.
    run.setEnv(QStringLiteral("DISPLAY"), QStringLiteral(":987"))
        .setEnv(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("tessaline-nobody-987"))
        // Qt's own words on the platform, which the tests' runner silences for itself.
        .unsetEnv(QStringLiteral("QT_LOGGING_RULES"))
        .withRuntimeFolder()
        .inFolder(dir.path())
        .input("state\n");
    // Set or removed explicitly in both cases, so a value in the test runner's own environment
    // cannot choose the platform for the child.
    if (row.environment)
        run.setEnv(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(row.environment));
    else
        run.unsetEnv(QStringLiteral("QT_QPA_PLATFORM"));
    const ProcessOutcome r = run.run();
    ASSERT_TRUE(r.finished);
    // Qt aborts the process when no platform plugin can start, so a signal of 0 shows that the
    // program reported the failure and ended by itself.
    EXPECT_EQ(r.signal, 0) << r.err.toStdString();
    EXPECT_EQ(r.status, row.status) << r.err.toStdString();
    // A null here means that standard error has to stay silent, so the rows that succeed also fail
    // on a stray warning.
    expectOneLineSaid(r.err, row.said);
    EXPECT_TRUE(r.out.contains(QString::fromUtf8(row.out))) << r.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(CommandLine, QtOptions, ::testing::ValuesIn(kQtOptions), rows::ByLabel());

// What QApplication is given: every argument, Qt's own among them, less -platform and its
// value, however written.
struct ForQt {
    const char *label;
    QStringList args;
    // The arguments expected back, in their original order, since the lists are compared element
    // by element.
    QStringList kept;
};

class QtIsGiven : public ::testing::TestWithParam<ForQt> {};

TEST_P(QtIsGiven, AllButThePlatform) {
    EXPECT_EQ(withoutPlatform(GetParam().args), GetParam().kept);
}

// The value goes with the option: -platform vnc -reverse leaves only -reverse, while
// -platform=vnc:size=800x600 is a single argument and goes whole. The -platformtheme row guards
// against matching by prefix, which would swallow that option and its gtk3.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, QtIsGiven,
    ::testing::Values(
        ForQt{"nothingToTake",
              {"--headless", "-reverse", "-style", "Fusion"},
              {"--headless", "-reverse", "-style", "Fusion"}},
        ForQt{"platformThenItsValue", {"-platform", "vnc", "-reverse"}, {"-reverse"}},
        ForQt{"platformInline", {"--tour", "-platform=vnc:size=800x600"}, {"--tour"}},
        ForQt{"twoDashes", {"--platform", "xcb", "--out", "x"}, {"--out", "x"}},
        ForQt{"aNameThatOnlyBeginsSo", {"-platformtheme", "gtk3"}, {"-platformtheme", "gtk3"}}),
    rows::ByLabel());

TEST(CommandLine, VersionIsOneLine) {
    const ProcessOutcome r = tessaline({QStringLiteral("--version")});
    EXPECT_EQ(r.status, 0);
    // Comparing the whole list of lines also fails if anything is printed before or after the
    // version.
    EXPECT_EQ(r.outLines(), QStringList{QStringLiteral("tessaline " TESSALINE_VERSION)});
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

TEST(CommandLine, HelpListsTheOptions) {
    const ProcessOutcome r = tessaline({QStringLiteral("--help")});
    EXPECT_EQ(r.status, 0);
    ASSERT_FALSE(r.outLines().isEmpty());
    EXPECT_EQ(r.outLines().first(), QStringLiteral("Usage:"));
    const QString all = r.out;
    // A sample, not the full list: an option added to the program is not missed here until it is
    // added to this loop.
    for (const char *option : {"--version", "--opt=VALUE", "--all-phones", "--nmea", "--assets",
                               "--safe-area", "-platform NAME"})
        EXPECT_TRUE(all.contains(QLatin1String(option))) << option;
}

// Every value given as --opt=VALUE reaches the app as with --opt VALUE.
TEST(CommandLine, InlineValuesAreTaken) {
    QTemporaryDir dir;
    const QString shots = dir.filePath(QStringLiteral("shots"));
    // testFileArgs() is not used, so that the art and settings paths too are given in the inline
    // form under test.
    const ProcessOutcome r =
        tessaline({QStringLiteral("--headless"), QStringLiteral("--script=-"),
                   QStringLiteral("--out=") + shots, QStringLiteral("--screen=640x960"),
                   QStringLiteral("--assets=") + TestApp::assetDir(),
                   QStringLiteral("--settings=" TESSALINE_TEST_SETTINGS_FILE)},
                  dir.path(), "shot first\n");
    // An assertion, with the program's own words as the message, because without a successful run
    // there is no picture to measure.
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The script's "shot first" becomes first.png. An image that cannot be loaded has size 0 x 0,
    // so this one check covers the script, the output folder and the screen size together. The
    // size is converted because pictures are in device pixels: at density 2, 640 x 960 would be
    // 1280 x 1920.
    EXPECT_EQ(QImage(QDir(shots).filePath(QStringLiteral("first.png"))).size(),
              inDevicePixels({640, 960}));
}

// Run from any folder (a source tree), the tour leaves it alone and writes into a new folder
// of its own under the temporary folder, which it names.
TEST(CommandLine, TourWithoutOutWritesIntoANewFolder) {
    QTemporaryDir here;
    const ProcessOutcome r =
        tessaline(QStringList{QStringLiteral("--headless"), QStringLiteral("--tour"),
                              QStringLiteral("--screen"), QStringLiteral("200x300")} +
                      testFileArgs(),
                  here.path());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Checked before the output is parsed, and the folder began empty, so any entry at all was
    // written by the tour.
    EXPECT_THAT(QDir(here.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), IsEmpty());
    ASSERT_FALSE(r.outLines().isEmpty());
    const QString last = r.outLines().last();
    const QString prefix = QStringLiteral(" screens written to ");
    const qsizetype at = last.indexOf(prefix);
    // indexOf gives -1 when the phrase is absent, and the folder's name below is cut from this
    // position, so the test must stop here in that case.
    ASSERT_GT(at, 0) << last.toStdString();
    QDir written(last.mid(at + prefix.size()));
    EXPECT_THAT(written.absolutePath().toStdString(),
                StartsWith(QDir(QDir::tempPath()).absolutePath().toStdString()));
    // The count is the second word, sections being numbered from 0: from "word 12 screens written
    // to /tmp/x" it takes 12. Text that is not a number becomes 0, which the next check rejects.
    const int count = last.section(QLatin1Char(' '), 1, 1).toInt();
    EXPECT_GT(count, 0);
    EXPECT_EQ(written.entryList({QStringLiteral("*.png")}, QDir::Files).size(), count);
    // The path was read from program output, so its name is checked before a recursive delete; a
    // folder with another name is left alone. The checks above it do not stop the test, so the
    // folder is removed even when one of them fails.
    if (written.dirName().startsWith(QLatin1String("tessaline-tour-")))
        written.removeRecursively();
}

} // namespace
