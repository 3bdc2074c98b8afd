#include "screens/news/NewsListScreen.h"

#include "core/App.h"
#include "ui/Theme.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/ImageButton.h"
#include "platform/Runtime.h"
#include "platform/ScrollView.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "platform/art/Art.h"
#include "screens/news/ArticlePage.h"

#include <QStringList>
#include <array>

namespace {

// Entry titles, by list position from the top. The texts are the same in both languages.
const QStringList titulon{
    QStringLiteral("- Tessaline, a elegância do frio"),
    QStringLiteral("- O drovel volta às ruas:\nreportagem Tessaline"),
    QStringLiteral("- Tessaline vence o Prémio Iniciativa"),
    QStringLiteral("- Tessaline vence o Prémio Iniciativa"),
    QStringLiteral("- Tessaline, um produto da terra"),
    QStringLiteral("- Tessaline na televisão"),
    QStringLiteral("- Momentos Tessaline 2014"),
    QStringLiteral("- Micro-colecção de Verão\nna Feira de Artesanato"),
    QStringLiteral("- O traje regional\nna imprensa"),
    QStringLiteral("- Tessaline no telejornal"),
    QStringLiteral("- O drovel na televisão"),
    QStringLiteral("- O drovel na televisão"),
    QStringLiteral("- A primeira reportagem\nsobre a Tessaline"),
    QStringLiteral("- Trajes tradicionais"),
    QStringLiteral("- A tradição renovada"),
    QStringLiteral("- Tessaline no semanário"),
    QStringLiteral("- A primeira apresentação\nda marca Tessaline"),
    QStringLiteral("- Moda com raízes"),
};

// The month abbreviations of the sub-lines' date tags, from January.
constexpr std::array<const char *, 12> kMonths{{
    //: January, in a news date tag such as "Jan2016".
    QT_TRANSLATE_NOOP("NewsListScreen", "Jan"),
    //: February, in a news date tag such as "Fev2014".
    QT_TRANSLATE_NOOP("NewsListScreen", "Fev"),
    //: March.
    QT_TRANSLATE_NOOP("NewsListScreen", "Mar"),
    //: April.
    QT_TRANSLATE_NOOP("NewsListScreen", "Abr"),
    //: May.
    QT_TRANSLATE_NOOP("NewsListScreen", "Mai"),
    //: June.
    QT_TRANSLATE_NOOP("NewsListScreen", "Jun"),
    //: July.
    QT_TRANSLATE_NOOP("NewsListScreen", "Jul"),
    //: August.
    QT_TRANSLATE_NOOP("NewsListScreen", "Ago"),
    //: September.
    QT_TRANSLATE_NOOP("NewsListScreen", "Set"),
    //: October.
    QT_TRANSLATE_NOOP("NewsListScreen", "Out"),
    //: November.
    QT_TRANSLATE_NOOP("NewsListScreen", "Nov"),
    //: December.
    QT_TRANSLATE_NOOP("NewsListScreen", "Dez"),
}};

// Sub-lines, by list position: the date tag (month and year) and the source, which is the
// same in both languages; in Portuguese positions 11 and 12 break before their part number.
struct SubLine {
    int month; // 1 to 12
    int year;
    const char *source;
};

constexpr std::array<SubLine, NewsListScreen::kEntries> kSubLines{{
    {1, 2016, "“Revista Estilo Norte”"},
    {1, 2016, "“Diário Nacional”"},
    {11, 2015, "“Revista Terras do Nordeste”"},
    {11, 2015, "“Revista Terras do Nordeste”"},
    {9, 2015, "“Jornal do Planalto”"},
    {4, 2015, "“Portugal à Tarde”, TVN"},
    {12, 2014, "“Momentos de fim de ano”"},
    {5, 2014, "“Feira Nacional de Artesanato”"},
    {3, 2014, "“Semanário Transmontano”"},
    {2, 2014, "“Jornal da Noite”, TVN"},
    {2, 2014, "“Bom Dia”,\nParte 2"},
    {2, 2014, "“Bom Dia”,\nParte 1"},
    {12, 2013, "“Agência Notícias do Norte”"},
    {11, 2013, "“Revista Viagens & Destinos”"},
    {11, 2013, "“Revista Casa & Estilo”"},
    {10, 2013, "“Semanário Atlântico”"},
    {10, 2013, "“Mensageiro do Nordeste”"},
    {10, 2013, "“Revista Montanha”"},
}};

// The sub-lines as the list shows them in the language of the texts installed.
QStringList subLines(bool english) {
    QStringList lines;
    for (const SubLine &line : kSubLines) {
        QString source = QString::fromUtf8(line.source);
        if (english)
            source.replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines.append(QStringLiteral("- %1%2 - %3")
                         .arg(NewsListScreen::tr(kMonths[size_t(line.month - 1)]),
                              QString::number(line.year), source));
    }
    return lines;
}

// The button of an entry, picked by the countdown nnews (19 minus the list position).
struct ButtonKind {
    const char *normal;
    const char *pressed;
};
constexpr ButtonKind kArticle{"botoes/gonews.png", "botoes/gonewson.png"};
constexpr ButtonKind kVideo{"botoes/govideo.png", "botoes/govideoon.png"};
constexpr ButtonKind kWeb{"botoes/gowww.png", "botoes/gowwwon.png"};
constexpr ButtonKind kFacebook{"botoes/goface.png", "botoes/gofaceon.png"};

// What an entry's button does, as a screen reader names it: a clipping, else by its image.
QString buttonName(int position, const ButtonKind &kind) {
    if (ArticlePage::atListPosition(position))
        return NewsListScreen::tr("Abrir o recorte");
    if (&kind == &kVideo)
        return NewsListScreen::tr("Ver o vídeo");
    if (&kind == &kWeb)
        return NewsListScreen::tr("Abrir a página");
    if (&kind == &kFacebook)
        return NewsListScreen::tr("Abrir no Facebook");
    return NewsListScreen::tr("Ler a notícia");
}

// The number counts from the bottom of the list: position 5 gives 19 - 5 = 14, the web button. An
// entry added at the top together with a higher kEntries therefore leaves the older numbers alone,
// but shifts the list positions used in ArticlePage, in titulotxnEn and as keys of the links.
const ButtonKind &buttonFor(int nnews) {
    switch (nnews) {
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
        return kVideo;
    case 14:
        return kWeb;
    case 15:
        return kFacebook;
    default:
        // These are list positions 18 to 14, 9, 3, 2 and 1, exactly the ones in the ArticlePage
        // table; a change to one side needs the same change to the other.
        return kArticle; // 1 to 5, 10, 16, 17, 18
    }
}

// Layout, in units from the top of the scroll view's content unless named otherwise.
constexpr double kHeadingSize = 19;
constexpr double kTitleSize = 17;
constexpr double kSubLineSize = 15;
constexpr double kTextBoxOfW = 0.8;
constexpr double kTextBeforeButton = 4; // units between a wrapped title and its button
constexpr double kHeadingCentre = 30;
constexpr double kFirstEntryBelowHeading = 40;
constexpr double kSubLineGap = 10;
constexpr double kButtonSideV = 109;
constexpr double kButtonInsetOfSide = 0.8; // its centre from the content panel's right edge
constexpr double kDividerWidthOfPanel = 0.8;
constexpr double kDividerHeight = 2;
constexpr double kDividerGapOfH = 0.05; // below the sub-line, and again below the divider
constexpr double kEntryGap = 30;        // below that, to the next title's centre

} // namespace

