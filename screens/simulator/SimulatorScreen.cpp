#include "screens/simulator/SimulatorScreen.h"

#include "core/App.h"
#include "core/DisplayConfig.h"
#include "ui/Justify.h"
#include "ui/Theme.h"
#include "platform/Alerts.h"
#include "platform/fonts/Fonts.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/ImageButton.h"
#include "platform/RadioSwitch.h"
#include "platform/Runtime.h"
#include "platform/ScrollView.h"
#include "platform/System.h"
#include "platform/Text.h"

#include <QFontMetricsF>
#include <algorithm>
#include <array>

namespace {

// Vertical measures inside the scroll view, in units from the top of its content.
constexpr double kFirstParagraphY = 20;
constexpr double kParagraphGap = 10;
constexpr double kTitleBelow = 40;      // title centre below the end of the paragraphs
constexpr double kNoteBelow = 100;      // lining note centre below the end of the paragraphs
constexpr double kHeadingGapOfH = 0.15; // heading centre below the element before it
constexpr double kRowGapOfH = 0.07;     // heading to labels, and labels to switches
constexpr double kButtonGap = 20;       // calculate button's top below the last band

// Where the rows leave too little room on a shape: labels of one row keep this much space
// between them and from the content panel's edges, in units; and a label's lines never
// reach into the heading's line above it or into its switch below.
constexpr double kLabelGap = 6;

constexpr double kTitleSize = 20;
constexpr double kHeadingSize = 20;
constexpr double kBandOfSwitch = 1.2; // band height, in switch diameters

// The two-line blend label stands higher than the other cloth labels, in units.
constexpr double kBlendLiftSquare = 8; // the first ratio band, r below 1.5
constexpr double kBlendLiftTall = 7;

// Calculate button: Portuguese as fractions of the content panel's width, English in v.
constexpr double kButtonWidthOfPanel = 0.5;
constexpr double kButtonHeightOfPanel = 0.12;
constexpr double kButtonWidthV = 500;
constexpr double kButtonHeightV = 123;

constexpr int kPhoneButton = 1; // the price alert's second button

// Labels and texts are the Portuguese sources of Qt's translation (context SimulatorScreen);
// the sizes are the same letters in both languages.
struct Option {
    const char *id;
    int question; // 0 gender, 1 cloth, 2 collar, 3 size
    const char *label;
    double labelSize;
    bool centred; // two lines centred on each other
    double columnOfW;
    int amount; // euros
};

constexpr std::array<Option, 11> kOptions{{
    {"Radio Switch 1", 0, QT_TRANSLATE_NOOP("SimulatorScreen", "Masculino"), 18, false, 0.25, 50},
    {"Radio Switch 2", 0, QT_TRANSLATE_NOOP("SimulatorScreen", "Feminino"), 18, false, 0.75, 50},
    {"Radio Switch 3", 1, QT_TRANSLATE_NOOP("SimulatorScreen", "80% Lã"), 15, false, 0.25, 50},
    {"Radio Switch 4", 1, QT_TRANSLATE_NOOP("SimulatorScreen", "100% Lã"), 15, false, 0.50, 50},
    {"Radio Switch 5", 1, QT_TRANSLATE_NOOP("SimulatorScreen", "80% Lã +\n20% Caxemira"), 13, true,
     0.75, 70},
    {"Radio Switch 6", 2, QT_TRANSLATE_NOOP("SimulatorScreen", "Natural de\nBorrego"), 16, false,
     0.25, 95},
    {"Radio Switch 7", 2, QT_TRANSLATE_NOOP("SimulatorScreen", "Natural de\nRaposa"), 16, false,
     0.75, 145},
    {"Radio Switch 8", 3, "S", 18, false, 0.15, 50},
    {"Radio Switch 9", 3, "M", 18, false, 0.38, 50},
    {"Radio Switch 10", 3, "L", 18, false, 0.62, 50},
    {"Radio Switch 11", 3, "XL", 18, false, 0.85, 50},
}};
constexpr int kBlendSwitch = 4; // index of "Radio Switch 5"

struct Question {
    const char *name;
    const char *heading;
};

constexpr std::array<Question, 4> kQuestions{{
    {"genero", QT_TRANSLATE_NOOP("SimulatorScreen", "Género")},
    {"tecido", QT_TRANSLATE_NOOP("SimulatorScreen", "Tipo do Tecido")},
    {"gola", QT_TRANSLATE_NOOP("SimulatorScreen", "Material da Gola")},
    {"tamanho", QT_TRANSLATE_NOOP("SimulatorScreen", "Tamanhos")},
}};

constexpr std::array<const char *, 5> kIntro{{
    QT_TRANSLATE_NOOP("SimulatorScreen",
                      "O “My Tessaline” é um simulador prático e intuitivo que, a partir de umas "
                      "poucas escolhas simples, lhe dá a conhecer o valor aproximado da sua "
                      "futura peça."),
    QT_TRANSLATE_NOOP("SimulatorScreen",
                      "O resultado obtido tem um carácter só informativo e não substitui uma "
                      "análise feita em pessoa nem uma conversa com o cliente, para que cada "
                      "pormenor do seu Drovel fique ao seu gosto."),
    QT_TRANSLATE_NOOP("SimulatorScreen",
                      "No final da simulação, pode entrar em contacto connosco por qualquer um "
                      "dos contactos que lhe damos."),
    QT_TRANSLATE_NOOP("SimulatorScreen", "Obrigado pela sua preferência!"),
    QT_TRANSLATE_NOOP("SimulatorScreen", "A equipa Tessaline"),
}};

} // namespace

