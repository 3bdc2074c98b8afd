#pragma once

class App;
class QString;
struct Settings;

// Registers every scene of the app with the scene manager.
void registerScenes(App &app);

// Reads and checks the settings file for what the sections take from it (the news list's
// links); throws SettingsError as Settings::load does.
Settings loadSettings(const QString &path);
