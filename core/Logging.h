#pragma once

#include <QLoggingCategory>

// The app core's developer messages (the location's faults, the texts' translation), through
// Qt's message handler: `QT_LOGGING_RULES="tessaline.core.warning=false"` silences them.
Q_DECLARE_LOGGING_CATEGORY(lcCore)
