#pragma once

class QAccessibleEvent;

namespace tl {

// What a reader on a Linux desktop (AT-SPI) must hear and Qt's bridge leaves out. Qt 6.4's
// bridge passes on a state change only for checked, active, disabled and focused (expanded and
// collapsed are dropped), turns an object's show or hide into "showing" alone (never
// "visible"), and can announce no child that has left (it looks up the parent of what is
// already off the display). Those go here, as the bridge's own signals on its own connection,
// so that a client sees them from the app as it sees the rest. Elsewhere, or with no reader
// connected, nothing is sent.
class AccessibilityAtSpi {
public:
    // Whether Qt's bridge is connected to the accessibility bus now.
    static bool connected();
    // Sends what the bridge cannot (a child that came or left, at its index): true when the
    // event has been sent and is not for the bridge.
    static bool sendInstead(const QAccessibleEvent &event);
    // What the bridge leaves out of an event it has just passed on.
    static void sendBeside(const QAccessibleEvent &event);
};

} // namespace tl
