#include "screens/catalogue/TouchSlop.h"

#include "app/ui/Theme.h"
#include "platform/TouchEvent.h"

#include <cmath>

bool movedPastSlop(const tl::TouchEvent &event) {
    return std::abs(event.x() - event.start.x()) > theme::kDragSlop ||
           std::abs(event.y() - event.start.y()) > theme::kDragSlop;
}
