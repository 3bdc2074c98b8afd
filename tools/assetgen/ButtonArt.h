#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace assetgen {

// The glyphs that language-neutral buttons carry instead of a word.
enum class Glyph { Next, Back, Open, Close, Article, Video, Web, Facebook, Reset, Menu };

// The app's buttons. Each comes in two states: the plain one and the pressed one, which
// is plainly darker or lit, so the user sees the press (and a highlighted section button,
// drawn with its pressed image, reads as "you are here").
class ButtonArt {
public:
    // A section of the drop-down menu: a labelled plate, lit gold when pressed.
    static void paintSection(QPainter &painter, const QRectF &frame, const QString &label,
                             bool pressed);
    // A language toggle: "PT" or "EN" in a ring, filled gold when lit.
    static void paintLanguage(QPainter &painter, const QRectF &frame, const QString &code,
                              bool lit);
    // A call to action: a burgundy plate with its label, darker when pressed.
    static void paintAction(QPainter &painter, const QRectF &frame, const QString &label,
                            bool pressed);
    // A round button with a glyph (home, back, news kinds, reset).
    static void paintRound(QPainter &painter, const QRectF &frame, Glyph glyph, bool pressed);
    // A transparent button laid over a picture or a bar: a glyph plate at one end, and
    // the whole area dimmed while pressed.
    static void paintOverlay(QPainter &painter, const QRectF &frame, Glyph glyph, bool atRight,
                             double cornerRadius, bool pressed);
    // Draws a glyph in a square box, in colour.
    static void paintGlyph(QPainter &painter, const QRectF &box, Glyph glyph, const QColor &colour);
};

} // namespace assetgen
