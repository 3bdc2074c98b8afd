#include "screens/home/HomeScenes.h"

#include "core/App.h"
#include "platform/SceneManager.h"
#include "screens/home/HomeScreen.h"

void registerHomeScenes(App &app) {
    app.rt().scenes().add(QStringLiteral("scene1"), [&app] { return new HomeScreen(app); });
}
