#include "platform/Accessibility.h"
#include "platform/DisplayObject.h"
#include "platform/Stage.h"
#include "tests/accessibility/ReaderApp.h"
#include "tests/support/RowName.h"
#include "tests/support/Succeeded.h"

#include <QAccessibleEvent>
#include <gtest/gtest.h>
#include <string>

namespace {

using rows::PrintTo;

QString u(const char *text) {
    return QString::fromUtf8(text);
}

// What the app told the reader: the event and the name of what it was about.
struct Told {
    QAccessible::Event type;
    QString name;
    // Filled for StateChanged events only. It marks which flags flipped, not their new values: a
    // switch going off has checked set here just as one going on does.
    QAccessible::State changed;
};

// A started app whose events to the reader are recorded.
class Reader : public ::testing::Test {
protected:
    void SetUp() override {
        t.app().rt().stage().accessibility().setObserver([this](const QAccessibleEvent &event) {
            Told told{event.type(), {}, {}};
            if (QAccessibleInterface *iface = event.accessibleInterface())
                told.name = iface->text(QAccessible::Name);
            if (event.type() == QAccessible::StateChanged)
                told.changed =
                    static_cast<const QAccessibleStateChangeEvent &>(event).changedStates();
            told_.append(told);
        });
    }
    void TearDown() override { t.app().rt().stage().accessibility().setObserver(nullptr); }

    // Presses by name, as a reader does, and lets the screen settle.
    void press(const QString &name) {
        ASSERT_TRUE(succeeded(t.driver().accessiblePress(name))) << name.toStdString();
        t.wait(ReaderApp::kSettleMs);
    }
    bool focusedOn(const QString &name) const {
        for (const Told &told : told_) {
            if (told.type == QAccessible::Focus && told.name == name)
                return true;
        }
        return false;
    }
    QList<Told> stateChanges(const QString &name) const {
        QList<Told> found;
        for (const Told &told : told_) {
            if (told.type == QAccessible::StateChanged && told.name == name)
                found.append(told);
        }
        return found;
    }

