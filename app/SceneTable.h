#pragma once

class App;

// Registers every scene of the app with the scene manager.
void registerScenes(App &app);
