#include "app/Tour.h"

#include "app/App.h"
#include "platform/Driver.h"
#include "platform/SceneManager.h"

#include <QDir>

namespace {
// Long enough for every entrance motion and fade to have ended.
constexpr int kSettleMs = 700;
} // namespace

QStringList runTour(App &app, tl::Driver &driver, const QString &outDir)
{
    QStringList written;
    tl::SceneManager &scenes = app.rt().scenes();
    // The screens behind home show the slide chosen there; the gallery needs a photograph.
    if (!app.state.fotodrovel)
        app.state.fotodrovel = 1;
    for (const QString &name : scenes.names()) {
        if (name == QLatin1String("fotografias") && !app.state.go) {
            app.state.go = 1;
            app.state.pic = 1;
        }
        scenes.gotoScene(name);
        driver.wait(kSettleMs);
        const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
        if (driver.shot(path))
            written.append(path);
    }
    return written;
}
