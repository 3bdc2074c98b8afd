#include "platform/LocationPermission.h"

#include "platform/Location.h"
#include "platform/Runtime.h"
#include "tests/screens/about/AboutHarness.h"
#include "tests/support/RowName.h"

#include <QJsonArray>
#include <QPointer>
#include <gtest/gtest.h>

// The location listener starts only once the user allows it; refused, it never starts and the
// directions row says that there is no position, as it does before any fix.

namespace {

using rows::PrintTo;

// Answers when the test says so, as the system does once the user has chosen.
class AskedPermission : public tl::LocationPermission {
public:
    void request(QObject *context, Answer answer) override {
        ++asked;
        m_context = context;
        m_answer = std::move(answer);
    }
    void answer(bool granted) {
        if (m_context && m_answer)
            m_answer(granted);
    }
    int asked = 0;

private:
    QPointer<QObject> m_context;
    Answer m_answer;
};

// Like the system's source: fixes come only once it has been started.
class SystemLike : public tl::LocationSource {
public:
    void start() override { ++started; }
    void fix(double latitude, double longitude) {
        if (started > 0)
            inject(latitude, longitude);
    }
    int started = 0;
};

struct Answer {
    const char *label;
    bool granted;
};

class LocationPermission : public ::testing::TestWithParam<Answer> {};

TEST_P(LocationPermission, DecidesWhetherTheListenerStartsAndWhereDirectionsGo) {
    const Answer row = GetParam();
    AskedPermission *permission = nullptr;
    SystemLike *source = nullptr;
    AboutHarness t({640, 1136}, false, [&](App &app) {
        auto asked = std::make_unique<AskedPermission>();
        permission = asked.get();
        app.rt().setLocationPermission(std::move(asked));
        auto own = std::make_unique<SystemLike>();
        source = own.get();
        app.rt().setLocationSource(std::move(own));
    });
    // Asked once, at start-up; nothing listens before the answer.
    ASSERT_EQ(permission->asked, 1);
    EXPECT_EQ(source->started, 0);

    permission->answer(row.granted);
    EXPECT_EQ(source->started, row.granted ? 1 : 0);
    source->fix(1.5, -2.25);
    t.state().idio = 2;
    t.enter(QStringLiteral("contactos"));
    t.release(t.find(QStringLiteral("row6")));
    if (row.granted) {
        ASSERT_EQ(t.urls().size(), 1);
        EXPECT_TRUE(t.urls().front().contains(QStringLiteral("saddr=1.500000,-2.250000&")))
            << t.urls().front().toStdString();
        EXPECT_TRUE(t.driver().alert().isEmpty());
    } else {
        EXPECT_FALSE(t.state().lat.has_value());
        EXPECT_FALSE(t.state().long_.has_value());
        EXPECT_TRUE(t.urls().isEmpty());
        const QJsonObject alert = t.driver().alert();
        EXPECT_EQ(alert.value(QStringLiteral("title")).toString(), QStringLiteral("ALERT"));
        EXPECT_EQ(alert.value(QStringLiteral("message")).toString(),
                  QStringLiteral("Please enable GPS on your device!"));
        EXPECT_EQ(alert.value(QStringLiteral("buttons")).toArray(),
                  QJsonArray{QStringLiteral("OK")});
    }
}

INSTANTIATE_TEST_SUITE_P(about, LocationPermission,
                         ::testing::Values(Answer{"granted", true}, Answer{"denied", false}),
                         rows::ByLabel());

// The simulator, the script mode and the tests have nobody to ask: the source starts with the
// app, as it always did.
TEST(aboutLocationPermission, TheSimulatorListensFromTheStart) {
    SystemLike *source = nullptr;
    AboutHarness t({640, 1136}, false, [&](App &app) {
        auto own = std::make_unique<SystemLike>();
        source = own.get();
        app.rt().setLocationSource(std::move(own));
    });
    EXPECT_EQ(source->started, 1);
}

} // namespace
