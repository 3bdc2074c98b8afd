#pragma once

#include <QLoggingCategory>

namespace tl {

// The developer messages of the layer over Qt, by category, through Qt's message handler (to
// standard error on a desktop, which a desktop session passes to its journal; to Android's
// log on a phone). QT_LOGGING_RULES filters them, "tessaline.art.warning=false" say.
// tessaline.platform: the stage, scenes and services.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
// tessaline.art: pictures and fonts that could not be loaded, each named once.
Q_DECLARE_LOGGING_CATEGORY(lcArt)

} // namespace tl
