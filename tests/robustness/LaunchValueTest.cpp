#include "tests/support/TestProcess.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Only a guard against a hung process.
constexpr int kGuardMs = 120 * 1000;

struct ValueRow {
    const char *name;
    QStringList args;
    const char *said;
};

void PrintTo(const ValueRow &row, std::ostream *os) {
    *os << row.name;
}

const QString kLocationForm =
    QStringLiteral("tessaline: --location takes LAT,LON in decimal degrees, such as 41.80,-6.75");

const ValueRow kRows[] = {
    // "nan" and "inf" read as numbers; no comparison with a bound refuses NaN.
    {"locationNotANumber", {QStringLiteral("--location"), QStringLiteral("nan,nan")}, nullptr},
    {"latitudeNotANumber", {QStringLiteral("--location"), QStringLiteral("nan,-6.75")}, nullptr},
    {"longitudeInfinite", {QStringLiteral("--location"), QStringLiteral("41.8,inf")}, nullptr},
    {"latitudeMinusInfinite", {QStringLiteral("--location"), QStringLiteral("-inf,0")}, nullptr},
    // Refused without leaking the source it tried (the sanitized build's leak check sees it).
    {"nmeaMissing",
     {QStringLiteral("--nmea"), QStringLiteral("/nonexistent/replay.nmea")},
     "tessaline: cannot replay /nonexistent/replay.nmea"},
};

class LaunchValue : public ::testing::TestWithParam<ValueRow> {};

// A value that is no position, or a replay that cannot be read, stops the start with one line
// and nothing drawn.
TEST_P(LaunchValue, IsRefusedAtStartUp) {
    const ValueRow &row = GetParam();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("shots"));
    const ProcessOutcome r = TestProcess({QStringLiteral("--headless"), QStringLiteral("--tour"),
                                          QStringLiteral("--out"), out})
                                 .withTestFiles()
                                 .addArgs(row.args)
                                 .offscreen()
                                 .guard(kGuardMs)
                                 .run();
    ASSERT_TRUE(r.finished);
    const QString &err = r.err;
    EXPECT_EQ(r.status, 2);
    const QString said = row.said ? QString::fromUtf8(row.said) : kLocationForm;
    EXPECT_TRUE(err.contains(said)) << err.toStdString();
    EXPECT_EQ(err.count(QStringLiteral("tessaline: ")), 1) << err.toStdString();
    EXPECT_TRUE(QDir(out).isEmpty()) << "something was drawn";
}

INSTANTIATE_TEST_SUITE_P(Values, LaunchValue, ::testing::ValuesIn(kRows),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
