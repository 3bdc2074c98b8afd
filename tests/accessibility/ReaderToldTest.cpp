// What the app tells a reader when the screen changes under it, through the real view on the
// manual clock: a client that keeps what it was told (as Orca does) hears of every object that
// begins or stops showing, every new name and state, what a list gained or lost, the value in
// words, and where its focus is once an alert has gone. (tests/accessibility/AtSpiTest.cpp
// checks the same through a real AT-SPI client where one can run.)
#include "platform/Accessibility.h"
#include "platform/AccessibleChildEvent.h"
#include "platform/Alerts.h"
#include "platform/DisplayObject.h"
#include "platform/ScrollView.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/accessibility/ReaderApp.h"
#include "tests/support/RowName.h"
#include "tests/support/Succeeded.h"

#include <QAccessibleEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using rows::PrintTo;

QString u(const char *text) {
    return QString::fromUtf8(text);
}

// One event as the reader heard it: what kind, and the name of what it was about.
struct Heard {
    QString kind;
    QString name;
    bool operator==(const Heard &) const = default;
};

QString kindOf(const QAccessibleEvent &event) {
    if (const auto *child = dynamic_cast<const tl::AccessibleChildEvent *>(&event))
        return child->added() ? QStringLiteral("child added") : QStringLiteral("child left");
    switch (event.type()) {
    case QAccessible::NameChanged:
        return QStringLiteral("renamed");
    case QAccessible::DescriptionChanged:
        return QStringLiteral("described");
    case QAccessible::ObjectShow:
        return QStringLiteral("shows");
    case QAccessible::ObjectHide:
        return QStringLiteral("hides");
    case QAccessible::ValueChanged:
        return QStringLiteral("value");
    case QAccessible::Focus:
        return QStringLiteral("focus");
    case QAccessible::StateChanged: {
        const QAccessible::State s =
            static_cast<const QAccessibleStateChangeEvent &>(event).changedStates();
        if (s.expanded)
            return QStringLiteral("expanded");
        if (s.checked)
            return QStringLiteral("checked");
        if (s.disabled)
            return QStringLiteral("disabled");
        return QStringLiteral("state");
    }
    default:
        return QStringLiteral("other");
    }
}

struct ToldRow {
    const char *label;
    const char *scene;
    bool english;
    std::function<void(ReaderApp &)> act;
    QList<Heard> heard;    // each of these, in any order among the rest
    QList<Heard> notHeard; // none of these
};

void press(ReaderApp &t, const QString &name) {
    ASSERT_TRUE(succeeded(t.driver().accessiblePress(name))) << name.toStdString();
    t.wait(ReaderApp::kSettleMs);
}

const QList<ToldRow> &rows() {
    static const QList<ToldRow> all{
        {"menuOpens",
         "scene1",
         false,
         [](ReaderApp &t) { press(t, QStringLiteral("Menu")); },
         {{"expanded", "Menu"},
          {"shows", u("História")},
          {"shows", u("Catálogo")},
          {"shows", u("My Tessaline, simulador de preços")},
          {"shows", u("Notícias")}},
         {}},
        {"menuClosesByAFinger",
         "scene1-menu",
         true,
         [](ReaderApp &t) {
             t.tap(ReaderApp::rectOf(t.named(QStringLiteral("Menu")).iface).center().x(),
                   ReaderApp::rectOf(t.named(QStringLiteral("Menu")).iface).center().y());
             t.wait(ReaderApp::kSettleMs);
         },
         {{"expanded", "Menu"}, {"hides", "About"}, {"hides", "News"}},
         {}},
        {"aSlideLeaves",
         "scene1",
         false,
         [](ReaderApp &t) {
             ASSERT_TRUE(succeeded(t.driver().accessibleStep(u("Fotografias"), 1)));
             t.wait(ReaderApp::kSettleMs);
         },
         {{"value", "Fotografias"},
          {"described", "Fotografias"},
          {"hides", u("Fotografia 1 de 8")},
          {"shows", u("Fotografia 2 de 8")}},
         {}},
        {"aSwipeTheReaderDidNotMake",
         "scene1",
         true,
         [](ReaderApp &t) {
             t.dragSlowly({t.W() * 0.8, t.H() / 2}, 0);
         },
         {},
         {{"hides", "Photograph 1 of 8"}}},
        {"aListScrollsByFocus",
         "catalogo",
         false,
         [](ReaderApp &t) { t.moveTo(t.named(u("Nº 10, Floresta"))); },
         {{"shows", u("Nº 10, Floresta")}, {"focus", u("Nº 10, Floresta")}},
         {}},
        {"aListScrollsByAFinger",
         "origem",
         false,
         [](ReaderApp &t) {
             t.dragSlowly({t.W() / 2, t.H() * 0.8}, -t.H() / 2);
         },
         {{"hides", QStringLiteral("O DROVEL BRIGANTINO")},
          {"shows", QStringLiteral("Quem Somos")}},
         {}},
        {"theLanguageSwitchesInPlace",
         "catalogo",
         false,
         [](ReaderApp &t) { press(t, QStringLiteral("EN, English")); },
         {{"renamed", "Catalogue"},
          {"child left", "Catalogue"},
          {"child added", "Catalogue"},
          {"focus", "Catalogue"}},
         {}},
        {"anAlertCoversTheApp",
         "drovels",
         false,
         [](ReaderApp &t) { press(t, QStringLiteral("Calcular")); },
         {{"disabled", QStringLiteral("Calcular")},
          {"hides", u("PT, Português")},
          {"disabled", u("PT, Português")}},
         {}},
        {"aRadioIsChosen",
         "drovels",
         true,
         [](ReaderApp &t) { press(t, QStringLiteral("Male")); },
         {{"checked", "Male"}},
         {{"checked", "Female"}}},
    };
    return all;
}