    ReaderApp t;
    QList<Told> told_;
};

struct JourneyRow {
    const char *label;
    bool english;
    const char *menu, *catalogue, *row, *model, *photo, *backToModel, *backToCatalogue;
};

const JourneyRow kJourneys[] = {
    {"pt", false, "Menu", "Catálogo", "Nº 7.1, Terracota", "Modelo 71", "Modelo 71, fotografia 3",
     "Voltar ao modelo 71", "Nº 7.1, Terracota, voltar ao catálogo"},
    {"en", true, "Menu", "Catalogue", "Nº 7.1, Terracotta", "Model 71", "Model 71, photograph 3",
     "Back to model 71", "Nº 7.1, Terracotta, back to the catalogue"},
};

// Reader is already a googletest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Journey : public Reader, public ::testing::WithParamInterface<JourneyRow> {};

// Home, the catalogue, a model, a photograph and back, by the reader's actions alone; every
// new screen is announced by its heading.
TEST_P(Journey, HomeToAPhotographAndBackByReaderActionsAlone) {
    const JourneyRow &row = GetParam();
    if (row.english) {
        press(QStringLiteral("EN, English"));
        EXPECT_TRUE(focusedOn(QStringLiteral("Home")));
    }
    press(u(row.menu));
    EXPECT_EQ(t.state().o1, 1);
    press(u(row.catalogue));
    EXPECT_EQ(t.scene(), QStringLiteral("catalogo"));
    EXPECT_TRUE(focusedOn(u(row.catalogue)));

    // Twelve rows down the column: out of view until the press brings it in.
    press(u(row.row));
    EXPECT_EQ(t.scene(), QStringLiteral("go71"));
    EXPECT_TRUE(focusedOn(u(row.model)));

    press(u(row.photo));
    EXPECT_EQ(t.scene(), QStringLiteral("fotografias"));
    EXPECT_EQ(t.state().go, 71);
    EXPECT_EQ(t.state().pic, 3);
    EXPECT_TRUE(focusedOn(u(row.photo)));
    const ReaderApp::Node photo = t.nodes().at(1);
    EXPECT_EQ(photo.role, QAccessible::Graphic);
    EXPECT_EQ(photo.name, u(row.photo));
    EXPECT_FALSE(photo.hidden);

    press(u(row.backToModel));
    EXPECT_EQ(t.scene(), QStringLiteral("go71"));
    press(u(row.backToCatalogue));
    EXPECT_EQ(t.scene(), QStringLiteral("catalogo"));
    // Back on the catalogue, the row of model 71 shows again.
    const ReaderApp::Node model = t.named(u(row.row));
    EXPECT_FALSE(model.offscreen);
    EXPECT_EQ(t.state().idio.value_or(1), row.english ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, Journey, ::testing::ValuesIn(kJourneys), rows::ByLabel());

// A reader cannot swipe: it steps the home slideshow through its page indicator, each step
// the swipe's own, and the slide it leaves showing becomes every other screen's background.
struct SlideStepRow {
    const char *label;
    bool english;
    const char *steps; // '+' a step ahead, '-' one back, 'f' a finger down on the slideshow
    int slide;         // the slide showing after them
    int told;          // how many new values the reader was told
};

// The slideshow starts on slide 1. "+++-" goes 2, 3, 4, 3: it ends on 3 with four values told.
// Nine steps ahead stop at 8 after seven changes, and the two left over tell nothing. A step back
// on the first slide, or any step while a finger is down, also changes and tells nothing.
const SlideStepRow kSlideSteps[] = {
    {"threeAheadOneBack", false, "+++-", 3, 4},
    {"threeAheadOneBackEnglish", true, "+++-", 3, 4},
    {"backAtTheFirstDoesNothing", false, "-", 1, 0},
    {"noStepPastTheLast", true, "+++++++++", 8, 7},
    {"aFingerDownOwnsTheSlideshow", false, "f+", 1, 0},
};

class SlideSteps : public Reader, public ::testing::WithParamInterface<SlideStepRow> {};

TEST_P(SlideSteps, TheIndicatorStepsTheSlidesAsSwipesDo) {
    const SlideStepRow &row = GetParam();
    if (row.english)
        press(QStringLiteral("EN, English"));
    const QString indicator = row.english ? QStringLiteral("Photographs") : u("Fotografias");
    const QString photograph =
        row.english ? QStringLiteral("Photograph %1 of 8") : QStringLiteral("Fotografia %1 de 8");
    told_.clear();
    for (const char *c = row.steps; *c; ++c) {
        if (*c == 'f') {
            ASSERT_TRUE(t.driver().press({t.W() / 2, t.H() / 3}));
            continue;
        }
        ASSERT_TRUE(succeeded(t.driver().accessibleStep(indicator, *c == '+' ? 1 : -1)));
        t.wait(ReaderApp::kSettleMs);
    }
    const ReaderApp::Node node = t.named(indicator);
    ASSERT_NE(node.iface, nullptr);
    EXPECT_EQ(node.role, QAccessible::Slider);
    EXPECT_EQ(node.iface->valueInterface()->currentValue().toInt(), row.slide);
    EXPECT_EQ(node.iface->text(QAccessible::Value), photograph.arg(row.slide));
    qsizetype values = 0;
    for (const Told &told : told_)
        values += told.type == QAccessible::ValueChanged && told.name == indicator;
    EXPECT_EQ(values, row.told);
    // The slide it names is the one that shows, and the only one.
    for (int n = 1; n <= 8; ++n) {
        const ReaderApp::Node slide = t.named(photograph.arg(n));
        EXPECT_EQ(slide.iface && !slide.hidden, n == row.slide) << n;
    }

    if (std::string(row.steps).find('f') != std::string::npos)
        return;
    press(QStringLiteral("Menu"));
    press(row.english ? QStringLiteral("Catalogue") : u("Catálogo"));
    EXPECT_EQ(t.scene(), QStringLiteral("catalogo"));
    EXPECT_EQ(t.state().fotodrovel, row.slide);
}

INSTANTIATE_TEST_SUITE_P(Home, SlideSteps, ::testing::ValuesIn(kSlideSteps), rows::ByLabel());

TEST_F(Reader, TheIndicatorTakesAValueAStepAtATime) {
    QAccessibleValueInterface *value = t.named(u("Fotografias")).iface->valueInterface();
    ASSERT_NE(value, nullptr);
    // The range is that of the slides, so the value set is the slide number itself: 5 must show
    // the fifth photograph.
    EXPECT_EQ(value->minimumValue().toInt(), 1);
    EXPECT_EQ(value->maximumValue().toInt(), 8);
    value->setCurrentValue(5);
    t.wait(ReaderApp::kSettleMs);
    EXPECT_EQ(value->currentValue().toInt(), 5);
    EXPECT_FALSE(t.named(u("Fotografia 5 de 8")).hidden);
    value->setCurrentValue(99); // as far as it goes
    t.wait(ReaderApp::kSettleMs);
    EXPECT_EQ(value->currentValue().toInt(), 8);
}

TEST_F(Reader, LanguageSwitchAnnouncesTheScreenInTheNewLanguage) {
    t.enter(QStringLiteral("catalogo"), false);
    told_.clear();
    press(QStringLiteral("EN, English"));
    EXPECT_TRUE(focusedOn(QStringLiteral("Catalogue")));
    EXPECT_EQ(t.view()->text(QAccessible::Name), QStringLiteral("Catalogue"));
    EXPECT_TRUE(t.named(QStringLiteral("EN, English")).iface->state().checked);
    EXPECT_FALSE(t.named(u("PT, Português")).iface->state().checked);
    // The focus sits on the heading, first in the view.
    QAccessibleInterface *focus = t.view()->focusChild();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->role(), QAccessible::Heading);
    EXPECT_EQ(focus->text(QAccessible::Name), QStringLiteral("Catalogue"));
}

TEST_F(Reader, SimulatorSwitchesAnnounceTheirState) {
    t.enter(QStringLiteral("drovels"), false);
    told_.clear();
    press(QStringLiteral("Masculino"));
    // Just one change, the switch going on. The flag checked below says that it flipped, and the
    // line after reads where it now stands.
    ASSERT_EQ(stateChanges(QStringLiteral("Masculino")).size(), 1);
    EXPECT_TRUE(stateChanges(QStringLiteral("Masculino")).first().changed.checked);
    EXPECT_TRUE(t.named(QStringLiteral("Masculino")).iface->state().checked);

    press(QStringLiteral("Feminino"));
    // One goes on, the other off: both are told.
    EXPECT_EQ(stateChanges(QStringLiteral("Feminino")).size(), 1);
    // The list is not cleared between the presses, so this counts both of its changes: on with the
    // first press, off with the second.
    EXPECT_EQ(stateChanges(QStringLiteral("Masculino")).size(), 2);
    EXPECT_TRUE(t.named(QStringLiteral("Feminino")).iface->state().checked);
    EXPECT_FALSE(t.named(QStringLiteral("Masculino")).iface->state().checked);
    // The question each answers.
    EXPECT_EQ(t.named(QStringLiteral("Feminino")).iface->text(QAccessible::Description),
              u("Género"));
}

TEST_F(Reader, TheMenuButtonSaysWhetherTheMenuIsOpen) {
    const ReaderApp::Node menu = t.named(QStringLiteral("Menu"));
    EXPECT_TRUE(menu.iface->state().expandable);
    EXPECT_FALSE(menu.iface->state().expanded);
    // A closed menu's buttons stay in the tree, marked hidden, so named() still finds them.
    EXPECT_TRUE(t.named(u("Catálogo")).hidden);
    press(QStringLiteral("Menu"));
    EXPECT_TRUE(t.named(QStringLiteral("Menu")).iface->state().expanded);
    // Counted before the second press, which would add the change made by closing.
    ASSERT_EQ(stateChanges(QStringLiteral("Menu")).size(), 1);
    EXPECT_TRUE(stateChanges(QStringLiteral("Menu")).first().changed.expanded);
    EXPECT_FALSE(t.named(u("Catálogo")).hidden);
    press(QStringLiteral("Menu"));
    EXPECT_FALSE(t.named(QStringLiteral("Menu")).iface->state().expanded);
    EXPECT_TRUE(t.named(u("Catálogo")).hidden);
}

TEST_F(Reader, MovingToContentOutOfViewScrollsItIn) {
    t.enter(QStringLiteral("catalogo"), false);
    ReaderApp::Node column;
    for (const ReaderApp::Node &n : t.nodes()) {
        if (n.role == QAccessible::Pane && !column.iface)
            column = n;
    }
    ASSERT_NE(column.iface, nullptr);
    EXPECT_GT(column.iface->childCount(), 12);
    QAccessibleValueInterface *position = column.iface->valueInterface();
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->currentValue().toDouble(), 0);
    EXPECT_GT(position->maximumValue().toDouble(), 0);

