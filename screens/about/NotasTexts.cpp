#include "screens/about/PageTexts.h"

namespace {

// A credit group: its heading in both languages and its lines, the same in both.
struct CreditGroup {
    const char *portuguese;
    const char *english;
    QStringList lines;
};

QList<CreditGroup> credits() {
    return {
        {"MODELOS:",
         "MODELS:",
         {QStringLiteral("- Inês Carvalhal"), QStringLiteral("- Marta Sequeira"),
          QStringLiteral("- Beatriz Lousada"), QStringLiteral("- Catarina Valente"),
          QStringLiteral("- Joana Mourão"), QStringLiteral("- Sofia Taveira"),
          QStringLiteral("- Leonor Pimentel"), QStringLiteral("- Rita Gouveia"),
          QStringLiteral("- Mariana Trigueiros"), QStringLiteral("- Ana Rebelo"),
          QStringLiteral("- Carolina Falcão"), QStringLiteral("- Teresa Morgado")}},
        {"FOTOGRAFIA:", "PHOTOGRAPHY:", {QStringLiteral("- Rui Valadares")}},
        {"EDIÇÃO GRÁFICA:", "GRAPHICAL EDITING:", {QStringLiteral("- Helena Brás")}},
        {"APLICAÇÃO MÓVEL (App):",
         "MOBILE APPLICATION (App):",
         {QStringLiteral("- Lumenorte Apps")}},
        {"PARCEIROS:",
         "PARTNERS:",
         {QStringLiteral("- Lanifícios Serra Alta - Tecelagem"),
          QStringLiteral("- Curtumes do Sabor - Peles"), QStringLiteral("- Retrosaria Flor de Lis"),
          QStringLiteral("- Oficina do Linho - Vinhais"),
          QStringLiteral("- Alfaiataria Gonçalves - Bragança"),
          QStringLiteral("- Tinturaria Rio Fervença"), QStringLiteral("- Botões & Companhia"),
          QStringLiteral("- Casa das Mantas - Miranda"),
          QStringLiteral("- Atelier Fio de Prata")}},
        {"AGRADECIMENTOS:",
         "A SPECIAL THANKS:",
         {QStringLiteral("- Câmara Municipal de Vila Serrana"),
          QStringLiteral("- Câmara Municipal de Pedralva"),
          QStringLiteral("- Fundação Escola de Ofícios"),
          QStringLiteral("- Turismo das Terras Altas"),
          QStringLiteral("- Universidade do Nordeste")}},
        {"PARTICIPAÇÃO ESPECIAL:",
         "SPECIAL PARTICIPATION:",
         {QStringLiteral("- Tomé Vilarinho (gaita de foles)")}},
        {"Fotografia de:", "Photography by:", {QStringLiteral("- Sara Montalvão")}},
    };
}

} // namespace

// notas: the page heading, the product sheet of the drovels and the credits.
QStringList notasTexts(bool english) {
    QStringList texts;
    if (english) {
        texts = {
            QStringLiteral("CHECK"),
            QStringLiteral("Own manufacturing with exclusively Portuguese fabrics and materials."),
            QStringLiteral("Outer fabric — Wool, cashmere and polyamide."),
            QStringLiteral("Inner fabric — Viscose and acetate."),
            QStringLiteral("Collar — Lamb fur"),
            QStringLiteral("Sizes — S, M, L or by order."),
            QStringLiteral("DATASHEET:"),
        };
    } else {
        texts = {
            QStringLiteral("TOME NOTA"),
            QStringLiteral("Confecção própria com materiais exclusivamente portugueses."),
            QStringLiteral("Tecido exterior – lã, caxemira e poliamida."),
            QStringLiteral("Forro – viscose e acetato."),
            QStringLiteral("Gola – pele natural de borrego."),
            QStringLiteral("Tamanhos – S, M e L e/ou personalizado."),
            QStringLiteral("FICHA TÉCNICA:"),
        };
    }
    for (const CreditGroup &group : credits()) {
        texts.append(QString::fromUtf8(english ? group.english : group.portuguese));
        texts.append(group.lines);
    }
    return texts;
}
