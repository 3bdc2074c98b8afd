#pragma once

#include "screens/about/AboutScreen.h"

#include <QStringList>

struct Settings;

// contactos: the whole About sub-menu, opened at Contacts, and six contact rows in one
// scroll view over the content panel. Releasing a row hands its URL to the system: the web
// site, the two social pages, an e-mail, a call to the atelier, and map directions from the
// last known position, or the GPS alert while there is none.
class ContactsPage : public AboutScreen {
    Q_OBJECT
public:
    static constexpr int kRows = 6;

    explicit ContactsPage(App &app);

    // The URLs of the first five rows, in row order: web site, two social pages, e-mail, call.
    static QStringList rowUrls(const Settings &settings);
    // The sixth row's map directions from a position (texts with six decimals) to the atelier.
    static QString directionsUrl(const Settings &settings, const QString &lat, const QString &lon);

protected:
    void build() override;

private:
    void openUrl(const QString &url);
    // Decided at each release, so a position that arrived while the page is shown counts.
    void visit();
};
