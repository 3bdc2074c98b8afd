// The app's developer messages go through Qt's message handler by category, and the logging
// rules decide what is written: in the process (QLoggingCategory's rules) and from outside
// (QT_LOGGING_RULES, through the built binary's standard error).

#include "platform/Location.h"
#include "platform/SceneManager.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestProcess.h"

#include <QLoggingCategory>
#include <functional>
#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

// Rules set for one test, and taken away after it.
class Rules {
public:
    explicit Rules(const char *rules) {
        QLoggingCategory::setFilterRules(QString::fromLatin1(rules));
    }
    ~Rules() { QLoggingCategory::setFilterRules(QString()); }
};

struct Case {
    const char *label;
    const char *rules;
    std::function<void(TestApp &)> act;
    const char *category;
    QStringList expected; // that category's messages, in order
};

void swipe(TestApp &t) {
    t.driver().drag({200, 300}, {150, 300}, 3);
}

void locationError(TestApp &t) {
    t.app().rt().location().injectError(1, QStringLiteral("no fix"));
}

void unknownScene(TestApp &t) {
    t.app().rt().scenes().gotoScene(QStringLiteral("nowhere"));
}

const QStringList kSwipePhases{"slides\tpressed", "slides\tmoved", "slides\tmoved", "slides\tmoved",
                               "slides\treleased"};

class Logging : public ::testing::TestWithParam<Case> {};

TEST_P(Logging, WritesWhatTheRulesLetThrough) {
    const Case c = GetParam();
    TestApp t;
    const Rules rules(c.rules);
    const MessageRecorder messages;
    c.act(t);
    t.wait(0);
    EXPECT_EQ(messages.lines(QString::fromLatin1(c.category)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Logging,
    ::testing::Values(
        Case{"slideshowTraceOffByDefault", "", swipe, "tessaline.home", {}},
        Case{"slideshowTraceAskedFor", "tessaline.home.debug=true", swipe, "tessaline.home",
             kSwipePhases},
        Case{"locationErrorWarns", "", locationError, "tessaline.core", {"Location error: no fix"}},
        Case{"locationWarningsSilenced",
             "tessaline.core.warning=false",
             locationError,
             "tessaline.core",
             {}},
        Case{"unknownSceneWarns",
             "",
             unknownScene,
             "tessaline.platform",
             {"No scene named \"nowhere\""}},
        Case{"theAppSilencedWhole", "tessaline.*=false", unknownScene, "tessaline.platform", {}},
        Case{"otherCategoriesUntouched",
             "tessaline.home.debug=true",
             unknownScene,
             "tessaline.platform",
             {"No scene named \"nowhere\""}}),
    rows::ByLabel());

struct FromOutside {
    const char *label;
    const char *rules; // QT_LOGGING_RULES; nullptr leaves it unset
    bool slides;       // the slideshow's trace on standard error
    bool location;     // the location's warning on standard error
};

class LoggingRules : public ::testing::TestWithParam<FromOutside> {};

// The built binary's standard error, under the environment's rules: each line named by its
// category, as a journal or a phone's log shows it.
TEST_P(LoggingRules, ReachTheBuiltApp) {
    const FromOutside row = GetParam();
    TestProcess run(
        {QStringLiteral("--headless"), QStringLiteral("--script"), QStringLiteral("-")});
    run.withTestFiles().withRuntimeFolder().input(
        "drag 200 300 150 300 3\nlocation-error 1 no fix\n");
    if (row.rules)
        run.setEnv(QStringLiteral("QT_LOGGING_RULES"), QString::fromLatin1(row.rules));
    else
        run.unsetEnv(QStringLiteral("QT_LOGGING_RULES"));
    const ProcessOutcome r = run.run();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err.contains(QStringLiteral("tessaline.home: slides\tpressed\n")), row.slides)
        << r.err.toStdString();
    EXPECT_EQ(r.err.contains(QStringLiteral("tessaline.core: Location error: no fix\n")),
              row.location)
        << r.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Environment, LoggingRules,
    ::testing::Values(FromOutside{"unset", nullptr, false, true},
                      FromOutside{"slideshowTraceOn", "tessaline.home.debug=true", true, true},
                      FromOutside{"locationOff", "tessaline.core.warning=false", false, false},
                      FromOutside{"allOfTheAppOff", "tessaline.*=false", false, false}),
    rows::ByLabel());

} // namespace
