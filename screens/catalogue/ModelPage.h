#pragma once

#include "app/ui/AppScreen.h"
#include "screens/catalogue/CatalogueModels.h"

namespace tl {
class ScrollView;
struct TouchEvent;
} // namespace tl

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
    // Every phase of a touch on thumbnail k: records it for the gallery, hands a drag to the
    // grid, opens the gallery on release.
    void onThumbnailEvent(const tl::TouchEvent &event, int k);

    CatalogueModel m_model;
    tl::ScrollView *m_grid = nullptr;
};
