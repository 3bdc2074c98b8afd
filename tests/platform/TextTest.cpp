#include "platform/Text.h"

#include "platform/fonts/Fonts.h"
#include "tests/platform/Rig.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

struct Line {
    const char *label;
    const char *text;
    const char *font; // a bundled font, by its app name
    double size;      // content units
};

void PrintTo(const Line &l, std::ostream *os) {
    *os << l.label;
}

class OneLineText : public ::testing::TestWithParam<Line> {};

// A one-line text is shaped once when it is set: it is as wide as its pen advance and draws
// the very pixels that QPainter draws for it as a static text, at 2 device pixels per unit.
TEST_P(OneLineText, MeasuresAndDrawsAsQPainterDoes) {
    const Line l = GetParam();
    Rig rig;
    tl::Fonts fonts(QStringLiteral(TESSALINE_TEST_ASSET_DIR));
    fonts.registerAll();
    const QString text = QString::fromUtf8(l.text);
    const QFont font = fonts.font(QString::fromLatin1(l.font), l.size);
    tl::Text item(fonts, text, QString::fromLatin1(l.font), l.size);
    item.setColor(Qt::black);
    const QFontMetricsF metrics(font);
    EXPECT_EQ(item.width(), metrics.horizontalAdvance(text));
    EXPECT_EQ(item.height(), metrics.height());

    const QPointF at(13.3, 20.7); // the text's top-left corner, units
    QImage drawn(640, 200, QImage::Format_ARGB32_Premultiplied);
    QImage expected = drawn;
    drawn.fill(Qt::white);
    expected.fill(Qt::white);
    {
        QPainter p(&drawn);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.scale(2, 2);
        p.translate(at - item.boundingRect().topLeft());
        item.paint(&p, nullptr, nullptr);
    }
    {
        QPainter p(&expected);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.scale(2, 2);
        p.translate(at - item.boundingRect().topLeft());
        p.setFont(font);
        p.setPen(Qt::black);
        QStaticText reference(text);
        reference.setPerformanceHint(QStaticText::AggressiveCaching);
        p.drawStaticText(item.boundingRect().topLeft(), reference);
    }
    EXPECT_TRUE(drawn == expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OneLineText,
    ::testing::Values(Line{"word", "Tessaline", "LiberationSans-Regular", 16},
                      Line{"ligatureAndKerning", "office AVATAR fi", "LiberationSans-Regular", 16},
                      Line{"accents", "Ação, coração e lã", "LiberationSans-Regular", 23},
                      Line{"script", "Drovel", "Pacifico", 23},
                      Line{"largeThin", "Tessaline", "Simplifica", 33},
                      Line{"hand", "App", "goodfoot", 23}, Line{"empty", "", "goodfoot", 23}),
    [](const ::testing::TestParamInfo<Line> &row) { return std::string(row.param.label); });

// Draws `item` and the static text QPainter makes of the same words, each with its top-left
// corner at `at` (units) at 2 device pixels per unit, inside `clip` (units) where it is set.
std::pair<QImage, QImage> drawnAndExpected(tl::Text &item, const QFont &font, QPointF at,
                                           const QRectF &clip = {}) {
    QImage drawn(640, 200, QImage::Format_ARGB32_Premultiplied);
    QImage expected = drawn;
    drawn.fill(Qt::white);
    expected.fill(Qt::white);
    for (QImage *image : {&drawn, &expected}) {
        QPainter p(image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.scale(2, 2);
        if (!clip.isNull())
            p.setClipRect(clip);
        p.translate(at - item.boundingRect().topLeft());
        if (image == &drawn) {
            item.paint(&p, nullptr, nullptr);
            continue;
        }
        p.setFont(font);
        p.setPen(item.color());
        QStaticText reference(item.text());
        reference.setPerformanceHint(QStaticText::AggressiveCaching);
        p.drawStaticText(item.boundingRect().topLeft(), reference);
    }
    return {drawn, expected};
}

struct Styled {
    const char *text;
    const char *font;
    double size; // content units
};

struct Pair {
    const char *label;
    Styled first;
    Styled second;
    bool secondBySetText; // the first text is given the second's words instead of a new text
};

void PrintTo(const Pair &p, std::ostream *os) {
    *os << p.label;
}

class ShapedOnce : public ::testing::TestWithParam<Pair> {};

// The shaping of a line is kept for every text of the same words, font and size: a second text
// that differs in any of them measures and draws as its own, and the first keeps its own.
TEST_P(ShapedOnce, EachTextKeepsItsOwnFontAndWords) {
    const Pair row = GetParam();
    Rig rig;
    tl::Fonts fonts(QStringLiteral(TESSALINE_TEST_ASSET_DIR));
    fonts.registerAll();
    const auto make = [&fonts](const Styled &s) {
        return std::make_unique<tl::Text>(fonts, QString::fromUtf8(s.text),
                                          QString::fromLatin1(s.font), s.size);
    };
    const auto check = [&fonts](tl::Text &item, const Styled &s) {
        const QFont font = fonts.font(QString::fromLatin1(s.font), s.size);
        const QFontMetricsF metrics(font);
        EXPECT_EQ(item.width(), metrics.horizontalAdvance(QString::fromUtf8(s.text))) << s.text;
        EXPECT_EQ(item.height(), metrics.height()) << s.text;
        const auto [drawn, expected] = drawnAndExpected(item, font, QPointF(11.6, 30.2));
        EXPECT_TRUE(drawn == expected) << s.text;
    };
    auto first = make(row.first);
    std::unique_ptr<tl::Text> kept;
    tl::Text *second = first.get();
    if (row.secondBySetText) {
        first->setText(QString::fromUtf8(row.second.text));
    } else {
        check(*first, row.first);
        kept = make(row.second);
        second = kept.get();
    }
    second->setColor(Qt::black);
    check(*second, row.second);
    if (!row.secondBySetText) {
        first->setColor(Qt::black);
        check(*first, row.first);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ShapedOnce,
    ::testing::Values(
        Pair{"sameWords", {"Tessaline", "LiberationSans-Regular", 16},
             {"Tessaline", "LiberationSans-Regular", 16}, false},
        Pair{"otherSize", {"Tessaline", "LiberationSans-Regular", 16},
             {"Tessaline", "LiberationSans-Regular", 23}, false},
        Pair{"otherFont", {"Drovel", "LiberationSans-Regular", 23}, {"Drovel", "Pacifico", 23},
             false},
        Pair{"otherWords", {"lã", "LiberationSans-Regular", 16},
             {"lá", "LiberationSans-Regular", 16}, false},
        Pair{"setTextToAShapedLine", {"office", "LiberationSans-Regular", 16},
             {"Tessaline", "LiberationSans-Regular", 16}, true},
        Pair{"setTextToEmpty", {"office", "goodfoot", 23}, {"", "goodfoot", 23}, true}),
    [](const ::testing::TestParamInfo<Pair> &row) { return std::string(row.param.label); });

struct Clipped {
    const char *label;
    QRectF (*clip)(const QRectF &box); // from the text's box, both in units
};

void PrintTo(const Clipped &c, std::ostream *os) {
    *os << c.label;
}

class ClippedText : public ::testing::TestWithParam<Clipped> {};

// A text that a clip (a scroll view's) leaves out draws nothing, and one that it cuts draws
// what QPainter draws of it there, to the last row of pixels its glyphs reach, inside its box
// or past it.
TEST_P(ClippedText, DrawsWhatTheClipShows) {
    const Clipped row = GetParam();
    Rig rig;
    tl::Fonts fonts(QStringLiteral(TESSALINE_TEST_ASSET_DIR));
    fonts.registerAll();
    const QString name = QStringLiteral("Pacifico"); // a script, its swashes outside its box
    tl::Text item(fonts, QStringLiteral("Drovel jg"), name, 16);
    item.setColor(Qt::black);
    const QPointF at(13.3, 20.7);
    const QRectF box(at, item.boundingRect().size());
    const auto [drawn, expected] = drawnAndExpected(item, fonts.font(name, 16), at, row.clip(box));
    EXPECT_TRUE(drawn == expected);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, ClippedText,
    ::testing::Values(
        Clipped{"farAbove", [](const QRectF &b) { return QRectF(0, 0, 320, b.top() - 16); }},
        Clipped{"justAbove", [](const QRectF &b) { return QRectF(0, 0, 320, b.top() - 0.2); }},
        Clipped{"topHalf", [](const QRectF &b) { return QRectF(0, 0, 320, b.center().y()); }},
        Clipped{"justBelow",
                [](const QRectF &b) { return QRectF(0, b.bottom() + 0.2, 320, 60); }},
        Clipped{"justRight",
                [](const QRectF &b) { return QRectF(b.right() + 0.2, 0, 60, 100); }},
        Clipped{"justLeft", [](const QRectF &b) { return QRectF(0, 0, b.left() - 0.2, 100); }},
        Clipped{"farRight", [](const QRectF &b) { return QRectF(b.right() + 17, 0, 60, 100); }}),
    [](const ::testing::TestParamInfo<Clipped> &row) { return std::string(row.param.label); });

} // namespace
