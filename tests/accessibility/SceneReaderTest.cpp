#include "platform/SceneManager.h"
#include "tests/accessibility/ReaderApp.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// One screen in one language: what its heading says and one control it must have (a name,
// or the start of names when `prefix`).
struct SceneRow {
    const char *scene;
    bool english;
    const char *title;
    const char *control;
    bool prefix = false;
};

void PrintTo(const SceneRow &row, std::ostream *os) {
    *os << row.scene << (row.english ? " en" : " pt");
}

// Every scene, both languages. Home twice: as it starts (menu closed) and with its menu open.
const SceneRow kScenes[] = {
    {"scene1", false, "Início", "Menu"},
    {"scene1", true, "Home", "Menu"},
    {"scene1-menu", false, "Início", "My Tessaline, simulador de preços"},
    {"scene1-menu", true, "Home", "My Tessaline, price simulator"},
    {"historia", false, "História", "Quem Somos"},
    {"historia", true, "About", "Who are we"},
    {"origem", false, "Origem", "Origem, fechar"},
    {"origem", true, "Origin", "Origin, close"},
    {"quemsomos", false, "Quem Somos", "Quem Somos, fechar"},
    {"quemsomos", true, "Who are we", "Who are we, close"},
    {"notas", false, "Sobre", "Sobre, fechar"},
    {"notas", true, "About", "About, close"},
    {"contactos", false, "Contactos", "Ligar para o atelier"},
    {"contactos", true, "Contacts", "Call the atelier"},
    {"catalogo", false, "Catálogo", "Nº 7.1, Terracota"},
    {"catalogo", true, "Catalogue", "Nº 7.1, Terracotta"},
    {"go1", false, "Modelo 1", "Modelo 1, fotografia 7"},
    {"go1", true, "Model 1", "Model 1, photograph 7"},
    {"go2", false, "Modelo 2", "Modelo 2, fotografia 1"},
    {"go2", true, "Model 2", "Model 2, photograph 1"},
    {"go3", false, "Modelo 3", "Modelo 3, fotografia 6"},
    {"go3", true, "Model 3", "Model 3, photograph 6"},
    {"go4", false, "Modelo 4", "Nº 4, Marinho, voltar ao catálogo"},
    {"go4", true, "Model 4", "Nº 4, Navy, back to the catalogue"},
    {"go5", false, "Modelo 5", "Modelo 5, fotografia 2"},
    {"go5", true, "Model 5", "Model 5, photograph 2"},
    {"go6", false, "Modelo 6", "Modelo 6, fotografia 6"},
    {"go6", true, "Model 6", "Model 6, photograph 6"},
    {"go71", false, "Modelo 71", "Modelo 71, fotografia 3"},
    {"go71", true, "Model 71", "Model 71, photograph 3"},
    {"go72", false, "Modelo 72", "Modelo 72, fotografia 2"},
    {"go72", true, "Model 72", "Model 72, photograph 2"},
    {"go8", false, "Modelo 8", "Modelo 8, fotografia 1"},
    {"go8", true, "Model 8", "Model 8, photograph 1"},
    {"go91", false, "Modelo 91", "Modelo 91, fotografia 4"},
    {"go91", true, "Model 91", "Model 91, photograph 4"},
    {"go92", false, "Modelo 92", "Modelo 92, fotografia 1"},
    {"go92", true, "Model 92", "Model 92, photograph 1"},
    {"go10", false, "Modelo 10", "Modelo 10, fotografia 8"},
    {"go10", true, "Model 10", "Model 10, photograph 8"},
    {"fotografias", false, "Modelo 71, fotografia 3", "Voltar ao modelo 71"},
    {"fotografias", true, "Model 71, photograph 3", "Back to model 71"},
    {"drovels", false, "Simulador", "80% Lã + 20% Caxemira"},
    {"drovels", true, "Price simulator", "80% Wool + 20% Cashmere"},
    {"noticias", false, "Notícias", "Abrir o recorte: ", true},
    {"noticias", true, "News", "Open the clipping: ", true},
    {"news1", false, "Moda com raízes", "Repor o recorte"},
    {"news1", true, "Moda com raízes", "Reset the clipping"},
    {"news2", false, "A primeira apresentação da marca Tessaline", "Voltar às notícias"},
    {"news2", true, "A primeira apresentação da marca Tessaline", "Back to the news"},
    {"news3", false, "Tessaline no semanário", "Repor o recorte"},
    {"news3", true, "Tessaline no semanário", "Reset the clipping"},
    {"news4", false, "A tradição renovada", "Voltar às notícias"},
    {"news4", true, "A tradição renovada", "Back to the news"},
    {"news5", false, "Trajes tradicionais", "Repor o recorte"},
    {"news5", true, "Trajes tradicionais", "Reset the clipping"},
    {"news9", false, "O traje regional na imprensa", "Voltar às notícias"},
    {"news9", true, "O traje regional na imprensa", "Back to the news"},
    {"news16", false, "Tessaline vence o Prémio Iniciativa", "Repor o recorte"},
    {"news16", true, "Tessaline vence o Prémio Iniciativa", "Reset the clipping"},
    {"news17", false, "O drovel volta às ruas: reportagem Tessaline", "Voltar às notícias"},
    {"news17", true, "O drovel volta às ruas: reportagem Tessaline", "Back to the news"},
    {"news18", false, "Tessaline, a elegância do frio", "Repor o recorte"},
    {"news18", true, "Tessaline, a elegância do frio", "Reset the clipping"},
};

