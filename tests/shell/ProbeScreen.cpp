#include "tests/shell/ProbeScreen.h"

#include "core/App.h"
#include "platform/SceneManager.h"

ProbeScreen::ProbeScreen(App &app_, const QString &name, const FrameLook &look)
    : AppScreen(app_, name)
    , m_look(look) {}

void ProbeScreen::registerWith(App &app) {
    app.rt().scenes().add(QStringLiteral("probe"), [&app] {
        return new ProbeScreen(app, QStringLiteral("probe"),
                               FrameLook{Section::Catalogue, false, false, true, false});
    });
    app.rt().scenes().add(QStringLiteral("probe-compact"), [&app] {
        return new ProbeScreen(app, QStringLiteral("probe-compact"),
                               FrameLook{Section::News, true, false, true, false});
    });
}

void ProbeScreen::build() {
    ++builds;
    setV();
    drawFrame(m_look);
    if (!m_look.compact)
        drawContentPanel();
}
