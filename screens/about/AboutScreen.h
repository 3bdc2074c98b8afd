#pragma once

#include "ui/AppScreen.h"

#include <QStringList>
#include <functional>

class QGraphicsItem;
namespace tl {
class Image;
class ImageButton;
class Text;
} // namespace tl

// A screen of the About section: the hub `historia` or one of its four pages. All five draw
// the frame with About highlighted, the content panel, and the About sub-menu, whose entries
// this class draws for all of them.
class AboutScreen : public AppScreen {
    Q_OBJECT
public:
    static constexpr int kEntries = 4;

    // The sub-menu's entries, 1 to 4, and the scene each one opens.
    static QString entryScene(int entry);
    static QString hubScene() { return QStringLiteral("historia"); }
    // The entry (1 to 4) whose page a scene is; 0 for the hub.
    static int entryIndex(const QString &scene);

protected:
    AboutScreen(App &app, const QString &name);

    // An open entry leads to its page; the close entry, the page's own, back to the hub.
    enum class EntryKind { Open, Close };

    // What one entry is drawn with, bottom to top; all three share one centre.
    struct EntryObjects {
        tl::Image *bar;
        tl::Text *label;
        tl::ImageButton *button;
    };

    // The About pages' section page: the frame with About highlighted and the content panel.
    void drawAboutFrame();

    // The entries' labels in the current language, in menu order.
    QStringList titulos() const;
    // One release handler per entry, in menu order, each going to its entry's page.
    QList<std::function<void()>> funexp();

    // Draws entry `entry` (1 to 4) centred at `centreY` of `parent`'s coordinates, which
    // span the screen's width from its left edge.
    EntryObjects drawEntry(QGraphicsItem *parent, int entry, double centreY, EntryKind kind);

    double barWidth() const;
    double barHeight() const;
    // From the centre of one entry to the next, in units.
    double entryPitch() const;
    // The centre of fixed entry `entry` (1 to 4) from the top of the screen, in units.
    double fixedEntryY(int entry) const;
};
