#include "harness/Tour.h"

#include "core/App.h"
#include "platform/Driver.h"
#include "platform/OpenFolder.h"
#include "platform/SceneManager.h"
#include "platform/StopSignals.h"

#include <QDir>
#include <QTextStream>

namespace {
// Long enough for every entrance motion and fade to have ended.
constexpr int kSettleMs = 700;
constexpr int kLanguages = 2;
} // namespace

TourResult tourNotWritten(App &app, const QString &why) {
    TourResult result;
    result.failures.append(why);
    result.missed = app.rt().scenes().names().size() * kLanguages;
    return result;
}

TourResult runTour(App &app, tl::Driver &driver, std::shared_ptr<const tl::OpenFolder> folder,
                   const TourProgress &progress) {
    TourResult result;
    tl::SceneManager &scenes = app.rt().scenes();
    // The screens behind home show the slide chosen there; the gallery needs a photograph.
    if (!app.state.fotodrovel)
        app.state.fotodrovel = 1;
    const int shots = int(scenes.names().size()) * kLanguages;
    // Portuguese first, then English: "drovels.png" and "drovels-en.png".
    for (const int idio : {1, kLanguages}) {
        if (result.stopped)
            break;
        app.state.idio = idio;
        for (const QString &name : scenes.names()) {
            if (tl::stopSignal()) {
                result.stopped = true;
                break;
            }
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
            driver.shotLater(folder, file);
            result.written.append(folder->filePath(file));
            if (progress)
                progress(int(result.written.size()), shots, file);
        }
    }
    for (const tl::ShotFailure &failure : driver.finishShots()) {
        result.written.removeOne(failure.path);
        result.failures.append(failure.error);
        ++result.missed;
    }
    return result;
}

int reportTour(const TourResult &result, const QString &outDir, QTextStream &out,
               QTextStream &err) {
    out << "Tour: " << result.written.size() << " screens written to "
        << QDir(outDir).absolutePath() << Qt::endl;
    if (result.failures.isEmpty())
        return 0;
    for (const QString &failure : result.failures)
        err << "tessaline: " << failure << '\n';
    err << "tessaline: the tour failed: " << result.missed << " of "
        << result.written.size() + result.missed << " shots not written" << Qt::endl;
    return 1;
}
