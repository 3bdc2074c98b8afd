#include "platform/Panel.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/support/TestApp.h"

#include <QTest>
#include <gtest/gtest.h>

// The system's back key (Android's Back, Escape in the desktop window) through the real view:
// it does what the screen's own back control does, opens the hub from an About page, goes home
// from a section hub, closes the section menu where home shows it open (as the home button
// would), and leaves the app only from home with the menu closed.

namespace {

// The section menu on home as the key arrives.
enum class Menu { Closed, Open, Dropping };

struct Step {
    const char *from;
    const char *to; // "" where the app is left
    Menu menu = Menu::Closed;
};

struct Row {
    Step step;
    Qt::Key key;
};

void PrintTo(const Row &row, std::ostream *os) {
    *os << row.step.from << (row.step.menu == Menu::Open       ? " menu open"
                             : row.step.menu == Menu::Dropping ? " menu dropping"
                                                               : "")
        << (row.key == Qt::Key_Back ? " Back" : " Escape");
}

class BackKey : public ::testing::TestWithParam<Row> {};

TEST_P(BackKey, StepsBackAsTheScreenDoes) {
    const Row row = GetParam();
    TestApp t;
    // The gallery shows photograph 3 of model 71, opened from its page.
    t.state().go = 71;
    t.state().pic = 3;
    t.state().fotodrovel = 2;
    t.go(QStringLiteral("go71"));
    t.go(QString::fromLatin1(row.step.from));
    ASSERT_EQ(t.scene(), QString::fromLatin1(row.step.from));
    tl::StageView &view = t.app().rt().stage().view();
    ASSERT_TRUE(view.isVisible());
    if (row.step.menu != Menu::Closed) {
        t.tap(t.find(QStringLiteral("home")));
        t.wait(row.step.menu == Menu::Open ? 300 : 100);
        ASSERT_EQ(t.state().o1, 1);
    }

    QTest::keyClick(&view, row.key);
    t.wait(500);

    if (*row.step.to) {
        EXPECT_EQ(t.scene(), QString::fromLatin1(row.step.to));
        EXPECT_TRUE(view.isVisible()) << "the window stays";
        if (row.step.menu != Menu::Closed) {
            EXPECT_EQ(t.state().o1, 0);
            auto *panel = static_cast<tl::Panel *>(t.find(QStringLiteral("panel")));
            ASSERT_NE(panel, nullptr);
            EXPECT_NEAR(panel->bottomEdge(), 0, 1e-9) << "the menu is back above the screen";
            // Closed, the next press leaves the app.
            QTest::keyClick(&view, row.key);
            t.wait(500);
            EXPECT_FALSE(view.isVisible()) << "the second press leaves the app";
        }
    } else {
        EXPECT_EQ(t.scene(), QString::fromLatin1(row.step.from));
        EXPECT_FALSE(view.isVisible()) << "the window stays";
    }
}

// Held down, the key repeats: one step back all the same.
TEST(BackKey, AHeldKeyStepsOnce) {
    TestApp t;
    t.go(QStringLiteral("go1"));
    tl::StageView &view = t.app().rt().stage().view();
    QTest::keyPress(&view, Qt::Key_Escape);
    t.wait(100);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&view, &repeat);
        t.wait(100);
    }
    QTest::keyRelease(&view, Qt::Key_Escape);
    t.wait(100);
    EXPECT_EQ(t.scene(), QStringLiteral("catalogo"));
    EXPECT_TRUE(view.isVisible());
}

// The back control and the back key end in the same state: the catalogue back at the row
// that was touched.
TEST(BackKey, DoesWhatTheModelPageHeaderDoes) {
    TestApp t;
    t.go(QStringLiteral("catalogo"));
    t.state().zo = 420;
    t.go(QStringLiteral("go71"));
    QTest::keyClick(&t.app().rt().stage().view(), Qt::Key_Back);
    t.wait(500);
    ASSERT_EQ(t.scene(), QStringLiteral("catalogo"));
    EXPECT_EQ(t.state().zo, 420);
}

constexpr Step kSteps[] = {
    {"go1", "catalogo"},        {"go71", "catalogo"},     {"fotografias", "go71"},
    {"news1", "noticias"},      {"news9", "noticias"},    {"origem", "historia"},
    {"quemsomos", "historia"},  {"notas", "historia"},    {"contactos", "historia"},
    {"historia", "scene1"},     {"catalogo", "scene1"},   {"drovels", "scene1"},
    {"noticias", "scene1"},     {"scene1", ""},
    {"scene1", "scene1", Menu::Open},
    {"scene1", "scene1", Menu::Dropping},
};

std::vector<Row> rows() {
    std::vector<Row> all;
    for (const Qt::Key key : {Qt::Key_Back, Qt::Key_Escape}) {
        for (const Step &step : kSteps)
            all.push_back({step, key});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Scenes, BackKey, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row> &row) {
                             const Menu menu = row.param.step.menu;
                             return std::string(row.param.step.from) +
                                    (menu == Menu::Open       ? "MenuOpen"
                                     : menu == Menu::Dropping ? "MenuDropping"
                                                              : "") +
                                    (row.param.key == Qt::Key_Back ? "Back" : "Escape");
                         });

} // namespace
