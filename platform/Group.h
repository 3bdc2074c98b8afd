#pragma once

#include "platform/DisplayObject.h"

namespace tl {

// A plain group: draws nothing itself; its origin is its position.
class Group : public DisplayObject {
    Q_OBJECT
public:
    explicit Group(QGraphicsItem *parent = nullptr);
};

} // namespace tl
