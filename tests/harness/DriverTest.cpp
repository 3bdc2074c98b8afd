#include "platform/DisplayObject.h"
#include "platform/Location.h"
#include "platform/Runtime.h"
#include "tests/support/TestApp.h"

#include <QJsonObject>
#include <gtest/gtest.h>

// What the script mode's driver does is what the phone does: these go through the same driver
// that the script commands call.
namespace {

QJsonObject rowNamed(const TestApp &t, const QString &name) {
    for (const QJsonObject &row : t.tree()) {
        if (row.value(QStringLiteral("name")).toString() == name)
            return row;
    }
    return {};
}

class AlertModality : public ::testing::TestWithParam<bool> {};

// The native alert is modal: while it shows, a tap or a drag reaches nothing of the app; once
// it is answered, touches reach the app again.
TEST_P(AlertModality, TouchesUnderAnAlertReachNothing) {
    TestApp t({640, 1136}, GetParam());
    t.go(QStringLiteral("historia"));
    t.app().rt().location().injectError(1, QStringLiteral("no fix"));
    t.wait(50);
    ASSERT_FALSE(t.driver().alert().isEmpty());
    const QPointF home = TestApp::centreOf(t.find(QStringLiteral("home")));
    t.driver().tap(home);
    t.wait(300);
    EXPECT_EQ(t.scene(), QStringLiteral("historia"));
    t.driver().drag(home, home + QPointF(0, 200));
    t.wait(300);
    EXPECT_EQ(t.scene(), QStringLiteral("historia"));
    EXPECT_FALSE(t.driver().fingerDown(1));

    ASSERT_TRUE(t.driver().alertPress(0));
    EXPECT_TRUE(t.driver().alert().isEmpty());
    t.driver().tap(home);
    t.wait(300);
    EXPECT_EQ(t.scene(), QStringLiteral("scene1"));
}

INSTANTIATE_TEST_SUITE_P(Paths, AlertModality, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &row) {
                             return std::string(row.param ? "device" : "simulator");
                         });

// `alpha` is the opacity the user sees, the language switch's fade included.
TEST(TreeAlpha, IncludesTheFade) {
    TestApp t;
    t.go(QStringLiteral("historia"));
    EXPECT_DOUBLE_EQ(rowNamed(t, QStringLiteral("home")).value("alpha").toDouble(), 1.0);
    t.tap(TestApp::centreOf(t.find(QStringLiteral("linguaen"))).x(),
          TestApp::centreOf(t.find(QStringLiteral("linguaen"))).y());
    t.wait(20); // dimmed to half, rebuilt, fading back in over 100 ms
    const double fading = rowNamed(t, QStringLiteral("home")).value("alpha").toDouble();
    EXPECT_GE(fading, 0.5);
    EXPECT_LT(fading, 1.0);
    t.wait(500);
    EXPECT_DOUBLE_EQ(rowNamed(t, QStringLiteral("home")).value("alpha").toDouble(), 1.0);
}

// `visible` is false for what the gallery's full-screen photograph covers.
TEST(TreeVisible, FalseBeneathAFullScreenPicture) {
    TestApp t;
    t.state().go = 71;
    t.state().pic = 3;
    t.go(QStringLiteral("fotografias"));
    for (const char *name : {"home", "linguaen", "linguapt"})
        EXPECT_EQ(rowNamed(t, QString::fromLatin1(name)).value("visible"), QJsonValue(false))
            << name;
    for (const char *name : {"photo", "back"})
        EXPECT_EQ(rowNamed(t, QString::fromLatin1(name)).value("visible"), QJsonValue(true))
            << name;
}

} // namespace
