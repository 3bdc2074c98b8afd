#pragma once

#include <QString>
#include <vector>

namespace assetgen {

// How a cloak is cut.
enum class Cut {
    Long,   // the traditional drovel: ankle length, with a shoulder cape over it
    Hooded, // the long cut worn with its hood up
    Belted, // mid-calf, wrapped at the waist
    Short,  // the samarra: hip length, with a broad fur collar down the front
    Cape,   // an elbow-length cape over a long dark skirt
};

// The fur of the collar, the two choices the price simulator offers.
enum class Collar { Lamb, Fox };

// One model of the season's catalogue, in catalogue order.
struct Model {
    int number;      // 1..6, 71, 72, 8, 91, 92, 10
    QString rowName; // the row image's base name: "7_1" for model 71
    QString label;   // what the row image reads: "7.1"
    int colour;      // index into Brand::collection()
    Cut cut;
    Collar collar;
    int photos; // thumbnails and full-size photographs, numbered 1..photos
};

class Catalogue {
public:
    static const std::vector<Model> &models();
};

} // namespace assetgen
