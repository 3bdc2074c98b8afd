#pragma once

#include <QObject>
#include <functional>

namespace tl {

// Whether the user lets the app know where the device is. The app asks once, before it starts
// listening to its location source; refused, it never starts it, and directions find no
// position (the GPS alert says so).
class LocationPermission {
public:
    using Answer = std::function<void(bool granted)>;
    virtual ~LocationPermission() = default;
    // Calls answer once, on the event thread, when the answer is known (at once if it already
    // is), and not at all if context is gone by then.
    virtual void request(QObject *context, Answer answer) = 0;
};

// The desktop simulator, the script mode and the tests: nobody to ask.
class GrantedLocationPermission : public LocationPermission {
public:
    void request(QObject *context, Answer answer) override;
};

// The system's own prompt (Qt 6.5 and later), for "while in use" and a precise fix. Before Qt
// 6.5 Qt Positioning asks by itself when the source starts, so this grants at once.
class SystemLocationPermission : public LocationPermission {
public:
    void request(QObject *context, Answer answer) override;
};

} // namespace tl
