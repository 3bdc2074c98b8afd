#include "ui/Justify.h"

#include "platform/Assets.h"
#include "platform/Group.h"
#include "platform/Runtime.h"
#include "platform/Text.h"
#include "ui/Theme.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr double kTolerance = 1e-9; // units
const QColor kDarkGrey = QColor::fromRgbF(0.196f, 0.196f, 0.196f);

// Widths of words and phrases in the callers' font, measured with the bundled font file.
class Measure {
public:
    Measure(tl::Runtime &rt, const QString &font, double size)
        : m_metrics(rt.assets().font(font, size)) {}
    double width(const QString &text) const { return m_metrics.horizontalAdvance(text); }
    double space() const { return width(QStringLiteral(" ")); }
    double lineHeight() const { return m_metrics.height(); }

private:
    QFontMetricsF m_metrics;
};

// One runtime for the whole file, on the manual clock with the built art and fonts, the
// phone's 320-unit width: the paragraphs are made of its texts.
class JustifyBase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tl::RuntimeOptions options;
        options.manualClock = true;
        options.assetRoot = QStringLiteral(TESSALINE_TEST_ASSET_DIR);
        s_runtime = std::make_unique<tl::Runtime>(options);
    }
    static void TearDownTestSuite() { s_runtime.reset(); }
    static tl::Runtime &rt() { return *s_runtime; }

    static std::unique_ptr<tl::Group> layOut(JustifyOptions &options) {
        return std::unique_ptr<tl::Group>(justify::justifyFull(rt(), options));
    }

    static QList<tl::Text *> words(const tl::Group *paragraph) {
        QList<tl::Text *> found;
        for (QGraphicsItem *child : paragraph->childItems())
            if (auto *text = dynamic_cast<tl::Text *>(child->toGraphicsObject()))
                found.append(text);
        return found;
    }

private:
    static std::unique_ptr<tl::Runtime> s_runtime;
};

std::unique_ptr<tl::Runtime> JustifyBase::s_runtime;

JustifyOptions callerOptions(const QString &text) {
    JustifyOptions o;
    o.text = text;
    o.font = theme::kSans;
    o.fontSize = theme::kBodySize;
    o.fillColor = QList<double>{0.196, 0.196, 0.196};
    return o;
}

struct Layout {
    const char *label;
    const char *text;
    double (*maxWidth)(const Measure &m); // in units
    QVariant rtl;
    std::vector<const char *> lines; // the words of each line, single-spaced
};

void PrintTo(const Layout &row, std::ostream *os) {
    *os << row.label;
}

std::string layoutName(const ::testing::TestParamInfo<Layout> &row) {
    return row.param.label;
}

// "Feito à mão na" fits; "nossa" after it does not.
double fourWordsAndHalfOfNossa(const Measure &m) {
    return m.width(QStringLiteral("Feito à mão na")) + m.space() +
           m.width(QStringLiteral("nossa")) / 2;
}

const std::vector<Layout> kLayouts{
    {"oneLine",
     "Um capote de lã, feito à mão.",
     [](const Measure &) { return 256.0; },
     {},
     {"Um capote de lã, feito à mão."}},
    {"twoLinesFirstEndsAtMaxWidth",
     "Feito à mão na nossa oficina",
     fourWordsAndHalfOfNossa,
     {},
     {"Feito à mão na", "nossa oficina"}},
    {"exactFitKeepsItsLastWord",
     "Feito à mão hoje",
     [](const Measure &m) {
         return m.width(QStringLiteral("Feito")) + m.space() + m.width(QStringLiteral("à")) +
                m.space() + m.width(QStringLiteral("mão"));
     },
     {},
     {"Feito à mão", "hoje"}},
    {"justUnderExactFit",
     "Feito à mão hoje",
     [](const Measure &m) {
         return m.width(QStringLiteral("Feito")) + m.space() + m.width(QStringLiteral("à")) +
                m.space() + m.width(QStringLiteral("mão")) - 0.01;
     },
     {},
     {"Feito à", "mão hoje"}},
    {"overWideWordStandsAlone",
     "Capote de extraordinariamente boa lã",
     [](const Measure &m) { return m.width(QStringLiteral("Capote de")) + 1; },
     {},
     {"Capote de", "extraordinariamente", "boa lã"}},
    {"overWideFirstWord",
     "extraordinariamente de lã",
     [](const Measure &m) { return m.width(QStringLiteral("de lã")) + 1; },
     {},
     {"extraordinariamente", "de lã"}},
    {"whiteSpaceRunsAreOneBreak",
     " \t Feito\n\nà\vmão\fna\r\nnossa  \t oficina \n",
     fourWordsAndHalfOfNossa,
     {},
     {"Feito à mão na", "nossa oficina"}},
    {"rtlTrue",
     "Feito à mão na nossa oficina",
     fourWordsAndHalfOfNossa,
     QVariant(true),
     {"Feito à mão na", "nossa oficina"}},
    {"rtlFalse",
     "Feito à mão na nossa oficina",
     fourWordsAndHalfOfNossa,
     QVariant(false),
     {"Feito à mão na", "nossa oficina"}},
    {"rtlOneIsNotTrue",
     "Feito à mão na nossa oficina",
     fourWordsAndHalfOfNossa,
     QVariant(1),
     {"Feito à mão na", "nossa oficina"}},
    {"rtlTextTrueIsNotTrue",
     "Feito à mão na nossa oficina",
     fourWordsAndHalfOfNossa,
     QVariant(QStringLiteral("true")),
     {"Feito à mão na", "nossa oficina"}},
    {"emptyText", "", [](const Measure &) { return 256.0; }, {}, {}},
    {"whiteSpaceOnly", " \t\n\v\f\r ", [](const Measure &) { return 256.0; }, {}, {}},
};

