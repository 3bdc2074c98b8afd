#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTextStream;

class App;
namespace tl {
class Driver;
class OpenFolder;
} // namespace tl

struct TourResult {
    QStringList written;  // the files written
    QStringList failures; // what could not be written, one line each, naming the file or folder
    qsizetype missed = 0; // shots not written, those of a folder that could not be made too
    bool stopped = false; // a stop signal ended it early (see tl::catchStopSignals)
};

// Visits every screen the app has, in Portuguese and then in English, and writes one shot
// per screen and language into `folder`, named after its scene ("-en" for English). A shot
// that cannot be written leaves no file of its name behind (nor changes one that was there)
// and the tour goes on. The files are encoded on worker threads while the tour goes on. Once a
// stop signal is caught it stops before the next screen, every shot it started written whole.
// `progress`, when given, hears of each shot as it is taken: its number from 1, how many there
// will be, and its file.
using TourProgress = std::function<void(int shot, int shots, const QString &file)>;
TourResult runTour(App &app, tl::Driver &driver, std::shared_ptr<const tl::OpenFolder> folder,
                   const TourProgress &progress = {});
// A tour that could not start: every shot missed, for the reason `why` (one line).
TourResult tourNotWritten(App &app, const QString &why);

// Writes what a tour did: the shots written and the folder on `out`, each failure on `err`.
// Returns the exit status: 0 when every shot was written, 1 otherwise.
int reportTour(const TourResult &result, const QString &outDir, QTextStream &out, QTextStream &err);
