#include "tools/assetgen/PressClipping.h"

#include "tools/assetgen/Brand.h"
#include "tools/assetgen/Catalogue.h"
#include "tools/assetgen/Cloth.h"
#include "tools/assetgen/Landscape.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/StudioPhoto.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <array>
#include <cmath>
#include <vector>

namespace assetgen {

namespace {

constexpr double kScreenW = 320;
constexpr double kScreenH = 568;

enum class Paper { Newsprint, Gloss };

// What a clipping's page holds. photo > 0 is a home slide, photo < 0 the first studio
// photograph of the model numbered -photo.
struct Page {
    int number;
    double width, height; // content units
    Paper paper;
    int pages; // 1, or 2 for a spread
    QString masthead;
    QString dateLine;
    QString kicker;
    QString headline;
    QString standfirst;
    int columns; // per page
    int photo;
    int secondPhoto; // 0 for none
    QColor accent;
};

const std::vector<Page> &pages() {
    const QColor red(0xa8, 0x2b, 0x2b);
    const QColor teal = Brand::collection()[8].base;
    const QColor plum = Brand::collection()[7].base;
    static const std::vector<Page> list = {
        {1, 2 * kScreenW, 1.7 * kScreenH, Paper::Gloss, 1, QStringLiteral("Estilo Serra"),
         QStringLiteral("OUTUBRO 2013 · MODA"), QStringLiteral("MODA DE INVERNO"),
         QStringLiteral("O drovel sai à rua"),
         QStringLiteral("A capa dos pastores ganha cortes modernos e nove cores pelas mãos de "
                        "uma jovem marca da região."),
         3, 1, -1, plum},
        {2, 2 * kScreenW, kScreenH, Paper::Newsprint, 1, QStringLiteral("DIÁRIO DO PLANALTO"),
         QStringLiteral("Sábado, 19 de Outubro de 2013 · Ano LXXII · N.º 21 408 · 0,90 €"),
         QStringLiteral("REGIÃO"), QStringLiteral("Jovem marca apresenta o novo drovel"),
         QStringLiteral("Tessaline mostrou ontem a primeira colecção, feita com lã da serra."), 5,
         6, 0, red},
        {3, kScreenH, kScreenH, Paper::Newsprint, 1, QStringLiteral("O SEMANÁRIO"),
         QStringLiteral("Sexta-feira, 25 de Outubro de 2013 · N.º 1 977 · 2,50 €"),
         QStringLiteral("SOCIEDADE"), QStringLiteral("A capa da serra volta a vestir o país"),
         QStringLiteral("Do pastor à cidade: a tradição renasce em cores novas."), 4, -2, 0, red},
        {4, kScreenW, 2.6 * kScreenW, Paper::Gloss, 1, QStringLiteral("Vida & Estilo"),
         QStringLiteral("NOVEMBRO 2013"), QStringLiteral("TENDÊNCIAS"),
         QStringLiteral("Tradição renovada"),
         QStringLiteral("Lã, pele e um corte que liberta os movimentos."), 2, 3, 0, teal},
        {5, kScreenW, 2 * kScreenW, Paper::Gloss, 1, QStringLiteral("Rotas"),
         QStringLiteral("NOVEMBRO 2013 · VIAGENS"), QStringLiteral("TRAJES"),
         QStringLiteral("Trajes que contam a serra"),
         QStringLiteral("Uma viagem pelas aldeias onde o drovel nunca saiu de moda."), 2, 7, 0,
         Brand::collection()[6].base},
        {6, 1.47 * kScreenH, kScreenH, Paper::Newsprint, 2, QStringLiteral("JORNAL DA REGIÃO"),
         QStringLiteral("Quarta-feira, 12 de Março de 2014 · N.º 6 115 · 1,00 €"),
         QStringLiteral("CULTURA"), QStringLiteral("O traje regional nas páginas da imprensa"),
         QStringLiteral("Dos arquivos às montras: a capa de lã continua a dar que falar."), 3, 2, 5,
         red},
        {16, 3 * kScreenW, kScreenH, Paper::Gloss, 2, QStringLiteral("Terras Altas"),
         QStringLiteral("NOVEMBRO 2015 · PRÉMIOS"), QStringLiteral("PRÉMIO INICIATIVA 2015"),
         QStringLiteral("Tessaline, a iniciativa do ano"),
         QStringLiteral("O júri distinguiu a marca que levou o drovel às cidades sem perder a "
                        "alma do traje."),
         3, 8, 0, Brand::collection()[1].base},
        {17, kScreenW, 1.5 * kScreenH, Paper::Newsprint, 1, QStringLiteral("DIÁRIO NACIONAL"),
         QStringLiteral("Domingo, 17 de Janeiro de 2016 · N.º 9 330"), QStringLiteral("ECONOMIA"),
         QStringLiteral("Lã da serra com cores de hoje"),
         QStringLiteral("A Tessaline exporta capas para toda a Europa."), 2, -71, 0, red},
        {18, kScreenW, 1.5 * kScreenH, Paper::Gloss, 1, QStringLiteral("Casa & Lazer"),
         QStringLiteral("JANEIRO 2016"), QStringLiteral("PERFIL"),
         QStringLiteral("O Inverno a cores"),
         QStringLiteral("Conversa com a equipa que reinventou o drovel."), 2, -8, 0,
         Brand::collection()[0].base},
    };
    return list;
}

const Page &pageNumbered(int number) {
    for (const Page &page : pages())
        if (page.number == number)
            return page;
    return pages().front();
}

// The words the body copy is set from: it reads as Portuguese at a glance.
const QStringList &words() {
    static const QStringList list =
        QStringLiteral(
            "a o de da do que e em um uma com para por os as no na se mais como foi são tem "
            "lã serra drovel capa marca inverno frio tradição pastores aldeia cores moda região "
            "colecção peças corte gola pele borrego raposa mãos artesãos tecido quente leve "
            "cidade jovem projecto ideia amigos história traje antigo novo nove modelos feira "
            "anos séculos montanha neve vento chuva lavradores ovelhas rebanho tear fio agulha "
            "costura desenho design elegante conforto qualidade sustentável alma futuro passado "
            "mercado loja encomendas clientes país Europa trabalho família vale caminho pedra "
            "muros Tessaline sempre também ainda hoje agora muito pouco grande pequeno primeiro")
            .split(QLatin1Char(' '));
    return list;
}

QString sentence(Rng &rng) {
    const int count = 6 + rng.below(12);
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << words()[rng.below(int(words().size()))];
    out.first()[0] = out.first()[0].toUpper();
    return out.join(QLatin1Char(' ')) + (rng.chance(0.15) ? QStringLiteral(",") : QString()) +
           QStringLiteral(".");
}

// Sets justified body copy into a column, paragraph after paragraph, until it is full.
void setColumn(QPainter &painter, const QRectF &column, const QFont &font, Rng &rng,
               const QColor &ink, bool dropCap) {
    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.height() * 1.12;
    const double space = metrics.horizontalAdvance(QLatin1Char(' '));
    const double indent = metrics.horizontalAdvance(QStringLiteral("MM"));
    painter.setPen(ink);
    painter.setFont(font);
    QStringList pending;
    double y = column.top();
    bool firstLine = true;
    int linesLeft = 4 + rng.below(9);
    while (y + lineHeight <= column.bottom()) {
        double x = column.left();
        double width = column.width();
        if (firstLine && dropCap) {
            // A three-line initial in the accent's place, the text flowing beside it.
            QFont capFont = font;
            capFont.setPointSizeF(font.pointSizeF() * 3.2);
            painter.setFont(capFont);
            painter.drawText(QRectF(x, y, lineHeight * 3, lineHeight * 3.1), Qt::AlignCenter,
                             QStringLiteral("A"));
            painter.setFont(font);
        }
        if (dropCap && y < column.top() + lineHeight * 3) {
            x += lineHeight * 3;
            width -= lineHeight * 3;
        } else if (firstLine) {
            x += indent;
            width -= indent;
        }
        QStringList line;
        double used = 0;
        while (true) {
            if (pending.isEmpty())
                pending = sentence(rng).split(QLatin1Char(' '));
            const double advance = metrics.horizontalAdvance(pending.first());
            if (!line.isEmpty() && used + space + advance > width)
                break;
            used += (line.isEmpty() ? 0 : space) + advance;
            line << pending.takeFirst();
        }
        const bool lastOfParagraph = --linesLeft == 0;
        const double gap = lastOfParagraph || line.size() < 2
                               ? space
                               : space + (width - used) / double(line.size() - 1);
        for (const QString &word : line) {
            painter.drawText(QPointF(x, y + metrics.ascent()), word);
            x += metrics.horizontalAdvance(word) + gap;
        }
        y += lineHeight;
        firstLine = lastOfParagraph;
        if (lastOfParagraph) {
            pending.clear();
            linesLeft = 4 + rng.below(9);
        }
        dropCap = dropCap && y < column.top() + lineHeight * 3;
    }
}

// Draws a photograph into rect; newsprint prints it in grey.
void paintPhoto(QPainter &painter, const QRectF &rect, int photo, bool grey) {
    auto draw = [photo](QPainter &target, const QRectF &area) {
        if (photo > 0) {
            // The slide's scenery across the whole block, its figures in the middle at a
            // size where they fit the block's height.
            constexpr double kFigureBand = 0.55; // share of a slide's height the figures span
            constexpr double kFigureMiddle = 0.61;
            const double height = area.height() / kFigureBand;
            const double width = height * StudioPhoto::kAspect;
            const double top = area.center().y() - height * kFigureMiddle;
            const double sceneryWidth = std::max(width, area.width());
            Landscape(photo).paintScenery(
                target, QRectF(area.center().x() - sceneryWidth / 2, top, sceneryWidth, height));
            Landscape(photo).paintFigures(
                target, QRectF(area.center().x() - width / 2, top, width, height));
            return;
        }
        for (const Model &model : Catalogue::models()) {
            if (model.number == -photo) {
                const double width = std::max(area.width(), area.height() * StudioPhoto::kAspect);
                const double height = width / StudioPhoto::kAspect;
                StudioPhoto(model, 1).paint(target, QRectF(area.center().x() - width / 2,
                                                           area.center().y() - height * 0.45, width,
                                                           height));
            }
        }
    };
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    if (!grey) {
        draw(painter, rect);
    } else {
        // Drawn at the output's own resolution, then printed in grey ink.
        const QRect device = painter.combinedTransform().mapRect(rect).toAlignedRect();
        QImage image(device.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter offscreen(&image);
            offscreen.setRenderHint(QPainter::Antialiasing);
            offscreen.scale(device.width() / rect.width(), device.height() / rect.height());
            draw(offscreen, QRectF(QPointF(0, 0), rect.size()));
        }
        image =
            image.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
        painter.drawImage(rect, image);
        painter.fillRect(rect, QColor(0xe8, 0xdc, 0xc0, 40)); // the paper shows through
    }
    painter.restore();
}

void paintPage(QPainter &painter, const QRectF &area, const Page &page, int index, Rng &rng) {
    const bool news = page.paper == Paper::Newsprint;
    const QColor ink = news ? QColor(0x2e, 0x2c, 0x2a) : QColor(0x26, 0x26, 0x2a);
    const double unit = std::min(area.width(), area.height() * 0.75);
    const double margin = unit * 0.06;
    QRectF content = area.adjusted(margin, margin, -margin, -margin);
    const bool opening = index == 0;

    if (news) {
        if (opening) {
            const double mastHeight = unit * 0.11;
            const QRectF mast(content.left(), content.top(), content.width(), mastHeight);
            painter.setPen(ink);
            painter.setFont(Brand::fitted(Face::Sans, mastHeight * 0.8, page.masthead,
                                          content.width(), 104, true));
            painter.drawText(mast, Qt::AlignCenter, page.masthead);
            const double ruleY = mast.bottom() + unit * 0.01;
            painter.fillRect(QRectF(content.left(), ruleY, content.width(), unit * 0.004), ink);
            painter.setFont(Brand::fitted(Face::Sans, unit * 0.02, page.dateLine, content.width()));
            painter.drawText(
                QRectF(content.left(), ruleY + unit * 0.006, content.width(), unit * 0.03),
                Qt::AlignCenter, page.dateLine);
            painter.fillRect(
                QRectF(content.left(), ruleY + unit * 0.038, content.width(), unit * 0.0015), ink);
            content.setTop(ruleY + unit * 0.06);
        } else {
            painter.setPen(ink);
            painter.setFont(Brand::font(Face::Sans, unit * 0.022));
            painter.drawText(QRectF(content.left(), content.top(), content.width(), unit * 0.03),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             page.masthead + QStringLiteral("  ·  ") + page.kicker);
            painter.fillRect(
                QRectF(content.left(), content.top() + unit * 0.035, content.width(), unit * 0.002),
                ink);
            content.setTop(content.top() + unit * 0.06);
        }
    } else {
        // Magazine: the title small in the corner, the section in the accent colour.
        painter.setPen(page.accent);
        QFont kicker = Brand::font(Face::Sans, unit * 0.028, true);
        kicker.setLetterSpacing(QFont::PercentageSpacing, 130);
        painter.setFont(kicker);
        painter.drawText(QRectF(content.left(), content.top(), content.width(), unit * 0.04),
                         Qt::AlignLeft | Qt::AlignVCenter, page.kicker);
        painter.setPen(ink);
        painter.setFont(Brand::font(Face::Script, unit * 0.035));
        painter.drawText(QRectF(content.left(), content.top(), content.width(), unit * 0.04),
                         Qt::AlignRight | Qt::AlignVCenter, page.masthead);
        painter.fillRect(
            QRectF(content.left(), content.top() + unit * 0.05, content.width(), unit * 0.003),
            page.accent);
        content.setTop(content.top() + unit * 0.075);
    }

    // A spread opens with a full-page photograph on the left.
    if (page.pages == 2 && opening && !news) {
        paintPhoto(painter, area, page.photo, false);
        painter.setPen(Qt::white);
        painter.setFont(
            Brand::fitted(Face::Script, unit * 0.12, page.headline, area.width() * 0.86));
        painter.drawText(QRectF(area.left(), area.bottom() - unit * 0.3, area.width(), unit * 0.2),
                         Qt::AlignCenter, page.headline);
        return;
    }

    const QRectF box = content;
    double standTop = box.top();
    if (opening) {
        const QFont headline = news ? Brand::font(Face::Sans, unit * 0.085, true)
                                    : Brand::font(Face::Script, unit * 0.11);
        painter.setPen(news ? ink : page.accent);
        painter.setFont(headline);
        const QRectF used =
            painter.boundingRect(box, Qt::AlignLeft | Qt::TextWordWrap, page.headline);
        painter.drawText(box, Qt::AlignLeft | Qt::TextWordWrap, page.headline);
        standTop = used.bottom() + unit * 0.02;
    }
    if (opening || !news) {
        // The standfirst; on the text page of a magazine spread it opens the article.
        painter.setPen(news ? QColor(0x55, 0x52, 0x4e) : QColor(0x55, 0x55, 0x5a));
        painter.setFont(Brand::font(Face::Sans, unit * (opening ? 0.034 : 0.05)));
        const QRectF stand =
            painter.boundingRect(QRectF(box.left(), standTop, box.width(), box.bottom() - standTop),
                                 Qt::AlignLeft | Qt::TextWordWrap, page.standfirst);
        painter.drawText(stand, Qt::AlignLeft | Qt::TextWordWrap, page.standfirst);
        content.setTop(stand.bottom() + unit * 0.03);
    }

    // The photograph across the top of the columns, with its caption.
    const int photo = index == 0 ? page.photo : page.secondPhoto;
    if (photo != 0) {
        const double share =
            page.pages == 2 ? 0.5 : (area.height() > area.width() * 1.6 ? 0.36 : 0.45);
        const double photoWidth = page.columns >= 4 ? content.width() * 0.6 : content.width();
        const QRectF block(content.left(), content.top(), photoWidth, content.height() * share);
        paintPhoto(painter, block, photo, news);
        painter.setPen(QColor(0x60, 0x5c, 0x58));
        painter.setFont(Brand::font(Face::Sans, unit * 0.022));
        const QString caption = QStringLiteral("A nova colecção Tessaline, fotografada na serra.");
        painter.drawText(
            QRectF(block.left(), block.bottom() + unit * 0.005, block.width(), unit * 0.03),
            Qt::AlignLeft | Qt::AlignVCenter, caption);
        if (photoWidth < content.width()) {
            // Text runs beside a narrower photograph.
            const QRectF beside(block.right() + unit * 0.03, content.top(),
                                content.right() - block.right() - unit * 0.03, block.height());
            setColumn(painter, beside, Brand::font(Face::Sans, unit * 0.026), rng, ink, false);
        }
        content.setTop(block.bottom() + unit * 0.05);
    }

    const double gutter = unit * 0.03;
    const int columns = page.columns;
    const double columnWidth = (content.width() - gutter * (columns - 1)) / columns;
    const QFont body = Brand::font(Face::Sans, news ? unit * 0.026 : unit * 0.024);
    for (int c = 0; c < columns; ++c) {
        const QRectF column(content.left() + c * (columnWidth + gutter), content.top(), columnWidth,
                            content.height());
        setColumn(painter, column, body, rng, ink, !news && c == 0 && index == (page.pages - 1));
        if (news && c > 0)
            painter.fillRect(
                QRectF(column.left() - gutter / 2, column.top(), unit * 0.0012, column.height()),
                QColor(0, 0, 0, 60));
    }
    // The folio at the foot of the page.
    painter.setPen(QColor(0x70, 0x6c, 0x68));
    painter.setFont(Brand::font(Face::Sans, unit * 0.02));
    painter.drawText(QRectF(area.left() + margin, area.bottom() - margin * 0.85,
                            area.width() - 2 * margin, margin * 0.7),
                     (index % 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                     QString::number(12 + page.number * 2 + index));
}

} // namespace

PressClipping::PressClipping(int number)
    : m_number(number) {}

const std::vector<int> &PressClipping::numbers() {
    static const std::vector<int> list = [] {
        std::vector<int> out;
        for (const Page &page : pages())
            out.push_back(page.number);
        return out;
    }();
    return list;
}

QSizeF PressClipping::size() const {
    const Page &page = pageNumbered(m_number);
    return {page.width, page.height};
}

void PressClipping::paint(QPainter &painter, const QRectF &frame) const {
    const Page &page = pageNumbered(m_number);
    Rng rng(std::uint64_t(m_number) * 7919);
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath sheet;
    sheet.addRect(frame);
    if (page.paper == Paper::Newsprint) {
        // Newsprint: greyish, with the faint clouding of cheap paper.
        Cloth::paintWool(painter, sheet, {QColor(0xec, 0xe6, 0xd8), 31, 0.2, 1, 0.35});
    } else {
        painter.fillRect(frame, QColor(0xfb, 0xfa, 0xf6));
    }
    const double pageWidth = frame.width() / page.pages;
    for (int i = 0; i < page.pages; ++i) {
        const QRectF area(frame.left() + i * pageWidth, frame.top(), pageWidth, frame.height());
        paintPage(painter, area, page, i, rng);
    }
    if (page.pages == 2) {
        // The fold of the spread.
        const double fold = frame.left() + pageWidth;
        QLinearGradient crease(fold - pageWidth * 0.04, 0, fold + pageWidth * 0.04, 0);
        crease.setColorAt(0, QColor(0, 0, 0, 0));
        crease.setColorAt(0.5, QColor(0, 0, 0, 55));
        crease.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(
            QRectF(fold - pageWidth * 0.04, frame.top(), pageWidth * 0.08, frame.height()), crease);
    }
    painter.restore();
}

} // namespace assetgen
