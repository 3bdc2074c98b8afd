#pragma once

#include <QByteArray>

namespace tl::fontfile {

// Whether every table that a TrueType or OpenType file lists lies inside the file, for each
// font of a collection ("ttcf") too. A file cut off after its first tables registers as a font
// whose glyphs are missing: its texts would vanish instead of falling back.
bool tablesWhole(const QByteArray &bytes);

// The weight class of the file's (first) face, from its OS/2 table (usWeightClass, 1 to 1000);
// -1 when it has none. Qt 6.4's QRawFont::weight() reads 400 for faces that say otherwise.
int weightClass(const QByteArray &bytes);

} // namespace tl::fontfile
