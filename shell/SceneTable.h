#pragma once

#include "core/Settings.h"

#include <QStringList>

class App;
class QString;

// Registers every scene of the app with the scene manager.
void registerScenes(App &app);

// The largest art of the first screen (home), to be decoded from the start on
// (AppOptions::firstArt).
QStringList firstScreenArt();

// Reads and checks the settings file for what the sections take from it (the news list's
// links); fails as Settings::read does.
tl::Result<Settings, BadSetting> readSettings(const QString &path);
