#include "screens/about/PageTexts.h"

// quemsomos: the brand's profile, how it was founded, and the four motives that guide it.
QStringList quemsomosTexts(bool english) {
    if (english) {
        return {
            QStringLiteral("PROFILE"),
            QStringLiteral(
                "Tessaline grew out of an idea that was nourished over many years of friendship "
                "between two women."),
            QStringLiteral(
                "The founders have known each other since their student days in Coimbra and "
                "have shared dreams, travels and plans ever since."),
            QStringLiteral(
                "The brand sets out to reinterpret traditional garments in the light of today's "
                "ideas of aesthetics, comfort and quality, without taking away the identity "
                "that made them unique and so well loved. Sustainable materials bring "
                "elegance and lightness, colour and joy to pieces that stay as warm and as "
                "comfortable as ever, made for every winter day."),
            QStringLiteral(
                "Handmade details and the modern finishes give each piece an urban look that suits "
                "the city as well as the countryside. Our new design keeps the soul of the "
                "original garment: the generous cut, the heavy wool and the collar that "
                "shields the face from the wind."),
            QStringLiteral(
                "By joining tradition and innovation, with present-day cuts and careful "
                "tailoring, we have made a drovel and a samarra that are elegant and "
                "timeless, garments to be worn in town and country alike and to be handed "
                "down from one generation to the next."),
            QStringLiteral("REINVENT THE DROVEL"),
            QStringLiteral(
                "On a bitterly cold winter's day, one of those days when the frost never lifts, "
                "a group of friends met for coffee in the centre of Bragança. One of them "
                "arrived wrapped in a drovel of the old kind, handed down from her grandfather, "
                "of thick brown wool. While the others shivered in modern coats, she smiled, "
                "warm and at ease."),
            QStringLiteral(
                "The drovel's owner could not stop praising its warmth and the freedom of "
                "movement it gave her, far greater than any coat's. Her only regret was that "
                "it was so heavy and of such a dull colour that it lay forgotten in a "
                "wardrobe."),
            QStringLiteral(
                "That day the idea was born: to keep all the virtues of the drovel while making "
                "it a modern, light, colourful and feminine garment that women of today would "
                "long to wear. That is how Tessaline came to life, with a motto that still "
                "guides us: \"Tradition that warms, colour that cheers.\""),
            QStringLiteral("THIS PROJECT IS GUIDED BY FOUR MOTIVES:"),
            QStringLiteral(
                "GOAL - To reinvent and promote the drovel and each of the other traditional "
                "garments of our country."),
            QStringLiteral(
                "VISION - To turn emotion into action by sharing our regional and national "
                "culture and way of life."),
            QStringLiteral(
                "MISSION / STRATEGY - A blend of elegance and novelty in fashion, joined to "
                "quality "
                "and tradition, for a market without borders that values what is made with "
                "care and time."),
            QStringLiteral("VALUES - Innovation, commitment and balance."),
        };
    }
    return {
        QStringLiteral("PERFIL"),
        QStringLiteral("A Tessaline nasceu de uma ideia que duas amigas transmontanas "
                       "acalentaram ao longo de muitos anos de amizade."),
        QStringLiteral("As fundadoras conhecem-se desde os seus tempos de estudantes em "
                       "Coimbra e, desde então, partilham sonhos, viagens e projectos."),
        QStringLiteral("A marca propõe-se reinterpretar as peças de vestuário tradicionais à "
                       "luz das ideias actuais de estética, conforto e qualidade, mas sem "
                       "lhes retirar a identidade que as tornou únicas e tão queridas."),
        QStringLiteral("Os materiais sustentáveis que nós escolhemos trazem a elegância, a "
                       "leveza, a cor e a alegria a peças quentes e confortáveis, pensadas "
                       "para o dia-a-dia de quem as veste."),
        QStringLiteral("Com um desenho novo, fiel à alma da peça original, nós juntámos a "
                       "tradição e a inovação: os cortes actuais, os acabamentos cuidados e "
                       "os pormenores bordados à mão deram origem a um drovel e a uma "
                       "samarra belas e intemporais, que se usam tanto no campo como na "
                       "cidade e passam de geração em geração."),
        QStringLiteral("REINVENTAR O DROVEL"),
        QStringLiteral("Num dia de inverno muito frio, um daqueles em que a geada não chega "
                       "a levantar, um grupo de amigas encontrou-se para um café no centro "
                       "de Bragança. Uma delas chegou embrulhada num drovel dos antigos, "
                       "herdado do avô, de lã grossa e castanha. Enquanto as outras tremiam "
                       "de frio nos casacos modernos, ela sorria, quentinha e descansada."),
        QStringLiteral("A dona do drovel não se cansava de lhe elogiar o calor e a liberdade "
                       "de movimentos que dava, muito maiores do que os de qualquer outro "
                       "casaco. Lamentava apenas que fosse tão pesado e de uma cor tão "
                       "triste, que o deixava esquecido no armário."),
        QStringLiteral("Nesse dia surgiu a ideia: guardar todas as virtudes do drovel e "
                       "fazer dele uma peça moderna e leve, colorida e também feminina, que "
                       "as mulheres de hoje tivessem vontade de vestir. Foi assim que nasceu "
                       "a Tessaline, com um lema que ainda hoje nos guia e inspira: "
                       "\"Tradição que aquece, cor que alegra.\""),
        QStringLiteral("ESTE PROJECTO É ORIENTADO POR 4 RAZÕES:"),
        QStringLiteral("OBJECTIVO - Reinventar o drovel e promover as outras peças de "
                       "vestuário tradicionais do país."),
        QStringLiteral("VISÃO - Transformar a emoção em acção, partilhando a cultura e o "
                       "modo de vida regional e nacional."),
        QStringLiteral("MISSÃO/ESTRATÉGIA - Unir, na moda, a sofisticação e a novidade à "
                       "qualidade e à tradição, para um mercado sem quaisquer fronteiras que "
                       "valorize o que é feito com tempo."),
        QStringLiteral("VALORES - A inovação, o nosso compromisso e o equilíbrio."),
    };
}
