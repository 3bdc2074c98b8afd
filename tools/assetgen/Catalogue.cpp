#include "tools/assetgen/Catalogue.h"

namespace assetgen {

const std::vector<Model> &Catalogue::models() {
    // The two variants of models 7 and 9 share their cut and differ in colour and collar,
    // as a variant in the shop would.
    static const std::vector<Model> table = {
        {1, QStringLiteral("1"), QStringLiteral("1"), 0, Cut::Long, Collar::Lamb, 7},
        {2, QStringLiteral("2"), QStringLiteral("2"), 1, Cut::Short, Collar::Fox, 7},
        {3, QStringLiteral("3"), QStringLiteral("3"), 2, Cut::Hooded, Collar::Lamb, 6},
        {4, QStringLiteral("4"), QStringLiteral("4"), 3, Cut::Belted, Collar::Fox, 6},
        {5, QStringLiteral("5"), QStringLiteral("5"), 4, Cut::Cape, Collar::Lamb, 6},
        {6, QStringLiteral("6"), QStringLiteral("6"), 5, Cut::Long, Collar::Fox, 6},
        {71, QStringLiteral("7_1"), QStringLiteral("7.1"), 6, Cut::Short, Collar::Lamb, 6},
        {72, QStringLiteral("7_2"), QStringLiteral("7.2"), 7, Cut::Short, Collar::Fox, 2},
        {8, QStringLiteral("8"), QStringLiteral("8"), 8, Cut::Hooded, Collar::Fox, 6},
        {91, QStringLiteral("9_1"), QStringLiteral("9.1"), 3, Cut::Cape, Collar::Fox, 4},
        {92, QStringLiteral("9_2"), QStringLiteral("9.2"), 0, Cut::Cape, Collar::Lamb, 2},
        {10, QStringLiteral("10"), QStringLiteral("10"), 2, Cut::Belted, Collar::Lamb, 8},
    };
    return table;
}

} // namespace assetgen
