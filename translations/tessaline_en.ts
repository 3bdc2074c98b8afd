<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_PT">
<context>
    <name>AboutScreen</name>
    <message>
        <source>Origem</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>Quem Somos</source>
        <translation>Who are we</translation>
    </message>
    <message>
        <source>Sobre</source>
        <extracomment>The sub-menu&apos;s entry of the notes and credits page.</extracomment>
        <translation>About</translation>
    </message>
    <message>
        <source>Contactos</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>História</source>
        <extracomment>The About section&apos;s hub, as its section button calls it.</extracomment>
        <translation>About</translation>
    </message>
    <message>
        <source>%1, fechar</source>
        <extracomment>A page&apos;s own entry in the sub-menu, which closes the page; %1 is its label.</extracomment>
        <translation>%1, close</translation>
    </message>
</context>
<context>
    <name>AppScreen</name>
    <message>
        <source>História</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Catálogo</source>
        <translation>Catalogue</translation>
    </message>
    <message>
        <source>My Tessaline, simulador de preços</source>
        <extracomment>The button reads &quot;MY TESSALINE&quot; in both languages.</extracomment>
        <translation>My Tessaline, price simulator</translation>
    </message>
    <message>
        <source>Notícias</source>
        <translation>News</translation>
    </message>
    <message>
        <source>Menu, Início</source>
        <extracomment>The button reads &quot;MENU&quot; and goes to the home screen.</extracomment>
        <translation>Menu, Home</translation>
    </message>
    <message>
        <source>%1, secção actual</source>
        <extracomment>A section button&apos;s name, when its section is the one showing.</extracomment>
        <translation>%1, current section</translation>
    </message>
</context>
<context>
    <name>ArticleScreen</name>
    <message>
        <source>Recorte de imprensa: %1</source>
        <extracomment>%1 is the article&apos;s title.</extracomment>
        <translation>Press clipping: %1</translation>
    </message>
    <message>
        <source>Repor o recorte</source>
        <translation>Reset the clipping</translation>
    </message>
    <message>
        <source>Voltar às notícias</source>
        <translation>Back to the news</translation>
    </message>
</context>
<context>
    <name>CatalogueModels</name>
    <message>
        <source>Vinho</source>
        <translation>Burgundy</translation>
    </message>
    <message>
        <source>Mostarda</source>
        <translation>Mustard</translation>
    </message>
    <message>
        <source>Floresta</source>
        <translation>Forest</translation>
    </message>
    <message>
        <source>Marinho</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>Carvão</source>
        <translation>Charcoal</translation>
    </message>
    <message>
        <source>Camelo</source>
        <translation>Camel</translation>
    </message>
    <message>
        <source>Terracota</source>
        <translation>Terracotta</translation>
    </message>
    <message>
        <source>Ameixa</source>
        <translation>Plum</translation>
    </message>
    <message>
        <source>Petróleo</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>Modelo %1</source>
        <extracomment>%1 is the model&apos;s number.</extracomment>
        <translation>Model %1</translation>
    </message>
    <message>
        <source>Modelo %1, fotografia %2</source>
        <extracomment>%1 is the model&apos;s number, %2 the photograph&apos;s on its page.</extracomment>
        <translation>Model %1, photograph %2</translation>
    </message>
