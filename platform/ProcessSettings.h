#pragma once

namespace tl {

// What the app sets for its whole process, once, at start-up before anything else runs: the
// allocator gives decoded pictures mappings of their own, and Qt's drawing threads are capped.
// A test or a tool that makes the app's objects changes nothing of its process by that alone.
void applyProcessSettings();
// The same, once the QApplication exists: Qt's pixmap cache holds a fading screen's layer at
// a phone's size.
void applyApplicationSettings();

} // namespace tl
