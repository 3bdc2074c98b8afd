#pragma once

#include "bench/RunSize.h"

class BenchApp;

// justify/paragraph: justifyFull on each paragraph of the notes page, as the page calls it.
// justify/words/N: one paragraph of N words, 10 to 10,000, with the cost per word at each
// size and the fit of the cost against N (it must grow linearly).
void registerJustifyBenches(BenchApp &app, const RunSize &size);
