#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <stdexcept>

class QGraphicsItem;
namespace tl {
class Group;
class Runtime;
} // namespace tl

// The options of one justified paragraph. Missing options get their defaults, which
// justifyFull writes back into the caller's record.
struct JustifyOptions {
    std::optional<QString> text;
    std::optional<double> maxWidth;         // default: W
    std::optional<QString> font;            // default: the platform's default font
    std::optional<double> fontSize;         // default: 12
    std::optional<QList<double>> fillColor; // default: {1} (white); one grey, or r g b [a]
    QVariant rtl;                           // right to left only when exactly boolean true
};

// A paragraph asked for without its text: a programmer's error (every caller gives one), thrown
// and left uncaught.
class JustifyError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace justify {

// Lays one paragraph out fully justified: the words fill lines greedily up to maxWidth,
// every line but the last is stretched to end exactly at maxWidth, the last keeps single
// spaces. Returns a group with one text per word, its origin at the paragraph's top-left
// corner, as tall as its lines together. Throws JustifyError("No text specified.") when
// there is no text; a text without a word (empty, or white space only) gives an empty
// group of height 0.
tl::Group *justifyFull(tl::Runtime &runtime, JustifyOptions &options,
                       QGraphicsItem *parent = nullptr);

// The paragraph's height: lines × line height (the group's own bounds are the words' ink).
double paragraphHeight(const tl::Group *paragraph);

// The options of the pages' body paragraphs: the body font and size in the dark grey, across
// the body column of a content area W units wide.
JustifyOptions bodyOptions(const QString &text, double W);

// Lays body paragraphs one under the other in the body column of a content area W units
// wide, the first one's top at `top`, `gap` units between them, each named `name`. Returns
// the position under the last one and its gap, where what follows them goes.
double placeParagraphs(tl::Runtime &runtime, QGraphicsItem *parent, const QStringList &paragraphs,
                       double W, double top, double gap, const QString &name = {});

} // namespace justify