SimulatorScreen::SimulatorScreen(App &app)
    : AppScreen(app, QStringLiteral("drovels")) {}

void SimulatorScreen::build() {
    app.state.zo = 0;
    drawSectionPage(FrameLook{Section::Simulator});
    setTitle(tr("Simulador"));
    m_scroll = newPageScroll(QStringLiteral("onBottom"));
    tl::Group *content = m_scroll->content();

    const double introEnd = drawIntroduction(content);
    const double boxWidth = theme::kBodyWidthOfW * W;
    auto *title = rt.newText(content, tr("O MEU DROVEL"), theme::kSans, kTitleSize, boxWidth);
    title->setColor(theme::kDarkGrey);
    title->setPos(W / 2, introEnd + kTitleBelow);
    title->setName(QStringLiteral("titulo"));
    //: The lining note: the Portuguese wholly in parentheses, the English after "NOTE:".
    auto *titulo2 = rt.newText(
        content, tr("(Todas as peças são feitas com um forro exclusivo de viscose e acetato.)"),
        theme::kSans, theme::kBodySize, boxWidth);
    titulo2->setColor(theme::kDarkGrey);
    titulo2->setPos(W / 2, introEnd + kNoteBelow);
    titulo2->setName(QStringLiteral("titulo2"));

    valor1 = valor2 = valor3 = valor4 = 0;

    double previousY = titulo2->y();
    double bandBottom = previousY;
    for (int q = 0; q < int(kQuestions.size()); ++q) {
        previousY = drawQuestion(content, q, previousY);
        bandBottom = previousY + kBandOfSwitch * tl::RadioSwitch::kSize / 2;
    }
    drawCalculateButton(content, bandBottom);
}

// Lays the introductory paragraphs one below the other; returns the running position after them.
double SimulatorScreen::drawIntroduction(tl::Group *content) {
    QStringList paragraphs;
    for (const char *paragraph : kIntro)
        paragraphs.append(tr(paragraph));
    return justify::placeParagraphs(rt, content, paragraphs, W, kFirstParagraphY, kParagraphGap);
}

