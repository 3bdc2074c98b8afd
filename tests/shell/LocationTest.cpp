/*
 * Feeds made-up fixes and failures into the running app's location service and checks what reaches
 * the user and the state. A fix should end up as text in lat and long_, while a failure should
 * raise an alert and log one warning line without touching them. Each test builds its own TestApp,
 * so it starts with no fix held.
 */
#include "platform/Location.h"

#include "platform/Alerts.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestApp.h"

#include <QJsonArray>
#include <gtest/gtest.h>
#include <limits>

namespace {

void position(TestApp &t, double lat, double lon) {
    t.app().rt().location().inject(lat, lon);
}

void failure(TestApp &t, const QString &message) {
    t.app().rt().location().injectError(0, message);
}

// Matches on the prefix alone, so errors with different messages count together.
int errorLines(const MessageRecorder &messages) {
    return messages.countStarting(QStringLiteral("Location error: "), QStringLiteral("tessaline.core"));
}

TEST(Location, AFixIsKeptAsSixDecimalTexts) {
    TestApp t;
    position(t, 12.5, -8.25);
    EXPECT_EQ(t.state().lat, QStringLiteral("12.500000"));
    EXPECT_EQ(t.state().long_, QStringLiteral("-8.250000"));
}

TEST(Location, AnErrorBeforeAnyFixAlertsInPortugueseAndLeavesThePositionUnset) {
    TestApp t;
    t.state().idio = 2;
    // Recording starts before the failure, so that its line is caught.
    const MessageRecorder messages;
    failure(t, QStringLiteral("Access denied"));
    const QJsonObject alert = t.driver().alert();
    EXPECT_EQ(alert.value(QStringLiteral("title")).toString(),
              QStringLiteral("Ligue o GPS ou a Localização."));
    EXPECT_EQ(alert.value(QStringLiteral("message")).toString(), QStringLiteral("Ligue"));
    EXPECT_EQ(alert.value(QStringLiteral("buttons")).toArray().size(), 1);
    EXPECT_EQ(messages.lines(QStringLiteral("tessaline.core")),
              QStringList{QStringLiteral("Location error: Access denied")});
    // Unset means an empty optional, not a text of zeros, which would read as a real place.
    EXPECT_FALSE(t.state().lat.has_value());
    EXPECT_FALSE(t.state().long_.has_value());
    EXPECT_TRUE(t.driver().alertPress(0));
    EXPECT_TRUE(t.driver().alert().isEmpty());
}

TEST(Location, AnErrorAfterAFixKeepsTheFix) {
    TestApp t;
    position(t, 41.8, -6.75);
    failure(t, QStringLiteral("timed out"));
    EXPECT_EQ(t.state().lat, QStringLiteral("41.800000"));
    EXPECT_EQ(t.state().long_, QStringLiteral("-6.750000"));
}

TEST(Location, TwoErrorsInARowGiveTwoAlertsAndTwoLines) {
    TestApp t;
    const MessageRecorder messages;
    failure(t, QStringLiteral("one"));
    failure(t, QStringLiteral("two"));
    // Neither alert is dismissed, so the second must add to the first, not replace it.
    EXPECT_EQ(t.app().rt().alerts().count(), 2);
    EXPECT_EQ(errorLines(messages), 2);
}

TEST(Location, ImpossiblePositionsNeverReplaceTheLastFix) {
    TestApp t;
    position(t, 1.5, -2.25);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN fails every comparison, so a plain below-or-above range test would let it through; 91
    // and -180.5 lie just past the limits of 90 and 180.
    for (auto [lat, lon] :
         {std::pair{nan, 0.0}, {0.0, inf}, {91.0, 0.0}, {0.0, -180.5}, {1e300, 1e300}})
        position(t, lat, lon);
    EXPECT_EQ(t.state().lat, QStringLiteral("1.500000"));
    EXPECT_EQ(t.state().long_, QStringLiteral("-2.250000"));
}

} // namespace
