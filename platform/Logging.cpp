#include "platform/Logging.h"

namespace tl {

Q_LOGGING_CATEGORY(lcPlatform, "tessaline.platform")
Q_LOGGING_CATEGORY(lcArt, "tessaline.art")

} // namespace tl
