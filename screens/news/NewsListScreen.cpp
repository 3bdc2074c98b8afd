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
    QStringLiteral("- Micro-coleção de verão\nna Feira de Artesanato"),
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

// Sub-lines, by list position, in Portuguese; English shows the same texts, but keeps the
// part numbers of positions 11 and 12 on the line of their programme.
const QStringList titulotxnPt{
    QStringLiteral("- Jan2016 - “Revista Estilo Norte”"),
    QStringLiteral("- Jan2016 - “Diário Nacional”"),
    QStringLiteral("- Nov2015 - “Revista Terras do Nordeste”"),
    QStringLiteral("- Nov2015 - “Revista Terras do Nordeste”"),
    QStringLiteral("- Set2015 - “Jornal do Planalto”"),
    QStringLiteral("- Abr2015 - “Portugal à Tarde”, TVN"),
    QStringLiteral("- Dec2014 - “Momentos de fim de ano”"),
    QStringLiteral("- Mai2014 - “Feira Nacional de Artesanato”"),
    QStringLiteral("- Mar2014 - “Semanário Transmontano”"),
    QStringLiteral("- Fev2014 - “Jornal da Noite”, TVN"),
    QStringLiteral("- Fev2014 - “Bom Dia”,\nParte 2"),
    QStringLiteral("- Fev2014 - “Bom Dia”,\nParte 1"),
    QStringLiteral("- Dec2013 - “Agência Notícias do Norte”"),
    QStringLiteral("- Nov2013 - “Revista Viagens & Destinos”"),
    QStringLiteral("- Nov2013 - “Revista Casa & Estilo”"),
    QStringLiteral("- Out2013 - “Semanário Atlântico”"),
    QStringLiteral("- Out2013 - “Mensageiro do Nordeste”"),
    QStringLiteral("- Out2013 - “Revista Montanha”"),
};

QStringList titulotxnEn() {
    QStringList lines = titulotxnPt;
    for (int position : {11, 12})
        lines[position - 1].replace(QLatin1Char('\n'), QLatin1Char(' '));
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
QString buttonName(int position, const ButtonKind &kind, bool english) {
    if (ArticlePage::atListPosition(position))
        return english ? QStringLiteral("Open the clipping") : QStringLiteral("Abrir o recorte");
    if (&kind == &kVideo)
        return english ? QStringLiteral("Watch the video") : QStringLiteral("Ver o vídeo");
    if (&kind == &kWeb)
        return english ? QStringLiteral("Open the web page") : QStringLiteral("Abrir a página");
    if (&kind == &kFacebook)
        return english ? QStringLiteral("Open on Facebook") : QStringLiteral("Abrir no Facebook");
    return english ? QStringLiteral("Read the article") : QStringLiteral("Ler a notícia");
}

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
    setTitle(english() ? QStringLiteral("News") : QStringLiteral("Notícias"));
    tl::Group *list = newPageScroll(QStringLiteral("onBottom"))->content();

    const bool en = english();
    const QStringList titulotxn = en ? titulotxnEn() : titulotxnPt;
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

    tl::Text *heading =
        text(en ? QStringLiteral("NEWS") : QStringLiteral("NOTICIAS"), kHeadingSize, box);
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
        button->setAccessibleName(buttonName(position, kind, en) + QStringLiteral(": ") +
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

QString NewsListScreen::spokenTitle(int position) {
    QString title = titulon.value(position - 1).simplified();
    if (title.startsWith(QLatin1String("- ")))
        title.remove(0, 2);
    return title;
}

QList<int> NewsListScreen::linkPositions() {
    QList<int> positions;
    for (int position = 1; position <= kEntries; ++position) {
        if (!ArticlePage::atListPosition(position))
            positions.append(position);
    }
    return positions;
}

void NewsListScreen::openEntry(int position) {
    if (const ArticlePage *page = ArticlePage::atListPosition(position)) {
        go(QString::fromLatin1(page->scene));
        return;
    }
    rt.system().openUrl(app.settings.newsLinks.value(position));
}