QString u(const char *text) {
    return QString::fromUtf8(text);
}

bool isHome(const SceneRow &row) {
    return QByteArray(row.scene).startsWith("scene1");
}

// The frame's controls, in each language, by how their names start (the section showing is
// also said to be the current one).
QStringList frameNames(const SceneRow &row) {
    QStringList names{u("PT, Português"), QStringLiteral("EN, English")};
    names << (row.english ? QStringList{QStringLiteral("About"), QStringLiteral("Catalogue"),
                                        QStringLiteral("My Tessaline, price simulator"),
                                        QStringLiteral("News")}
                          : QStringList{u("História"), u("Catálogo"),
                                        u("My Tessaline, simulador de preços"), u("Notícias")});
    names << (isHome(row)   ? QStringLiteral("Menu")
              : row.english ? QStringLiteral("Menu, Home")
                            : u("Menu, Início"));
    return names;
}

// Runs at 1, 2 and 3 device pixels per logical pixel: ctest starts the program once per density.
class SceneReader : public ::testing::TestWithParam<SceneRow> {
protected:
    void SetUp() override { t.enter(u(GetParam().scene), GetParam().english); }

    ReaderApp t;
};

TEST_P(SceneReader, HeadingNamesTheScreenFirst) {
    const QList<QAccessibleInterface *> top = ReaderApp::children(t.view());
    ASSERT_FALSE(top.isEmpty());
    EXPECT_EQ(top.first()->role(), QAccessible::Heading);
    EXPECT_EQ(top.first()->text(QAccessible::Name), u(GetParam().title));
    EXPECT_EQ(t.view()->text(QAccessible::Name), u(GetParam().title));
}

TEST_P(SceneReader, EveryControlIsNamedInTheLanguageOnScreen) {
    const SceneRow &row = GetParam();
    const QStringList names = t.controlNames();
    for (const QString &name : names)
        EXPECT_FALSE(name.trimmed().isEmpty());
    for (const QString &frame : frameNames(row)) {
        EXPECT_TRUE(std::any_of(names.cbegin(), names.cend(), [&](const QString &n) {
            return n.startsWith(frame);
        })) << frame.toStdString();
    }
    const QString sample = u(row.control);
    const bool found = std::any_of(names.cbegin(), names.cend(), [&](const QString &n) {
        return row.prefix ? n.startsWith(sample) : n == sample;
    });
    EXPECT_TRUE(found) << sample.toStdString() << " among " << names.join(" | ").toStdString();
}

TEST_P(SceneReader, TextsImagesAndScrollViewsAreNamedWhereTheyShow) {
    for (const ReaderApp::Node &n : t.nodes()) {
        if (n.role == QAccessible::StaticText || n.role == QAccessible::Graphic) {
            EXPECT_FALSE(n.name.trimmed().isEmpty()) << n.path.size();
        }
        if (n.role == QAccessible::Graphic) {
            EXPECT_FALSE(n.iface->text(QAccessible::Description).isEmpty()) << n.name.toStdString();
        }
    }
}

TEST_P(SceneReader, ReadsTopToBottomAndEachLineLeftToRight) {
    // Among one parent's nodes after the heading: none lies wholly above the one before it,
    // and of two on one line (each one's middle within the other's height) the left one first.
    // What a control opens (home's menu) is read right after that control instead, wherever
    // it stands: it is checked for that, and left out of the rest.
    const auto controllerOf = [](QAccessibleInterface *c) -> QObject * {
        const auto by = c->relations(QAccessible::Controller);
        return by.isEmpty() ? nullptr : by.first().first->object();
    };
    const auto check = [&](const QList<QAccessibleInterface *> &list) {
        QList<ReaderApp::Node> placed;
        for (qsizetype i = 0; i < list.size(); ++i) {
            QAccessibleInterface *c = list[i];
            if (c->role() == QAccessible::Heading)
                continue;
            if (QObject *by = controllerOf(c)) {
                QAccessibleInterface *before = i > 0 ? list[i - 1] : nullptr;
                EXPECT_TRUE(before && (before->object() == by || controllerOf(before) == by))
                    << c->text(QAccessible::Name).toStdString();
                continue;
            }
            ReaderApp::Node n;
            n.name = c->text(QAccessible::Name);
            n.rect = ReaderApp::rectOf(c);
            placed.append(n);
        }
        const auto within = [](double y, const QRectF &r) {
            return y >= r.top() && y <= r.bottom();
        };
        for (qsizetype i = 1; i < placed.size(); ++i) {
            const QRectF &a = placed[i - 1].rect;
            const QRectF &b = placed[i].rect;
            SCOPED_TRACE(placed[i - 1].name.toStdString() + " then " +
                         placed[i].name.toStdString());
            EXPECT_GT(b.bottom(), a.top());
            if (within(a.center().y(), b) && within(b.center().y(), a)) {
                EXPECT_GE(b.left(), a.left());
            }
        }
    };
    check(ReaderApp::children(t.view()));
    for (const ReaderApp::Node &n : t.nodes()) {
        if (n.iface->childCount() > 0)
            check(ReaderApp::children(n.iface));
    }
}