</context>
<context>
    <name>CatalogueScreen</name>
    <message>
        <source>Velumbra</source>
        <translation>Velumber</translation>
    </message>
    <message>
        <source>A nova colecção da Tessaline liga as suas nove cores a doze ofícios e emblemas da nossa tradição: a renda de bilros, a olaria, o azulejo, a cortiça, a cestaria, a tecelagem, o bordado, a filigrana, o lenço de namorados, o chocalho, o galo e o coração de Viana. Cada cor guarda um deles, e cada drovel conta a sua história, do fio de lã ao último ponto, para que a tradição se vista também nos dias de hoje.</source>
        <translation>Tessaline’s new collection ties its nine colours to twelve crafts and emblems of our tradition: bobbin lace, pottery, tiles, cork, basketry, weaving, embroidery, filigree, the lovers’ scarf, cowbells, the rooster and the heart of Viana. Each colour keeps one; each drovel tells its story, thread to stitch, so tradition is worn today.</translation>
    </message>
    <message>
        <source>Nasceu da parceria com artesãos e artistas da região e do respeito que a Tessaline desde sempre teve pelo saber-fazer, passado de geração em geração.</source>
        <translation>It was born of the partnership with artisans and artists of the region and of the respect Tessaline has always had for know-how.</translation>
    </message>
    <message>
        <source>A colecção Velumbra é o resultado do empenho de todos aqueles que procuram o melhor de dois mundos: o de ontem e o de amanhã.</source>
        <translation>Velumber is the outcome of the commitment of all those who seek the best of both worlds: yesterday’s and tomorrow’s.</translation>
    </message>
    <message>
        <source>Desejo a todos vós um Inverno tradicional e cheio de cor, bem aconchegados num drovel.</source>
        <translation>I wish you all a truly traditional, colourful winter, warmly wrapped in a drovel.</translation>
    </message>
    <message>
        <source>Catálogo</source>
        <translation>Catalogue</translation>
    </message>
    <message>
        <source>Fotografia da colecção %1</source>
        <extracomment>%1 is the collection&apos;s name.</extracomment>
        <translation>Photograph of the %1 collection</translation>
    </message>
</context>
<context>
    <name>ContactsPage</name>
    <message>
        <source>CLIQUE</source>
        <translation>CLICK</translation>
    </message>
    <message>
        <source>SIGA</source>
        <translation>FOLLOW</translation>
    </message>
    <message>
        <source>CONTACTE</source>
        <translation>CONTACT</translation>
    </message>
    <message>
        <source>LIGUE</source>
        <translation>CALL</translation>
    </message>
    <message>
        <source>VISITE-NOS (GPS)</source>
        <translation>VISIT US (GPS)</translation>
    </message>
    <message>
        <source>Abrir o site</source>
        <translation>Open the web site</translation>
    </message>
    <message>
        <source>Seguir no Facebook</source>
        <translation>Follow on Facebook</translation>
    </message>
    <message>
        <source>Seguir no Instagram</source>
        <translation>Follow on Instagram</translation>
    </message>
    <message>
        <source>Enviar um e-mail</source>
        <translation>Send an e-mail</translation>
    </message>
    <message>
        <source>Ligar para o atelier</source>
        <translation>Call the atelier</translation>
    </message>
    <message>
        <source>Direcções até ao atelier</source>
        <translation>Directions to the atelier</translation>
    </message>
    <message>
        <source>ALERTA</source>
        <translation>ALERT</translation>
    </message>
    <message>
        <source>Por favor, active o GPS do seu dispositivo!</source>
        <translation>Please enable GPS on your device!</translation>
    </message>
</context>
<context>
    <name>HomeScreen</name>
    <message>
        <source>Início</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Fotografias</source>
        <translation>Photographs</translation>
    </message>
    <message>
        <source>Fotografia %1 de %2</source>
        <translation>Photograph %1 of %2</translation>
    </message>
</context>
<context>
    <name>ModelPage</name>
    <message>
        <source>%1, voltar ao catálogo</source>
        <extracomment>%1 is the model&apos;s row as it reads, &quot;Nº 7.1, Terracota&quot;.</extracomment>
        <translation>%1, back to the catalogue</translation>
    </message>
