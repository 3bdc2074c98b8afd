#include "screens/about/PageTexts.h"

#include <QCoreApplication>
#include <array>

namespace {

constexpr std::array<const char *, 7> kSheet{{
    QT_TRANSLATE_NOOP("NotasPage", "TOME NOTA"),
    QT_TRANSLATE_NOOP("NotasPage", "Confecção própria com materiais exclusivamente portugueses."),
    //: Portuguese parts item and value with an en dash, English with an em dash.
    QT_TRANSLATE_NOOP("NotasPage", "Tecido exterior – lã, caxemira e poliamida."),
    QT_TRANSLATE_NOOP("NotasPage", "Forro – viscose e acetato."),
    //: The English has no full stop.
    QT_TRANSLATE_NOOP("NotasPage", "Gola – pele natural de borrego."),
    QT_TRANSLATE_NOOP("NotasPage", "Tamanhos – S, M e L e/ou personalizado."),
    QT_TRANSLATE_NOOP("NotasPage", "FICHA TÉCNICA:"),
}};

// A credit group: its heading, translated, and its lines, the same in both languages.
struct CreditGroup {
    const char *heading;
    QStringList lines;
};

QList<CreditGroup> credits() {
    return {
        {QT_TRANSLATE_NOOP("NotasPage", "MODELOS:"),
         {QStringLiteral("- Inês Carvalhal"), QStringLiteral("- Marta Sequeira"),
          QStringLiteral("- Beatriz Lousada"), QStringLiteral("- Catarina Valente"),
          QStringLiteral("- Joana Mourão"), QStringLiteral("- Sofia Taveira"),
          QStringLiteral("- Leonor Pimentel"), QStringLiteral("- Rita Gouveia"),
          QStringLiteral("- Mariana Trigueiros"), QStringLiteral("- Ana Rebelo"),
          QStringLiteral("- Carolina Falcão"), QStringLiteral("- Teresa Morgado")}},
        {QT_TRANSLATE_NOOP("NotasPage", "FOTOGRAFIA:"), {QStringLiteral("- Rui Valadares")}},
        {QT_TRANSLATE_NOOP("NotasPage", "EDIÇÃO GRÁFICA:"), {QStringLiteral("- Helena Brás")}},
        {QT_TRANSLATE_NOOP("NotasPage", "APLICAÇÃO MÓVEL (App):"),
         {QStringLiteral("- Lumenorte Apps")}},
        {QT_TRANSLATE_NOOP("NotasPage", "PARCEIROS:"),
         {QStringLiteral("- Lanifícios Serra Alta - Tecelagem"),
          QStringLiteral("- Curtumes do Sabor - Peles"), QStringLiteral("- Retrosaria Flor de Lis"),
          QStringLiteral("- Oficina do Linho - Vinhais"),
          QStringLiteral("- Alfaiataria Gonçalves - Bragança"),
          QStringLiteral("- Tinturaria Rio Fervença"), QStringLiteral("- Botões & Companhia"),
          QStringLiteral("- Casa das Mantas - Miranda"), QStringLiteral("- Atelier Fio de Prata")}},
        {QT_TRANSLATE_NOOP("NotasPage", "AGRADECIMENTOS:"),
         {QStringLiteral("- Câmara Municipal de Vila Serrana"),
          QStringLiteral("- Câmara Municipal de Pedralva"),
          QStringLiteral("- Fundação Escola de Ofícios"),
          QStringLiteral("- Turismo das Terras Altas"),
          QStringLiteral("- Universidade do Nordeste")}},
        {QT_TRANSLATE_NOOP("NotasPage", "PARTICIPAÇÃO ESPECIAL:"),
         {QStringLiteral("- Tomé Vilarinho (gaita de foles)")}},
        {QT_TRANSLATE_NOOP("NotasPage", "Fotografia de:"), {QStringLiteral("- Sara Montalvão")}},
    };
}

QString translated(const char *text) {
    return QCoreApplication::translate("NotasPage", text);
}

} // namespace

// notas: the page heading, the product sheet of the drovels and the credits.
QStringList notasTexts() {
    QStringList texts;
    for (const char *text : kSheet)
        texts.append(translated(text));
    for (const CreditGroup &group : credits()) {
        texts.append(translated(group.heading));
        texts.append(group.lines);
    }
    return texts;
}
