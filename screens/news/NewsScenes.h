#pragma once

class App;

void registerNewsScenes(App &app);
