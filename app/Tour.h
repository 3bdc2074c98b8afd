#pragma once

#include <QString>
#include <QStringList>

class App;
namespace tl {
class Driver;
}

// Visits every screen the app has, in Portuguese and then in English, and writes one shot
// per screen and language, named after its scene ("-en" for English).
// Returns the files written.
QStringList runTour(App &app, tl::Driver &driver, const QString &outDir);
