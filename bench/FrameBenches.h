#pragma once

#include "bench/RunSize.h"

class BenchApp;
class FloorView;

// floor/frame: one frame of the floor's single photograph, the unit of the in-process figures.
// frame/slide, frame/scroll, frame/fade, frame/pinch: one frame drawn at 2 device pixels per
// unit while a home slide comes in, while the catalogue scrolls under a finger and flings on,
// while the notes page fades back in after a language switch, and while two fingers move,
// scale and turn an article's clipping. Each reports the median and the 99th percentile of
// its frames.
void registerFrameBenches(BenchApp &app, FloorView &floor, const RunSize &size);
