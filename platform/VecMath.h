#pragma once

#include <QPointF>

namespace tl::vec {

// Straight-line distance, never negative.
double distance(QPointF a, QPointF b);
// Direction from `centre` to `p` in degrees, (-180, 180], zero pointing right, growing
// clockwise on the screen (y grows downward).
double angleOf(QPointF centre, QPointF p);
// The signed turn from `from` to `to` taken the short way, in [-180, 180]; positive clockwise.
double angleDiff(double to, double from);
// `p` turned about `centre` by `degrees` clockwise on the screen. `counterClockwise` turns
// the other way instead.
QPointF rotateAbout(QPointF p, QPointF centre, double degrees, bool counterClockwise = false);

} // namespace tl::vec