</context>
<context>
    <name>NewsListScreen</name>
    <message>
        <source>Jan</source>
        <extracomment>January, in a news date tag such as &quot;Jan2016&quot;.</extracomment>
        <translation>Jan</translation>
    </message>
    <message>
        <source>Fev</source>
        <extracomment>February, in a news date tag such as &quot;Fev2014&quot;.</extracomment>
        <translation>Feb</translation>
    </message>
    <message>
        <source>Mar</source>
        <extracomment>March.</extracomment>
        <translation>Mar</translation>
    </message>
    <message>
        <source>Abr</source>
        <extracomment>April.</extracomment>
        <translation>Apr</translation>
    </message>
    <message>
        <source>Mai</source>
        <extracomment>May.</extracomment>
        <translation>May</translation>
    </message>
    <message>
        <source>Jun</source>
        <extracomment>June.</extracomment>
        <translation>Jun</translation>
    </message>
    <message>
        <source>Jul</source>
        <extracomment>July.</extracomment>
        <translation>Jul</translation>
    </message>
    <message>
        <source>Ago</source>
        <extracomment>August.</extracomment>
        <translation>Aug</translation>
    </message>
    <message>
        <source>Set</source>
        <extracomment>September.</extracomment>
        <translation>Sep</translation>
    </message>
    <message>
        <source>Out</source>
        <extracomment>October.</extracomment>
        <translation>Oct</translation>
    </message>
    <message>
        <source>Nov</source>
        <extracomment>November.</extracomment>
        <translation>Nov</translation>
    </message>
    <message>
        <source>Dez</source>
        <extracomment>December.</extracomment>
        <translation>Dec</translation>
    </message>
    <message>
        <source>Abrir o recorte</source>
        <translation>Open the clipping</translation>
    </message>
    <message>
        <source>Ver o vídeo</source>
        <translation>Watch the video</translation>
    </message>
    <message>
        <source>Abrir a página</source>
        <translation>Open the web page</translation>
    </message>
    <message>
        <source>Abrir no Facebook</source>
        <translation>Open on Facebook</translation>
    </message>
    <message>
        <source>Ler a notícia</source>
        <translation>Read the article</translation>
    </message>
    <message>
        <source>Notícias</source>
        <translation>News</translation>
    </message>
    <message>
        <source>NOTÍCIAS</source>
        <translation>NEWS</translation>
    </message>
</context>
<context>
    <name>NotasPage</name>
    <message>
        <source>TOME NOTA</source>
        <translation>CHECK</translation>
    </message>
    <message>
        <source>Confecção própria com materiais exclusivamente portugueses.</source>
        <translation>Own manufacturing with exclusively Portuguese fabrics and materials.</translation>
    </message>
    <message>
        <source>Tecido exterior – lã, caxemira e poliamida.</source>
        <extracomment>Portuguese parts item and value with an en dash, English with an em dash.</extracomment>
        <translation>Outer fabric — Wool, cashmere and polyamide.</translation>
    </message>
    <message>
        <source>Forro – viscose e acetato.</source>
        <translation>Inner fabric — Viscose and acetate.</translation>
    </message>
    <message>
        <source>Gola – pele natural de borrego.</source>
        <extracomment>The English has no full stop.</extracomment>
        <translation>Collar — Lamb fur</translation>
    </message>
    <message>
        <source>Tamanhos – S, M e L e/ou personalizado.</source>
        <translation>Sizes — S, M, L or by order.</translation>
    </message>
    <message>
        <source>FICHA TÉCNICA:</source>
        <translation>DATASHEET:</translation>
    </message>
    <message>
        <source>MODELOS:</source>
        <translation>MODELS:</translation>
    </message>
    <message>
        <source>FOTOGRAFIA:</source>
        <translation>PHOTOGRAPHY:</translation>
    </message>
    <message>
        <source>EDIÇÃO GRÁFICA:</source>
        <translation>GRAPHICAL EDITING:</translation>
    </message>
    <message>
        <source>APLICAÇÃO MÓVEL (App):</source>
        <translation>MOBILE APPLICATION (App):</translation>
    </message>
    <message>
        <source>PARCEIROS:</source>
        <translation>PARTNERS:</translation>
    </message>
    <message>
        <source>AGRADECIMENTOS:</source>
        <translation>A SPECIAL THANKS:</translation>
    </message>
    <message>
        <source>PARTICIPAÇÃO ESPECIAL:</source>
        <translation>SPECIAL PARTICIPATION:</translation>
    </message>
    <message>
        <source>Fotografia de:</source>
        <translation>Photography by:</translation>
    </message>
