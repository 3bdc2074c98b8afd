#include "tests/support/TestProcess.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

// The tour at 2 and 3 device pixels per logical pixel shows the same screens as at 1: every
// shot, brought down to the window's logical size, matches the shot at 1 block by block.
// What goes missing at a higher ratio (a toggle, a button, the logo) differs in its blocks by
// far more than the sharper art and text do.

namespace {

// Long enough for a whole tour at 3 device pixels per logical pixel on a slow machine; only a
// guard against a hung process.
constexpr int kGuardMs = 600 * 1000;
// Blocks of this many logical pixels a side are compared by their mean colour.
constexpr int kBlock = 8;
// The largest difference of a block's mean red, green or blue (0-255) that is still the same
// picture: sharper art and text stay under 20; a control that is not drawn makes 70 or more.
constexpr double kSameBlock = 40;

struct Shape {
    const char *label;
    QSize screen; // logical pixels
};

struct Row {
    Shape shape;
    int ratio;
};

void PrintTo(const Row &row, std::ostream *os) {
    *os << row.shape.label << " at " << row.ratio;
}

// Runs the real binary's tour headless at a device pixel ratio; returns its exit status.
int tour(QSize screen, int ratio, const QString &outDir, QString *err) {
    const ProcessOutcome r =
        TestProcess({QStringLiteral("--headless"), QStringLiteral("--tour"),
                     QStringLiteral("--out"), outDir, QStringLiteral("--screen"),
                     QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height())})
            .withTestFiles()
            .offscreen()
            .setEnv(QStringLiteral("QT_SCALE_FACTOR"), QString::number(ratio))
            .guard(kGuardMs)
            .run();
    *err = r.err;
    return r.status;
}

struct Difference {
    double worst = 0; // the largest difference of a block's mean channel
    QPoint at;        // that block's top-left corner, logical pixels
};

// `reference` at the logical size; `dense` at `ratio` times it, brought down to it first.
Difference compare(const QImage &reference, const QImage &dense) {
    const QImage one = reference.convertToFormat(QImage::Format_RGB32);
    const QImage down = dense.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32);
    Difference d;
    for (int by = 0; by + kBlock <= one.height(); by += kBlock) {
        for (int bx = 0; bx + kBlock <= one.width(); bx += kBlock) {
            double sum[3] = {0, 0, 0};
            for (int y = by; y < by + kBlock; ++y) {
                const auto *a = reinterpret_cast<const QRgb *>(one.constScanLine(y));
                const auto *b = reinterpret_cast<const QRgb *>(down.constScanLine(y));
                for (int x = bx; x < bx + kBlock; ++x) {
                    sum[0] += qRed(a[x]) - qRed(b[x]);
                    sum[1] += qGreen(a[x]) - qGreen(b[x]);
                    sum[2] += qBlue(a[x]) - qBlue(b[x]);
                }
            }
            for (const double s : sum) {
                const double mean = std::abs(s) / (kBlock * kBlock);
                if (mean > d.worst) {
                    d.worst = mean;
                    d.at = QPoint(bx, by);
                }
            }
        }
    }
    return d;
}

class TourAtDensity : public ::testing::TestWithParam<Row> {};

TEST_P(TourAtDensity, ShowsTheSameScreensAsAtOne) {
    const Row row = GetParam();
    QTemporaryDir one;
    QTemporaryDir dense;
    QString err;
    ASSERT_EQ(tour(row.shape.screen, 1, one.path(), &err), 0) << err.toStdString();
    ASSERT_EQ(tour(row.shape.screen, row.ratio, dense.path(), &err), 0) << err.toStdString();

    const QDir oneDir(one.path());
    const QDir denseDir(dense.path());
    const QStringList shots = oneDir.entryList({QStringLiteral("*.png")}, QDir::Files);
    ASSERT_FALSE(shots.isEmpty());
    EXPECT_EQ(denseDir.entryList({QStringLiteral("*.png")}, QDir::Files), shots);
    for (const QString &shot : shots) {
        const QImage reference(oneDir.filePath(shot));
        const QImage picture(denseDir.filePath(shot));
        ASSERT_EQ(reference.size(), row.shape.screen) << shot.toStdString();
        ASSERT_EQ(picture.size(), row.shape.screen * row.ratio) << shot.toStdString();
        const Difference d = compare(reference, picture);
        EXPECT_LE(d.worst, kSameBlock) << shot.toStdString() << ": the block at (" << d.at.x()
                                       << ", " << d.at.y() << ") logical pixels differs";
    }
}

// A tall phone (the content area fills it) and a squarer tablet (bands left and right).
constexpr Shape kTall{"tall", {320, 568}};
constexpr Shape kSquare{"square", {400, 444}};

INSTANTIATE_TEST_SUITE_P(Shapes, TourAtDensity,
                         ::testing::Values(Row{kTall, 2}, Row{kTall, 3}, Row{kSquare, 2},
                                           Row{kSquare, 3}),
                         [](const ::testing::TestParamInfo<Row> &row) {
                             return std::string(row.param.shape.label) + "At" +
                                    std::to_string(row.param.ratio);
                         });

} // namespace
