#pragma once

namespace tl {
struct TouchEvent;
}

// Buttons inside a scroll view hand a touch over to it once the finger has gone more than
// theme::kDragSlop units from where it began, along either axis.
bool movedPastSlop(const tl::TouchEvent &event);
