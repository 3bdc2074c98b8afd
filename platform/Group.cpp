#include "platform/Group.h"

namespace tl {

Group::Group(QGraphicsItem *parent)
    : DisplayObject(Kind::Group, parent) {
    setFlag(ItemHasNoContents);
}

} // namespace tl
