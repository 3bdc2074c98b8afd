#pragma once

#include "bench/RunSize.h"

class BenchApp;
class FloorView;

// floor/frame: one frame of the floor's single photograph over the screen's window, the unit
// the tables read the in-process figures in. floor/unit: the same over a window of the
// reference screen's device pixels (FloorView::unitWindow), the guard's unit at every screen.
// frame/slide, frame/scroll, frame/fade, frame/pinch: one frame drawn at the screen's density
// while a home slide comes in, while the catalogue scrolls under a finger and flings on, while
// the notes page fades back in after a language switch, and while two fingers move, scale and
// turn an article's clipping. Each reports the median and the 99th percentile of its frames.
void registerFrameBenches(BenchApp &app, FloorView &floor, FloorView &unit, const RunSize &size);
