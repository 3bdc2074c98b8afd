#include "core/Settings.h"
#include "screens/home/HomeScenes.h"
#include "screens/news/NewsListScreen.h"
#include "screens/news/NewsScenes.h"
#include "tests/support/StandInScreen.h"
#include "tests/support/TestApp.h"

// The news list and its article pages behind the home screen, where the app starts and which
// makes the section menu; the other hubs stand in. The settings hold the news list's links.
void registerTestedScenes(App &app) {
    registerHomeScenes(app);
    registerNewsScenes(app);
    StandInScreen::registerMissingHubs(app);
}

Settings testedSettings(const QString &path) {
    return readOrStop(Settings::read(path, NewsListScreen::linkPositions()));
}
