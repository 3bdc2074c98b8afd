#pragma once

#include "shell/Launch.h"

#include <QList>
#include <QSize>

// One screenshot size a store asks of a listing: the tour on every phone writes a folder of it.
struct StoreShot {
    const char *name;  // the tour's folder
    QSize pixels;      // portrait, full screen
    const char *store; // whose listing takes it, and for which devices
};

// The sizes the stores ask for today, one for each kind of device the app is listed for:
// docs/phones.md says where each comes from.
const QList<StoreShot> &storeShots();

// Every shape the tour on every phone visits: the named phones, then the stores' sizes.
QList<PhoneShape> tourShapes();
