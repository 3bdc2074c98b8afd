#include "app/Tour.h"

#include "app/App.h"
#include "platform/Driver.h"
#include "platform/SceneManager.h"

#include <QDir>

namespace {
// Long enough for every entrance motion and fade to have ended.
constexpr int kSettleMs = 700;
} // namespace

QStringList runTour(App &app, tl::Driver &driver, const QString &outDir) {
    QStringList written;
    if (!QDir().mkpath(outDir))
        return written;
    tl::SceneManager &scenes = app.rt().scenes();
    // The screens behind home show the slide chosen there; the gallery needs a photograph.
    if (!app.state.fotodrovel)
        app.state.fotodrovel = 1;
    // Portuguese first, then English: "drovels.png" and "drovels-en.png".
    for (const int idio : {1, 2}) {
        app.state.idio = idio;
        for (const QString &name : scenes.names()) {
            if (name == QLatin1String("fotografias") && !app.state.go) {
                app.state.go = 1;
                app.state.pic = 1;
            }
            // Going to the scene showing does nothing; step away so that it is built in this
            // language.
            if (name == scenes.current())
                scenes.gotoScene(name == QLatin1String("scene1") ? scenes.names().value(1)
                                                                 : QStringLiteral("scene1"));
            scenes.gotoScene(name);
            driver.wait(kSettleMs);
            const QString file =
                name + (idio == 2 ? QStringLiteral("-en.png") : QStringLiteral(".png"));
            const QString path = QDir(outDir).filePath(file);
            if (driver.shot(path))
                written.append(path);
        }
    }
    return written;
}
