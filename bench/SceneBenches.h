#pragma once

#include "bench/RunSize.h"

class BenchApp;

// scene/NAME: from the request to go to a scene to the end of its first frame, for every
// scene, coming from the scene a user comes from.
void registerSceneBenches(BenchApp &app, const RunSize &size);

// switch/NAME: from the release of a language toggle to the end of the first frame of the
// screen rebuilt in the other language, on home, the catalogue and the notes page.
void registerSwitchBenches(BenchApp &app, const RunSize &size);
