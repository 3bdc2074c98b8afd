#include "screens/about/PageTexts.h"

#include <QCoreApplication>
#include <array>

namespace {
// The English divides texts 4 to 6 otherwise: its fourth also holds what the Portuguese fifth
// says, and its fifth and sixth share out the Portuguese sixth.
constexpr std::array<const char *, 15> kTexts{{
    QT_TRANSLATE_NOOP("QuemSomosPage", "PERFIL"),
    QT_TRANSLATE_NOOP("QuemSomosPage",
                      "A Tessaline nasceu de uma ideia que duas amigas transmontanas acalentaram "
                      "ao longo de muitos anos de amizade."),
    QT_TRANSLATE_NOOP("QuemSomosPage",
                      "As fundadoras conhecem-se desde os seus tempos de estudantes em Coimbra e, "
                      "desde então, partilham sonhos, viagens e projectos."),
    //: The English holds what the next Portuguese text says as well.
    QT_TRANSLATE_NOOP("QuemSomosPage",
                      "A marca propõe-se reinterpretar as peças de vestuário tradicionais à luz "
                      "das ideias actuais de estética, conforto e qualidade, mas sem lhes retirar "
                      "a identidade que as tornou únicas e tão queridas."),
    //: The English says here the first half of what the next Portuguese text says.
    QT_TRANSLATE_NOOP("QuemSomosPage",
                      "Escolhemos materiais sustentáveis que trazem a elegância, a leveza, a cor e "
                      "a alegria a peças quentes e confortáveis, feitas a pensar no dia-a-dia de "
                      "quem as veste."),
    //: The English says here the second half of this text.
    QT_TRANSLATE_NOOP("QuemSomosPage",
                      "Com um desenho novo, fiel à alma da peça original, juntámos tradição e "
                      "inovação: os cortes actuais, o acabamento cuidado e os bordados feitos à "
                      "mão deram origem a um drovel e a uma samarra belos e intemporais, que se "
                      "usam tanto no campo como na cidade e passam de geração em geração."),
    QT_TRANSLATE_NOOP("QuemSomosPage", "REINVENTAR O DROVEL"),
    QT_TRANSLATE_NOOP("QuemSomosPage",
                      "Num dia de Inverno muito frio, um daqueles em que a geada não chega a "
                      "levantar, um grupo de amigas encontrou-se para um café no centro de "
                      "Bragança. Uma delas chegou embrulhada num drovel dos antigos, herdado do "
                      "avô, de lã grossa e castanha. Enquanto as outras tremiam de frio nos "
                      "casacos modernos, ela sorria, quentinha e descansada."),
    QT_TRANSLATE_NOOP("QuemSomosPage",
                      "A dona do drovel não se cansava de lhe elogiar o calor e a liberdade de "
                      "movimentos que dava, muito maiores do que os de qualquer outro casaco. "
                      "Lamentava apenas que fosse tão pesado e de uma cor tão triste, que o "
                      "deixava esquecido no armário."),
    QT_TRANSLATE_NOOP("QuemSomosPage",
                      "Nesse dia surgiu a ideia: guardar todas as virtudes do drovel e fazer dele "
                      "uma peça moderna e leve, colorida e também feminina, que as mulheres de "
                      "hoje tivessem vontade de vestir. Foi assim que nasceu a Tessaline, com um "
                      "lema que ainda hoje nos guia e inspira: “Tradição que aquece, cor que "
                      "alegra.”"),
    QT_TRANSLATE_NOOP("QuemSomosPage", "ESTE PROJECTO É ORIENTADO POR 4 RAZÕES:"),
    QT_TRANSLATE_NOOP("QuemSomosPage",
                      "OBJECTIVO - Reinventar o drovel e promover as outras peças de vestuário "
                      "tradicionais do país."),
    QT_TRANSLATE_NOOP("QuemSomosPage",
                      "VISÃO - Transformar a emoção em acção, partilhando a cultura e o modo de "
                      "vida regional e nacional."),
    QT_TRANSLATE_NOOP("QuemSomosPage",
                      "MISSÃO/ESTRATÉGIA - Unir, na moda, a sofisticação e a novidade à qualidade "
                      "e à tradição, para um mercado sem quaisquer fronteiras que valorize o que "
                      "é feito com tempo."),
    QT_TRANSLATE_NOOP("QuemSomosPage", "VALORES - A inovação, o nosso compromisso e o equilíbrio."),
}};
} // namespace

// quemsomos: the brand's profile, how it was founded, and the four motives that guide it.
QStringList quemsomosTexts() {
    QStringList texts;
    for (const char *text : kTexts)
        texts.append(QCoreApplication::translate("QuemSomosPage", text));
    return texts;
}
