#include "screens/about/PageTexts.h"

#include <QCoreApplication>
#include <array>

namespace {
constexpr std::array<const char *, 6> kTexts{{
    QT_TRANSLATE_NOOP("OrigemPage", "O DROVEL BRIGANTINO"),
    QT_TRANSLATE_NOOP("OrigemPage",
                      "O drovel é uma peça de vestuário quente e resistente, nascida nas terras "
                      "de Invernos muito frios, que deixa quem o veste confortável e livre nos "
                      "seus movimentos."),
    QT_TRANSLATE_NOOP("OrigemPage",
                      "Outrora vestido por lavradores e por pastores da serra, o drovel foi às "
                      "feiras, às romarias e também aos casamentos, e vestiu figuras de renome em "
                      "ocasiões que ficaram célebres, como a visita real de 1908 à cidade."),
    QT_TRANSLATE_NOOP("OrigemPage", "A SAMARRA BRIGANTINA"),
    QT_TRANSLATE_NOOP("OrigemPage",
                      "A samarra é a versão mais curta do drovel, e é tão quente como ele, e "
                      "igualmente resistente e confortável."),
    QT_TRANSLATE_NOOP("OrigemPage",
                      "Nas trincheiras da Flandres, em 1917, os soldados transmontanos levaram "
                      "consigo as samarras, que os protegeram do frio cortante e da lama ao longo "
                      "de todo o Inverno da guerra."),
}};
} // namespace

// origem: the drovel and the samarra, their use and their history.
QStringList origemTexts() {
    QStringList texts;
    for (const char *text : kTexts)
        texts.append(QCoreApplication::translate("OrigemPage", text));
    return texts;
}
