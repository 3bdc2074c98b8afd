/*
 * Adds the app's scenes section by section, each through the section's own registration function,
 * with home first and news last.
 */
#include "app/SceneTable.h"

#include "screens/about/AboutScenes.h"
#include "screens/catalogue/CatalogueScenes.h"
#include "screens/home/HomeScenes.h"
#include "screens/news/NewsScenes.h"
#include "screens/simulator/SimulatorScenes.h"

void registerScenes(App &app) {
    registerHomeScenes(app);
    registerAboutScenes(app);
    registerCatalogueScenes(app);
    registerSimulatorScenes(app);
    registerNewsScenes(app);
}
