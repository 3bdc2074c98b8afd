#include "screens/about/AboutHub.h"

#include "core/App.h"

AboutHub::AboutHub(App &app)
    : AboutScreen(app, hubScene()) {}

void AboutHub::build() {
    app.state.zo = 0;
    drawAboutFrame();
    for (int entry = 1; entry <= kEntries; ++entry)
        drawEntry(root(), entry, fixedEntryY(entry), EntryKind::Open);
}
