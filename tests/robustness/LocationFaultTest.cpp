#include "platform/Alerts.h"
#include "platform/DisplayObject.h"
#include "platform/Location.h"
#include "platform/ScrollView.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestApp.h"

#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr int kBurst = 300;
constexpr int kFrameMs = 16;
constexpr int kSettleMs = 1000; // a drag's bounce back, and more

const QRegularExpression kSixDecimals(QStringLiteral(R"(^-?\d{1,3}\.\d{6}$)"));

QString directionsFrom(const Settings &s, const QString &lat, const QString &lon) {
    return QStringLiteral("http://%1/maps?saddr=%2,%3&daddr=%4,%5")
        .arg(s.mapHost, lat, lon, QString::asprintf("%.6f", s.atelierLatitude),
             QString::asprintf("%.6f", s.atelierLongitude));
}

// On the contacts page: drags the rows up until the directions row is in full view, then
// releases a touch on it.
void releaseDirections(TestApp &t) {
    t.go(QStringLiteral("contactos"));
    const auto *view = dynamic_cast<const tl::ScrollView *>(t.find(QStringLiteral("onBottom")));
    ASSERT_NE(view, nullptr);
    const QRectF area = view->sceneBoundingRect();
    for (int drag = 0; drag < 20; ++drag) {
        const QRectF row = t.find(QStringLiteral("row6"))->sceneBoundingRect();
        if (area.contains(row))
            break;
        const QPointF from(t.W() / 2, area.bottom() - 10);
        t.driver().drag(from, from - QPointF(0, area.height() / 3), 20);
        t.wait(kSettleMs);
    }
    t.tap(t.find(QStringLiteral("row6")));
    t.wait(kFrameMs);
}

struct Position {
    const char *name;
    double latitude;
    double longitude;
    const char *lat; // the texts kept; null: the last fix stays
    const char *lon;
};

void PrintTo(const Position &row, std::ostream *os) {
    *os << row.name;
}

const Position kPositions[] = {
    {"notANumber", kNaN, 0, nullptr, nullptr},
    {"longitudeNotANumber", 0, kNaN, nullptr, nullptr},
    {"infinite", kInf, -kInf, nullptr, nullptr},
    {"farBeyondTheEarth", 1e300, -1e300, nullptr, nullptr},
    {"largestNumbers", kMax, -kMax, nullptr, nullptr},
    {"justPastThePole", 90.0000001, 0, nullptr, nullptr},
    {"justPastTheDateLine", 0, -180.0000001, nullptr, nullptr},
    {"northPoleOnTheDateLine", 90, -180, "90.000000", "-180.000000"},
    {"southPoleOnTheDateLine", -90, 180, "-90.000000", "180.000000"},
    {"roundsUpToThePole", 89.9999996, 179.9999996, "90.000000", "180.000000"},
    {"negativeZero", -0.0, -0.0, "0.000000", "0.000000"},
    {"tiniestNumbers", 4.9e-324, -4.9e-324, "0.000000", "-0.000000"},
};

class ExtremePosition : public ::testing::TestWithParam<Position> {};

// A position that is no place on Earth leaves the last fix; any other is kept as finite
// six-decimal texts, and the directions start from exactly those texts.
TEST_P(ExtremePosition, KeepsFiniteTextsForTheDirections) {
    const Position &p = GetParam();
    TestApp t;
    t.app().rt().location().inject(1.5, -2.25);
    t.app().rt().location().inject(p.latitude, p.longitude);

    const QString lat = p.lat ? QString::fromLatin1(p.lat) : QStringLiteral("1.500000");
    const QString lon = p.lon ? QString::fromLatin1(p.lon) : QStringLiteral("-2.250000");
    EXPECT_EQ(t.state().lat, lat);
    EXPECT_EQ(t.state().long_, lon);
    for (const QString &text : {*t.state().lat, *t.state().long_}) {
        EXPECT_TRUE(kSixDecimals.match(text).hasMatch()) << text.toStdString();
        EXPECT_TRUE(std::isfinite(text.toDouble())) << text.toStdString();
    }

    releaseDirections(t);
    ASSERT_FALSE(t.urls().isEmpty());
    EXPECT_EQ(t.urls().last(), directionsFrom(t.app().settings, lat, lon));
}

INSTANTIATE_TEST_SUITE_P(Positions, ExtremePosition, ::testing::ValuesIn(kPositions),
                         [](const auto &row) { return std::string(row.param.name); });

struct Burst {
    const char *name;
    bool fixFirst;
};

void PrintTo(const Burst &row, std::ostream *os) {
    *os << row.name;
}

class ErrorBurst : public ::testing::TestWithParam<Burst> {};

// Hundreds of errors at once, with any code: an alert and a warning each, the position
// as it was, and an app that goes on once the alerts are closed.
TEST_P(ErrorBurst, AlertsEachTimeAndKeepsThePosition) {
    TestApp t;
    if (GetParam().fixFirst)
        t.app().rt().location().inject(1.5, -2.25);
    const MessageRecorder messages;
    for (int i = 0; i < kBurst; ++i)
        t.app().rt().location().injectError(i % 7 - 1, QStringLiteral("burst %1").arg(i));
    t.wait(0);

    tl::Alerts &alerts = t.app().rt().alerts();
    EXPECT_EQ(alerts.count(), kBurst);
    EXPECT_EQ(alerts.top().title, QStringLiteral("Ligue o GPS ou a Localização."));
    EXPECT_EQ(messages.countStarting(QStringLiteral("Location error: burst "),
                                     QStringLiteral("tessaline.core")),
              kBurst);
    if (GetParam().fixFirst) {
        EXPECT_EQ(t.state().lat, QStringLiteral("1.500000"));
        EXPECT_EQ(t.state().long_, QStringLiteral("-2.250000"));
    } else {
        EXPECT_FALSE(t.state().lat.has_value());
        EXPECT_FALSE(t.state().long_.has_value());
    }

    for (int i = 0; i < kBurst; ++i)
        ASSERT_TRUE(t.driver().alertPress(0)) << "alert " << i;
    EXPECT_EQ(alerts.count(), 0);

    releaseDirections(t);
    if (GetParam().fixFirst) {
        ASSERT_FALSE(t.urls().isEmpty());
        EXPECT_EQ(t.urls().last(), directionsFrom(t.app().settings, QStringLiteral("1.500000"),
                                                  QStringLiteral("-2.250000")));
    } else {
        EXPECT_TRUE(t.urls().isEmpty());
        EXPECT_EQ(alerts.top().title, QStringLiteral("ALERTA"));
    }
}

INSTANTIATE_TEST_SUITE_P(Bursts, ErrorBurst,
                         ::testing::Values(Burst{"beforeAnyFix", false}, Burst{"afterAFix", true}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
