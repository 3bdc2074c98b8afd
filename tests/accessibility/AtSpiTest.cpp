// Every screen as a screen reader on a Linux desktop reads it: the app in a real X window,
// Qt's AT-SPI bridge on a real accessibility bus, and a client that keeps what it is told as
// Orca does (libatspi's cache, refreshed only by events). After each change (a language
// switch, a scroll by finger and by focus, the menu, the slideshow, an alert) what the client
// holds must be what it would read anew: an event the app failed to send shows as a stale
// name, state or list. The app runs on the manual clock; the client's questions are answered
// while the test waits for it.
#include "platform/Accessibility.h"
#include "platform/AccessibleObject.h"
#include "platform/Alerts.h"
#include "platform/DisplayObject.h"
#include "platform/SceneManager.h"
#include "platform/ScrollView.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/accessibility/AtSpiEnvironment.h"
#include "tests/accessibility/AtSpiReader.h"
#include "tests/accessibility/ReaderApp.h"

#include <QHash>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Guard only: how long the bridge may take to connect on a loaded machine.
constexpr int kConnectGuardMs = 60 * 1000;
constexpr int kSettleMs = ReaderApp::kSettleMs;

QString u(const char *text) {
    return QString::fromUtf8(text);
}

std::string s(const QString &text) {
    return text.toStdString();
}

// One screen: its scene, and what is done on it beside the language switch.
struct ScreenRow {
    const char *scene;
    bool scrolls = false;          // a list to move by finger and by focus
    bool slides = false;           // home: the menu and the slideshow
    const char *alertBy = nullptr; // the control whose press brings an alert up (pt name)
    bool switches = false;         // the simulator's question groups
};

void PrintTo(const ScreenRow &row, std::ostream *os) {
    *os << row.scene;
}

const ScreenRow kScreens[] = {
    {"scene1", false, true},
    {"historia"},
    {"origem", true},
    {"quemsomos", true},
    {"notas", true},
    {"contactos", false, false, "Direcções até ao atelier"},
    {"catalogo", true},
    {"go1", true},
    {"go2", true},
    {"go3", true},
    {"go4", true},
    {"go5", true},
    {"go6", true},
    {"go71", true},
    {"go72", true},
    {"go8", true},
    {"go91", true},
    {"go92", true},
    {"go10", true},
    {"fotografias"},
    {"drovels", true, false, "Calcular", true},
    {"noticias", true},
    {"news1"},
    {"news2"},
    {"news3"},
    {"news4"},
    {"news5"},
    {"news9"},
    {"news16"},
    {"news17"},
    {"news18"},
};

