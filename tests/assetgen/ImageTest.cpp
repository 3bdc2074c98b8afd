// Every image decodes, has the proportions its screen draws it at (on a 320 x 568
// screen), scales exactly between 1x, @2x and @4x, and looks like what it stands for.

#include "tests/assetgen/AssetFolder.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kW = 320;
constexpr double kH = 568;
constexpr double kV = 0.29; // the button scale factor of a 320 x 568 screen

struct Proportion {
    const char *pattern; // matched against the 1x name
    double ratio;        // width / height
};

// How the screens size each kind of image, as width over height.
const Proportion kProportions[] = {
    {R"(^imagens/bg[1-8]\.jpg$)", kW / kH},
    {R"(^imagens/sanquor\.jpg$)", 0.6 / 0.84},
    {R"(^imagens/fotos/\d+/\d\.jpg$)", 1},
    {R"(^imagens/catalogo/\d+/\d\.jpg$)", kW / kH},
    {R"(^imagens/news/1\.jpg$)", 2 * kW / (1.7 * kH)},
    {R"(^imagens/news/2\.jpg$)", 2 * kW / kH},
    {R"(^imagens/news/3\.jpg$)", 1},
    {R"(^imagens/news/4\.jpg$)", 1 / 2.6},
    {R"(^imagens/news/5\.jpg$)", 0.5},
    {R"(^imagens/news/6\.jpg$)", 1.47},
    {R"(^imagens/news/16\.jpg$)", 3 * kW / kH},
    {R"(^imagens/news/1[78]\.jpg$)", kW / (1.5 * kH)},
    {R"(^varios/branca\.png$)", kW / (0.1 * kH)},
    {R"(^varios/logo\.png$)", 0.32 / 0.15},
    {R"(^varios/(fundo\.png|fundo3\.jpg|barrapainel\.png)$)", kW / kH},
    {R"(^varios/fundo2\.png$)", 0.9 * kW / (0.83 * kH)},
    {R"(^varios/p[1-8]\.png$)", 331.0 / 41.0},
    {R"(^varios/cena\.png$)", 0.9 * kW / (1.2 * 30)},
    {R"(^varios/divnews\.png$)", 0.8 * 0.9 * kW / 2},
    {R"(^varios/bbranca\.png$)", 1 / 0.18},
    {R"(^varios/(10|[1-8]|7_[12]|9_[12])\.jpg$)", 1 / 0.3},
    {R"(^varios/(site|face|insta|mail|call|home)\.png$)", 80.0 / 84.0},
    {R"(^botoes/(historia|catalogo|noticias)(en)?(on)?\.png$)", 0.85 * kW / 5 / (0.04 * kH)},
    {R"(^botoes/drovels(on)?\.png$)", 0.85 * kW * 2 / 5 / (0.04 * kH)},
    {R"(^botoes/(painel|en|pt|back2|reset|gonews|govideo|gowww|goface)(on)?\.png$)", 1},
    {R"(^botoes/(go|back)(on)?\.png$)", 1 / 0.3},
    {R"(^botoes/calcularpt(on)?\.png$)", 0.5 / 0.12},
    {R"(^botoes/calcularen(on)?\.png$)", 500.0 / 123.0},
    {R"(^botoes/(open|close)(on)?\.png$)", 1 / 0.18},
    {R"(^botoes/icon\.png$)", 0.9 * kW / (160 * kV)},
};

const Proportion *proportionFor(const QString &name) {
    for (const Proportion &row : kProportions)
        if (QRegularExpression(QLatin1String(row.pattern)).match(name).hasMatch())
            return &row;
    return nullptr;
}

// Mean and spread of the luma of an image laid over mid grey, so that transparency
// counts as grey and a pressed state's dimming or lighting shows in the mean.
struct Luma {
    double mean = 0;
    double spread = 0;
};

Luma lumaOverGrey(const QImage &source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    double squares = 0;
    const double count = double(image.width()) * image.height();
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double a = qAlpha(line[x]) / 255.0;
            const double luma =
                0.299 * qRed(line[x]) + 0.587 * qGreen(line[x]) + 0.114 * qBlue(line[x]);
            const double over = luma * a + 128 * (1 - a);
            sum += over;
            squares += over * over;
        }
    }
    const double mean = sum / count;
    return {mean, std::sqrt(std::max(0.0, squares / count - mean * mean))};
}

QImage load(const QString &name) {
    QImageReader reader(AssetFolder::built().path(name));
    return reader.read();
}

} // namespace

TEST(Images, EveryImageHasAKnownProportion) {
    QStringList unknown;
    for (const QString &name : AssetFolder::built().images(QString()))
        if (!proportionFor(name))
            unknown << name;
    EXPECT_TRUE(unknown.isEmpty())
        << "no proportion for: " << qPrintable(unknown.join(QStringLiteral(", ")));
}

class ImageScale : public ::testing::TestWithParam<const char *> {};

