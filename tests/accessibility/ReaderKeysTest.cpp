// A reader's keys, its shapes and the alert over it, through the real view: what a keyboard or
// screen-reader user reaches is what shows, and nothing under an alert is pressed.
#include "platform/Accessibility.h"
#include "platform/DisplayObject.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/accessibility/ReaderApp.h"
#include "tests/support/RowName.h"
#include "tests/support/Succeeded.h"

#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace {

using rows::PrintTo;

QString u(const char *text) {
    return QString::fromUtf8(text);
}

// Tabs until the focus is on `name`; false if a whole round of the screen never gets there.
bool tabTo(ReaderApp &t, const QString &name) {
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(&t.stageView(), Qt::Key_Tab);
        t.wait(ReaderApp::kSettleMs);
        if (t.focusedName() == name)
            return true;
    }
    return false;
}

struct ShapeRow {
    const char *label;
    QSize screen;
};

const ShapeRow kShapes[] = {
    {"phone640x1136", {640, 1136}},    {"r13_1000x1300", {1000, 1300}},
    {"square1000x1000", {1000, 1000}}, {"tablet1536x2048", {1536, 2048}},
    {"tall1080x2340", {1080, 2340}},
};

class ReaderShapes : public ::testing::TestWithParam<ShapeRow> {};

// What home draws, also in the band above the content at r = 1.3, the reader finds and presses;
// the slide beside the one showing lies off the screen and is not reported.
TEST_P(ReaderShapes, HomeShowsItsFrameToTheReader) {
    ReaderApp t(GetParam().screen);
    for (const QString &name :
         {QStringLiteral("Tessaline App"), QStringLiteral("EN, English"), u("PT, Português"),
          QStringLiteral("Menu"), u("Fotografias"), u("Fotografia 1 de 8")}) {
        const ReaderApp::Node node = t.named(name);
        ASSERT_NE(node.iface, nullptr) << name.toStdString();
        EXPECT_FALSE(node.hidden) << name.toStdString();
    }
    const ReaderApp::Node beside = t.named(u("Fotografia 2 de 8"));
    EXPECT_TRUE(!beside.iface || beside.hidden);
    ASSERT_TRUE(succeeded(t.driver().accessiblePress(QStringLiteral("EN, English"))));
    t.wait(ReaderApp::kSettleMs);
    EXPECT_EQ(t.state().idio.value_or(1), 2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ReaderShapes, ::testing::ValuesIn(kShapes), rows::ByLabel());

// Under an alert a finger reaches nothing of the app; neither does the reader.
TEST(ReaderUnderAlert, PressesNothingUnderIt) {
    ReaderApp t;
    t.enter(QStringLiteral("contactos"), false);
    // Directions with no position yet: the GPS alert.
    ASSERT_TRUE(succeeded(t.driver().accessiblePress(u("Direcções até ao atelier"))));
    t.wait(ReaderApp::kSettleMs);
    ASSERT_FALSE(t.driver().alert().isEmpty());
    const qsizetype urls = t.urls().size();
    const ReaderApp::Node call = t.named(QStringLiteral("Ligar para o atelier"));
    ASSERT_NE(call.iface, nullptr);
    EXPECT_FALSE(call.iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    call.iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(failureOf(t.driver().accessiblePress(QStringLiteral("Ligar para o atelier"))),
              QStringLiteral("an alert is showing: only its buttons can be pressed"));
    QTest::keyClick(&t.stageView(), Qt::Key_Return);
    t.wait(ReaderApp::kSettleMs);
    EXPECT_EQ(t.urls().size(), urls);
    // Once it is closed, the row calls.
    ASSERT_TRUE(t.driver().alertPress(0));
    ASSERT_TRUE(succeeded(t.driver().accessiblePress(QStringLiteral("Ligar para o atelier"))));
    t.wait(ReaderApp::kSettleMs);
    ASSERT_EQ(t.urls().size(), urls + 1);
    EXPECT_TRUE(t.urls().last().startsWith(QStringLiteral("tel:")));
}

// Tab and Shift+Tab walk the screen in reading order, Enter presses, the arrows step.
TEST(ReaderKeys, TabWalksTheScreenAndEnterPresses) {
    ReaderApp t;
    QStringList walked;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(&t.stageView(), Qt::Key_Tab);
        t.wait(ReaderApp::kSettleMs);
        walked.append(t.focusedName());
    }
    // The screen's heading had the focus first; Tab goes on from there, and wraps.
    QStringList order;
    for (const ReaderApp::Node &node : t.nodes()) {
        if (!node.hidden)
            order.append(node.name);
    }
    ASSERT_GE(order.size(), 3);
    EXPECT_EQ(walked.first(), order.at(1));
    QTest::keyClick(&t.stageView(), Qt::Key_Backtab);
    t.wait(ReaderApp::kSettleMs);
    EXPECT_EQ(t.focusedName(), walked.at(walked.size() - 2));

    ASSERT_TRUE(tabTo(t, u("Fotografias")));
    QTest::keyClick(&t.stageView(), Qt::Key_Right);
    t.wait(ReaderApp::kSettleMs);
    QTest::keyClick(&t.stageView(), Qt::Key_Right);
    t.wait(ReaderApp::kSettleMs);
    QTest::keyClick(&t.stageView(), Qt::Key_Left);
    t.wait(ReaderApp::kSettleMs);
    EXPECT_EQ(t.named(u("Fotografias")).iface->valueInterface()->currentValue().toInt(), 2);

    ASSERT_TRUE(tabTo(t, QStringLiteral("Menu")));
    QTest::keyClick(&t.stageView(), Qt::Key_Return);
    t.wait(ReaderApp::kSettleMs);
    EXPECT_EQ(t.state().o1, 1);
    ASSERT_TRUE(tabTo(t, u("Catálogo")));
    QTest::keyClick(&t.stageView(), Qt::Key_Space);
    t.wait(ReaderApp::kSettleMs);
    EXPECT_EQ(t.scene(), QStringLiteral("catalogo"));
    EXPECT_EQ(t.state().fotodrovel, 2);
}

// Tab goes into a scroll view's content and brings what it reaches into view; the view
// itself goes by the screen's name.
TEST(ReaderKeys, TabReachesARowOutOfViewAndBringsItIn) {
    ReaderApp t;
    t.enter(QStringLiteral("catalogo"), false);
    bool named = false;
    for (const ReaderApp::Node &node : t.nodes()) {
        if (node.role == QAccessible::Pane)
            named = node.name == u("Catálogo");
    }
    EXPECT_TRUE(named);
    const QString row = u("Nº 7.1, Terracota");
    ASSERT_TRUE(t.named(row).offscreen);
    ASSERT_TRUE(tabTo(t, row));
    EXPECT_FALSE(t.named(row).offscreen);
    QTest::keyClick(&t.stageView(), Qt::Key_Enter);
    t.wait(ReaderApp::kSettleMs);
    EXPECT_EQ(t.scene(), QStringLiteral("go71"));
}

} // namespace
