#include "screens/catalogue/CatalogueScreen.h"

#include "core/App.h"
#include "ui/Justify.h"
#include "ui/Theme.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/ImageButton.h"
#include "platform/Runtime.h"
#include "platform/ScrollView.h"
#include "platform/Text.h"
#include "screens/catalogue/CatalogueModels.h"

#include <QStringList>
#include <array>
#include <optional>

namespace {

// Column layout, as fractions of W and H.
constexpr double kHeadingSize = 26;
constexpr double kHeadingTopOfH = 0.02;
constexpr double kTitleBoxOfW = 0.9;
constexpr double kSeasonGapOfH = 0.01;
constexpr double kPictureWidthOfW = 0.6;
constexpr double kPictureHeightOfW = 0.84;
constexpr double kPictureGapOfH = 0.02;
constexpr double kTextGapOfH = 0.05;
constexpr double kParagraphGap = 15; // units
constexpr double kSignatureSize = 16;
constexpr double kListGapOfH = 0.1;
constexpr double kRowButtonXOfW = 0.45;
constexpr double kRowSpacingOfH = 0.06; // between one row's bottom and the next one's top
// Back from a model page, the touched row's centre stands this many row heights below the
// top of the scroll area.
constexpr double kRestoreRows = 4.5;
constexpr int kRestoreMs = 100;

const QString kSeason = QStringLiteral("2016/17");
const QString kDesigner = QStringLiteral("Inês Valadares");
const QString kPicture = QStringLiteral("imagens/sanquor.jpg");

// The collection's name, which differs by language.
const char *const kHeading = QT_TRANSLATE_NOOP("CatalogueScreen", "Velumbra");

constexpr std::array<const char *, 4> kText{{
    QT_TRANSLATE_NOOP(
        "CatalogueScreen",
        "A nova colecção da Tessaline liga as suas nove cores a doze ofícios e emblemas da "
        "nossa tradição: a renda de bilros, a olaria, o azulejo, a cortiça, a cestaria, a "
        "tecelagem, o bordado, a filigrana, o lenço de namorados, o chocalho, o galo e o coração "
        "de Viana. Cada cor guarda um deles, e cada drovel conta a sua história, do fio de lã ao "
        "último ponto, para que a tradição se vista também nos dias de hoje."),
    QT_TRANSLATE_NOOP(
        "CatalogueScreen",
        "Nasceu da parceria com artesãos e artistas da região e do respeito que a Tessaline desde "
        "sempre teve pelo saber-fazer, passado de geração em geração."),
    QT_TRANSLATE_NOOP("CatalogueScreen",
                      "A colecção Velumbra é o resultado do empenho de todos aqueles que procuram "
                      "o melhor de dois mundos: o de ontem e o de amanhã."),
    QT_TRANSLATE_NOOP("CatalogueScreen", "Desejo a todos vós um Inverno tradicional e cheio de "
                                         "cor, bem aconchegados num drovel."),
}};

double bottomOf(const tl::Text *text) {
    return text->y() + text->height() / 2;
}

// The offset nearest `offset` that shows the whole row centred at `centre` in a scroll area
// `height` tall: where 4.5 row heights put the row's bottom below the area (short screens),
// or its top above it.
double wholeRowOffset(double offset, double centre, double rowH, double height) {
    const double top = centre - rowH / 2;
    const double bottom = centre + rowH / 2;
    if (bottom + offset > height)
        offset = height - bottom;
    if (top + offset < 0)
        offset = -top;
    return offset;
}

} // namespace

CatalogueScreen::CatalogueScreen(App &app)
    : AppScreen(app, QStringLiteral("catalogo")) {}

void CatalogueScreen::onLanguageToggle() {
    app.state.zo = 0;
}

