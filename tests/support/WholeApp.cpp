#include "core/Settings.h"
#include "shell/SceneTable.h"
#include "tests/support/TestApp.h"

// Tests of the whole app run every scene, with the settings read as the app reads them.

void registerTestedScenes(App &app) {
    registerScenes(app);
}

Settings testedSettings(const QString &path) {
    return readOrStop(readSettings(path));
}
