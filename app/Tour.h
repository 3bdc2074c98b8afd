#pragma once

#include <QString>
#include <QStringList>

class App;
namespace tl {
class Driver;
}

// Visits every screen the app has and writes one shot per screen, named after its scene.
// Returns the files written.
QStringList runTour(App &app, tl::Driver &driver, const QString &outDir);