// Draws a question's heading, labels, band and switches below the element centred at
// previousY; returns the centre of its row of switches.
double SimulatorScreen::drawQuestion(tl::Group *content, int question, double previousY) {
    const Question &q = kQuestions[size_t(question)];
    auto *heading =
        rt.newText(content, tr(q.heading), theme::kSans, kHeadingSize, theme::kBodyWidthOfW * W);
    heading->setColor(theme::kDarkGrey);
    heading->setPos(W / 2, previousY + kHeadingGapOfH * H);
    heading->setName(QString::fromLatin1(q.name));

    // The row's labels keep their sizes, unless two neighbours (or one and the panel's
    // edge) would touch: then the whole row is set a size smaller until they do not.
    std::vector<const Option *> row;
    for (const Option &o : kOptions) {
        if (o.question == question)
            row.push_back(&o);
    }
    const auto labelOf = [](const Option &o) { return tr(o.label); };
    const auto measure = [this](const QString &text, double size) {
        const QFontMetricsF metrics(rt.fonts().font(theme::kSans, size));
        const QStringList lines = text.split(QLatin1Char('\n'));
        double widest = 0;
        for (const QString &line : lines)
            widest = qMax(widest, metrics.horizontalAdvance(line));
        return QSizeF(widest, metrics.height() + (lines.size() - 1) * metrics.lineSpacing());
    };
    const double panelLeft = contentPanelLeft() + kLabelGap;
    const double panelRight = contentPanelLeft() + contentPanelWidth() - kLabelGap;
    double smaller = 0;
    const auto fits = [&] {
        for (size_t k = 0; k < row.size(); ++k) {
            const double half = measure(labelOf(*row[k]), row[k]->labelSize - smaller).width() / 2;
            const double x = row[k]->columnOfW * W;
            if (x - half < panelLeft || x + half > panelRight)
                return false;
            if (k + 1 < row.size()) {
                const double next =
                    measure(labelOf(*row[k + 1]), row[k + 1]->labelSize - smaller).width() / 2;
                if (x + half + kLabelGap > row[k + 1]->columnOfW * W - next)
                    return false;
            }
        }
        return true;
    };
    constexpr double kSmallestLabel = 9;
    while (!fits() && row.front()->labelSize - smaller > kSmallestLabel)
        smaller += 1;

    const auto liftOf = [this](const Option *o) {
        if (o != &kOptions[kBlendSwitch])
            return 0.0;
        return DisplayConfig::ratioBand(app.r) == 0 ? kBlendLiftSquare : kBlendLiftTall;
    };
    // Label and switch rows stand 0.07 H apart, or further where the labels are too tall for it.
    double tallest = 0;
    double lowest = 0; // the labels' lowest edge, from the label row's centre
    for (const Option *o : row) {
        const double h = measure(labelOf(*o), o->labelSize - smaller).height();
        tallest = qMax(tallest, h);
        lowest = qMax(lowest, h / 2 - liftOf(o));
    }
    const double labelY = heading->y() + qMax(kRowGapOfH * H, heading->height() / 2 + tallest / 2);
    const double switchY = labelY + qMax(kRowGapOfH * H, lowest + tl::RadioSwitch::kSize / 2);

    // The band goes in before the group, so that it lies behind the switches.
    auto *band = rt.newImage(content, QStringLiteral("varios/cena.png"), contentPanelWidth(),
                             kBandOfSwitch * tl::RadioSwitch::kSize);
    band->setPos(W / 2, switchY);
    band->setName(QStringLiteral("cena%1").arg(question + 1));

    tl::Group *group = rt.newGroup(content);
    group->setName(QStringLiteral("Group%1").arg(question + 1));
    // A reader hears each switch as one of its question's: "1 of 2".
    group->setAccessibleRole(tl::DisplayObject::AccessibleRole::Group);
    group->setAccessibleName(heading->text());

    for (const Option *option : row) {
        const Option &o = *option;
        const QString id = QString::fromLatin1(o.id);
        auto *label = rt.newText(content, labelOf(o), theme::kSans, o.labelSize - smaller, 0,
                                 o.centred ? tl::Text::Align::Center : tl::Text::Align::Left);
        label->setColor(theme::kDarkGrey);
        label->setPos(o.columnOfW * W, labelY - liftOf(option));
        label->setName(id + QStringLiteral(" label"));
        label->setAccessibleRole(tl::DisplayObject::AccessibleRole::None); // the switch says it

        auto *radio = rt.newRadio(group, id);
        radio->setName(id);
        radio->setDotColor(theme::kBurgundy);
        radio->setAccessibleName(labelOf(o).simplified());
        radio->setAccessibleDescription(heading->text());
        radio->setPos(o.columnOfW * W, switchY);
        const int amount = o.amount;
        radio->onPress([this, question, amount](tl::RadioSwitch &) { answer(question) = amount; });
    }
    return switchY;
}

void SimulatorScreen::drawCalculateButton(tl::Group *content, double bandBottom) {
    const bool en = english();
    const double width = en ? kButtonWidthV * v() : kButtonWidthOfPanel * contentPanelWidth();
    const double height = en ? kButtonHeightV * v() : kButtonHeightOfPanel * contentPanelWidth();
    auto *button = rt.newButton(
        content,
        en ? QStringLiteral("botoes/calcularen.png") : QStringLiteral("botoes/calcularpt.png"),
        en ? QStringLiteral("botoes/calcularenon.png") : QStringLiteral("botoes/calcularpton.png"),
        width, height);
    button->setPos(W / 2, bandBottom + kButtonGap + height / 2);
    button->setName(QStringLiteral("calcular"));
    //: The button reads "CALCULAR" in Portuguese, "CALCULATE" in English.
    button->setAccessibleName(tr("Calcular"));
    button->onRelease([this](const tl::TouchEvent &) { calculate(); });
}

int &SimulatorScreen::answer(int question) {
    switch (question) {
    case 0:
        return valor1;
    case 1:
        return valor2;
    case 2:
        return valor3;
    default:
        return valor4;
    }
}

void SimulatorScreen::calculate() {
    if (valor1 == 0 || valor2 == 0 || valor3 == 0 || valor4 == 0) {
        rt.alerts().show(tr("ALERTA"),
                         tr("Por favor, para ter um preço o mais exacto possível, preencha "
                            "todos os campos!"),
                         {QStringLiteral("OK")});
        return;
    }
    const int price = valor1 + valor2 + valor3 + valor4 + kBaseAmount;
    //: %1 is the price in whole euros, written straight before the euro sign.
    const QString message =
        tr("Obrigado pela sua consulta!\nO preço aproximado do seu Drovel é de: %1€\nO valor "
           "poderá sofrer variáveis finais, para mais informações, contacte-nos pelo telefone "
           "oficial!")
            .arg(price);
    // The alert may answer after the screen is gone: it keeps only what it needs.
    tl::System &system = rt.system();
    const QString url = app.settings.phoneUrl();
    rt.alerts().show(tr("PREÇO APROXIMADO"), message,
                     {QStringLiteral("OK"), app.settings.phoneShown()}, [&system, url](int index) {
                         if (index == kPhoneButton)
                             system.openUrl(url);
                     });
}
