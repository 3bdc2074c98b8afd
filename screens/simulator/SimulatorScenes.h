#pragma once

class App;

void registerSimulatorScenes(App &app);
