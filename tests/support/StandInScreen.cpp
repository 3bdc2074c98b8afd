#include "tests/support/StandInScreen.h"

#include "core/App.h"
#include "platform/SceneManager.h"

namespace {

struct Hub {
    const char *scene;
    Section section;
};

// The hubs the section menu leads to.
constexpr Hub kHubs[] = {{"historia", Section::About},
                         {"catalogo", Section::Catalogue},
                         {"drovels", Section::Simulator},
                         {"noticias", Section::News}};

} // namespace

StandInScreen::StandInScreen(App &app, const QString &name, Section section)
    : AppScreen(app, name)
    , m_section(section) {}

void StandInScreen::registerMissingHubs(App &app) {
    tl::SceneManager &scenes = app.rt().scenes();
    for (const Hub &hub : kHubs) {
        const QString name = QString::fromLatin1(hub.scene);
        if (!scenes.knows(name)) {
            const Section section = hub.section;
            scenes.add(name,
                       [&app, name, section] { return new StandInScreen(app, name, section); });
        }
    }
}

void StandInScreen::build() {
    drawSectionPage(FrameLook{m_section});
    setTitle(name());
}
