#pragma once

#include "ui/AppScreen.h"

// catalogo: the season's collection in one scrolling column (heading, season, picture, the
// collection text signed by the designer) and under it one image row per model, each
// opening that model's page. A build scrolls back to the row touched last (`zo`).
class CatalogueScreen : public AppScreen {
    Q_OBJECT
public:
    explicit CatalogueScreen(App &app);

protected:
    void build() override;
    // The catalogue rebuilt in another language opens at the top.
    void onLanguageToggle() override;
};
