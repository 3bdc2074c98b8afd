/*
 * Holds one process-wide string, empty until set, in a function-local static made on first use.
 */
#include "tests/accessibility/AtSpiEnvironment.h"

namespace {
QString &reason() {
    static QString why;
    return why;
}
} // namespace

QString AtSpiEnvironment::unavailable() {
    return reason();
}

void AtSpiEnvironment::setUnavailable(const QString &why) {
    reason() = why;
}
