#pragma once

#include <QStringList>

// The texts of the three About text pages, in page order, each a heading or a paragraph,
// in English when `english`, in Portuguese otherwise. The two lists of a page match text by
// text.
QStringList origemTexts(bool english);
QStringList quemsomosTexts(bool english);
QStringList notasTexts(bool english);