TEST_P(SceneReader, PressingAControlDoesWhatATapDoes) {
    const SceneRow &row = GetParam();
    QList<ReaderApp::Node> controls;
    for (const ReaderApp::Node &n : t.nodes()) {
        if (n.control() && !n.hidden)
            controls.append(n);
    }
    ASSERT_FALSE(controls.isEmpty());
    for (const ReaderApp::Node &control : controls) {
        SCOPED_TRACE(control.name.toStdString());
        t.enter(u(row.scene), row.english);
        t.readerPress(t.nodeAt(control.path));
        const ReaderApp::Outcome pressed = t.outcome();

        t.enter(u(row.scene), row.english);
        t.tapShown(t.nodeAt(control.path));
        const ReaderApp::Outcome tapped = t.outcome();

        EXPECT_EQ(pressed.scene, tapped.scene);
        EXPECT_EQ(pressed.idio, tapped.idio);
        EXPECT_EQ(pressed.o1, tapped.o1);
        EXPECT_EQ(pressed.alert, tapped.alert);
        EXPECT_EQ(pressed.urls, tapped.urls);
        EXPECT_EQ(pressed.checked, tapped.checked);
    }
}

TEST_P(SceneReader, HiddenControlsCannotBePressed) {
    for (const ReaderApp::Node &n : t.nodes()) {
        if (!n.control() || !n.hidden)
            continue;
        const QString before = t.scene();
        EXPECT_TRUE(n.iface->actionInterface()->actionNames().isEmpty()) << n.name.toStdString();
        n.iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        t.wait(ReaderApp::kSettleMs);
        EXPECT_EQ(t.scene(), before) << n.name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneReader, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<SceneRow> &row) {
                             QString name =
                                 u(row.param.scene) + (row.param.english ? "_en" : "_pt");
                             return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

// What a reader meets first after the heading: the top line's first control, not a picture
// that fills the screen under it; where nothing of the frame shows (the gallery), the picture.
struct FirstRow {
    const char *scene;
    bool english;
    const char *first;
};

void PrintTo(const FirstRow &row, std::ostream *os) {
    *os << row.scene << (row.english ? " en" : " pt");
}

const FirstRow kFirst[] = {
    {"scene1", false, "Menu"},
    {"scene1", true, "Menu"},
    {"scene1-menu", false, "Menu"},
    {"catalogo", false, "Menu, Início"},
    {"catalogo", true, "Menu, Home"},
    {"news1", false, "Voltar às notícias"},
    {"news1", true, "Back to the news"},
    {"news16", false, "Voltar às notícias"},
    {"news2", true, "Back to the news"},
    {"fotografias", false, "Modelo 71, fotografia 3"},
    {"fotografias", true, "Model 71, photograph 3"},
};

class FirstAfterHeading : public ::testing::TestWithParam<FirstRow> {};

TEST_P(FirstAfterHeading, IsTheTopLinesFirst) {
    ReaderApp t;
    t.enter(u(GetParam().scene), GetParam().english);
    QStringList shown;
    for (QAccessibleInterface *c : ReaderApp::children(t.view())) {
        if (!c->state().invisible && c->role() != QAccessible::Heading)
            shown.append(c->text(QAccessible::Name));
    }
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), u(GetParam().first)) << shown.join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scenes, FirstAfterHeading, ::testing::ValuesIn(kFirst),
                         [](const ::testing::TestParamInfo<FirstRow> &row) {
                             QString name =
                                 u(row.param.scene) + (row.param.english ? "_en" : "_pt");
                             return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

TEST(SceneTable, EveryRegisteredSceneHasARow) {
    ReaderApp t;
    QSet<QString> rows;
    for (const SceneRow &row : kScenes)
        rows.insert(u(row.scene) + (row.english ? QStringLiteral(" en") : QStringLiteral(" pt")));
    for (const QString &scene : t.app().rt().scenes().names()) {
        EXPECT_TRUE(rows.contains(scene + QStringLiteral(" pt"))) << scene.toStdString();
        EXPECT_TRUE(rows.contains(scene + QStringLiteral(" en"))) << scene.toStdString();
    }
}

} // namespace
