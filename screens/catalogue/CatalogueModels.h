#pragma once

#include <QCoreApplication>
#include <QString>
#include <array>

// One model of the season's catalogue: its row on the catalogue, its page and its photographs.
struct CatalogueModel {
    int number;        // the page is "go" + number; photographs live in folders named by it
    const char *image; // the catalogue row, also the header of the model's page
    int thumbnails;    // photographs on the page, 2 to 8
    // What the row image reads, so that a reader's name for the row starts with it: the
    // model's number ("7.1") and its colour, a Portuguese source of Qt's translation.
    const char *label;
    const char *colour;
};

// The catalogue list, in list order. Models 7 and 9 come in two variants each: their number
// joins the model's digit and the variant's digit, their row image parts them with "_".
inline constexpr std::array<CatalogueModel, 12> kCatalogueModels{{
    {1, "varios/1.jpg", 7, "1", QT_TRANSLATE_NOOP("CatalogueModels", "Vinho")},
    {2, "varios/2.jpg", 7, "2", QT_TRANSLATE_NOOP("CatalogueModels", "Mostarda")},
    {3, "varios/3.jpg", 6, "3", QT_TRANSLATE_NOOP("CatalogueModels", "Floresta")},
    {4, "varios/4.jpg", 6, "4", QT_TRANSLATE_NOOP("CatalogueModels", "Marinho")},
    {5, "varios/5.jpg", 6, "5", QT_TRANSLATE_NOOP("CatalogueModels", "Carvão")},
    {6, "varios/6.jpg", 6, "6", QT_TRANSLATE_NOOP("CatalogueModels", "Camelo")},
    {71, "varios/7_1.jpg", 6, "7.1", QT_TRANSLATE_NOOP("CatalogueModels", "Terracota")},
    {72, "varios/7_2.jpg", 2, "7.2", QT_TRANSLATE_NOOP("CatalogueModels", "Ameixa")},
    {8, "varios/8.jpg", 6, "8", QT_TRANSLATE_NOOP("CatalogueModels", "Petróleo")},
    {91, "varios/9_1.jpg", 4, "9.1", QT_TRANSLATE_NOOP("CatalogueModels", "Marinho")},
    {92, "varios/9_2.jpg", 2, "9.2", QT_TRANSLATE_NOOP("CatalogueModels", "Vinho")},
    {10, "varios/10.jpg", 8, "10", QT_TRANSLATE_NOOP("CatalogueModels", "Floresta")},
}};

// A row image, on the catalogue and as a page's header: the content panel's width, 0.3 of
// it tall.
inline constexpr double kModelRowWidthOfW = 0.9;
inline constexpr double kModelRowHeightOfWidth = 0.3;

inline QString modelScene(int number) {
    return QStringLiteral("go%1").arg(number);
}

// A model and one of its photographs as a screen reader names them, in the language of the
// texts installed.
inline QString modelName(int number) {
    //: %1 is the model's number.
    return QCoreApplication::translate("CatalogueModels", "Modelo %1").arg(number);
}

// A model's row as a screen reader names it: what the row reads, "Nº 7.1, Terracota".
inline QString rowName(const CatalogueModel &model) {
    return QString::fromUtf8("Nº %1, %2")
        .arg(QLatin1String(model.label),
             QCoreApplication::translate("CatalogueModels", model.colour));
}

inline QString photoName(int number, int k) {
    //: %1 is the model's number, %2 the photograph's on its page.
    return QCoreApplication::translate("CatalogueModels", "Modelo %1, fotografia %2")
        .arg(number)
        .arg(k);
}

// The photograph that the gallery shows for a model's thumbnail k.
inline QString galleryPhoto(int number, int k) {
    return QStringLiteral("imagens/catalogo/%1/%2.jpg").arg(number).arg(k);
}
