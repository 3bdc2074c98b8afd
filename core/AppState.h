#pragma once

#include <QPointer>
#include <QString>
#include <optional>

namespace tl {
class Image;
class Panel;
} // namespace tl

// The app-wide values through which screens hand information on. Plain values: a screen
// reads them while it builds and writes them just before it navigates. Every run starts
// with all of them unset.
struct AppState {
    std::optional<int> idio;       // 2 English; anything else Portuguese
    std::optional<int> fotodrovel; // 1 to 8: the home slide behind every other screen
    std::optional<QString> imagembg;
    std::optional<int> go;    // model number of the thumbnail touched last
    std::optional<int> pic;   // number of that thumbnail
    std::optional<double> zo; // catalogue scroll offset
    // The catalogue row whose offset zo holds, from 0: the catalogue's column is as long as its
    // text, which differs by language, so the offset alone cannot find the row after a switch.
    std::optional<int> zoRow;
    std::optional<QString> lat;
    std::optional<QString> long_; // `long`, which C++ keeps for itself
    std::optional<double> v;      // button scale factor
    QPointer<tl::Panel> panel;    // the section menu, written by its owner (SectionMenu) alone
    std::optional<int> o1;        // section menu open on the home screen
    QPointer<tl::Image> barratopo;

    bool english() const { return idio == 2; }
};
