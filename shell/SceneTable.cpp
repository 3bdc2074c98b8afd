#include "shell/SceneTable.h"

#include "core/Settings.h"
#include "screens/about/AboutScenes.h"
#include "screens/catalogue/CatalogueScenes.h"
#include "screens/home/HomeScenes.h"
#include "screens/home/HomeScreen.h"
#include "screens/news/NewsListScreen.h"
#include "screens/news/NewsScenes.h"
#include "screens/simulator/SimulatorScenes.h"

void registerScenes(App &app) {
    registerHomeScenes(app);
    registerAboutScenes(app);
    registerCatalogueScenes(app);
    registerSimulatorScenes(app);
    registerNewsScenes(app);
}

QStringList firstScreenArt() {
    return {HomeScreen::firstSlide()};
}

tl::Result<Settings, BadSetting> readSettings(const QString &path) {
    return Settings::read(path, NewsListScreen::linkPositions());
}