class AtSpiScreen : public ::testing::TestWithParam<ScreenRow> {
protected:
    void SetUp() override {
        if (!AtSpiEnvironment::unavailable().isEmpty())
            GTEST_SKIP() << "no desktop for a screen reader: "
                         << s(AtSpiEnvironment::unavailable());
        t = std::make_unique<ReaderApp>(AtSpiEnvironment::kWindow);
        if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, kConnectGuardMs))
            GTEST_SKIP() << "Qt's AT-SPI bridge did not connect to the accessibility bus";
        const QString why = reader.start();
        if (!why.isEmpty())
            GTEST_SKIP() << "no AT-SPI client: " << s(why);
        // The bridge sends only what a client listens for, and learns that from the
        // registry as its events come: until an event of ours reaches the client.
        bool heard = false;
        for (int round = 0; round < 1000 && !heard; ++round) {
            QAccessibleEvent probe(&view(), QAccessible::NameChanged);
            a11y().send(probe);
            for (const AtSpiReader::Event &e : reader.sync())
                heard = heard || e.source == windowPath();
        }
        ASSERT_TRUE(heard) << "the client never heard the app";
    }

    void TearDown() override { t.reset(); }

    tl::StageView &view() { return t->app().rt().stage().view(); }
    tl::Accessibility &a11y() { return t->app().rt().stage().accessibility(); }
    QString windowPath() { return AtSpiReader::pathOf(t->view()); }
    static QString pathOf(QAccessibleInterface *iface) { return AtSpiReader::pathOf(iface); }
    QString pathNamed(const QString &name) {
        const ReaderApp::Node node = t->named(name);
        return node.iface ? pathOf(node.iface) : QString();
    }
    bool english() const { return t->state().idio.value_or(1) == 2; }

    // Lets what was done run out on the clock, then takes what the client heard.
    QList<AtSpiReader::Event> settle(int ms = kSettleMs) {
        t->wait(ms);
        return reader.sync();
    }

    // What the client holds is what it reads anew, and that is what the app shows; every
    // object's place is where the app draws it, to the pixel.
    void expectCurrent(const QString &when) {
        SCOPED_TRACE(s(QStringLiteral("%1, %2").arg(GetParam().scene, when)));
        const AtSpiReader::Snapshot snap = reader.snapshot(windowPath());
        ASSERT_FALSE(snap.fresh.isEmpty()) << "the client finds no window";
        QHash<QString, AtSpiReader::Node> cached;
        for (const AtSpiReader::Node &n : snap.cached)
            cached.insert(n.path, n);
        QSet<QString> fresh;
        for (const AtSpiReader::Node &n : snap.fresh) {
            fresh.insert(n.path);
            const auto held = cached.constFind(n.path);
            if (held == cached.cend()) {
                ADD_FAILURE() << "the client does not hold \"" << s(n.name) << "\" (" << s(n.role)
                              << ")";
                continue;
            }
            EXPECT_EQ(held->name, n.name) << s(n.path);
            EXPECT_EQ(held->description, n.description) << s(n.name);
            EXPECT_EQ(held->states, n.states) << s(n.name);
            EXPECT_EQ(held->children, n.children) << s(n.name);
            expectAsShown(n);
        }
        for (const AtSpiReader::Node &n : snap.cached)
            EXPECT_TRUE(fresh.contains(n.path))
                << "the client still holds \"" << s(n.name) << "\", which is gone";
    }

    // One object as read anew against the app's own interfaces and its place on screen.
    void expectAsShown(const AtSpiReader::Node &n) {
        const QAccessible::Id id = n.path.section(QLatin1Char('/'), -1).toUInt();
        QAccessibleInterface *iface = QAccessible::accessibleInterface(id);
        ASSERT_NE(iface, nullptr) << s(n.name);
        EXPECT_EQ(n.name, iface->text(QAccessible::Name));
        const QAccessible::State state = iface->state();
        EXPECT_EQ(n.has("showing"), !state.invisible && !state.offscreen) << s(n.name);
        auto *object = dynamic_cast<tl::AccessibleObject *>(iface);
        if (!object) {
            // The window: where the view is on the screen.
            ASSERT_TRUE(n.extents.has_value());
            EXPECT_EQ(*n.extents, QRect(view().mapToGlobal(QPoint(0, 0)), view().size()));
            return;
        }
        // Content units to the window's pixels, each edge to its nearest pixel.
        const QRectF r = a11y().rectOf(object->displayObject());
        const QPoint origin = view().viewport()->mapToGlobal(QPoint(0, 0));
        const QPointF a = view().toViewport(r.topLeft());
        const QPointF b = view().toViewport(r.bottomRight());
        const QRect expected(origin + QPoint(qRound(a.x()), qRound(a.y())),
                             origin + QPoint(qRound(b.x()), qRound(b.y())) - QPoint(1, 1));
        // Qt's bridge gives what has no area no place at all.
        if (expected.isEmpty())
            return;
        ASSERT_TRUE(n.extents.has_value()) << s(n.name);
        EXPECT_EQ(*n.extents, expected) << s(n.name);
    }

    static bool has(const QList<AtSpiReader::Event> &events, const QString &type,
                    const QString &source, std::optional<int> detail1 = std::nullopt) {
        for (const AtSpiReader::Event &e : events) {
            if (e.type == type && e.source == source && (!detail1 || e.detail1 == *detail1))
                return true;
        }
        return false;
    }

    // By the frame's toggle, through AT-SPI; where the frame lies under a full-screen picture
    // (the gallery, the clippings) the screen is left and come back to in the other language.
    void switchLanguage() {
        const bool toEnglish = !english();
        const QString heading = pathOf(t->nodes().first().iface);
        const QString before = t->nodes().first().name;
        const ReaderApp::Node toggle =
            t->named(toEnglish ? QStringLiteral("EN, English") : u("PT, Português"));
        ASSERT_NE(toggle.iface, nullptr);
        const bool inPlace = !toggle.hidden;
        if (inPlace) {
            ASSERT_TRUE(reader.press(pathOf(toggle.iface)));
        } else {
            t->enter(QString::fromLatin1(GetParam().scene), toEnglish);
        }
        const QList<AtSpiReader::Event> events = settle();
        ASSERT_EQ(english(), toEnglish);
        if (inPlace) {
            // The screen's heading is the same object under its new name: renamed, with an
            // event.
            ASSERT_EQ(pathOf(t->nodes().first().iface), heading);
            if (t->nodes().first().name != before) {
                EXPECT_TRUE(
                    has(events, QStringLiteral("object:property-change:accessible-name"), heading))
                    << "the heading was renamed silently";
            }
        }
        // The build replaced what the window lists.
        EXPECT_TRUE(has(events, QStringLiteral("object:children-changed:remove"), windowPath()));
        EXPECT_TRUE(has(events, QStringLiteral("object:children-changed:add"), windowPath()));
        expectCurrent(toEnglish ? QStringLiteral("in English") : QStringLiteral("in Portuguese"));
    }

    // The first scroll view the screen has, and its nodes.
    tl::ScrollView *scrollView() {
        for (const ReaderApp::Node &n : t->nodes()) {
            if (n.role == QAccessible::Pane)
                return static_cast<tl::ScrollView *>(
                    dynamic_cast<tl::AccessibleObject *>(n.iface)->displayObject());
        }
        return nullptr;
    }

    void scrollByFingerAndFocus() {
        tl::ScrollView *scroll = scrollView();
        ASSERT_NE(scroll, nullptr);
        const QRectF port = scroll->sceneBoundingRect();
        t->dragSlowly(QPointF(port.center().x(), port.bottom() - 10), -port.height() / 2);
        settle();
        expectCurrent(QStringLiteral("scrolled by a finger"));
        // The last node of the list, by the reader's focus: the list brings it into view.
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(scroll);
        ASSERT_GT(list->childCount(), 0);
        QAccessibleInterface *last = list->child(list->childCount() - 1);
        ASSERT_TRUE(reader.grabFocus(pathOf(last)));
        const QList<AtSpiReader::Event> events = settle();
        EXPECT_TRUE(has(events, QStringLiteral("focus:"), pathOf(last)));
        EXPECT_FALSE(last->state().offscreen);
        expectCurrent(QStringLiteral("scrolled by the reader's focus"));
    }

    void menuAndSlides() {
        const QString menu = pathNamed(QStringLiteral("Menu"));
        ASSERT_FALSE(menu.isEmpty());
        ASSERT_TRUE(reader.press(menu));
        QList<AtSpiReader::Event> events = settle();
        EXPECT_TRUE(has(events, QStringLiteral("object:state-changed:expanded"), menu, 1))
            << "the menu's opening was not announced";
        expectCurrent(QStringLiteral("menu open"));
        ASSERT_TRUE(reader.press(menu));
        events = settle();
        EXPECT_TRUE(has(events, QStringLiteral("object:state-changed:expanded"), menu, 0))
            << "the menu's closing was not announced";
        expectCurrent(QStringLiteral("menu closed"));

        // Two slides on, through the page indicator's first action (Increase).
        const QString photos =
            pathNamed(english() ? QStringLiteral("Photographs") : QStringLiteral("Fotografias"));
        ASSERT_FALSE(photos.isEmpty());
        for (int slide = 2; slide <= 3; ++slide) {
            ASSERT_TRUE(reader.press(photos));
            events = settle();
            EXPECT_TRUE(
                has(events, QStringLiteral("object:property-change:accessible-value"), photos));
            EXPECT_TRUE(has(events, QStringLiteral("object:property-change:accessible-description"),
                            photos));
            expectCurrent(QStringLiteral("slide %1").arg(slide));
            const AtSpiReader::Snapshot snap = reader.snapshot(windowPath());
            for (const AtSpiReader::Node &n : snap.cached) {
                if (n.path != photos)
                    continue;
                // The value as words, where a reader finds it, and as the number.
                EXPECT_EQ(n.description, (english() ? QStringLiteral("Photograph %1 of 8")
                                                    : QStringLiteral("Fotografia %1 de 8"))
                                             .arg(slide));
                EXPECT_EQ(n.value, slide);
            }
        }
    }

    // Each question's switches in a group of their own, named by it: "1 of 2".
    void switchesInGroups() {
        const AtSpiReader::Snapshot snap = reader.snapshot(windowPath());
        QHash<QString, AtSpiReader::Node> byPath;
        for (const AtSpiReader::Node &n : snap.cached)
            byPath.insert(n.path, n);
        int groups = 0;
        for (const AtSpiReader::Node &n : snap.cached) {
            const bool holdsRadios =
                !n.children.isEmpty() &&
                std::all_of(n.children.cbegin(), n.children.cend(), [&](const QString &c) {
                    return byPath.value(c).role == QLatin1String("radio-button");
                });
            if (!holdsRadios)
                continue;
            ++groups;
            EXPECT_EQ(n.role, QStringLiteral("panel")) << s(n.name);
            EXPECT_FALSE(n.name.isEmpty());
            for (const QString &c : n.children)
                EXPECT_EQ(byPath.value(c).description, n.name) << s(byPath.value(c).name);
        }
        EXPECT_EQ(groups, 4);
    }

    void alertAndBack(const QString &by) {
        ReaderApp::Node control = t->named(by);
        ASSERT_NE(control.iface, nullptr) << s(by);
        const QString path = pathOf(control.iface);
        ASSERT_TRUE(reader.grabFocus(path));
        ASSERT_TRUE(reader.press(path));
        settle();
        ASSERT_TRUE(t->app().rt().alerts().showing());
        expectCurrent(QStringLiteral("under an alert"));
        const AtSpiReader::Snapshot under = reader.snapshot(windowPath());
        for (const AtSpiReader::Node &n : under.cached) {
            if (n.path != windowPath()) {
                EXPECT_FALSE(n.has("showing")) << s(n.name) << " shows under the alert";
            }
        }
        // A finger on the alert's button; the reader is back on the control.
        ASSERT_TRUE(t->driver().alertPress(0));
        const QList<AtSpiReader::Event> events = settle();
        ASSERT_FALSE(t->app().rt().alerts().showing());
        QString lastFocus;
        for (const AtSpiReader::Event &e : events) {
            if (e.type == QLatin1String("focus:")) {
                lastFocus = e.source;
                EXPECT_NE(e.source, windowPath()) << "the reader was told the window has the focus";
            }
        }
        EXPECT_EQ(lastFocus, path) << "the reader was not taken back to \"" << s(by) << "\"";
        expectCurrent(QStringLiteral("after the alert"));
    }

    std::unique_ptr<ReaderApp> t;
    AtSpiReader reader;
};

TEST_P(AtSpiScreen, StaysCurrentForAReaderThatKeepsWhatItIsTold) {
    const ScreenRow &row = GetParam();
    t->enter(QString::fromLatin1(row.scene), false);
    settle();
    expectCurrent(QStringLiteral("entered"));
    switchLanguage();
    if (row.scrolls)
        scrollByFingerAndFocus();
    if (row.slides)
        menuAndSlides();
    switchLanguage();
    if (row.switches)
        switchesInGroups();
    if (row.alertBy)
        alertAndBack(u(row.alertBy));
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, AtSpiScreen, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenRow> &row) {
                             return std::string(row.param.scene);
                         });

// The table is every screen the app has.
TEST(AtSpiScreens, AreEveryScene) {
    ReaderApp t(AtSpiEnvironment::kWindow);
    QSet<QString> listed;
    for (const ScreenRow &row : kScreens)
        listed.insert(QString::fromLatin1(row.scene));
    const QStringList scenes = t.app().rt().scenes().names();
    EXPECT_EQ(listed, QSet<QString>(scenes.cbegin(), scenes.cend()));
}

} // namespace
