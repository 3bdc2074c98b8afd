#pragma once

#include <QRectF>

namespace tl {
class Text;
}

// What a text paints, in its own coordinates: the box of the pixels a reader sees (a faint
// anti-aliased fringe left out), drawn at 4 pixels a unit; empty where it paints nothing.
// Unlike its bounding box, it shows a glyph that runs past the text's box.
QRectF inkOf(tl::Text *text);
