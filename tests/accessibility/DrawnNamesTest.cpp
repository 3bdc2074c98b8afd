// A spoken name starts with the words drawn on the control, so that a voice-control user can
// say what they see: on every screen, in both languages, every control whose picture (or the
// picture it lies over, or the label it carries) shows words is named first by them. What a
// catalogue row reads comes from the art generator's own table.
#include "platform/AccessibleObject.h"
#include "platform/DisplayObject.h"
#include "platform/Group.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"
#include "tests/accessibility/ReaderApp.h"
#include "tools/assetgen/Brand.h"
#include "tools/assetgen/Catalogue.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <string>

namespace {

QString u(const char *text) {
    return QString::fromUtf8(text);
}

// What a control's picture reads: its name starts with `starts` and holds `holds` too.
struct Drawn {
    QString starts;
    QString holds;
};

// The words on the buttons' art, by the art's base name (its "on" form reads the same).
const QHash<QString, QString> &buttonWords() {
    static const QHash<QString, QString> words{
        {QStringLiteral("botoes/historia"), u("HISTÓRIA")},
        {QStringLiteral("botoes/historiaen"), QStringLiteral("ABOUT")},
        {QStringLiteral("botoes/catalogo"), u("CATÁLOGO")},
        {QStringLiteral("botoes/catalogoen"), QStringLiteral("CATALOGUE")},
        {QStringLiteral("botoes/drovels"), QStringLiteral("MY TESSALINE")},
        {QStringLiteral("botoes/noticias"), u("NOTÍCIAS")},
        {QStringLiteral("botoes/noticiasen"), QStringLiteral("NEWS")},
        {QStringLiteral("botoes/painel"), QStringLiteral("MENU")},
        {QStringLiteral("botoes/pt"), QStringLiteral("PT")},
        {QStringLiteral("botoes/en"), QStringLiteral("EN")},
        {QStringLiteral("botoes/calcularpt"), QStringLiteral("CALCULAR")},
        {QStringLiteral("botoes/calcularen"), QStringLiteral("CALCULATE")},
    };
    return words;
}

QString baseName(QString file) {
    file.remove(QRegularExpression(QStringLiteral("(on)?\\.(png|jpg)$")));
    return file;
}

// A catalogue row reads the model's number and its colour in both languages.
std::optional<Drawn> rowWords(const QString &file, bool english) {
    for (const assetgen::Model &m : assetgen::Catalogue::models()) {
        if (file != QStringLiteral("varios/%1.jpg").arg(m.rowName))
            continue;
        const assetgen::WoolColour &colour = assetgen::Brand::collection().at(size_t(m.colour));
        return Drawn{u("Nº ") + m.label, english ? colour.en : colour.pt};
    }
    return std::nullopt;
}

void everyObject(QGraphicsItem *item, QList<tl::DisplayObject *> &out) {
    for (QGraphicsItem *child : item->childItems()) {
        if (auto *object = dynamic_cast<tl::DisplayObject *>(child->toGraphicsObject())) {
            out.append(object);
            everyObject(child, out);
        }
    }
}

bool same(const QRectF &a, const QRectF &b) {
    constexpr double kUnits = 0.01;
    return std::abs(a.left() - b.left()) < kUnits && std::abs(a.top() - b.top()) < kUnits &&
           std::abs(a.right() - b.right()) < kUnits && std::abs(a.bottom() - b.bottom()) < kUnits;
}

class DrawnNames : public ::testing::TestWithParam<bool> {};

TEST_P(DrawnNames, StartEveryControlsNameOnEveryScreen) {
    const bool english = GetParam();
    ReaderApp t;
    QStringList scenes = t.app().rt().scenes().names();
    scenes.append(QStringLiteral("scene1-menu"));
    QSet<QString> met; // what was drawn and checked, across the screens
    for (const QString &scene : scenes) {
        SCOPED_TRACE(scene.toStdString());
        t.enter(scene, english);
        QList<tl::DisplayObject *> objects;
        everyObject(t.app().rt().stage().root(), objects);
        for (const ReaderApp::Node &node : t.nodes()) {
            if (!node.control())
                continue;
            const tl::DisplayObject *control =
                dynamic_cast<tl::AccessibleObject *>(node.iface)->displayObject();
            const QRectF at = control->sceneBoundingRect();
            QList<Drawn> drawn;
            if (const auto own = buttonWords().constFind(baseName(control->file()));
                own != buttonWords().cend())
                drawn.append({*own, {}});
            for (const tl::DisplayObject *o : objects) {
                // The picture it lies over, unnamed: the row it opens or returns to.
                if (o != control && o->kind() == tl::DisplayObject::Kind::Image &&
                    o->accessibleRole() == tl::DisplayObject::AccessibleRole::None &&
                    same(o->sceneBoundingRect(), at)) {
                    if (const std::optional<Drawn> row = rowWords(o->file(), english))
                        drawn.append(*row);
                }
                // The label it carries, which the reader is not told apart.
                if (o->kind() == tl::DisplayObject::Kind::Text &&
                    o->accessibleRole() == tl::DisplayObject::AccessibleRole::None &&
                    at.contains(o->sceneBoundingRect().center()))
                    drawn.append({o->textContent().simplified(), {}});
            }
            for (const Drawn &d : drawn) {
                met.insert(d.starts);
                EXPECT_TRUE(node.name.startsWith(d.starts, Qt::CaseInsensitive))
                    << "\"" << node.name.toStdString() << "\" for what reads \""
                    << d.starts.toStdString() << "\"";
                EXPECT_TRUE(node.name.contains(d.holds, Qt::CaseInsensitive))
                    << "\"" << node.name.toStdString() << "\" without \"" << d.holds.toStdString()
                    << "\"";
            }
        }
    }
    // Every button's words and every row were met: the lookups above found what is drawn.
    const QStringList buttons =
        english ? QStringList{QStringLiteral("ABOUT"),        QStringLiteral("CATALOGUE"),
                              QStringLiteral("MY TESSALINE"), QStringLiteral("NEWS"),
                              QStringLiteral("MENU"),         QStringLiteral("PT"),
                              QStringLiteral("EN"),           QStringLiteral("CALCULATE")}
                : QStringList{u("HISTÓRIA"),
                              u("CATÁLOGO"),
                              QStringLiteral("MY TESSALINE"),
                              u("NOTÍCIAS"),
                              QStringLiteral("MENU"),
                              QStringLiteral("PT"),
                              QStringLiteral("EN"),
                              QStringLiteral("CALCULAR")};
    for (const QString &words : buttons)
        EXPECT_TRUE(met.contains(words)) << words.toStdString();
    for (const assetgen::Model &m : assetgen::Catalogue::models())
        EXPECT_TRUE(met.contains(u("Nº ") + m.label)) << m.label.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, DrawnNames, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &row) {
                             return std::string(row.param ? "en" : "pt");
                         });

} // namespace
