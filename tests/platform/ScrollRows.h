#pragma once

#include <QStringList>

class Rig;
namespace tl {
class ImageButton;
class ScrollView;
} // namespace tl

// What the scroll view's tests touch: a scroll view of 320 x 300 units at (0, 100) holding rows
// 50 units apart, and in its first row a button of 200 x 40 centred at x 200 that notes each
// phase it hears.
struct ScrollRows {
    static constexpr double kTop = 100;
    static constexpr double kHeight = 300;
    static constexpr double kRow = 50;

    // Builds them on the rig's layer; the button writes the names of its phases into `phases`.
    static ScrollRows build(Rig &rig, int rows, QStringList &phases);

    tl::ScrollView *scroll = nullptr;
    tl::ImageButton *button = nullptr;
};
