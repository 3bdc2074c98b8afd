#include "ui/Justify.h"

#include "ui/Theme.h"
#include "platform/fonts/Fonts.h"
#include "platform/Group.h"
#include "platform/Runtime.h"
#include "platform/Text.h"

#include <QColor>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <vector>

namespace justify {

namespace {

constexpr double kDefaultFontSize = 12;
constexpr double kWhite = 1;
// The running line width a paragraph starts with, so that its first word always opens a line.
constexpr double kUnopenedLineWidth = 99999999;
// Where the paragraph's height (lines × line height, in units) is kept on its group.
constexpr int kHeightKey = 0x4a55;

struct Line {
    std::vector<tl::Text *> words;
    std::vector<double> widths;
    double length = 0; // the words' widths without spaces, in units
    bool full = false;
};

// Space, tab, line feed, vertical tab, form feed and carriage return; nothing else breaks a word.
// By hand rather than by a regular expression, which matches nothing in a text that is not
// valid UTF-16 (a lone surrogate) and would leave it one word, spaces and all.
QStringList splitWords(const QString &text) {
    QStringList words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool white = i == text.size() || QStringView(u" \t\n\v\f\r").contains(text.at(i));
        if (white && start >= 0) {
            words.append(text.mid(start, i - start));
            start = -1;
        } else if (!white && start < 0) {
            start = i;
        }
    }
    return words;
}

double component(double value) {
    return qBound(0.0, value, 1.0);
}

// One component is a grey, two a grey and its alpha, three or four r g b [a].
QColor colorFrom(const QList<double> &c) {
    switch (c.size()) {
    case 0:
        return QColor::fromRgbF(kWhite, kWhite, kWhite);
    case 1:
        return QColor::fromRgbF(component(c[0]), component(c[0]), component(c[0]));
    case 2:
        return QColor::fromRgbF(component(c[0]), component(c[0]), component(c[0]), component(c[1]));
    case 3:
        return QColor::fromRgbF(component(c[0]), component(c[1]), component(c[2]));
    default:
        return QColor::fromRgbF(component(c[0]), component(c[1]), component(c[2]), component(c[3]));
    }
}

void fillDefaults(tl::Runtime &runtime, JustifyOptions &options) {
    if (!options.maxWidth)
        options.maxWidth = runtime.W();
    if (!options.font)
        options.font = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (!options.fontSize)
        options.fontSize = kDefaultFontSize;
    if (!options.fillColor)
        options.fillColor = QList<double>{kWhite};
}

} // namespace

tl::Group *justifyFull(tl::Runtime &runtime, JustifyOptions &options, QGraphicsItem *parent) {
    if (!options.text)
        throw JustifyError("No text specified.");
    fillDefaults(runtime, options);

    const double maxWidth = *options.maxWidth;
    const QString &font = *options.font;
    const double size = *options.fontSize;
    const QColor color = colorFrom(*options.fillColor);
    const bool rtl = options.rtl.typeId() == QMetaType::Bool && options.rtl.toBool();

    auto *paragraph = runtime.newGroup(parent);
    // A screen reader reads the paragraph as one text, not word by word.
    paragraph->setAccessibleRole(tl::DisplayObject::AccessibleRole::Text);
    const QStringList words = splitWords(*options.text);
    paragraph->setAccessibleName(words.join(QLatin1Char(' ')));

    // Each word is measured once, by its own text: the same unhinted font and pen advance as
    // everywhere else, so the widths are the texts' own.
    const double space =
        QFontMetricsF(runtime.fonts().font(font, size)).horizontalAdvance(QStringLiteral(" "));

    std::vector<Line> lines;
    double running = kUnopenedLineWidth;
    for (const QString &word : words) {
        auto *text = runtime.newText(paragraph, word, font, size);
        const double width = text->width();
        // The unopened width alone does not open line 1 when maxWidth is above it, or not
        // a number.
        if (lines.empty() || running + width > maxWidth) {
            if (!lines.empty())
                lines.back().full = true;
            running = 0;
            lines.emplace_back();
        }
        text->setColor(color);
        text->setAnchorX(rtl ? 1 : 0);
        Line &line = lines.back();
        line.words.push_back(text);
        line.widths.push_back(width);
        line.length += width;
        running += width + space;
    }

    const double lineHeight = lines.empty() ? 0 : lines.front().words.front()->height();
    const double direction = rtl ? -1 : 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        const double centreY = lineHeight / 2 + double(i) * lineHeight;
        const size_t gaps = line.words.size() - 1;
        const double gap = line.full && gaps > 0 ? (maxWidth - line.length) / double(gaps) : space;
        double x = rtl ? maxWidth : 0;
        for (size_t k = 0; k < line.words.size(); ++k) {
            line.words[k]->setPos(x, centreY);
            x += direction * (line.widths[k] + gap);
        }
    }
    paragraph->setData(kHeightKey, double(lines.size()) * lineHeight);
    return paragraph;
}

double paragraphHeight(const tl::Group *paragraph) {
    return paragraph ? paragraph->data(kHeightKey).toDouble() : 0;
}

double placeParagraphs(tl::Runtime &runtime, QGraphicsItem *parent, const QStringList &paragraphs,
                       double W, double top, double gap, const QString &name) {
    double y = top;
    for (const QString &text : paragraphs) {
        JustifyOptions options = bodyOptions(text, W);
        tl::Group *paragraph = justifyFull(runtime, options, parent);
        if (!name.isEmpty())
            paragraph->setName(name);
        paragraph->setPos(theme::kBodyLeftOfW * W, y);
        y += paragraphHeight(paragraph) + gap;
    }
    return y;
}

JustifyOptions bodyOptions(const QString &text, double W) {
    JustifyOptions options;
    options.text = text;
    options.maxWidth = theme::kBodyWidthOfW * W;
    options.font = theme::kSans;
    options.fontSize = theme::kBodySize;
    options.fillColor =
        QList<double>{theme::kDarkGreyLevel, theme::kDarkGreyLevel, theme::kDarkGreyLevel};
    return options;
}

} // namespace justify
