#include "platform/SceneManager.h"
#include "tests/support/Density.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestProcess.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Runs the real binary headless and offscreen with the built art and shipped settings.
ProcessOutcome tessaline(const QStringList &args, const QByteArray &input = {}) {
    return TestProcess(QStringList{QStringLiteral("--headless")} + testFileArgs() + args)
        .offscreen()
        .input(input)
        .run();
}

class ScriptMode : public ::testing::Test {
protected:
    ProcessOutcome script(const QString &lines, const QStringList &more = {}) {
        return tessaline(QStringList{QStringLiteral("--script"), QStringLiteral("-"),
                                     QStringLiteral("--out"), out.path()} +
                             more,
                         lines.toUtf8());
    }

    QTemporaryDir out;
};

QJsonObject object(const QString &line) {
    return QJsonDocument::fromJson(line.toUtf8()).object();
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

TEST_F(ScriptMode, StatePrintsEveryKey) {
    const ProcessOutcome r = script(QStringLiteral("state\n"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_EQ(r.outLines().size(), 1);
    const QJsonObject state = object(r.outLines().first());
    EXPECT_EQ(sorted(state.keys()), sorted({"scene", "W", "H", "idio", "fotodrovel", "imagembg",
                                            "go", "pic", "zo", "lat", "long", "v", "o1"}));
    EXPECT_EQ(state.value("scene").toString(), QStringLiteral("scene1"));
    EXPECT_EQ(state.value("W").toDouble(), 320);
    EXPECT_EQ(state.value("H").toDouble(), 568);
    EXPECT_TRUE(state.value("lat").isNull());
    EXPECT_TRUE(state.value("long").isNull());
    EXPECT_TRUE(state.value("v").isDouble());
}

TEST_F(ScriptMode, TreeListsEveryObjectWithItsFields) {
    const ProcessOutcome r = script(QStringLiteral("tree\n"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_FALSE(r.outLines().isEmpty());
    const QSet<QString> kinds{"image",  "text",   "button", "group",
                              "circle", "scroll", "switch", "container"};
    for (const QString &line : r.outLines()) {
        const QJsonObject row = object(line);
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(kinds.contains(row.value("kind").toString()));
        EXPECT_TRUE(row.value("name").isString());
        for (const char *key : {"x", "y", "w", "h", "alpha"})
            EXPECT_TRUE(row.value(QLatin1String(key)).isDouble()) << key;
        EXPECT_TRUE(row.value("visible").isBool());
        const QString kind = row.value("kind").toString();
        if (kind == QLatin1String("image") || kind == QLatin1String("button")) {
            EXPECT_TRUE(row.value("file").isString());
        }
        if (kind == QLatin1String("text")) {
            EXPECT_TRUE(row.value("text").isString());
            EXPECT_TRUE(row.value("font").isString());
            EXPECT_TRUE(row.value("size").isDouble());
        }
    }
}

TEST_F(ScriptMode, A11yIncreaseAndDecreaseStepTheSlideshow) {
    const ProcessOutcome r = script(QStringLiteral("a11y-increase Fotografias\n"
                                                   "wait 500\n"
                                                   "a11y-increase Fotografias\n"
                                                   "wait 500\n"
                                                   "a11y-increase Fotografias\n"
                                                   "wait 500\n"
                                                   "a11y-decrease Fotografias\n"
                                                   "wait 500\n"
                                                   "a11y\n"
                                                   "a11y-press Menu\n"
                                                   "wait 300\n"
                                                   "a11y-press Catálogo\n"
                                                   "wait 300\n"
                                                   "state\n"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QJsonObject indicator;
    QJsonObject state;
    for (const QString &line : r.outLines()) {
        const QJsonObject row = object(line);
        if (row.value("name").toString() == QStringLiteral("Fotografias"))
            indicator = row;
        if (row.contains("scene"))
            state = row;
    }
    EXPECT_EQ(indicator.value("role").toString(), QStringLiteral("adjustable"));
    EXPECT_EQ(indicator.value("value").toInt(), 3);
    EXPECT_EQ(indicator.value("max").toInt(), 8);
    EXPECT_EQ(indicator.value("valueText").toString(), QStringLiteral("Fotografia 3 de 8"));
    EXPECT_EQ(state.value("scene").toString(), QStringLiteral("catalogo"));
    EXPECT_EQ(state.value("fotodrovel").toInt(), 3);
}

TEST_F(ScriptMode, A11yListsTheReadersTreeAndA11yPressWalksIt) {
    // Home, the menu, the catalogue, a model, a photograph and back, by name alone.
    const ProcessOutcome r = script(QStringLiteral("a11y\n"
                                                   "a11y-press Menu\n"
                                                   "wait 300\n"
                                                   "a11y-press Catálogo\n"
                                                   "wait 300\n"
                                                   "a11y-press Nº 7.1, Terracota\n"
                                                   "wait 300\n"
                                                   "a11y-press Modelo 71, fotografia 3\n"
                                                   "wait 300\n"
                                                   "state\n"
                                                   "a11y\n"
                                                   "a11y-press Voltar ao modelo 71\n"
                                                   "wait 300\n"
                                                   "state\n"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QList<QJsonObject> home;
    QList<QJsonObject> gallery;
    QList<QJsonObject> states;
    QList<QJsonObject> *rows = &home;
    for (const QString &line : r.outLines()) {
        const QJsonObject row = object(line);
        if (row.contains("scene")) {
            states.append(row);
            rows = &gallery;
        } else {
            rows->append(row);
        }
    }
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states[0].value("scene").toString(), QStringLiteral("fotografias"));
    EXPECT_EQ(states[0].value("go").toInt(), 71);
    EXPECT_EQ(states[0].value("pic").toInt(), 3);
    EXPECT_EQ(states[1].value("scene").toString(), QStringLiteral("go71"));

    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(home.first().value("role").toString(), QStringLiteral("heading"));
    EXPECT_EQ(home.first().value("name").toString(), QStringLiteral("Início"));
    const QSet<QString> roles{"heading", "button", "radio",     "text",
                              "image",   "scroll", "adjustable"};
    for (const QJsonObject &row : home + gallery) {
        SCOPED_TRACE(QJsonDocument(row).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_TRUE(roles.contains(row.value("role").toString()));
        EXPECT_TRUE(row.value("name").isString());
        EXPECT_TRUE(row.value("state").isArray());
        EXPECT_TRUE(row.value("actions").isArray());
        EXPECT_TRUE(row.value("depth").isDouble());
        for (const char *key : {"x", "y", "w", "h"})
            EXPECT_TRUE(row.value("rect").toObject().value(QLatin1String(key)).isDouble()) << key;
    }
    // The first row of that name that is not the screen's heading.
    const auto named = [](const QList<QJsonObject> &list, const QString &name) {
        for (const QJsonObject &row : list) {
            if (row.value("name").toString() == name &&
                row.value("role").toString() != QLatin1String("heading"))
                return row;
        }
        return QJsonObject();
    };
    const QJsonObject menu = named(home, QStringLiteral("Menu"));
    EXPECT_EQ(menu.value("role").toString(), QStringLiteral("button"));
    EXPECT_TRUE(menu.value("actions").toArray().contains(QStringLiteral("Press")));
    EXPECT_EQ(menu.value("rect").toObject().value("x").toDouble(), 0);
    // The section menu is closed on home: its buttons are there, but not shown.
    EXPECT_TRUE(named(home, QStringLiteral("Catálogo"))
                    .value("state")
                    .toArray()
                    .contains(QStringLiteral("invisible")));
    const QJsonObject photo = named(gallery, QStringLiteral("Modelo 71, fotografia 3"));
    EXPECT_EQ(photo.value("role").toString(), QStringLiteral("image"));
    // The frame lies under the photograph.
    EXPECT_TRUE(named(gallery, QString::fromUtf8("Menu, Início"))
                    .value("state")
                    .toArray()
                    .contains(QStringLiteral("invisible")));
}

TEST_F(ScriptMode, AlertAndUrlsWhenNothingHappened) {
    const ProcessOutcome r = script(QStringLiteral("alert\nurls\n"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_THAT(r.outLines(), ElementsAre("null", "[]"));
}

TEST_F(ScriptMode, TouchesWaitsAndGoRun) {
    const ProcessOutcome r = script(QStringLiteral("# a comment, then a blank line\n"
                                                   "\n"
                                                   "press 100 100\n"
                                                   "move 110 120\n"
                                                   "release 110 120\n"
                                                   "press 50 50 1\n"
                                                   "cancel 50 50\n"
                                                   "drag 250 300 60 300\n"
                                                   "drag 250 300 60 300 3\n"
                                                   "wait 1000\n"
                                                   "go scene1\n"
                                                   "state\n"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_EQ(r.outLines().size(), 1);
    EXPECT_EQ(object(r.outLines().first()).value("scene").toString(), QStringLiteral("scene1"));
}

TEST_F(ScriptMode, LocationEventsReachTheApp) {
    const ProcessOutcome r = script(QStringLiteral("location 41.8 -6.75\n"
                                                   "state\n"
                                                   "location-error 1 Location source closed\n"
                                                   "alert\n"
                                                   "alert-press 1\n"
                                                   "alert\n"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_EQ(r.outLines().size(), 3);
    const QJsonObject state = object(r.outLines()[0]);
    EXPECT_EQ(state.value("lat"), QJsonValue(QStringLiteral("41.800000")));
    EXPECT_EQ(state.value("long"), QJsonValue(QStringLiteral("-6.750000")));
    const QJsonObject alert = object(r.outLines()[1]);
    EXPECT_TRUE(alert.value("title").isString());
    EXPECT_TRUE(alert.value("message").isString());
    EXPECT_EQ(alert.value("buttons").toArray().size(), 1);
    EXPECT_EQ(r.outLines()[2], QStringLiteral("null"));
}

TEST_F(ScriptMode, ShotIsTheWholeScreen) {
    const ProcessOutcome r = script(QStringLiteral("shot home\n"),
                                    {QStringLiteral("--screen"), QStringLiteral("600x800")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage shot(QDir(out.path()).filePath(QStringLiteral("home.png")));
    EXPECT_EQ(shot.size(), inDevicePixels({600, 800}));
}

// Shots are written on worker threads; one that cannot be written still fails its own line.
TEST_F(ScriptMode, ShotThatCannotBeWrittenFailsItsLine) {
    ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("taken.png")));
    const ProcessOutcome r = script(QStringLiteral("shot first\nwait 10\nshot taken\nshot last\n"));
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err.toStdString(), HasSubstr("line 3: cannot write"));
    EXPECT_THAT(r.err.toStdString(), HasSubstr("taken.png"));
    for (const char *written : {"first.png", "last.png"})
        EXPECT_FALSE(QImage(QDir(out.path()).filePath(QLatin1String(written))).isNull()) << written;
}

// An alert is a window of its own; a shot shows it over the app, centred, as the screen does.
TEST_F(ScriptMode, ShotShowsTheAlertOverTheApp) {
    const ProcessOutcome r = script(QStringLiteral("location-error 1 Location source closed\n"
                                                   "shot with\n"
                                                   "alert-press 1\n"
                                                   "shot without\n"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage with(QDir(out.path()).filePath(QStringLiteral("with.png")));
    const QImage without(QDir(out.path()).filePath(QStringLiteral("without.png")));
    ASSERT_EQ(with.size(), without.size());
    QRect changed;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(changed.isEmpty()) << "the alert is not in the shot";
    EXPECT_NEAR(changed.center().x(), with.width() / 2, 2);
    EXPECT_NEAR(changed.center().y(), with.height() / 2, 2);
    EXPECT_LT(changed.width(), with.width()) << "only the alert's own area differs";
}

TEST_F(ScriptMode, DeviceHasManyFingers) {
    const ProcessOutcome r = script(QStringLiteral("press 100 100 1\n"
                                                   "press 200 200 2\n"
                                                   "move 210 220 2\n"
                                                   "release 210 220 2\n"
                                                   "cancel 100 100 1\n"
                                                   "state\n"),
                                    {QStringLiteral("--device")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.outLines().size(), 1);
}

// The same swipe through the mouse and through touch events leaves the same display.
TEST_F(ScriptMode, BothTouchPathsAgree) {
    const QString swipe = QStringLiteral("drag 250 300 60 300\nwait 1000\ntree\n");
    const ProcessOutcome mouse = script(swipe);
    const ProcessOutcome touch = script(swipe, {QStringLiteral("--device")});
    const ProcessOutcome still = script(QStringLiteral("wait 1000\ntree\n"));
    ASSERT_EQ(mouse.status, 0) << mouse.err.toStdString();
    ASSERT_EQ(touch.status, 0) << touch.err.toStdString();
    EXPECT_NE(mouse.outLines(), still.outLines()); // the swipe did something
    EXPECT_EQ(touch.outLines(), mouse.outLines());
}

struct Fault {
    const char *label;
    const char *script;
    bool device;
    const char *stderrLine; // the whole line the script stops with
    int linesOut;           // output printed before it stopped
};

class ScriptFault : public ScriptMode, public ::testing::WithParamInterface<Fault> {};

TEST_P(ScriptFault, StopsWithTheLineAndItsReason) {
    const Fault f = GetParam();
    const ProcessOutcome r =
        script(QString::fromUtf8(f.script),
               f.device ? QStringList{QStringLiteral("--device")} : QStringList{});
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err.split(QLatin1Char('\n')), Contains(QString::fromUtf8(f.stderrLine)));
    EXPECT_EQ(r.outLines().size(), f.linesOut)
        << r.outLines().join(QLatin1Char('\n')).toStdString();
}

const Fault kFaults[] = {
    {"unknownCommand", "state\nfly 1 2\nstate\n", false, "line 2: unknown command \"fly\"", 1},
    {"tooFewArguments", "tap 1\n", false, "line 1: expected \"tap X Y\"", 0},
    {"tooManyArguments", "wait 10 20\n", false, "line 1: expected \"wait MS\"", 0},
    {"noArgumentsWanted", "state now\n", false, "line 1: expected \"state\"", 0},
    {"notANumber", "press 10 abc\n", false,
     "line 1: expected \"press X Y [ID]\": \"abc\" is not a number", 0},
    {"notFinite", "drag 0 0 nan 5\n", false,
     "line 1: expected \"drag X1 Y1 X2 Y2 [STEPS]\": \"nan\" is not a number", 0},
    {"infinite", "wait inf\n", false, "line 1: expected \"wait MS\": \"inf\" is not a number", 0},
    {"countsCommentsAndBlankLines", "# one\n\nstate\nbogus\n", false,
     "line 4: unknown command \"bogus\"", 1},
    {"alertPressWithoutAlert", "alert-press 1\n", false, "line 1: no alert is showing", 0},
    {"alertPressNoSuchButton", "location-error 1 closed\nalert-press 2\n", false,
     "line 2: the alert has no button 2", 0},
    {"moveOfAFingerNotDown", "move 10 10\n", false, "line 1: finger 1 is not down", 0},
    {"releaseOfAFingerNotDown", "press 5 5\nrelease 5 5\nrelease 5 5\n", false,
     "line 3: finger 1 is not down", 0},
    {"pressTwice", "press 5 5\npress 6 6\n", false, "line 2: finger 1 is already down", 0},
    {"secondFingerOnTheSimulator", "press 10 10 2\n", false,
     "line 1: the desktop simulator has one finger, the mouse (ID 1); use --device", 0},
    {"moveOfAFingerNotDownOnADevice", "press 10 10 1\nmove 10 10 2\n", true,
     "line 2: finger 2 is not down", 0},
    {"wheelNotchesNotWhole", "wheel 160 300 1.5\n", false,
     "line 1: NOTCHES is a whole number from -100 to 100", 0},
    {"wheelTooFewArguments", "wheel 160 300\n", false, "line 1: expected \"wheel X Y NOTCHES\"", 0},
    {"badShotName", "shot ../x\n", false, "line 1: a shot name is letters, digits, '.', '_' or '-'",
     0},
    {"a11yPressWithoutName", "a11y-press\n", false, "line 1: expected \"a11y-press NAME\"", 0},
    {"a11yPressNoSuchName", "a11y-press Nowhere at all\n", false,
     "line 1: nothing is named \"Nowhere at all\"", 0},
    {"a11yPressHiddenControl", "a11y-press Catálogo\n", false,
     "line 1: \"Catálogo\" is not a control showing now", 0},
    {"a11yPressNoControl", "a11y-press Tessaline App\n", false,
     "line 1: \"Tessaline App\" is not a control showing now", 0},
    {"a11yIncreaseWithoutName", "a11y-increase\n", false, "line 1: expected \"a11y-increase NAME\"",
     0},
    {"a11yDecreaseNoSuchName", "a11y-decrease Nowhere\n", false,
     "line 1: nothing is named \"Nowhere\"", 0},
    {"a11yIncreaseAControl", "a11y-increase Menu\n", false,
     "line 1: \"Menu\" is not adjustable showing now", 0},
};

INSTANTIATE_TEST_SUITE_P(Lines, ScriptFault, ::testing::ValuesIn(kFaults), rows::ByLabel());

TEST_F(ScriptMode, UnknownSceneListsTheKnownOnes) {
    QStringList scenes;
    {
        TestApp app;
        scenes = app.app().rt().scenes().names();
    }
    ASSERT_THAT(scenes, Contains(QStringLiteral("go71")));
    const ProcessOutcome r = script(QStringLiteral("state\ngo nowhere\n"));
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err.split(QLatin1Char('\n')),
                Contains(QStringLiteral("line 2: unknown scene \"nowhere\"; known: %1")
                             .arg(scenes.join(QStringLiteral(", ")))));
    EXPECT_EQ(r.outLines().size(), 1);
}

// Two notches of the wheel over the catalogue's column leave it where a finger drawn 80 units
// up and held still leaves it: the same display tree, the same pixels.
TEST_F(ScriptMode, WheelMovesTheCatalogueAsAHeldDragDoes) {
    const QString start = QStringLiteral("go catalogo\nwait 700\n");
    const ProcessOutcome wheel =
        script(start + QStringLiteral("wheel 160 400 -2\nwait 300\nshot wheel\ntree\n"));
    const ProcessOutcome drag =
        script(start + QStringLiteral("press 160 400\nmove 160 320\nwait 300\n"
                                      "release 160 320\nwait 300\nshot drag\n"
                                      "tree\n"));
    const ProcessOutcome still = script(start + QStringLiteral("tree\n"));
    ASSERT_EQ(wheel.status, 0) << wheel.err.toStdString();
    ASSERT_EQ(drag.status, 0) << drag.err.toStdString();
    EXPECT_NE(wheel.outLines(), still.outLines()); // it moved
    EXPECT_EQ(wheel.outLines(), drag.outLines());
    const QImage wheelShot(out.filePath(QStringLiteral("wheel.png")));
    ASSERT_FALSE(wheelShot.isNull());
    EXPECT_EQ(wheelShot, QImage(out.filePath(QStringLiteral("drag.png"))));
}

TEST(ScriptFile, MissingFileIsAClearError) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no-such-script.txt"));
    const ProcessOutcome r = tessaline({QStringLiteral("--script"), missing});
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err.toStdString(), HasSubstr(("cannot read script " + missing).toStdString()));
    EXPECT_THAT(r.outLines(), IsEmpty());
}

TEST(ScriptFile, ReadsAFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qa.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("urls\r\nalert\r\n");
    file.close();
    const ProcessOutcome r = tessaline({QStringLiteral("--script"), path});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_THAT(r.outLines(), ElementsAre("[]", "null"));
}

TEST(Tour, WritesAShotOfEveryScene) {
    QStringList scenes;
    {
        TestApp app;
        scenes = app.app().rt().scenes().names();
    }
    QTemporaryDir out;
    const ProcessOutcome r =
        tessaline({QStringLiteral("--tour"), QStringLiteral("--out"), out.path()});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    const QDir dir(out.path());
    for (const QString &scene : scenes)
        EXPECT_TRUE(dir.exists(scene + QStringLiteral(".png"))) << scene.toStdString();
    for (const QString &shot : dir.entryList({QStringLiteral("*.png")}, QDir::Files))
        EXPECT_EQ(QImage(dir.filePath(shot)).size(), inDevicePixels({640, 1136}))
            << shot.toStdString();
    // One line of progress per shot as it is taken, then the count.
    const int shots = int(scenes.size()) * 2;
    EXPECT_THAT(r.outLines(),
                Contains(QStringLiteral("Tour: 1/%1 %2.png").arg(shots).arg(scenes.first())));
    EXPECT_THAT(r.outLines(),
                Contains(QStringLiteral("Tour: %1/%1 %2-en.png").arg(shots).arg(scenes.last())));
    EXPECT_EQ(r.outLines().size(), shots + 1);
}

// The cold start's timing run: the window starts on the real clock and the process ends with
// its first frame.
TEST(FirstFrame, ExitsOnceHomeIsDrawn) {
    const ProcessOutcome r = tessaline({QStringLiteral("--first-frame")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_THAT(r.outLines(), IsEmpty());
}

TEST(FirstFrameOptions, DoesNotGoWithTheHeadlessRuns) {
    for (const QStringList &more : {QStringList{QStringLiteral("--tour")},
                                    QStringList{QStringLiteral("--soak"), QStringLiteral("5")},
                                    QStringList{QStringLiteral("--script"), QStringLiteral("-")}}) {
        const ProcessOutcome r = tessaline(QStringList{QStringLiteral("--first-frame")} + more);
        EXPECT_EQ(r.status, 2) << more.join(' ').toStdString();
        EXPECT_THAT(r.err.toStdString(), HasSubstr("--first-frame does not go with"));
    }
}

} // namespace