    const ReaderApp::Node last = t.named(u("Nº 10, Floresta"));
    EXPECT_TRUE(last.offscreen);
    EXPECT_FALSE(last.hidden);
    t.moveTo(last);
    EXPECT_FALSE(t.named(u("Nº 10, Floresta")).offscreen);
    EXPECT_TRUE(t.named(u("Nº 10, Floresta")).iface->state().focused);
    EXPECT_GT(position->currentValue().toDouble(), 0);
    EXPECT_TRUE(t.named(u("Fotografia da colecção Velumbra")).offscreen);

    // A page up brings the content down again, and no further than its top.
    for (int page = 0; page < 20; ++page) {
        column.iface->actionInterface()->doAction(QAccessibleActionInterface::scrollUpAction());
        t.wait(ReaderApp::kSettleMs);
    }
    EXPECT_EQ(position->currentValue().toDouble(), 0);
    EXPECT_FALSE(t.named(u("Fotografia da colecção Velumbra")).offscreen);
}

TEST_F(Reader, AControlOutOfViewIsPressedWhereItComesIntoView) {
    t.enter(QStringLiteral("catalogo"), true);
    const ReaderApp::Node last = t.named(QStringLiteral("Nº 10, Forest"));
    ASSERT_TRUE(last.offscreen);
    // No move first: the press alone.
    last.iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    t.wait(ReaderApp::kSettleMs);
    EXPECT_EQ(t.scene(), QStringLiteral("go10"));
}

