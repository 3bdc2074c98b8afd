// Home's section menu as a reader meets it: its four buttons right after the Menu button that
// drops it down (and so before the photograph under it), opened by a finger, a reader or a key,
// in both languages and on several shapes; Tab follows the same order; closing it brings a
// reader's focus that was inside it back to the Menu button. Through the real view and Qt's
// accessibility interfaces.
#include "platform/Accessibility.h"
#include "platform/DisplayObject.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/accessibility/ReaderApp.h"
#include "tests/support/RowName.h"

#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace {

using rows::PrintTo;

QString u(const char *text) {
    return QString::fromUtf8(text);
}

// What the view lists that shows, in its order, the heading first.
QStringList shownOrder(ReaderApp &t) {
    QStringList names;
    for (QAccessibleInterface *c : ReaderApp::children(t.view())) {
        if (!c->state().invisible)
            names.append(c->text(QAccessible::Name));
    }
    return names;
}

QStringList sectionNames(bool english) {
    return english ? QStringList{QStringLiteral("About"), QStringLiteral("Catalogue"),
                                 QStringLiteral("My Tessaline, price simulator"),
                                 QStringLiteral("News")}
                   : QStringList{u("História"), u("Catálogo"),
                                 u("My Tessaline, simulador de preços"), u("Notícias")};
}

void key(ReaderApp &t, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&t.stageView(), k, modifiers);
    t.wait(ReaderApp::kSettleMs);
}

// Tabs until the focus is on `name`; false if a whole round of the screen never gets there.
bool tabTo(ReaderApp &t, const QString &name) {
    for (int i = 0; i < 100; ++i) {
        key(t, Qt::Key_Tab);
        if (t.focusedName() == name)
            return true;
    }
    return false;
}

enum class Opener { Finger, Reader, EnterKey };

struct OpenRow {
    const char *label;
    bool english;
    Opener opener;
    QSize screen;
    int waitMs; // after the opening act: the menu still dropping, or settled
    int slides; // steps the slideshow takes first
};

const OpenRow kOpenRows[] = {
    {"pt_finger_phone", false, Opener::Finger, {640, 1136}, ReaderApp::kSettleMs, 0},
    {"en_finger_phone", true, Opener::Finger, {640, 1136}, ReaderApp::kSettleMs, 0},
    {"pt_reader_phone", false, Opener::Reader, {640, 1136}, ReaderApp::kSettleMs, 0},
    {"en_reader_phone", true, Opener::Reader, {640, 1136}, ReaderApp::kSettleMs, 0},
    {"pt_enter_phone", false, Opener::EnterKey, {640, 1136}, ReaderApp::kSettleMs, 0},
    {"en_enter_phone", true, Opener::EnterKey, {640, 1136}, ReaderApp::kSettleMs, 0},
    {"pt_dropping_phone", false, Opener::Finger, {640, 1136}, 80, 0},
    {"en_dropping_phone", true, Opener::Reader, {640, 1136}, 80, 0},
    {"pt_slide4_phone", false, Opener::Reader, {640, 1136}, ReaderApp::kSettleMs, 3},
    {"en_slide8_phone", true, Opener::Finger, {640, 1136}, ReaderApp::kSettleMs, 7},
    {"pt_slide2_r13", false, Opener::EnterKey, {1000, 1300}, ReaderApp::kSettleMs, 1},
    {"en_finger_r13", true, Opener::Finger, {1000, 1300}, ReaderApp::kSettleMs, 0},
    {"pt_reader_square", false, Opener::Reader, {1000, 1000}, ReaderApp::kSettleMs, 0},
    {"en_enter_tablet", true, Opener::EnterKey, {1536, 2048}, ReaderApp::kSettleMs, 0},
    {"pt_finger_tall", false, Opener::Finger, {1080, 2340}, ReaderApp::kSettleMs, 0},
};

class MenuOpen : public ::testing::TestWithParam<OpenRow> {
protected:
    MenuOpen()
        : t(GetParam().screen) {}

    void SetUp() override {
        const OpenRow &row = GetParam();
        t.enter(QStringLiteral("scene1"), row.english);
        const QString slideshow =
            row.english ? QStringLiteral("Photographs") : QStringLiteral("Fotografias");
        for (int i = 0; i < row.slides; ++i) {
            t.named(slideshow).iface->actionInterface()->doAction(
                QAccessibleActionInterface::increaseAction());
            t.wait(ReaderApp::kSettleMs);
        }
        closed = shownOrder(t);
        const ReaderApp::Node menu = t.named(QStringLiteral("Menu"));
        ASSERT_NE(menu.iface, nullptr);
        switch (row.opener) {
        case Opener::Finger:
            t.driver().tap(ReaderApp::rectOf(menu.iface).center());
            break;
        case Opener::Reader:
            t.moveTo(menu);
            t.named(QStringLiteral("Menu"))
                .iface->actionInterface()
                ->doAction(QAccessibleActionInterface::pressAction());
            break;
        case Opener::EnterKey:
            ASSERT_TRUE(tabTo(t, QStringLiteral("Menu")));
            QTest::keyClick(&t.stageView(), Qt::Key_Return);
            break;
        }
        t.wait(row.waitMs);
        ASSERT_EQ(t.state().o1, 1);
    }

