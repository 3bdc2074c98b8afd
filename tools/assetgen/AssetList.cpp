#include "tools/assetgen/AssetList.h"

#include "tools/assetgen/ButtonArt.h"
#include "tools/assetgen/Catalogue.h"
#include "tools/assetgen/InterfaceArt.h"
#include "tools/assetgen/Landscape.h"
#include "tools/assetgen/PressClipping.h"
#include "tools/assetgen/StudioPhoto.h"

#include <array>

namespace assetgen {

namespace {

// The screen the art is sized for: 320 content units wide, 568 tall, where the button
// scale factor is 0.29. Sizes below repeat how the screens lay each image out.
constexpr double kW = 320;
constexpr double kH = 568;
constexpr double kV = 0.29;

constexpr QSizeF kFullScreen(kW, kH);
constexpr QSizeF kCollectionPicture(0.6 * kW, 0.84 * kW);
constexpr QSizeF kThumbnail(0.2 * kW, 0.2 * kW);
constexpr QSizeF kRow(0.9 * kW, 0.27 * kW); // catalogue rows and model headers
constexpr QSizeF kTopBar(kW, 0.1 * kH);
constexpr QSizeF kLogo(0.32 * kH, 0.15 * kH); // the standard frame's logo
constexpr QSizeF kContentPanel(0.9 * kW, 0.83 * kH);
constexpr QSizeF kPageIndicator(331 * kV, 41 * kV);
constexpr double kRadioSwitch = 30; // the platform's radio switch diameter
constexpr QSizeF kSwitchBand(0.9 * kW, 1.2 * kRadioSwitch);
constexpr QSizeF kNewsDivider(0.8 * 0.9 * kW, 2);
constexpr QSizeF kSubMenuBar(0.9 * kW, 0.162 * kW);
constexpr QSizeF kContactIcon(80 * kV, 84 * kV);
constexpr QSizeF kContactTouch(0.9 * kW, 160 * kV);
constexpr double kMenuHeight = 0.04 * kH; // the section menu panel
constexpr double kMenuWidth = 0.85 * kW;
constexpr QSizeF kSectionButton(kMenuWidth / 5, kMenuHeight);
constexpr QSizeF kWideSectionButton(2 * kMenuWidth / 5, kMenuHeight);
constexpr QSizeF kHomeButton(163 * kV, 163 * kV);
constexpr QSizeF kLanguageToggle(0.05 * kH, 0.05 * kH); // half the top bar's height
constexpr QSizeF kRoundBack(0.1 * kW, 0.1 * kW);
constexpr QSizeF kCalculatePt(0.5 * 0.9 * kW, 0.12 * 0.9 * kW);
constexpr QSizeF kCalculateEn(500 * kV, 123 * kV);
constexpr QSizeF kNewsButton(109 * kV, 109 * kV);
constexpr QSizeF kReset(45, 45);

// Adds a button's plain and pressed images: base + ".png" and base + "on.png".
void addPair(std::vector<Asset> &out, const QString &base, QSizeF size,
             const std::function<void(QPainter &, const QRectF &, bool)> &draw) {
    for (bool pressed : {false, true}) {
        out.push_back({QStringLiteral("botoes/%1%2.png").arg(base, pressed ? "on" : ""), size,
                       [draw, pressed](QPainter &p, const QRectF &r) { draw(p, r, pressed); }});
    }
}

void addImages(std::vector<Asset> &out) {
    for (int slide = 1; slide <= Landscape::kSlides; ++slide) {
        out.push_back({QStringLiteral("imagens/bg%1.jpg").arg(slide), kFullScreen,
                       [slide](QPainter &p, const QRectF &r) { Landscape(slide).paint(p, r); }});
    }
    out.push_back({QStringLiteral("imagens/sanquor.jpg"), kCollectionPicture,
                   [](QPainter &p, const QRectF &r) { StudioPhoto::paintCollection(p, r); }});
    for (const Model &model : Catalogue::models()) {
        for (int k = 1; k <= model.photos; ++k) {
            out.push_back({QStringLiteral("imagens/fotos/%1/%2.jpg").arg(model.number).arg(k),
                           kThumbnail, [&model, k](QPainter &p, const QRectF &r) {
                               StudioPhoto(model, k).paintThumbnail(p, r);
                           }});
            out.push_back(
                {QStringLiteral("imagens/catalogo/%1/%2.jpg").arg(model.number).arg(k), kFullScreen,
                 [&model, k](QPainter &p, const QRectF &r) { StudioPhoto(model, k).paint(p, r); }});
        }
    }
    for (int number : PressClipping::numbers()) {
        const PressClipping clipping(number);
        out.push_back(
            {QStringLiteral("imagens/news/%1.jpg").arg(number), clipping.size(),
             [number](QPainter &p, const QRectF &r) { PressClipping(number).paint(p, r); }});
    }
}

void addFurniture(std::vector<Asset> &out) {
    out.push_back({QStringLiteral("varios/branca.png"), kTopBar, &InterfaceArt::paintTopBar});
    out.push_back({QStringLiteral("varios/logo.png"), kLogo, &InterfaceArt::paintLogo});
    out.push_back(
        {QStringLiteral("varios/fundo.png"), kFullScreen, &InterfaceArt::paintPlainBackground});
    out.push_back(
        {QStringLiteral("varios/fundo2.png"), kContentPanel, &InterfaceArt::paintContentPanel});
    out.push_back(
        {QStringLiteral("varios/fundo3.jpg"), kFullScreen, &InterfaceArt::paintArticleBackdrop});
    out.push_back(
        {QStringLiteral("varios/barrapainel.png"), kFullScreen, [](QPainter &p, const QRectF &r) {
             InterfaceArt::paintMenuBackground(p, r, kMenuHeight / kH);
         }});
    for (int lit = 1; lit <= Landscape::kSlides; ++lit) {
        out.push_back(
            {QStringLiteral("varios/p%1.png").arg(lit), kPageIndicator,
             [lit](QPainter &p, const QRectF &r) { InterfaceArt::paintPageIndicator(p, r, lit); }});
    }
    out.push_back({QStringLiteral("varios/cena.png"), kSwitchBand, &InterfaceArt::paintSwitchBand});
    out.push_back(
        {QStringLiteral("varios/divnews.png"), kNewsDivider, &InterfaceArt::paintNewsDivider});
    out.push_back(
        {QStringLiteral("varios/bbranca.png"), kSubMenuBar, &InterfaceArt::paintSubMenuBar});
    for (const Model &model : Catalogue::models()) {
        out.push_back(
            {QStringLiteral("varios/%1.jpg").arg(model.rowName), kRow,
             [&model](QPainter &p, const QRectF &r) { StudioPhoto::paintRow(p, r, model); }});
    }
    const std::array<std::pair<const char *, ContactIcon>, 6> icons = {{
        {"site", ContactIcon::Site},
        {"face", ContactIcon::Facebook},
        {"insta", ContactIcon::Instagram},
        {"mail", ContactIcon::Mail},
        {"call", ContactIcon::Call},
        {"home", ContactIcon::Home},
    }};
    for (const auto &[name, icon] : icons) {
        out.push_back(
            {QStringLiteral("varios/%1.png").arg(QLatin1String(name)), kContactIcon,
             [icon](QPainter &p, const QRectF &r) { InterfaceArt::paintContactIcon(p, r, icon); }});
    }
}

void addButtons(std::vector<Asset> &out) {
    struct Section {
        const char *base;
        const char *pt;
        const char *en; // nullptr: one image serves both languages
        QSizeF size;
    };
    const std::array<Section, 4> sections = {{
        {"historia", "HISTÓRIA", "ABOUT", kSectionButton},
        {"catalogo", "CATÁLOGO", "CATALOGUE", kSectionButton},
        // The simulator is known by its own name in both languages.
        {"drovels", "MY TESSALINE", nullptr, kWideSectionButton},
        {"noticias", "NOTÍCIAS", "NEWS", kSectionButton},
    }};
    for (const Section &section : sections) {
        const QString pt = QString::fromUtf8(section.pt);
        addPair(
            out, QLatin1String(section.base), section.size,
            [pt](QPainter &p, const QRectF &r, bool on) { ButtonArt::paintSection(p, r, pt, on); });
        if (section.en) {
            const QString en = QString::fromUtf8(section.en);
            addPair(out, QLatin1String(section.base) + QLatin1String("en"), section.size,
                    [en](QPainter &p, const QRectF &r, bool on) {
                        ButtonArt::paintSection(p, r, en, on);
                    });
        }
    }
    addPair(out, QStringLiteral("painel"), kHomeButton, [](QPainter &p, const QRectF &r, bool on) {
        ButtonArt::paintRound(p, r, Glyph::Menu, on);
    });
    addPair(out, QStringLiteral("pt"), kLanguageToggle, [](QPainter &p, const QRectF &r, bool on) {
        ButtonArt::paintLanguage(p, r, QStringLiteral("PT"), on);
    });
    addPair(out, QStringLiteral("en"), kLanguageToggle, [](QPainter &p, const QRectF &r, bool on) {
        ButtonArt::paintLanguage(p, r, QStringLiteral("EN"), on);
    });
    addPair(out, QStringLiteral("go"), kRow, [](QPainter &p, const QRectF &r, bool on) {
        ButtonArt::paintOverlay(p, r, Glyph::Next, true, 0, on);
    });
    addPair(out, QStringLiteral("back"), kRow, [](QPainter &p, const QRectF &r, bool on) {
        ButtonArt::paintOverlay(p, r, Glyph::Back, false, 0, on);
    });
    addPair(out, QStringLiteral("back2"), kRoundBack, [](QPainter &p, const QRectF &r, bool on) {
        ButtonArt::paintRound(p, r, Glyph::Back, on);
    });
    addPair(out, QStringLiteral("calcularpt"), kCalculatePt,
            [](QPainter &p, const QRectF &r, bool on) {
                ButtonArt::paintAction(p, r, QStringLiteral("CALCULAR"), on);
            });
    addPair(out, QStringLiteral("calcularen"), kCalculateEn,
            [](QPainter &p, const QRectF &r, bool on) {
                ButtonArt::paintAction(p, r, QStringLiteral("CALCULATE"), on);
            });
    const std::array<std::pair<const char *, Glyph>, 4> kinds = {{
        {"gonews", Glyph::Article},
        {"govideo", Glyph::Video},
        {"gowww", Glyph::Web},
        {"goface", Glyph::Facebook},
    }};
    for (const auto &[base, glyph] : kinds) {
        addPair(out, QLatin1String(base), kNewsButton,
                [glyph](QPainter &p, const QRectF &r, bool on) {
                    ButtonArt::paintRound(p, r, glyph, on);
                });
    }
    addPair(out, QStringLiteral("reset"), kReset, [](QPainter &p, const QRectF &r, bool on) {
        ButtonArt::paintRound(p, r, Glyph::Reset, on);
    });
    const double barRadius = kSubMenuBar.height() * 0.16;
    addPair(out, QStringLiteral("open"), kSubMenuBar,
            [barRadius](QPainter &p, const QRectF &r, bool on) {
                ButtonArt::paintOverlay(p, r, Glyph::Open, true, barRadius, on);
            });
    addPair(out, QStringLiteral("close"), kSubMenuBar,
            [barRadius](QPainter &p, const QRectF &r, bool on) {
                ButtonArt::paintOverlay(p, r, Glyph::Close, true, barRadius, on);
            });
    // The contact rows' touch area shows nothing in either state.
    out.push_back(
        {QStringLiteral("botoes/icon.png"), kContactTouch, [](QPainter &, const QRectF &) {}});
}

} // namespace

std::vector<Asset> AssetList::all() {
    std::vector<Asset> out;
    addImages(out);
    addFurniture(out);
    addButtons(out);
    return out;
}

} // namespace assetgen
