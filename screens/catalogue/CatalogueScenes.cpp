#include "screens/catalogue/CatalogueScenes.h"

#include "core/App.h"
#include "platform/SceneManager.h"
#include "screens/catalogue/CatalogueModels.h"
#include "screens/catalogue/CatalogueScreen.h"
#include "screens/catalogue/ModelPage.h"
#include "screens/catalogue/PhotoGallery.h"

void registerCatalogueScenes(App &app) {
    tl::SceneManager &scenes = app.rt().scenes();
    scenes.add(QStringLiteral("catalogo"), [&app] { return new CatalogueScreen(app); });
    for (const CatalogueModel &model : kCatalogueModels)
        scenes.add(modelScene(model.number), [&app, model] { return new ModelPage(app, model); });
    scenes.add(QStringLiteral("fotografias"), [&app] { return new PhotoGallery(app); });
}
