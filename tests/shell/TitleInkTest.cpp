#include "platform/DisplayObject.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "shell/Launch.h"
#include "tests/support/Ink.h"
#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

// The title's letters stay inside the top bar on every shape, not out over the photograph
// beneath it: the two lines of the standard frame where the bar's heights put them (0.12 of the
// bar above its centre, 0.28 below), set smaller where size 23 would not fit, and the compact
// frame's one line. Measured from the painted letters and the bar's painted edge.

namespace {

using rows::PrintTo;

struct Shape {
    const char *label;
    QSize pixels;
    bool phoneGlass; // the named phone's glass over it
};

const Shape kShapes[] = {
    {"iphone4_640x960", {640, 960}, false}, {"square1000", {1000, 1000}, false},
    {"tablet768x1024", {768, 1024}, false}, {"ratio13_1000x1300", {1000, 1300}, false},
    {"ratio135", {1000, 1350}, false},      {"ratio145", {1000, 1450}, false},
    {"iphone5", {640, 1136}, false},        {"phone360x800", {360, 800}, false},
    {"phone411x914", {411, 914}, false},    {"phone428x926", {428, 926}, false},
    {"iphonex", {1125, 2436}, true},        {"pixel7", {1080, 2400}, true},
    {"tabletSquare", {1440, 1600}, false},
};

constexpr double kAntialiasing = 0.25; // units of an edge's fringe that may reach past a line
constexpr int kInkScale = 8;           // pixels a unit when the bar's edge is looked for

std::optional<tl::Glass> glassOf(const Shape &s) {
    if (!s.phoneGlass)
        return std::nullopt;
    for (const PhoneShape &phone : phoneShapes()) {
        if (phone.pixels == s.pixels)
            return phone.glass;
    }
    return std::nullopt;
}

// The bar's painted lower edge, in units from its top: the last row its picture paints, read
// at its middle.
double paintedBottom(tl::Image *bar) {
    const QRectF box = bar->boundingRect();
    QImage image(QSize(int(std::ceil(box.width())), int(std::ceil(box.height() * kInkScale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(1, kInkScale);
        painter.translate(-box.topLeft());
        bar->paint(&painter, nullptr, nullptr);
    }
    const int x = image.width() / 2;
    for (int y = image.height() - 1; y >= 0; --y) {
        if (qAlpha(image.pixel(x, y)) >= 128)
            return double(y + 1) / kInkScale;
    }
    return 0;
}

tl::Text *frameText(TestApp &t, const QString &words, const QString &font) {
    for (tl::DisplayObject *o : t.objects(QStringLiteral("text"))) {
        if (o->textContent() == words && o->fontName() == font)
            return static_cast<tl::Text *>(o);
    }
    return nullptr;
}

using Row = std::tuple<Shape, const char *>; // shape, scene

class TitleInk : public ::testing::TestWithParam<Row> {};

TEST_P(TitleInk, StaysInsideTheBar) {
    const auto &[shape, scene] = GetParam();
    TestApp t(shape.pixels, false, false, {}, std::nullopt, glassOf(shape));
    t.state().fotodrovel = 1;
    for (const int idio : {1, 2}) {
        SCOPED_TRACE(idio == 2 ? "English" : "Portuguese");
        t.state().idio = idio;
        t.go(QStringLiteral("historia"));
        t.go(QString::fromLatin1(scene));
        tl::Image *bar = t.state().barratopo;
        ASSERT_NE(bar, nullptr);
        const QRectF barBox = bar->sceneBoundingRect();
        const double barH = barBox.height();
        const double edge = barBox.top() + paintedBottom(bar);
        ASSERT_NEAR(edge, barBox.bottom(), 1.0 / kInkScale) << "the bar paints its whole box";

        const bool compact = QString::fromLatin1(scene).startsWith(QStringLiteral("news"));
        const QStringList lines =
            compact ? QStringList{QStringLiteral("Tessaline")}
                    : QStringList{QStringLiteral("Tessaline"), QStringLiteral("App")};
        const QStringList fonts = compact ? QStringList{QStringLiteral("Simplifica")}
                                          : QStringList{QStringLiteral("LiberationSans-Regular"),
                                                        QStringLiteral("goodfoot")};
        QList<QRectF> inks;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            tl::Text *text = frameText(t, lines[i], fonts[i]);
            ASSERT_NE(text, nullptr) << lines[i].toStdString();
            const QRectF ink = text->mapRectToScene(inkOf(text));
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_GE(ink.top(), barBox.top() - kAntialiasing) << lines[i].toStdString();
            EXPECT_LE(ink.bottom(), edge + kAntialiasing)
                << lines[i].toStdString() << " runs out of the bar by " << ink.bottom() - edge;
            inks.append(ink);
            // Both lines in one size, 23 where it fits (the standard frame's) or 33 (the
            // compact one's), else smaller.
            EXPECT_EQ(text->fontSize(), inks.size() == 1
                                            ? text->fontSize()
                                            : frameText(t, lines[0], fonts[0])->fontSize());
        }
        if (compact) {
            EXPECT_NEAR(frameText(t, lines[0], fonts[0])->y(), barBox.top() + barH / 2, 1e-9);
            continue;
        }
        // Where the bar's heights put them, and clear of each other.
        EXPECT_NEAR(frameText(t, lines[0], fonts[0])->sceneBoundingRect().center().y(),
                    barBox.top() + barH / 2 - 0.12 * barH, 1e-9);
        EXPECT_NEAR(frameText(t, lines[1], fonts[1])->sceneBoundingRect().center().y(),
                    barBox.top() + barH / 2 + 0.28 * barH, 1e-9);
        EXPECT_LT(inks[0].bottom(), inks[1].top()) << "the two lines touch";
    }
}

// A bar of 57 units and more (H from 568) has room for the lines at size 23, and keeps it.
TEST(TitleInk, KeepsItsSizeWhereItFits) {
    for (const QSize pixels : {QSize(640, 1136), QSize(360, 800), QSize(1125, 2436)}) {
        TestApp t(pixels);
        t.go(QStringLiteral("catalogo"));
        ASSERT_GE(t.H(), 568);
        const tl::Text *title =
            frameText(t, QStringLiteral("Tessaline"), QStringLiteral("LiberationSans-Regular"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->fontSize(), 23) << pixels.width() << "x" << pixels.height();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TitleInk,
                         ::testing::Combine(::testing::ValuesIn(kShapes),
                                            ::testing::Values("scene1", "catalogo", "news1")),
                         rows::ByLabel());

} // namespace