class ReaderTold : public ::testing::TestWithParam<ToldRow> {};

TEST_P(ReaderTold, OfWhatChangedUnderIt) {
    const ToldRow &row = GetParam();
    ReaderApp t;
    t.enter(QString::fromLatin1(row.scene), row.english);
    QList<Heard> heard;
    QList<QPair<QString, QAccessible::Id>> byObject;
    t.app().rt().stage().accessibility().setObserver([&](const QAccessibleEvent &event) {
        QAccessibleInterface *iface = event.accessibleInterface();
        heard.append({kindOf(event), iface ? iface->text(QAccessible::Name) : QString()});
        byObject.append({kindOf(event), iface ? QAccessible::uniqueId(iface) : 0});
    });
    row.act(t);
    t.app().rt().stage().accessibility().setObserver({});
    QStringList all;
    for (const Heard &h : heard)
        all.append(h.kind + QStringLiteral(": ") + h.name);
    for (const Heard &h : row.heard)
        EXPECT_TRUE(heard.contains(h)) << (h.kind + QStringLiteral(": ") + h.name).toStdString()
                                       << " not among " << all.join(" | ").toStdString();
    for (const Heard &h : row.notHeard)
        EXPECT_FALSE(heard.contains(h)) << (h.kind + QStringLiteral(": ") + h.name).toStdString();
    // Nothing told twice of one object in one go: each change once.
    for (qsizetype i = 0; i < byObject.size(); ++i) {
        if (byObject[i].first != QLatin1String("focus") && !byObject[i].first.startsWith("child")) {
            EXPECT_EQ(byObject.count(byObject[i]), 1) << all.at(i).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, ReaderTold, ::testing::ValuesIn(rows()), rows::ByLabel());

// Once an alert has gone, the reader is where it was, on the control: told so, and the
// window says it is not the one with the focus.
TEST(ReaderAfterAnAlert, IsBackOnTheControl) {
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "en" : "pt");
        ReaderApp t;
        t.enter(QStringLiteral("drovels"), english);
        const QString calculate = english ? QStringLiteral("Calculate") : u("Calcular");
        press(t, calculate);
        ASSERT_TRUE(t.app().rt().alerts().showing());
        QStringList focused;
        t.app().rt().stage().accessibility().setObserver([&focused](const QAccessibleEvent &event) {
            if (event.type() == QAccessible::Focus && event.accessibleInterface())
                focused.append(event.accessibleInterface()->text(QAccessible::Name));
        });
        ASSERT_TRUE(t.driver().alertPress(0));
        t.wait(ReaderApp::kSettleMs);
        t.app().rt().stage().accessibility().setObserver({});
        ASSERT_FALSE(focused.isEmpty());
        EXPECT_EQ(focused.last(), calculate);
        EXPECT_EQ(t.focusedName(), calculate);
        EXPECT_FALSE(t.view()->state().focused);
        EXPECT_TRUE(t.named(calculate).iface->state().focused);
        EXPECT_FALSE(t.named(calculate).iface->state().offscreen);
    }
}

// Where each object is, to the pixel: the screen's heading is the window's whole area, and no
// object is a pixel wider or taller than it is drawn.
TEST(ReaderExtents, AreWhatIsDrawn) {
    for (const QSize screen : {QSize(640, 1136), QSize(360, 800), QSize(428, 926)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        ReaderApp t(screen);
        const tl::StageView &view = t.app().rt().stage().view();
        const QList<ReaderApp::Node> nodes = t.nodes();
        ASSERT_FALSE(nodes.isEmpty());
        EXPECT_EQ(nodes.first().iface->rect(), QRect(view.mapToGlobal(QPoint(0, 0)), view.size()));
        const double scale = view.contentScale();
        for (const ReaderApp::Node &n : nodes) {
            const QRect r = n.iface->rect();
            EXPECT_LE(std::abs(r.width() - n.rect.width() * scale), 1.0) << n.name.toStdString();
            EXPECT_LE(std::abs(r.height() - n.rect.height() * scale), 1.0) << n.name.toStdString();
        }
    }
}

// The simulator's switches answer one question each: a group named by it holds them, and
// only them, so that a reader says "1 of 2".
TEST(ReaderGroups, HoldTheSwitchesOfOneQuestion) {
    ReaderApp t;
    t.enter(QStringLiteral("drovels"), false);
    QStringList groups;
    for (const ReaderApp::Node &n : t.nodes()) {
        if (n.role != QAccessible::Grouping)
            continue;
        groups.append(n.name);
        const QList<QAccessibleInterface *> held = ReaderApp::children(n.iface);
        ASSERT_GE(held.size(), 2) << n.name.toStdString();
        for (QAccessibleInterface *radio : held) {
            EXPECT_EQ(radio->role(), QAccessible::RadioButton) << n.name.toStdString();
            EXPECT_EQ(radio->parent()->text(QAccessible::Name), n.name);
            EXPECT_EQ(radio->text(QAccessible::Description), n.name);
        }
    }
    EXPECT_EQ(groups,
              (QStringList{u("Género"), QStringLiteral("Tipo do Tecido"),
                           QStringLiteral("Material da Gola"), QStringLiteral("Tamanhos")}));
}

} // namespace