TEST_F(Reader, AFadedOutControlIsHiddenAndCannotBePressed) {
    t.enter(QStringLiteral("catalogo"), false);
    tl::DisplayObject *home = t.find(QStringLiteral("home"));
    ASSERT_NE(home, nullptr);
    home->setOpacity(0);
    const ReaderApp::Node node = t.named(u("Menu, Início"));
    ASSERT_EQ(node.role, QAccessible::Button);
    EXPECT_TRUE(node.hidden);
    EXPECT_EQ(failureOf(t.driver().accessiblePress(u("Menu, Início"))),
              u("\"Menu, Início\" is not a control showing now"));
    EXPECT_EQ(t.scene(), QStringLiteral("catalogo"));
}

TEST_F(Reader, AJustifiedParagraphIsOneText) {
    t.enter(QStringLiteral("origem"), false);
    int paragraphs = 0;
    for (const ReaderApp::Node &n : t.nodes()) {
        // More than ten spaces means at least twelve words when they are singly spaced, which sets
        // a paragraph apart from a heading.
        if (n.role == QAccessible::StaticText && n.name.count(QLatin1Char(' ')) > 10)
            ++paragraphs;
        // No word of a paragraph on its own: every text is a heading-sized phrase or more.
        if (n.role == QAccessible::StaticText) {
            // A single word passes only if it is longer than 12 characters, which leaves room for
            // a long one-word title.
            EXPECT_TRUE(n.name.contains(QLatin1Char(' ')) || n.name.size() > 12)
                << n.name.toStdString();
        }
    }
    // Without this the test would pass on a screen that listed no paragraph at all.
    EXPECT_GT(paragraphs, 0);
}

} // namespace