    ReaderApp t;
    QStringList closed; // what showed before the menu opened
};

// The four buttons come right after the Menu button, left to right, and everything else
// keeps the order it had with the menu closed: the photograph and its indicator after them.
TEST_P(MenuOpen, ItsButtonsFollowTheMenuButton) {
    const QStringList open = shownOrder(t);
    const QStringList sections = sectionNames(GetParam().english);
    const qsizetype at = open.indexOf(QStringLiteral("Menu"));
    ASSERT_GE(at, 0) << open.join(" | ").toStdString();
    EXPECT_EQ(open.mid(at + 1, sections.size()), sections) << open.join(" | ").toStdString();
    QStringList rest = open;
    for (const QString &s : sections)
        rest.removeOne(s);
    EXPECT_EQ(rest, closed);
    const QString photo = (GetParam().english ? QStringLiteral("Photograph %1 of 8")
                                              : QStringLiteral("Fotografia %1 de 8"))
                              .arg(GetParam().slides + 1);
    // Under the top bar, the photograph comes after it on whichever slide, menu open or not.
    for (const QString &bar :
         {QStringLiteral("Menu"), sections.last(), QStringLiteral("Tessaline App"),
          u("PT, Português"), QStringLiteral("EN, English")}) {
        EXPECT_GT(open.indexOf(photo), open.indexOf(bar))
            << bar.toStdString() << ": " << open.join(" | ").toStdString();
    }
}