NewsListScreen::NewsListScreen(App &app)
    : AppScreen(app, QStringLiteral("noticias")) {}

void NewsListScreen::build() {
    app.state.zo = 0;
    drawSectionPage(FrameLook{Section::News});
    setTitle(tr("Notícias"));
    tl::Group *list = newPageScroll(QStringLiteral("onBottom"))->content();

    const bool en = english();
    const QStringList titulotxn = subLines(en);
    const double box = kTextBoxOfW * W;
    const double boxLeft = (W - box) / 2;
    const double side = kButtonSideV * v();
    const double panelRight = contentPanelLeft() + contentPanelWidth();
    const double buttonLeft = panelRight - kButtonInsetOfSide * side - side / 2;
    // Titles and sub-lines start where the heading does but wrap before the entry's button,
    // so that a long headline never runs under it.
    const double entryBox = qMin(box, buttonLeft - kTextBeforeButton - boxLeft);
    const auto text = [&](const QString &s, double size, double width) {
        tl::Text *t = rt.newText(list, s, theme::kSans, size, width, tl::Text::Align::Left);
        t->setColor(theme::kDarkGrey);
        t->setAnchorX(0);
        return t;
    };

    tl::Text *heading = text(tr("NOTÍCIAS"), kHeadingSize, box);
    heading->setPos(boxLeft, kHeadingCentre);
    heading->setName(QStringLiteral("titulon1"));

    double y = heading->y() + heading->height() / 2 + kFirstEntryBelowHeading;
    int nnews = kEntries;
    for (int position = 1; position <= kEntries; ++position, --nnews) {
        tl::Text *title = text(titulon[position - 1], kTitleSize, entryBox);
        title->setPos(boxLeft, y);
        title->setName(QStringLiteral("title%1").arg(position));
        const double titleTop = y - title->height() / 2;
        const double titleBottom = y + title->height() / 2;

        tl::Text *sub = text(titulotxn[position - 1], kSubLineSize, entryBox);
        sub->setPos(boxLeft, titleBottom + kSubLineGap + sub->height() / 2);
        sub->setName(QStringLiteral("subline%1").arg(position));
        const double subBottom = sub->y() + sub->height() / 2;

        const ButtonKind &kind = buttonFor(nnews);
        tl::ImageButton *button = rt.newButton(list, QString::fromLatin1(kind.normal),
                                               QString::fromLatin1(kind.pressed), side, side);
        button->setPos(panelRight - kButtonInsetOfSide * side, titleTop + side / 2);
        button->setName(QStringLiteral("entry%1").arg(position));
        button->setId(position);
        // Two entries may share a title; with the sub-line every name is the entry's own.
        QString subLine = titulotxn[position - 1].simplified();
        if (subLine.startsWith(QLatin1String("- ")))
            subLine.remove(0, 2);
        button->setAccessibleName(buttonName(position, kind) + QStringLiteral(": ") +
                                  spokenTitle(position) + QStringLiteral(", ") + subLine);
        button->onRelease([this, position](const tl::TouchEvent &) { openEntry(position); });
        if (const ArticlePage *page = ArticlePage::atListPosition(position)) {
            // A press clipping takes 5 to 10 ms to decode: begun while the finger is down, for
            // the part its page shows at first.
            button->onPress([this, page] {
                const QSizeF size = page->size(W, H);
                const QRectF placed(
                    page->startCentre(W, H) - QPointF(size.width(), size.height()) / 2, size);
                const QRectF shown =
                    (placed & QRectF(0, 0, W, H)).translated(-placed.topLeft());
                rt.art().ahead(rt.art().shown(QString::fromLatin1(page->image), size, shown));
            });
        }

        auto *divider = rt.newImage(list, QStringLiteral("varios/divnews.png"),
                                    kDividerWidthOfPanel * contentPanelWidth(), kDividerHeight);
        divider->setPos(W / 2, subBottom + kDividerGapOfH * H);

        y = divider->y() + kDividerGapOfH * H + kEntryGap;
    }
}

// Position 2 gives "O drovel volta às ruas: reportagem Tessaline", in either language. A position
// outside the list gives an empty string, since value() returns a default there. ArticleScreen
// uses the result as its page title.
QString NewsListScreen::spokenTitle(int position) {
    QString title = titulon.value(position - 1).simplified();
    if (title.startsWith(QLatin1String("- ")))
        title.remove(0, 2);
    return title;
}

// Derived from the same table lookup as openEntry, so it yields just the positions that need a
// link in the settings: 4 to 8 and 10 to 13.
QList<int> NewsListScreen::linkPositions() {
    QList<int> positions;
    for (int position = 1; position <= kEntries; ++position) {
        if (!ArticlePage::atListPosition(position))
            positions.append(position);
    }
    return positions;
}

void NewsListScreen::openEntry(int position) {
    // A clipping takes precedence: for these positions the link settings are never consulted.
    if (const ArticlePage *page = ArticlePage::atListPosition(position)) {
        go(QString::fromLatin1(page->scene));
        return;
    }
    // Links are looked up by list position from the top, not by the countdown number that picks
    // the button.
    rt.system().openUrl(app.settings.newsLinks.value(position));
}
