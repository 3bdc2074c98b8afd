/*
 * Plane geometry in degrees with y pointing down; radians stay inside the functions.
 */
#include "platform/VecMath.h"

#include <cmath>
#include <numbers>

namespace tl::vec {

namespace {
constexpr double kDegPerRad = 180.0 / std::numbers::pi;
}

double distance(QPointF a, QPointF b) {
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

double angleOf(QPointF centre, QPointF p) {
    return std::atan2(p.y() - centre.y(), p.x() - centre.x()) * kDegPerRad;
}

double angleDiff(double to, double from) {
    // fmod keeps the sign of to - from and leaves less than a full turn, so one correction is
    // enough: from 170 to -170 gives -340, then 20.
    double d = std::fmod(to - from, 360.0);
    if (d > 180)
        d -= 360;
    else if (d < -180)
        d += 360;
    return d;
}

QPointF rotateAbout(QPointF p, QPointF centre, double degrees, bool counterClockwise) {
    // Dividing by degrees per radian gives radians: 90 becomes about 1.571.
    const double a = (counterClockwise ? -degrees : degrees) / kDegPerRad;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double dx = p.x() - centre.x();
    const double dy = p.y() - centre.y();
    // With y pointing down, the usual rotation matrix turns clockwise on the screen.
    return {centre.x() + dx * c - dy * s, centre.y() + dx * s + dy * c};
}

} // namespace tl::vec
