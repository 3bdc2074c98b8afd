#include "ui/Justify.h"
#include "platform/Group.h"
#include "platform/Text.h"
#include "tests/support/TestApp.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <ostream>
#include <random>

namespace {

struct Input {
    const char *name;
    QString (*text)();
};

QString randomBytes() {
    std::mt19937 rng(7);
    QByteArray bytes;
    for (int i = 0; i < 4000; ++i)
        bytes.append(char(rng() & 0xff));
    return QString::fromUtf8(bytes);
}

const Input kInputs[] = {
    {"empty", [] { return QString(); }},
    {"onlyWhiteSpace", [] { return QStringLiteral(" \t\n\v\f\r  \r\n"); }},
    {"invalidUtf8", [] { return QString::fromUtf8("\xff\xfe \xc3\x28 abc \xe2\x82 \xf0\x9f"); }},
    {"nulBytes", [] { return QString::fromUtf8(QByteArray("a\0b c\0 \0", 8)); }},
    {"controlCharacters", [] { return QStringLiteral("\x01\x02 \x1b[31m red \x7f \x08\x08"); }},
    {"loneSurrogates",
     [] { return QString(QChar(0xd800)) + QStringLiteral(" x") + QChar(0xdfff) + QChar(0xdbff); }},
    {"stackedCombiningMarks", [] { return QStringLiteral("e") + QString(2000, QChar(0x0301)); }},
    {"rightToLeftScripts",
     [] {
         return QStringLiteral(
             "שלום עולם مرحبا بالعالم hello ‏עברית‎ text");
     }},
    {"emojiSequences",
     [] { return QStringLiteral("👨‍👩‍👧‍👦 🏳️‍🌈 👍🏽 ok"); }},
    {"spacesThatDoNotBreak", [] { return QStringLiteral("a\u00a0b\u2003c\u3000d\u200be"); }},
    {"oneVeryLongWord", [] { return QString(100000, QLatin1Char('w')); }},
    {"manyShortWords", [] { return QStringLiteral("ab ").repeated(5000); }},
    {"randomBytes", randomBytes},
};

struct Width {
    const char *name;
    double units;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const Width kWidths[] = {
    {"body", 256}, {"zero", 0},        {"negative", -50},    {"tiny", 1e-300},
    {"wide", 1e9}, {"infinite", kInf}, {"notANumber", kNaN},
};

// Words the way a reader counts them: what stands between the six white-space characters.
QStringList wordsOf(QString text) {
    for (const QChar white : QStringView(u"\t\n\v\f\r"))
        text.replace(white, QLatin1Char(' '));
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

class JustifyInput : public ::testing::TestWithParam<std::tuple<Input, Width>> {
protected:
    static void SetUpTestSuite() { app = new TestApp; }
    static void TearDownTestSuite() {
        delete app;
        app = nullptr;
    }
    static TestApp *app;
};

TestApp *JustifyInput::app = nullptr;

// Whatever the bytes and the width, a paragraph comes back: every word once, in order, at a
// finite place, and a finite height.
TEST_P(JustifyInput, GivesEveryWordAFinitePlace) {
    const auto &[input, width] = GetParam();
    const QString text = input.text();
    JustifyOptions options;
    options.text = text;
    options.maxWidth = width.units;
    options.font = QStringLiteral("LiberationSans-Regular");
    options.fontSize = 16;

    std::unique_ptr<tl::Group> paragraph(justify::justifyFull(app->app().rt(), options));
    ASSERT_NE(paragraph, nullptr);

    QStringList placed;
    for (QGraphicsItem *child : paragraph->childItems()) {
        const auto *word = dynamic_cast<const tl::Text *>(child->toGraphicsObject());
        ASSERT_NE(word, nullptr);
        placed.append(word->text());
        EXPECT_TRUE(std::isfinite(word->x()) && std::isfinite(word->y()))
            << word->x() << ", " << word->y();
    }
    EXPECT_EQ(placed, wordsOf(text));
    const double height = justify::paragraphHeight(paragraph.get());
    EXPECT_TRUE(std::isfinite(height) && height >= 0) << height;
    EXPECT_EQ(height == 0, placed.isEmpty());
}

void PrintTo(const Input &input, std::ostream *os) {
    *os << input.name;
}

void PrintTo(const Width &width, std::ostream *os) {
    *os << width.name;
}

std::string inputName(const ::testing::TestParamInfo<std::tuple<Input, Width>> &row) {
    return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
}

INSTANTIATE_TEST_SUITE_P(Paragraphs, JustifyInput,
                         ::testing::Combine(::testing::ValuesIn(kInputs),
                                            ::testing::ValuesIn(kWidths)),
                         inputName);

// A width so large that the first word "fits" the unopened line still opens line 1, and
// the words follow on it with single spaces.
TEST(JustifyWideLine, KeepsAllWordsOnTheFirstLine) {
    TestApp t;
    for (const double width : {1e9, kInf, kNaN}) {
        JustifyOptions options;
        options.text = QStringLiteral("one two three");
        options.maxWidth = width;
        std::unique_ptr<tl::Group> paragraph(justify::justifyFull(t.app().rt(), options));
        const QList<QGraphicsItem *> words = paragraph->childItems();
        ASSERT_EQ(words.size(), 3);
        for (const QGraphicsItem *word : words)
            EXPECT_DOUBLE_EQ(word->y(), words.first()->y()) << width;
        EXPECT_DOUBLE_EQ(words.first()->x(), 0) << width;
        EXPECT_LT(words.at(0)->x(), words.at(1)->x());
        EXPECT_LT(words.at(1)->x(), words.at(2)->x());
    }
}

} // namespace
