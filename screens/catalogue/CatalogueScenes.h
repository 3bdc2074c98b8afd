#pragma once

class App;

void registerCatalogueScenes(App &app);