</context>
<context>
    <name>OrigemPage</name>
    <message>
        <source>O DROVEL BRIGANTINO</source>
        <translation>THE BRIGANTINE DROVEL</translation>
    </message>
    <message>
        <source>O drovel é uma peça de vestuário quente e resistente, nascida nas terras de Invernos muito frios, que deixa quem o veste confortável e livre nos seus movimentos.</source>
        <translation>The drovel is a warm and tough garment, made for the lands of very cold winters, that keeps its wearer comfortable and free to move.</translation>
    </message>
    <message>
        <source>Outrora vestido por lavradores e por pastores da serra, o drovel foi às feiras, às romarias e também aos casamentos, e vestiu figuras de renome em ocasiões que ficaram célebres, como a visita real de 1908 à cidade.</source>
        <translation>Once worn by wealthy farmers and by the shepherds of the hills alike, the drovel went with them to fairs, pilgrimages and weddings, and it was worn by notable figures on famous occasions such as the royal visit to the town.</translation>
    </message>
    <message>
        <source>A SAMARRA BRIGANTINA</source>
        <translation>THE BRIGANTINE SAMARRA</translation>
    </message>
    <message>
        <source>A samarra é a versão mais curta do drovel, e é tão quente como ele, e igualmente resistente e confortável.</source>
        <translation>The samarra is the shorter version of the drovel, and it is every bit as warm and hard-wearing.</translation>
    </message>
    <message>
        <source>Nas trincheiras da Flandres, em 1917, os soldados transmontanos levaram consigo as samarras, que os protegeram do frio cortante e da lama ao longo de todo o Inverno da guerra.</source>
        <translation>In the trenches of Flanders in 1917, the soldiers from the region took their samarras with them, and these kept out the biting cold and the mud through the long, hard winter of the war.</translation>
    </message>
</context>
<context>
    <name>PhotoGallery</name>
    <message>
        <source>Voltar ao modelo %1</source>
        <extracomment>%1 is the model&apos;s number.</extracomment>
        <translation>Back to model %1</translation>
    </message>
