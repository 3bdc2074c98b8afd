#pragma once

#include "tests/support/TestApp.h"

#include <QSize>
#include <ostream>

namespace tl {
class DisplayObject;
class ScrollView;
} // namespace tl

// The catalogue's column of rows, by its scroll view's id.
inline const QString kColumn = QStringLiteral("column");

// A started app with the ways about the catalogue that a person would take: the section
// menu, the column dragged by a finger, rows and thumbnails pressed where they stand.
class CatalogueHarness : public TestApp {
public:
    explicit CatalogueHarness(QSize screen = {640, 1136});

    // Long enough for any motion the screens start (menu 250 ms, scrolls 100 ms), in ms.
    static constexpr int kSettleMs = 400;

    // Opens the section menu on the home screen and releases its catalogue button.
    void enterCatalogueFromHome();
    // Releases a section button of the menu ("historia", "catalogo", "drovels", "noticias").
    void tapSection(const QString &scene);
    // Brings the catalogue's row into view and touches it: a still touch opens its page.
    void openRow(const QString &scene);
    // The first button on screen with this name: section buttons and catalogue rows are
    // named after the scene they open.
    tl::DisplayObject *button(const QString &name) const;
    tl::DisplayObject *thumbnail(int k) const;
    tl::ScrollView *scrollView(const QString &id) const;

    // Drags the scroll view by a finger beside its items until the object's centre stands
    // in the middle of the scroll area (or as near as the column's range lets it), slowly
    // enough that nothing flings on.
    void bringIntoView(const QString &scrollId, const tl::DisplayObject *object);
    // The object's centre below the scroll area's top edge, in units.
    double belowTop(const QString &scrollId, const tl::DisplayObject *object) const;
};

// One touch on a row or a thumbnail: pressed, moved by (dx, dy) units, released; whether it
// should open what it stands for.
struct Gesture {
    const char *label;
    double dx;
    double dy;
    bool opens;
};

inline void PrintTo(const Gesture &g, std::ostream *os) {
    *os << g.label;
}