// Tab and Shift+Tab take the same way: from Menu through the four buttons to what follows.
TEST_P(MenuOpen, TabGoesFromTheMenuButtonIntoTheMenu) {
    const QStringList open = shownOrder(t);
    const QStringList sections = sectionNames(GetParam().english);
    const qsizetype at = open.indexOf(QStringLiteral("Menu"));
    ASSERT_GE(at, 0);
    ASSERT_LT(at + qsizetype(sections.size()) + 1, open.size());
    t.moveTo(t.named(QStringLiteral("Menu")));
    QStringList walked;
    for (qsizetype i = 0; i <= sections.size(); ++i) {
        key(t, Qt::Key_Tab);
        walked.append(t.focusedName());
    }
    EXPECT_EQ(walked, sections + QStringList{open.at(at + sections.size() + 1)});
    for (qsizetype i = 0; i <= sections.size(); ++i)
        key(t, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(t.focusedName(), QStringLiteral("Menu"));
}

// The relation itself, as Qt hands it on: the Menu button controls the four buttons.
TEST_P(MenuOpen, TheMenuButtonControlsItsButtons) {
    const ReaderApp::Node menu = t.named(QStringLiteral("Menu"));
    ASSERT_NE(menu.iface, nullptr);
    QStringList controlled;
    for (const auto &[iface, relation] : menu.iface->relations(QAccessible::Controlled)) {
        EXPECT_EQ(relation.toInt(), int(QAccessible::Controlled));
        controlled.append(iface->text(QAccessible::Name));
    }
    EXPECT_EQ(controlled, sectionNames(GetParam().english));
    EXPECT_TRUE(menu.iface->relations(QAccessible::Controller).isEmpty());
    for (const QString &name : sectionNames(GetParam().english)) {
        const ReaderApp::Node button = t.named(name);
        ASSERT_NE(button.iface, nullptr) << name.toStdString();
        const auto by = button.iface->relations(QAccessible::Controller);
        ASSERT_EQ(by.size(), 1) << name.toStdString();
        EXPECT_EQ(by.first().first->text(QAccessible::Name), QStringLiteral("Menu"));
        EXPECT_TRUE(button.iface->relations(QAccessible::Controlled).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Openers, MenuOpen, ::testing::ValuesIn(kOpenRows), rows::ByLabel());

enum class Closer { FingerOnMenu, BackKey, ReaderOnMenu };

struct CloseRow {
    const char *label;
    bool english;
    Closer closer;
    int focusAt; // where the reader's focus is: a section button (0 to 3), or -1 the photograph
    bool focusReturns; // to the Menu button
};

const CloseRow kCloseRows[] = {
    {"pt_finger_from_news", false, Closer::FingerOnMenu, 3, true},
    {"en_finger_from_about", true, Closer::FingerOnMenu, 0, true},
    {"pt_back_from_catalogue", false, Closer::BackKey, 1, true},
    {"en_back_from_simulator", true, Closer::BackKey, 2, true},
    {"pt_reader_on_menu", false, Closer::ReaderOnMenu, 2, true},
    {"en_back_from_photograph", true, Closer::BackKey, -1, false},
    {"pt_finger_from_photograph", false, Closer::FingerOnMenu, -1, false},
};

class MenuClose : public ::testing::TestWithParam<CloseRow> {};

// A closed menu's buttons are hidden: a reader left on one would be nowhere. It comes back
// to the Menu button, and Tab goes on from there past the closed menu; a focus elsewhere stays.
TEST_P(MenuClose, FocusInsideComesBackToTheMenuButton) {
    const CloseRow &row = GetParam();
    ReaderApp t;
    t.enter(QStringLiteral("scene1-menu"), row.english);
    const QString photo =
        row.english ? QStringLiteral("Photograph 1 of 8") : QStringLiteral("Fotografia 1 de 8");
    const QString start = row.focusAt < 0 ? photo : sectionNames(row.english).at(row.focusAt);
    t.moveTo(t.named(start));
    ASSERT_EQ(t.focusedName(), start);

    QList<QString> focusEvents;
    t.app().rt().stage().accessibility().setObserver([&](const QAccessibleEvent &event) {
        if (event.type() == QAccessible::Focus) {
            if (QAccessibleInterface *iface = event.accessibleInterface())
                focusEvents.append(iface->text(QAccessible::Name));
        }
    });
    switch (row.closer) {
    case Closer::FingerOnMenu:
        t.driver().tap(ReaderApp::rectOf(t.named(QStringLiteral("Menu")).iface).center());
        break;
    case Closer::BackKey:
        QTest::keyClick(&t.stageView(), Qt::Key_Escape);
        break;
    case Closer::ReaderOnMenu:
        t.readerPress(t.named(QStringLiteral("Menu")));
        break;
    }
    t.wait(ReaderApp::kSettleMs);
    t.app().rt().stage().accessibility().setObserver({});
    ASSERT_EQ(t.state().o1, 0);
    ASSERT_EQ(t.scene(), QStringLiteral("scene1"));

    if (!row.focusReturns) {
        EXPECT_EQ(t.focusedName(), start);
        EXPECT_TRUE(focusEvents.isEmpty());
        return;
    }
    EXPECT_EQ(t.focusedName(), QStringLiteral("Menu"));
    ASSERT_FALSE(focusEvents.isEmpty());
    EXPECT_EQ(focusEvents.last(), QStringLiteral("Menu"));
    const QStringList shown = shownOrder(t);
    const qsizetype at = shown.indexOf(QStringLiteral("Menu"));
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, shown.size());
    key(t, Qt::Key_Tab);
    EXPECT_EQ(t.focusedName(), shown.at(at + 1));
    EXPECT_FALSE(sectionNames(row.english).contains(t.focusedName()));
}

INSTANTIATE_TEST_SUITE_P(Closers, MenuClose, ::testing::ValuesIn(kCloseRows), rows::ByLabel());

// Elsewhere the home button goes home and opens nothing: the menu standing open under the
// top bar is read where it stands, after the bar, and nothing there is related to it.
TEST(MenuElsewhere, ReadWhereItStands) {
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "en" : "pt");
        ReaderApp t;
        t.enter(QStringLiteral("catalogo"), english);
        const QStringList shown = shownOrder(t);
        QStringList sections = sectionNames(english);
        // The section showing says so.
        sections[1] += english ? QStringLiteral(", current section") : u(", secção actual");
        const QString home = english ? QStringLiteral("Menu, Home") : u("Menu, Início");
        const qsizetype first = shown.indexOf(sections.first());
        ASSERT_GE(first, 0) << shown.join(" | ").toStdString();
        EXPECT_EQ(shown.mid(first, sections.size()), sections);
        for (const QString &bar : {home, QStringLiteral("Tessaline App"), u("PT, Português"),
                                   QStringLiteral("EN, English")}) {
            EXPECT_LT(shown.indexOf(bar), first) << bar.toStdString();
        }
        EXPECT_TRUE(t.named(home).iface->relations().isEmpty());
        EXPECT_TRUE(t.named(sections.first()).iface->relations().isEmpty());
    }
}

// A finger exploring the screen (VoiceOver's and TalkBack's touch) finds the buttons where the
// open menu shows them over the photograph, and the photograph there once it is closed.
TEST(MenuExplored, ByTouchTheOpenMenuSpeaksItsButtons) {
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "en" : "pt");
        ReaderApp t;
        t.enter(QStringLiteral("scene1-menu"), english);
        QList<QPoint> spots;
        for (const QString &name : sectionNames(english)) {
            const ReaderApp::Node button = t.named(name);
            ASSERT_NE(button.iface, nullptr) << name.toStdString();
            spots.append(button.iface->rect().center());
            QAccessibleInterface *hit = t.view()->childAt(spots.last().x(), spots.last().y());
            ASSERT_NE(hit, nullptr) << name.toStdString();
            EXPECT_EQ(hit->text(QAccessible::Name), name);
        }
        t.driver().tap(ReaderApp::rectOf(t.named(QStringLiteral("Menu")).iface).center());
        t.wait(ReaderApp::kSettleMs);
        ASSERT_EQ(t.state().o1, 0);
        const QString photo =
            english ? QStringLiteral("Photograph 1 of 8") : QStringLiteral("Fotografia 1 de 8");
        for (const QPoint &spot : spots) {
            QAccessibleInterface *hit = t.view()->childAt(spot.x(), spot.y());
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit->text(QAccessible::Name), photo);
        }
    }
}

} // namespace