</context>
<context>
    <name>QuemSomosPage</name>
    <message>
        <source>PERFIL</source>
        <translation>PROFILE</translation>
    </message>
    <message>
        <source>A Tessaline nasceu de uma ideia que duas amigas transmontanas acalentaram ao longo de muitos anos de amizade.</source>
        <translation>Tessaline grew out of an idea that was nourished over many years of friendship between two women.</translation>
    </message>
    <message>
        <source>As fundadoras conhecem-se desde os seus tempos de estudantes em Coimbra e, desde então, partilham sonhos, viagens e projectos.</source>
        <translation>The founders have known each other since their student days in Coimbra and have shared dreams, travels and plans ever since.</translation>
    </message>
    <message>
        <source>A marca propõe-se reinterpretar as peças de vestuário tradicionais à luz das ideias actuais de estética, conforto e qualidade, mas sem lhes retirar a identidade que as tornou únicas e tão queridas.</source>
        <extracomment>The English holds what the next Portuguese text says as well.</extracomment>
        <translation>The brand sets out to reinterpret traditional garments in the light of today’s ideas of aesthetics, comfort and quality, without taking away the identity that made them unique and so well loved. Sustainable materials bring elegance and lightness, colour and joy to pieces that stay as warm and as comfortable as ever, made for every winter day.</translation>
    </message>
    <message>
        <source>Escolhemos materiais sustentáveis que trazem a elegância, a leveza, a cor e a alegria a peças quentes e confortáveis, feitas a pensar no dia-a-dia de quem as veste.</source>
        <extracomment>The English says here the first half of what the next Portuguese text says.</extracomment>
        <translation>Handmade details and the modern finishes give each piece an urban look that suits the city as well as the countryside. Our new design keeps the soul of the original garment: the generous cut, the heavy wool and the collar that shields the face from the wind.</translation>
    </message>
    <message>
        <source>Com um desenho novo, fiel à alma da peça original, juntámos tradição e inovação: os cortes actuais, o acabamento cuidado e os bordados feitos à mão deram origem a um drovel e a uma samarra belos e intemporais, que se usam tanto no campo como na cidade e passam de geração em geração.</source>
        <extracomment>The English says here the second half of this text.</extracomment>
        <translation>By joining tradition and innovation, with present-day cuts and careful tailoring, we have made a drovel and a samarra that are elegant and timeless, garments to be worn in town and country alike and to be handed down from one generation to the next.</translation>
    </message>
    <message>
        <source>REINVENTAR O DROVEL</source>
        <translation>REINVENT THE DROVEL</translation>
    </message>
    <message>
        <source>Num dia de Inverno muito frio, um daqueles em que a geada não chega a levantar, um grupo de amigas encontrou-se para um café no centro de Bragança. Uma delas chegou embrulhada num drovel dos antigos, herdado do avô, de lã grossa e castanha. Enquanto as outras tremiam de frio nos casacos modernos, ela sorria, quentinha e descansada.</source>
        <translation>On a bitterly cold winter’s day, one of those days when the frost never lifts, a group of friends met for coffee in the centre of Bragança. One of them arrived wrapped in a drovel of the old kind, handed down from her grandfather, of thick brown wool. While the others shivered in modern coats, she smiled, warm and at ease.</translation>
    </message>
    <message>
        <source>A dona do drovel não se cansava de lhe elogiar o calor e a liberdade de movimentos que dava, muito maiores do que os de qualquer outro casaco. Lamentava apenas que fosse tão pesado e de uma cor tão triste, que o deixava esquecido no armário.</source>
        <translation>The drovel’s owner could not stop praising its warmth and the freedom of movement it gave her, far greater than any coat’s. Her only regret was that it was so heavy and of such a dull colour that it lay forgotten in a wardrobe.</translation>
    </message>
    <message>
        <source>Nesse dia surgiu a ideia: guardar todas as virtudes do drovel e fazer dele uma peça moderna e leve, colorida e também feminina, que as mulheres de hoje tivessem vontade de vestir. Foi assim que nasceu a Tessaline, com um lema que ainda hoje nos guia e inspira: “Tradição que aquece, cor que alegra.”</source>
        <translation>That day the idea was born: to keep all the virtues of the drovel while making it a modern, light, colourful and feminine garment that women of today would long to wear. That is how Tessaline came to life, with a motto that still guides us: “Tradition that warms, colour that cheers.”</translation>
    </message>
    <message>
        <source>ESTE PROJECTO É ORIENTADO POR 4 RAZÕES:</source>
        <translation>THIS PROJECT IS GUIDED BY FOUR MOTIVES:</translation>
    </message>
    <message>
        <source>OBJECTIVO - Reinventar o drovel e promover as outras peças de vestuário tradicionais do país.</source>
        <translation>GOAL - To reinvent and promote the drovel and each of the other traditional garments of our country.</translation>
    </message>
    <message>
        <source>VISÃO - Transformar a emoção em acção, partilhando a cultura e o modo de vida regional e nacional.</source>
        <translation>VISION - To turn emotion into action by sharing our regional and national culture and way of life.</translation>
    </message>
    <message>
        <source>MISSÃO/ESTRATÉGIA - Unir, na moda, a sofisticação e a novidade à qualidade e à tradição, para um mercado sem quaisquer fronteiras que valorize o que é feito com tempo.</source>
        <translation>MISSION / STRATEGY - A blend of elegance and novelty in fashion, joined to quality and tradition, for a market without borders that values what is made with care and time.</translation>
    </message>
    <message>
        <source>VALORES - A inovação, o nosso compromisso e o equilíbrio.</source>
        <translation>VALUES - Innovation, commitment and balance.</translation>
    </message>