class JustifyLayout : public JustifyBase, public ::testing::WithParamInterface<Layout> {};

TEST_P(JustifyLayout, FillsStretchesAndPlacesEveryWord) {
    const Layout &row = GetParam();
    ASSERT_TRUE(rt().assets().hasFont(theme::kSans)) << "the bundled font is not registered";
    const Measure m(rt(), theme::kSans, theme::kBodySize);
    JustifyOptions options = callerOptions(QString::fromUtf8(row.text));
    const double maxWidth = row.maxWidth(m);
    options.maxWidth = maxWidth;
    options.rtl = row.rtl;
    const bool rtl = row.rtl.typeId() == QMetaType::Bool && row.rtl.toBool();

    const auto paragraph = layOut(options);
    const QList<tl::Text *> placed = words(paragraph.get());

    const double lineHeight = m.lineHeight();
    EXPECT_NEAR(justify::paragraphHeight(paragraph.get()), double(row.lines.size()) * lineHeight,
                kTolerance);
    EXPECT_EQ(paragraph->pos(), QPointF(0, 0));

    qsizetype next = 0;
    for (size_t i = 0; i < row.lines.size(); ++i) {
        const QStringList expected = QString::fromUtf8(row.lines[i]).split(QLatin1Char(' '));
        ASSERT_LE(next + expected.size(), placed.size()) << "line " << i;
        const QList<tl::Text *> line = placed.mid(next, expected.size());
        next += expected.size();
        const bool last = i + 1 == row.lines.size();

        double length = 0;
        for (const tl::Text *w : line)
            length += m.width(w->text());
        const double gap =
            !last && line.size() > 1 ? (maxWidth - length) / double(line.size() - 1) : m.space();
        EXPECT_GE(gap, m.space() - kTolerance) << "line " << i;

        double edge = rtl ? maxWidth : 0; // where the next word must start
        for (qsizetype k = 0; k < line.size(); ++k) {
            const tl::Text *w = line[k];
            EXPECT_EQ(w->text(), expected[k]) << "line " << i;
            EXPECT_EQ(w->anchorX(), rtl ? 1.0 : 0.0);
            EXPECT_NEAR(w->x(), edge, kTolerance) << w->text().toStdString();
            EXPECT_NEAR(w->y(), (double(i) + 0.5) * lineHeight, kTolerance)
                << w->text().toStdString();
            EXPECT_NEAR(w->width(), m.width(expected[k]), kTolerance);
            EXPECT_EQ(w->color(), kDarkGrey);
            EXPECT_EQ(w->fontName(), theme::kSans);
            EXPECT_EQ(w->fontSize(), theme::kBodySize);
            edge += (rtl ? -1 : 1) * (m.width(expected[k]) + gap);
        }
        // A stretched line of several words ends exactly at the far edge.
        if (!last && line.size() > 1) {
            const tl::Text *end = line.last();
            const double farEdge = rtl ? end->x() - end->width() : end->x() + end->width();
            EXPECT_NEAR(farEdge, rtl ? 0 : maxWidth, 1e-6) << "line " << i;
        }
    }
    EXPECT_EQ(next, placed.size()) << "words beyond the expected lines";
}

INSTANTIATE_TEST_SUITE_P(Paragraphs, JustifyLayout, ::testing::ValuesIn(kLayouts), layoutName);

