#pragma once

#include <QString>
#include <functional>

class QObject;

namespace tl {
class StageView;
}

// What the start does before the first text, and what it leaves until the window's first frame
// is on the glass.

// Calls `work` once, on the event queue, after `view` has painted its first frame: queued, as
// the paint signals before its flush, so the flush does not wait for it. Not at all if
// `context` is gone by then.
void afterFirstFrame(const tl::StageView &view, QObject *context, std::function<void()> work);

// Where fonts are read through fontconfig (desktop Unix) and the user names no configuration
// of their own (FONTCONFIG_FILE, FONTCONFIG_PATH, FONTCONFIG_SYSROOT): takes the app's own,
// fonts/fonts.conf of the art folder, so that the start reads no system configuration. Call it
// before the app's fonts are registered. Returns whether it was taken.
bool useOwnFontConfig(const QString &assetRoot);
// Once the app's fonts are registered: programs the app starts (a browser for a link) read the
// user's own configuration, not the app's.
void leaveFontConfigToChildren();
