#include "platform/Text.h"

#include "platform/Assets.h"
#include "tests/platform/Rig.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <gtest/gtest.h>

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
    tl::Assets fonts(QStringLiteral(TESSALINE_TEST_ASSET_DIR));
    fonts.registerFonts();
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

} // namespace
