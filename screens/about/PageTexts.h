#pragma once

#include <QStringList>

// The texts of the three About text pages, in page order, each a heading or a paragraph, in
// the language of the texts installed: their Portuguese are the sources of Qt's translation
// (contexts OrigemPage, QuemSomosPage, NotasPage) and the English their translation, text by
// text.
QStringList origemTexts();
QStringList quemsomosTexts();
QStringList notasTexts();
