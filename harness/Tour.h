#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QTextStream;

class App;
namespace tl {
class Driver;
}

struct TourResult {
    QStringList written;  // the files written
    QStringList failures; // what could not be written, one line each, naming the file or folder
    qsizetype missed = 0; // shots not written, those of a folder that could not be made too
};

// Visits every screen the app has, in Portuguese and then in English, and writes one shot
// per screen and language, named after its scene ("-en" for English). A shot that cannot be
// written leaves no file of its name behind (nor changes one that was there) and the tour goes
// on; a folder that cannot be made fails the tour before anything is drawn. The files are
// encoded on worker threads while the tour goes on. `progress`, when given, hears of each shot
// as it is taken: its number from 1, how many there will be, and its file.
using TourProgress = std::function<void(int shot, int shots, const QString &file)>;
TourResult runTour(App &app, tl::Driver &driver, const QString &outDir,
                   const TourProgress &progress = {});

// Writes what a tour did: the shots written and the folder on `out`, each failure on `err`.
// Returns the exit status: 0 when every shot was written, 1 otherwise.
int reportTour(const TourResult &result, const QString &outDir, QTextStream &out, QTextStream &err);
