#include "screens/about/AboutScenes.h"

#include "core/App.h"
#include "platform/SceneManager.h"
#include "screens/about/AboutHub.h"
#include "screens/about/ContactsPage.h"
#include "screens/about/TextPage.h"

void registerAboutScenes(App &app) {
    tl::SceneManager &scenes = app.rt().scenes();
    scenes.add(AboutScreen::hubScene(), [&app] { return new AboutHub(app); });
    for (int k = 1; k <= TextPage::kPages; ++k)
        scenes.add(AboutScreen::entryScene(k), [&app, k] { return new TextPage(app, k); });
    scenes.add(AboutScreen::entryScene(AboutScreen::kEntries),
               [&app] { return new ContactsPage(app); });
}