</context>
<context>
    <name>SimulatorScreen</name>
    <message>
        <source>Masculino</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>Feminino</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>80% Lã</source>
        <translation>80% Wool</translation>
    </message>
    <message>
        <source>100% Lã</source>
        <translation>100% Wool</translation>
    </message>
    <message>
        <source>80% Lã +
20% Caxemira</source>
        <translation>80% Wool +
20% Cashmere</translation>
    </message>
    <message>
        <source>Natural de
Borrego</source>
        <translation>Natural
Lamb</translation>
    </message>
    <message>
        <source>Natural de
Raposa</source>
        <translation>Natural
Fox</translation>
    </message>
    <message>
        <source>Género</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>Tipo do Tecido</source>
        <translation>Type of Material</translation>
    </message>
    <message>
        <source>Material da Gola</source>
        <translation>Material Collar</translation>
    </message>
    <message>
        <source>Tamanhos</source>
        <translation>Sizes</translation>
    </message>
    <message>
        <source>O “My Tessaline” é um simulador prático e intuitivo que, a partir de umas poucas escolhas simples, lhe dá a conhecer o valor aproximado da sua futura peça.</source>
        <translation>“My Tessaline” is a practical and intuitive simulator that, from a few simple choices, lets you find the approximate value of your future garment.</translation>
    </message>
    <message>
        <source>O resultado obtido tem um carácter só informativo e não substitui uma análise feita em pessoa nem uma conversa com o cliente, para que cada pormenor do seu Drovel fique ao seu gosto.</source>
        <translation>The result is for information only and does not replace an analysis in person and a conversation with the customer, so that every detail of your Drovel is just as you wish.</translation>
    </message>
    <message>
        <source>No final da simulação, pode entrar em contacto connosco por qualquer um dos contactos que lhe damos.</source>
        <translation>At the end of the simulation, you can get in touch with us through the contacts provided.</translation>
    </message>
    <message>
        <source>Obrigado pela sua preferência!</source>
        <translation>Thank you for your preference!</translation>
    </message>
    <message>
        <source>A equipa Tessaline</source>
        <translation>The Tessaline team</translation>
    </message>
    <message>
        <source>Simulador</source>
        <translation>Price simulator</translation>
    </message>
    <message>
        <source>O MEU DROVEL</source>
        <translation>MY DROVEL</translation>
    </message>
    <message>
        <source>(Todas as peças são feitas com um forro exclusivo de viscose e acetato.)</source>
        <extracomment>The lining note: the Portuguese wholly in parentheses, the English after &quot;NOTE:&quot;.</extracomment>
        <translation>NOTE: All garments are made with an exclusive lining of viscose and acetate.</translation>
    </message>
    <message>
        <source>Calcular</source>
        <extracomment>The button reads &quot;CALCULAR&quot; in Portuguese, &quot;CALCULATE&quot; in English.</extracomment>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>ALERTA</source>
        <translation>ALERT</translation>
    </message>
    <message>
        <source>Por favor, para ter um preço o mais exacto possível, preencha todos os campos!</source>
        <translation>Please, to have a price the most accurate possible, fill in all the fields!</translation>
    </message>
    <message>
        <source>Obrigado pela sua consulta!
O preço aproximado do seu Drovel é de: %1€
O valor poderá sofrer variáveis finais, para mais informações, contacte-nos pelo telefone oficial!</source>
        <extracomment>%1 is the price in whole euros, written straight before the euro sign.</extracomment>
        <translation>Thank you for your query!
The approximate price of your Drovel is: %1€
The value may suffer final variables, for more information, please contact us by official phone!</translation>
    </message>
    <message>
        <source>PREÇO APROXIMADO</source>
        <translation>APPROXIMATE PRICE</translation>
    </message>
</context>
</TS>
