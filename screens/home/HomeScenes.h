#pragma once

class App;

void registerHomeScenes(App &app);
