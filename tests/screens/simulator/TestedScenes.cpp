#include "core/Settings.h"
#include "screens/home/HomeScenes.h"
#include "screens/simulator/SimulatorScenes.h"
#include "tests/support/StandInScreen.h"
#include "tests/support/TestApp.h"

// The price simulator behind the home screen, where the app starts and which makes the section
// menu; the other hubs stand in.
void registerTestedScenes(App &app) {
    registerHomeScenes(app);
    registerSimulatorScenes(app);
    StandInScreen::registerMissingHubs(app);
}

Settings testedSettings(const QString &path) {
    return readOrStop(Settings::read(path, {}));
}
