/*
 * Declares the single call that registers the About section's scenes.
 */
#pragma once

class App;

void registerAboutScenes(App &app);
