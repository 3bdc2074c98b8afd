#pragma once

#include "ui/AppScreen.h"
#include "screens/catalogue/CatalogueModels.h"

// go1 … go10: one model's page. Its row image stands fixed at the head and leads back to the
// catalogue; under it a scrolling grid of the model's thumbnails, each opening the gallery
// on its photograph.
class ModelPage : public AppScreen {
    Q_OBJECT
public:
    ModelPage(App &app, const CatalogueModel &model);

protected:
    void build() override;

private:
    CatalogueModel m_model;
};
