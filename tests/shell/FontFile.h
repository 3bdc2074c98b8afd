#pragma once

#include <QByteArray>
#include <QString>

// Reading and writing a font file's OS/2 weight (usWeightClass) straight from its bytes, so
// the tests know the bundled faces' weights without asking Qt.
namespace fontfile {

// The byte offset of the OS/2 table in an sfnt file (TrueType or OpenType), or -1.
qsizetype os2Offset(const QByteArray &file);
// usWeightClass, or -1 when the file has no OS/2 table.
int weightOf(const QByteArray &file);
QByteArray withWeight(QByteArray file, int weight);
// The face's style name ("ExtraLight"), from its name table.
QString styleOf(const QByteArray &file);
// The same face named as its family's Regular: its style name becomes "Regular" in the name
// table and leaves the legacy family name, as an installed Regular face names itself.
QByteArray renamedRegular(QByteArray file);
QByteArray read(const QString &path);

} // namespace fontfile
