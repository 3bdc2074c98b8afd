/*
 * Turns a touch phase into its lowercase word; a value outside the four enumerators gives a null
 * string.
 */
#include "platform/TouchEvent.h"

namespace tl {

QString phaseName(Phase phase) {
    switch (phase) {
    case Phase::Pressed:
        return QStringLiteral("pressed");
    case Phase::Moved:
        return QStringLiteral("moved");
    case Phase::Released:
        return QStringLiteral("released");
    case Phase::Cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

} // namespace tl