// The same words laid out, whatever white space separates them.
TEST_F(JustifyBase, WhiteSpaceGivesTheSameLayoutAsSingleSpaces) {
    const QString single = QStringLiteral(
        "Lã de ovelha churra, tecida e pisoada à maneira antiga, com gola de borrego.");
    QString runs = single;
    runs.replace(QLatin1Char(' '), QStringLiteral(" \t\r\n\v\f  "));
    JustifyOptions a = callerOptions(single);
    JustifyOptions b = callerOptions(QStringLiteral("\n") + runs + QStringLiteral("\t"));
    a.maxWidth = b.maxWidth = 150;
    const auto pa = layOut(a);
    const auto pb = layOut(b);
    const QList<tl::Text *> wa = words(pa.get());
    const QList<tl::Text *> wb = words(pb.get());
    ASSERT_EQ(wa.size(), wb.size());
    for (qsizetype k = 0; k < wa.size(); ++k) {
        EXPECT_EQ(wa[k]->text(), wb[k]->text());
        EXPECT_EQ(wa[k]->pos(), wb[k]->pos()) << wa[k]->text().toStdString();
    }
    EXPECT_EQ(justify::paragraphHeight(pa.get()), justify::paragraphHeight(pb.get()));
}

TEST_F(JustifyBase, DefaultsAreWrittenBackAndUsed) {
    JustifyOptions options;
    options.text = QStringLiteral("O drovel é a capa de lã da nossa terra, que os pastores vestiam "
                                  "nas serras durante o inverno inteiro.");
    const auto paragraph = layOut(options);

    const QString systemFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    EXPECT_EQ(options.maxWidth, rt().W());
    EXPECT_EQ(options.font, systemFamily);
    EXPECT_EQ(options.fontSize, 12.0);
    EXPECT_EQ(options.fillColor, QList<double>{1});
    EXPECT_FALSE(options.rtl.isValid());

    const QList<tl::Text *> placed = words(paragraph.get());
    ASSERT_FALSE(placed.isEmpty());
    for (const tl::Text *w : placed) {
        EXPECT_EQ(w->color(), QColor(Qt::white));
        EXPECT_EQ(w->fontSize(), 12.0);
        EXPECT_EQ(w->fontName(), systemFamily);
    }
    // The first line is stretched to W: its last word is the one just before the second line.
    const double firstY = placed.first()->y();
    const tl::Text *endOfFirst = nullptr;
    for (const tl::Text *w : placed)
        if (w->y() == firstY)
            endOfFirst = w;
    ASSERT_NE(endOfFirst, placed.last()) << "the text should take more than one line at size 12";
    EXPECT_NEAR(endOfFirst->x() + endOfFirst->width(), rt().W(), 1e-6);
}

TEST_F(JustifyBase, GivenOptionsAreKept) {
    JustifyOptions options = callerOptions(QStringLiteral("Tessaline"));
    options.maxWidth = 123;
    layOut(options);
    EXPECT_EQ(options.maxWidth, 123.0);
    EXPECT_EQ(options.font, theme::kSans);
    EXPECT_EQ(options.fontSize, theme::kBodySize);
    EXPECT_EQ(options.fillColor, (QList<double>{0.196, 0.196, 0.196}));
}

TEST_F(JustifyBase, MissingTextFailsAndCreatesNothing) {
    tl::Group holder;
    JustifyOptions options;
    options.maxWidth = 100;
    try {
        justify::justifyFull(rt(), options, &holder);
        FAIL() << "no error";
    } catch (const JustifyError &e) {
        EXPECT_STREQ(e.what(), "No text specified.");
    }
    EXPECT_TRUE(holder.childItems().isEmpty());
}

TEST_F(JustifyBase, ParagraphGoesIntoTheParentAtItsOrigin) {
    tl::Group holder;
    JustifyOptions options = callerOptions(QStringLiteral("Capote alentejano"));
    tl::Group *paragraph = justify::justifyFull(rt(), options, &holder);
    ASSERT_EQ(holder.childItems().size(), 1);
    EXPECT_EQ(holder.childItems().first(), paragraph);
    EXPECT_EQ(words(paragraph).first()->pos(),
              QPointF(0, Measure(rt(), theme::kSans, 16).lineHeight() / 2));
}

struct Colour {
    const char *label;
    QList<double> components;
    QColor expected;
};

void PrintTo(const Colour &row, std::ostream *os) {
    *os << row.label;
}

std::string colourName(const ::testing::TestParamInfo<Colour> &row) {
    return row.param.label;
}

class JustifyColour : public JustifyBase, public ::testing::WithParamInterface<Colour> {};

TEST_P(JustifyColour, ColoursEveryWord) {
    JustifyOptions options = callerOptions(QStringLiteral("lã e caxemira"));
    options.fillColor = GetParam().components;
    const auto paragraph = layOut(options);
    for (const tl::Text *w : words(paragraph.get()))
        EXPECT_EQ(w->color(), GetParam().expected) << w->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Colours, JustifyColour,
    ::testing::Values(Colour{"grey", {0.196}, kDarkGrey},
                      Colour{"rgb", {0.196, 0.196, 0.196}, kDarkGrey},
                      Colour{"rgba", {1, 0, 0, 0.5}, QColor::fromRgbF(1, 0, 0, 0.5)},
                      Colour{"white", {1}, QColor(Qt::white)}),
    colourName);

} // namespace
