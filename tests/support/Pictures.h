#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// Pictures for the art's tests: made with detail everywhere, so that one drawn coarse, from
// another file or off by a pixel differs plainly from the one it should be.

// A photograph-like picture of `size` pixels: smooth colour, fine lines and grain, tinted so that
// variants of one picture (1x, "@2x", "@4x") tell apart by their colour too.
QImage detailedPicture(QSize size, QColor tint = Qt::white);

// Writes it as JPEG (quality 92) or PNG under `root`, by the extension of `name`.
bool writePicture(const QString &root, const QString &name, const QImage &picture);

// The mean difference of the colour channels of two pictures of one size, in levels (0-255);
// infinite when their sizes differ.
double meanDifference(const QImage &a, const QImage &b);

// What an art file looks like shown at `size` device pixels: scaled smoothly.
QImage shownAt(const QImage &file, QSize size);
