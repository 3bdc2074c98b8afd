#include "core/Settings.h"
#include "screens/about/AboutScenes.h"
#include "screens/home/HomeScenes.h"
#include "tests/support/StandInScreen.h"
#include "tests/support/TestApp.h"

// The About hub and its pages behind the home screen, where the app starts and which makes the
// section menu; the other hubs stand in.
void registerTestedScenes(App &app) {
    registerHomeScenes(app);
    registerAboutScenes(app);
    StandInScreen::registerMissingHubs(app);
}

Settings testedSettings(const QString &path) {
    return readOrStop(Settings::read(path, {}));
}
