#pragma once

#include "ui/AppScreen.h"

class App;

// A section hub that a test program does not link, standing in for it: the frame of a section
// page that highlights the hub's section (with the section menu and the home button) and
// nothing of its own, so that a section's tests can leave for another hub and come back.
class StandInScreen : public AppScreen {
    Q_OBJECT
public:
    StandInScreen(App &app, const QString &name, Section section);

    // Registers a stand-in for each hub of the section menu that the app has no scene for.
    static void registerMissingHubs(App &app);

protected:
    void build() override;

private:
    Section m_section;
};
