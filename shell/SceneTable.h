#pragma once

#include <QStringList>

class App;
class QString;
struct Settings;

// Registers every scene of the app with the scene manager.
void registerScenes(App &app);

// The largest art of the first screen (home), to be decoded from the start on
// (AppOptions::firstArt).
QStringList firstScreenArt();

// Reads and checks the settings file for what the sections take from it (the news list's
// links); throws SettingsError as Settings::load does.
Settings loadSettings(const QString &path);
