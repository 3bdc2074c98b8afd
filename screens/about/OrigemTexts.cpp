#include "screens/about/PageTexts.h"

// origem: the drovel and the samarra, their use and their history.
QStringList origemTexts(bool english) {
    if (english) {
        return {
            QStringLiteral("THE BRIGANTINE DROVEL"),
            QStringLiteral(
                "The drovel is a warm and tough garment, made for the lands of very cold "
                "winters, that keeps its wearer comfortable and free to move."),
            QStringLiteral(
                "Once worn by wealthy farmers and by the shepherds of the hills alike, the "
                "drovel went with them to fairs, pilgrimages and weddings, and it was worn by "
                "notable figures on famous occasions such as the royal visit to the town."),
            QStringLiteral("THE BRIGANTINE SAMARRA"),
            QStringLiteral(
                "The samarra is the shorter version of the drovel, and it is every bit as warm "
                "and hard-wearing."),
            QStringLiteral(
                "In the trenches of Flanders in 1917, the soldiers from the region took their "
                "samarras with them, and these kept out the biting cold and the mud through "
                "the long, hard winter of the war."),
        };
    }
    return {
        QStringLiteral("O DROVEL BRIGANTINO"),
        QStringLiteral(
            "O drovel é uma peça de vestuário quente e resistente, nascida nas terras de "
            "invernos muito frios, que deixa quem o veste confortável e livre nos seus "
            "movimentos."),
        QStringLiteral(
            "Outrora vestido por lavradores e por pastores da serra, o drovel foi às feiras, "
            "às romarias e também aos casamentos, e vestiu figuras de renome em ocasiões que "
            "ficaram célebres, como a visita real de 1908 à cidade."),
        QStringLiteral("A SAMARRA BRIGANTINA"),
        QStringLiteral(
            "A samarra é a versão mais curta do drovel, e é tão quente como ele, e igualmente "
            "resistente e confortável."),
        QStringLiteral(
            "Nas trincheiras da Flandres, em 1917, os soldados transmontanos levaram consigo "
            "as samarras, que os protegeram do frio cortante e da lama ao longo de todo o "
            "inverno da guerra."),
    };
}