void CatalogueScreen::build() {
    drawSectionPage(FrameLook{Section::Catalogue});
    setTitle(tr("Catálogo"));
    tl::ScrollView *scroll = newPageScroll(QStringLiteral("column"));
    tl::Group *column = scroll->content();
    const QString collection = tr(kHeading);

    auto *heading = rt.newText(column, collection, theme::kScript, kHeadingSize, kTitleBoxOfW * W,
                               tl::Text::Align::Center);
    heading->setName(QStringLiteral("heading"));
    heading->setColor(theme::kGold);
    heading->setPos(W / 2, kHeadingTopOfH * H + heading->height() / 2);

    auto *season = rt.newText(column, kSeason, theme::kSans, theme::kBodySize, kTitleBoxOfW * W,
                              tl::Text::Align::Center);
    season->setName(QStringLiteral("season"));
    season->setColor(theme::kGold);
    season->setPos(W / 2, bottomOf(heading) + kSeasonGapOfH * H + season->height() / 2);

    auto *picture = rt.newImage(column, kPicture, kPictureWidthOfW * W, kPictureHeightOfW * W);
    picture->setName(QStringLiteral("picture"));
    //: %1 is the collection's name.
    picture->setAccessibleName(tr("Fotografia da colecção %1").arg(collection));
    picture->setPos(W / 2, bottomOf(season) + kPictureGapOfH * H + picture->height() / 2);

    QStringList myText1;
    for (const char *paragraph : kText)
        myText1.append(tr(paragraph));
    const double running = justify::placeParagraphs(
        rt, column, myText1, W, picture->y() + picture->height() / 2 + kTextGapOfH * H,
        kParagraphGap, QStringLiteral("paragraph"));

    auto *textotopo3 = rt.newText(column, kDesigner, theme::kScript, kSignatureSize,
                                  theme::kBodyWidthOfW * W, tl::Text::Align::Right);
    textotopo3->setName(QStringLiteral("textotopo3"));
    textotopo3->setColor(theme::kDarkGrey);
    textotopo3->setPos(W / 2, running);

    // The catalogue list: row images and, per row, the scene that it opens.
    QStringList cormodelo;
    QStringList fungo;
    QStringList spoken;
    for (const CatalogueModel &model : kCatalogueModels) {
        cormodelo.append(QString::fromLatin1(model.image));
        fungo.append(modelScene(model.number));
        spoken.append(rowName(model));
    }

    const double rowW = kModelRowWidthOfW * W;
    const double rowH = kModelRowHeightOfWidth * rowW;
    // 0.1 H below the signature, or lower where a row is taller than that (square screens).
    double refy = bottomOf(textotopo3) + qMax(kListGapOfH * H, rowH / 2);
    AppState &s = app.state;
    std::optional<double> returnTo;
    for (qsizetype i = 0; i < cormodelo.size(); ++i) {
        auto *row = rt.newImage(column, cormodelo[i], rowW, rowH);
        row->setName(QStringLiteral("cormodelo"));
        row->setPos(W / 2, refy);

        auto *button = rt.newButton(column, QStringLiteral("botoes/go.png"),
                                    QStringLiteral("botoes/goon.png"), rowW, rowH);
        button->setName(fungo[i]);
        button->setAccessibleName(spoken[i]);
        button->setPos(kRowButtonXOfW * W, refy);
        const double restore = refy - kRestoreRows * rowH;
        const QString scene = fungo[i];
        // Every touch on the row saves its offset, a drag as well as a press, and the row:
        // the column's text runs to another length in the other language, where the offset
        // alone would not find the row again.
        const int number = int(i);
        button->onPress([this, restore, number] {
            app.state.zo = -restore;
            app.state.zoRow = number;
        });
        button->onRelease([this, scene](const tl::TouchEvent &) { go(scene); });
        if (s.zo && *s.zo != 0 && s.zoRow == number)
            returnTo = wholeRowOffset(-restore, refy, rowH, scroll->height());

        refy += rowH + kRowSpacingOfH * H;
    }

    // Past the end of the column (screens much taller than wide) the scroll view stops at
    // the column's end: the last rows then stand lower than the saved offset would put them.
    scroll->scrollToY(returnTo.value_or(s.zo.value_or(0)), kRestoreMs);
}
