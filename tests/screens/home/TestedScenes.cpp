#include "core/Settings.h"
#include "screens/home/HomeScenes.h"
#include "tests/support/StandInScreen.h"
#include "tests/support/TestApp.h"

// The home screen, where the app starts, with stand-ins for the hubs its section menu leads to.
void registerTestedScenes(App &app) {
    registerHomeScenes(app);
    StandInScreen::registerMissingHubs(app);
}

Settings testedSettings(const QString &path) {
    return readOrStop(Settings::read(path, {}));
}
