#pragma once

#include <QString>
#include <array>

// One model of the season's catalogue: its row on the catalogue, its page and its photographs.
struct CatalogueModel {
    int number;        // the page is "go" + number; photographs live in folders named by it
    const char *image; // the catalogue row, also the header of the model's page
    int thumbnails;    // photographs on the page, 2 to 8
    // What the row image reads, so that a reader's name for the row starts with it: the
    // model's number ("7.1") and its colour in each language.
    const char *label;
    const char *colourPt;
    const char *colourEn;
};

// The catalogue list, in list order. Models 7 and 9 come in two variants each: their number
// joins the model's digit and the variant's digit, their row image parts them with "_".
inline constexpr std::array<CatalogueModel, 12> kCatalogueModels{{
    {1, "varios/1.jpg", 7, "1", "Vinho", "Burgundy"},
    {2, "varios/2.jpg", 7, "2", "Mostarda", "Mustard"},
    {3, "varios/3.jpg", 6, "3", "Floresta", "Forest"},
    {4, "varios/4.jpg", 6, "4", "Marinho", "Navy"},
    {5, "varios/5.jpg", 6, "5", "Carvão", "Charcoal"},
    {6, "varios/6.jpg", 6, "6", "Camelo", "Camel"},
    {71, "varios/7_1.jpg", 6, "7.1", "Terracota", "Terracotta"},
    {72, "varios/7_2.jpg", 2, "7.2", "Ameixa", "Plum"},
    {8, "varios/8.jpg", 6, "8", "Petróleo", "Teal"},
    {91, "varios/9_1.jpg", 4, "9.1", "Marinho", "Navy"},
    {92, "varios/9_2.jpg", 2, "9.2", "Vinho", "Burgundy"},
    {10, "varios/10.jpg", 8, "10", "Floresta", "Forest"},
}};

// A row image, on the catalogue and as a page's header: the content panel's width, 0.3 of
// it tall.
inline constexpr double kModelRowWidthOfW = 0.9;
inline constexpr double kModelRowHeightOfWidth = 0.3;

inline QString modelScene(int number) {
    return QStringLiteral("go%1").arg(number);
}

// A model and one of its photographs as a screen reader names them.
inline QString modelName(int number, bool english) {
    return (english ? QStringLiteral("Model %1") : QStringLiteral("Modelo %1")).arg(number);
}

// A model's row as a screen reader names it: what the row reads, "Nº 7.1, Terracota".
inline QString rowName(const CatalogueModel &model, bool english) {
    return QString::fromUtf8("Nº %1, %2")
        .arg(QLatin1String(model.label),
             QString::fromUtf8(english ? model.colourEn : model.colourPt));
}

inline QString photoName(int number, int k, bool english) {
    return (english ? QStringLiteral("Model %1, photograph %2")
                    : QStringLiteral("Modelo %1, fotografia %2"))
        .arg(number)
        .arg(k);
}

// The photograph that the gallery shows for a model's thumbnail k.
inline QString galleryPhoto(int number, int k) {
    return QStringLiteral("imagens/catalogo/%1/%2.jpg").arg(number).arg(k);
}