// At every scale each file decodes whole and keeps its screen's proportions; the scaled
// files are exactly 2 and 4 times the 1x size.
TEST_P(ImageScale, DecodesWithTheScreensProportions) {
    const QString suffix = QLatin1String(GetParam());
    const int scale = suffix.isEmpty() ? 1 : suffix.mid(1, 1).toInt();
    QStringList faults;
    for (const QString &name : AssetFolder::built().images(QString())) {
        const QString file = AssetFolder::withSuffix(name, suffix);
        QImageReader reader(AssetFolder::built().path(file));
        const QImage image = reader.read();
        if (image.isNull()) {
            faults << file + QStringLiteral(": ") + reader.errorString();
            continue;
        }
        if (name.endsWith(QLatin1String(".jpg"))) {
            // A JPEG cut short still decodes, padded with grey: check for its end marker.
            QFile raw(AssetFolder::built().path(file));
            if (!raw.open(QIODevice::ReadOnly) || !raw.readAll().endsWith("\xFF\xD9"))
                faults << file + QStringLiteral(": no JPEG end marker");
        }
        const QSize base = QImageReader(AssetFolder::built().path(name)).size();
        if (std::abs(image.width() - base.width() * scale) > scale ||
            std::abs(image.height() - base.height() * scale) > scale)
            faults << QStringLiteral("%1: %2x%3 is not %4 times %5x%6")
                          .arg(file)
                          .arg(image.width())
                          .arg(image.height())
                          .arg(scale)
                          .arg(base.width())
                          .arg(base.height());
        if (const Proportion *row = proportionFor(name)) {
            // Both sides are rounded to whole pixels: half a pixel each, the width's half
            // pixel scaled by the ratio.
            const double expectedHeight = image.width() / row->ratio;
            if (std::abs(image.height() - expectedHeight) > 0.5 + 0.5 / row->ratio)
                faults << QStringLiteral("%1: %2x%3, expected width/height %4")
                              .arg(file)
                              .arg(image.width())
                              .arg(image.height())
                              .arg(row->ratio);
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Scales, ImageScale, ::testing::Values("", "@2x", "@4x"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.index == 0   ? "1x"
                                                : info.index == 1 ? "2x"
                                                                  : "4x");
                         });

TEST(Looks, NoImageIsFlatExceptTheInvisibleTouchArea) {
    QStringList flat;
    for (const QString &name : AssetFolder::built().images(QString())) {
        if (name == QLatin1String("botoes/icon.png"))
            continue;
        if (lumaOverGrey(load(name)).spread < 3)
            flat << name;
    }
    EXPECT_TRUE(flat.isEmpty()) << "flat: " << qPrintable(flat.join(QStringLiteral(", ")));
}

TEST(Looks, TheTouchAreaIsFullyTransparent) {
    for (const QString &suffix : {QString(), QStringLiteral("@2x"), QStringLiteral("@4x")}) {
        const QImage image =
            load(AssetFolder::withSuffix(QStringLiteral("botoes/icon.png"), suffix))
                .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull());
        bool clear = true;
        for (int y = 0; y < image.height() && clear; ++y)
            for (int x = 0; x < image.width() && clear; ++x)
                clear = qAlpha(image.pixel(x, y)) == 0;
        EXPECT_TRUE(clear) << "icon" << qPrintable(suffix) << ".png has visible pixels";
    }
}

// A pressed image must be plainly darker or lit than the plain one; a copy of the plain
// image would leave the user without feedback.
TEST(Looks, EveryPressedButtonIsPlainlyDarkerOrLit) {
    constexpr double kLeastChange = 6; // mean luma, 0..255, over grey
    QStringList faint;
    for (const QString &name : AssetFolder::built().images(QString())) {
        if (!name.startsWith(QLatin1String("botoes/")) || !name.endsWith(QLatin1String("on.png")))
            continue;
        const QString plain = name.chopped(6) + QStringLiteral(".png");
        if (!AssetFolder::built().contains(plain))
            continue; // "enon.png" pairs with "en.png", found as its own name
        const double change = lumaOverGrey(load(name)).mean - lumaOverGrey(load(plain)).mean;
        if (std::abs(change) < kLeastChange)
            faint << QStringLiteral("%1 (%2)").arg(name).arg(change, 0, 'f', 1);
    }
    EXPECT_TRUE(faint.isEmpty()) << "pressed state hardly differs: "
                                 << qPrintable(faint.join(QStringLiteral(", ")));
}

TEST(Looks, LanguageFormsOfAButtonDiffer) {
    const QList<std::pair<QString, QString>> pairs = {
        {QStringLiteral("historia"), QStringLiteral("historiaen")},
        {QStringLiteral("catalogo"), QStringLiteral("catalogoen")},
        {QStringLiteral("noticias"), QStringLiteral("noticiasen")},
        {QStringLiteral("calcularpt"), QStringLiteral("calcularen")},
        {QStringLiteral("pt"), QStringLiteral("en")},
    };
    for (const auto &[pt, en] : pairs) {
        for (const char *state : {"", "on"}) {
            const QImage a = load(QStringLiteral("botoes/%1%2.png").arg(pt, QLatin1String(state)));
            const QImage b = load(QStringLiteral("botoes/%1%2.png").arg(en, QLatin1String(state)));
            EXPECT_NE(a, b) << qPrintable(pt) << state << " and " << qPrintable(en) << state
                            << " are the same picture";
        }
    }
}

// Indicator n lights the n-th of its eight dots: that eighth of the image is the brightest.
TEST(Looks, PageIndicatorLightsTheNthOfEightDots) {
    for (int n = 1; n <= 8; ++n) {
        const QImage image =
            load(QStringLiteral("varios/p%1@4x.png").arg(n)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull());
        std::array<double, 8> light{};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                light[std::size_t(x * 8 / image.width())] += qAlpha(pixel) / 255.0 * qGray(pixel);
            }
        const auto brightest = std::max_element(light.begin(), light.end()) - light.begin();
        EXPECT_EQ(brightest + 1, n) << "p" << n << ".png";
    }
}
