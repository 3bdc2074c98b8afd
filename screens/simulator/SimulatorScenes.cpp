#include "screens/simulator/SimulatorScenes.h"

#include "core/App.h"
#include "platform/SceneManager.h"
#include "screens/simulator/SimulatorScreen.h"

void registerSimulatorScenes(App &app) {
    app.rt().scenes().add(QStringLiteral("drovels"), [&app] { return new SimulatorScreen(app); });
}
