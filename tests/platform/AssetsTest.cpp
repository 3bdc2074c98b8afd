#include "platform/Assets.h"

#include "platform/Container.h"
#include "platform/Image.h"
#include "platform/ImageButton.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/platform/Rig.h"
#include "tests/support/Density.h"
#include "tests/support/MessageRecorder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each variant of "imagens/bg1.png" has its own pixel size, so the loaded size tells which
// file was read.
const QString kName = QStringLiteral("imagens/bg1.png");
const QSize kPlain(4, 6);
const QSize k2x(8, 12);
const QSize k4x(16, 24);

// The art's warnings that name `name`.
int linesNaming(const MessageRecorder &messages, const QString &name) {
    int n = 0;
    for (const QString &line : messages.lines(QStringLiteral("tessaline.art")))
        n += line.contains(name) ? 1 : 0;
    return n;
}

class AssetsTest : public ::testing::Test {
protected:
    void write(const QString &name, QSize size) const {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::green);
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        image.save(path, "PNG");
    }
    void writeBytes(const QString &name, const QByteArray &bytes) const {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
    tl::Assets assets{dir.path()};
};

struct Choice {
    const char *label;
    double displayScale;
    bool have2x, have4x;
    QSize loaded;
};

void PrintTo(const Choice &c, std::ostream *os) {
    *os << c.label;
}

class AssetChoice : public AssetsTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(AssetChoice, PicksTheVariantForTheDisplayScale) {
    const Choice c = GetParam();
    write(kName, kPlain);
    if (c.have2x)
        write(QStringLiteral("imagens/bg1@2x.png"), k2x);
    if (c.have4x)
        write(QStringLiteral("imagens/bg1@4x.png"), k4x);
    assets.setDisplayScale(c.displayScale);
    EXPECT_EQ(assets.image(kName).size(), c.loaded);
}

INSTANTIATE_TEST_SUITE_P(Scales, AssetChoice,
                         ::testing::Values(Choice{"below2x", 1.49, true, true, kPlain},
                                           Choice{"at2x", 1.5, true, true, k2x},
                                           Choice{"below4x", 2.99, true, true, k2x},
                                           Choice{"at4x", 3, true, true, k4x},
                                           Choice{"plainWhen2xMissing", 1.5, false, true, kPlain},
                                           Choice{"plainWhen4xMissing", 3, true, false, kPlain},
                                           Choice{"plainAtOne", 1, true, true, kPlain}),
                         [](const ::testing::TestParamInfo<Choice> &row) {
                             return std::string(row.param.label);
                         });

// The display scale comes from the window: 960 pixels for 320 units is 3.
// The variant follows the real device scale: the window's content scale times the device
// pixel ratio, "@2x" from 1.5 and "@4x" from 3.
TEST(AssetScale, FollowsTheWindowAndTheDevice) {
    struct Row {
        QSize window;   // 1, 2 and 3 window pixels per content unit
        QSize loaded[3]; // at 1, 2 and 3 device pixels per window pixel
    };
    const int density = qRound(testDensity());
    ASSERT_TRUE(density >= 1 && density <= 3) << density;
    for (const Row &row : {Row{{320, 568}, {kPlain, k2x, k4x}}, Row{{640, 1136}, {k2x, k4x, k4x}},
                           Row{{960, 1704}, {k4x, k4x, k4x}}}) {
        Rig rig(row.window);
        rig.writeImage(kName, kPlain);
        rig.writeImage(QStringLiteral("imagens/bg1@2x.png"), k2x);
        rig.writeImage(QStringLiteral("imagens/bg1@4x.png"), k4x);
        EXPECT_DOUBLE_EQ(rig.rt().stage().displayScale(), row.window.width() / 320.0 * density);
        EXPECT_EQ(rig.rt().assets().image(kName).size(), row.loaded[density - 1])
            << row.window.width();
    }
}

TEST_F(AssetsTest, DecodesOnce) {
    write(kName, kPlain);
    const QPixmap first = assets.image(kName);
    ASSERT_TRUE(QFile::remove(dir.filePath(kName)));
    const QPixmap again = assets.image(kName);
    EXPECT_EQ(again.size(), kPlain);
    EXPECT_EQ(again.cacheKey(), first.cacheKey());
}

struct Bad {
    const char *label;
    QByteArray (*bytes)(); // nullptr: no file at all
};

void PrintTo(const Bad &b, std::ostream *os) {
    *os << b.label;
}

// A real picture with some detail, so that its encoding runs to several blocks.
QByteArray encoded(const char *format) {
    QImage picture(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            picture.setPixelColor(x, y, QColor(x * 4, y * 4, (x * y) % 256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

const Bad kBad[] = {
    {"missing", nullptr},
    {"empty", [] { return QByteArray(); }},
    {"garbage", [] { return QByteArray("this is not a picture at all"); }},
    // A PNG signature and the start of its header, then nothing.
    {"headerOnly", [] { return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20); }},
    {"pngCutOff", [] { return encoded("PNG").chopped(200); }},
    // Qt decodes this one, padded with grey, and reports no error of its own.
    {"jpegCutOff", [] { return encoded("JPEG").chopped(600); }},
};

class BadFile : public ::testing::TestWithParam<Bad> {};

TEST_P(BadFile, DrawsAPlaceholderAndSaysSoOnce) {
    const Bad b = GetParam();
    const QString extension = QString::fromLatin1(
        QLatin1String(b.label).startsWith(QLatin1String("jpeg")) ? ".jpg" : ".png");
    const QString name =
        QStringLiteral("varios/broken-%1%2").arg(QLatin1String(b.label), extension);
    Rig rig;
    if (b.bytes)
        rig.writeFile(name, b.bytes());
    const MessageRecorder messages;

    tl::Image *image = rig.rt().newImage(rig.layer(), name, 80, 50);
    image->setPos(100, 100);
    rig.rt().newImage(rig.layer(), name, 20, 20)->setPos(250, 400);

    EXPECT_FALSE(image->loaded());
    EXPECT_EQ(linesNaming(messages, name), 1);

    // Visible, and of the asked size: what is drawn fills the image's own 80 x 50 box.
    const QImage drawn = rig.renderContent();
    QRect painted;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (qAlpha(drawn.pixel(x, y)) > 0)
                painted |= QRect(x, y, 1, 1);
        }
    }
    EXPECT_NEAR(painted.left(), 60, 1);
    EXPECT_NEAR(painted.top(), 75, 1);
    EXPECT_NEAR(painted.width(), 80, 2);
    EXPECT_NEAR(painted.height(), 50, 2);
    EXPECT_GT(qAlpha(drawn.pixel(100, 100)), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, BadFile, ::testing::ValuesIn(kBad),
                         [](const ::testing::TestParamInfo<Bad> &row) {
                             return std::string(row.param.label);
                         });

TEST_F(AssetsTest, WholeJpegLoads) {
    writeBytes(QStringLiteral("imagens/whole.jpg"), encoded("JPEG"));
    EXPECT_EQ(assets.image(QStringLiteral("imagens/whole.jpg")).size(), QSize(64, 64));
}

TEST(BadButton, BothImagesOfAButtonAreReportedWhenShown) {
    Rig rig;
    const MessageRecorder messages;
    tl::ImageButton *button = rig.rt().newButton(rig.layer(), QStringLiteral("botoes/nada.png"),
                                                 QStringLiteral("botoes/nadaon.png"), 40, 40);
    button->setPos(100, 100);
    rig.renderContent();
    EXPECT_EQ(linesNaming(messages, QStringLiteral("botoes/nada.png")), 1);
    EXPECT_EQ(linesNaming(messages, QStringLiteral("botoes/nadaon.png")), 0) << "not shown yet";
    rig.driver().press({100, 100});
    rig.renderContent();
    rig.driver().release({100, 100});
    rig.renderContent();
    EXPECT_EQ(linesNaming(messages, QStringLiteral("botoes/nada.png")), 1);
    EXPECT_EQ(linesNaming(messages, QStringLiteral("botoes/nadaon.png")), 1);
}

// Where an image stands, in content units, against the 320 x 568 content area.
struct Placed {
    const char *label;
    QPointF centre;
    bool decoded; // after the display is drawn
};

void PrintTo(const Placed &p, std::ostream *os) {
    *os << p.label;
}

class DecodedWhenDrawn : public ::testing::TestWithParam<Placed> {};

// Only what shows on the display is decoded; an image that only meets the display's edge,
// as the slides waiting beside the home screen do, is not.
TEST_P(DecodedWhenDrawn, OnlyWhatShowsIsDecoded) {
    const Placed p = GetParam();
    Rig rig;
    const QString name = QStringLiteral("imagens/slide.png");
    rig.writeImage(name, {320, 568});
    tl::Image *image = rig.rt().newImage(rig.layer(), name, 320, 568);
    image->setPos(p.centre);
    rig.driver().wait(0);
    EXPECT_FALSE(rig.rt().assets().holds(name)) << "decoded before it was drawn";
    EXPECT_FALSE(image->decoded());
    // As the window draws itself, edge margin and all, in its device pixels.
    rig.renderWindow();
    EXPECT_EQ(image->decoded(), p.decoded);
    EXPECT_EQ(rig.rt().assets().holds(name), p.decoded);
}

INSTANTIATE_TEST_SUITE_P(Places, DecodedWhenDrawn,
                         ::testing::Values(Placed{"onScreen", {160, 284}, true},
                                           Placed{"partlyOn", {400, 284}, true},
                                           Placed{"touchingTheRightEdge", {480, 284}, false},
                                           Placed{"touchingTheLeftEdge", {-160, 284}, false},
                                           Placed{"below", {160, 900}, false}),
                         [](const ::testing::TestParamInfo<Placed> &row) {
                             return std::string(row.param.label);
                         });

// Past the keep limit, decoded images that nothing draws any more go, the longest unused
// first; what the display still holds stays, and a name that went is decoded again.
TEST(KeepLimit, DropsOnlyWhatNothingHolds) {
    Rig rig;
    tl::Assets &assets = rig.rt().assets();
    const QSize size(100, 100); // 40,000 bytes decoded
    const QStringList names{QStringLiteral("varios/a.png"), QStringLiteral("varios/b.png"),
                            QStringLiteral("varios/c.png"), QStringLiteral("varios/d.png")};
    for (const QString &name : names)
        rig.writeImage(name, size);
    const qint64 one = 100 * 100 * 4;
    assets.setKeepLimit(2 * one);

    tl::Image *held = rig.rt().newImage(rig.layer(), names[0], 50, 50);
    held->setPos(100, 100);
    tl::Image *gone = rig.rt().newImage(rig.layer(), names[1], 50, 50);
    gone->setPos(200, 100);
    rig.renderContent();
    gone->discard();
    rig.driver().wait(0);
    // Used after b: c would go before b if it were unheld.
    EXPECT_FALSE(assets.image(names[2]).isNull());
    EXPECT_TRUE(assets.holds(names[0])) << "the display still draws a";
    EXPECT_FALSE(assets.holds(names[1])) << "nothing holds b, the longest unused";
    EXPECT_TRUE(assets.holds(names[2]));
    EXPECT_LE(assets.keptBytes(), 2 * one);

    assets.image(names[3]);
    EXPECT_TRUE(assets.holds(names[0]));
    EXPECT_FALSE(assets.holds(names[2]));
    EXPECT_EQ(assets.keptBytes(), 2 * one);

    ASSERT_TRUE(QFile::remove(QDir(rig.assetDir()).filePath(names[1])));
    EXPECT_TRUE(assets.image(names[1]).isNull()) << "decoded again from the file, now gone";
}

// A built screen has what it will show decoded ahead, side by side; what is hidden, clipped
// away, off the content area, drawing nothing or only a button's pressed state is not.
TEST(DecodedAhead, WhatABuiltScreenShows) {
    Rig rig;
    const QStringList names{
        QStringLiteral("varios/shown.png"),   QStringLiteral("varios/hidden.png"),
        QStringLiteral("varios/clipped.png"), QStringLiteral("varios/beside.png"),
        QStringLiteral("varios/empty.png"),   QStringLiteral("botoes/b.png"),
        QStringLiteral("botoes/bon.png")};
    for (const QString &name : names)
        rig.writeImage(name, {20, 20});
    rig.addScene(QStringLiteral("art"), [&](ProbeScreen &screen) {
        tl::Runtime &rt = rig.rt();
        rt.newImage(screen.view(), names[0], 40, 40)->setPos(100, 100);
        rt.newImage(screen.view(), names[1], 40, 40)->setVisible(false);
        tl::Container *box = rt.newContainer(screen.view(), 50, 50);
        box->setPos(100, 300);
        rt.newImage(box, names[2], 40, 40)->setPos(0, 100); // below the box's edge
        rt.newImage(screen.view(), names[3], 320, 568)->setPos(480, 284);
        rt.newImage(screen.view(), names[4], 40, 40)->setFlag(QGraphicsItem::ItemHasNoContents);
        rt.newButton(screen.view(), names[5], names[6], 40, 40)->setPos(200, 100);
    });
    rig.rt().scenes().gotoScene(QStringLiteral("art"));
    const tl::Assets &assets = rig.rt().assets();
    EXPECT_TRUE(assets.decodingAhead(names[0]));
    EXPECT_FALSE(assets.decodingAhead(names[1]));
    EXPECT_FALSE(assets.decodingAhead(names[2]));
    EXPECT_FALSE(assets.decodingAhead(names[3]));
    EXPECT_FALSE(assets.decodingAhead(names[4]));
    EXPECT_TRUE(assets.decodingAhead(names[5]));
    EXPECT_FALSE(assets.decodingAhead(names[6]));
    // Drawn, the screen takes what was decoded for it.
    rig.renderContent();
    EXPECT_TRUE(assets.holds(names[0]));
    EXPECT_FALSE(assets.decodingAhead(names[0]));
}

// A file decoded ahead is told of when it is first asked for, as any other, and once.
TEST(DecodedAhead, ABrokenFileIsNamedWhenFirstDrawn) {
    Rig rig;
    const QString name = QStringLiteral("varios/broken.png");
    rig.writeFile(name, QByteArray("not a picture"));
    const QString good = QStringLiteral("varios/good.png");
    rig.writeImage(good, {6, 4});
    const MessageRecorder messages;
    tl::Assets &assets = rig.rt().assets();
    assets.decodeAhead(name);
    assets.decodeAhead(good);
    rig.driver().wait(100);
    EXPECT_EQ(linesNaming(messages, name), 0);
    EXPECT_FALSE(assets.holds(good));
    rig.rt().newImage(rig.layer(), name, 40, 40)->setPos(100, 100);
    rig.renderContent();
    EXPECT_EQ(linesNaming(messages, name), 1);
    EXPECT_EQ(assets.image(good).size(), QSize(6, 4));
}

// What was decoded ahead for a screen and never drawn is kept, or let go if no worker began
// it, once the next screen is built; a failure is named only when, and if, it is first drawn.
TEST(DecodedAhead, AFailureIsNamedOnlyWhenDrawn) {
    Rig rig;
    const QString good = QStringLiteral("varios/good.png");
    const QString missing = QStringLiteral("varios/missing.png");
    rig.writeImage(good, {6, 4});
    const MessageRecorder messages;
    tl::Assets &assets = rig.rt().assets();
    assets.decodeAhead(good);
    assets.decodeAhead(missing);
    rig.addScene(QStringLiteral("next"));
    for (int i = 0; i < 20; ++i)
        rig.rt().scenes().gotoScene(i % 2 ? QStringLiteral("probe") : QStringLiteral("next"));
    EXPECT_EQ(linesNaming(messages, missing), 0);
    EXPECT_FALSE(assets.holds(missing));
    rig.rt().newImage(rig.layer(), missing, 40, 40)->setPos(100, 100);
    rig.renderContent();
    EXPECT_EQ(linesNaming(messages, missing), 1);
    EXPECT_EQ(assets.image(good).size(), QSize(6, 4));
}

// A small picture on the stage for the window to draw, and its frames counted in `frames`.
tl::Image *dotCountingFrames(Rig &rig, int &frames) {
    rig.writeImage(QStringLiteral("varios/dot.png"), {4, 4});
    tl::Image *dot = rig.rt().newImage(rig.layer(), QStringLiteral("varios/dot.png"), 10, 10);
    dot->setPos(100, 100);
    QObject::connect(&rig.rt().stage().view(), &tl::StageView::framePainted,
                     [&frames] { ++frames; });
    return dot;
}

// Idle: a quarter second on the app's clock after the window last painted a frame.
TEST(DecodedWhenIdle, StartsAQuarterSecondAfterTheLastFrame) {
    Rig rig;
    const QString later = QStringLiteral("varios/later.png");
    rig.writeImage(later, {6, 4});
    tl::Assets &assets = rig.rt().assets();
    int frames = 0;
    tl::Image *dot = dotCountingFrames(rig, frames);
    assets.decodeWhenIdle(later);
    // The window on the screen at last: it paints its first frame.
    QCoreApplication::processEvents();
    rig.driver().wait(0);
    ASSERT_GT(frames, 0);
    rig.driver().wait(200);
    EXPECT_TRUE(assets.hasIdleWork());
    dot->setX(110); // a frame more: the wait begins again
    rig.driver().wait(0);
    rig.driver().wait(200);
    EXPECT_TRUE(assets.hasIdleWork());
    rig.driver().wait(60);
    EXPECT_FALSE(assets.hasIdleWork());
    EXPECT_TRUE(assets.decodingAhead(later));
}

// The first frame's pictures decode in one band each, with no helper thread started, and what
// a later frame may show waits; once the window has drawn, a large picture the display waits
// for is banded again and what waited starts.
TEST(FirstFrame, HoldsBandHelpersAndWhatIsForLater) {
    Rig rig;
    tl::Assets &assets = rig.rt().assets();
    const QString later = QStringLiteral("imagens/later.png");
    const QString soon = QStringLiteral("imagens/soon.png");
    const QString wantedSooner = QStringLiteral("imagens/sooner.png");
    for (const QString &name : {later, soon, wantedSooner})
        rig.writeImage(name, {6, 4});
    int frames = 0;
    dotCountingFrames(rig, frames);
    // Built and shown, not yet drawn.
    EXPECT_TRUE(assets.heldForFirstFrame());
    assets.decodeAhead(later, tl::ImageDecoder::Urgency::Later);
    assets.decodeAhead(soon, tl::ImageDecoder::Urgency::Soon);
    assets.decodeAhead(wantedSooner, tl::ImageDecoder::Urgency::Later);
    assets.decodeAhead(wantedSooner, tl::ImageDecoder::Urgency::Soon);
    EXPECT_TRUE(assets.decodingAhead(later));
    EXPECT_TRUE(assets.waitingForFirstFrame(later));
    EXPECT_FALSE(assets.waitingForFirstFrame(soon));
    EXPECT_FALSE(assets.waitingForFirstFrame(wantedSooner));
    QCoreApplication::processEvents();
    rig.driver().wait(0);
    ASSERT_GT(frames, 0);
    EXPECT_FALSE(assets.heldForFirstFrame());
    EXPECT_FALSE(assets.waitingForFirstFrame(later));
    EXPECT_TRUE(assets.decodingAhead(later));
    for (const QString &name : {later, soon, wantedSooner})
        EXPECT_EQ(assets.image(name).size(), QSize(6, 4)) << name.toStdString();
}

// Held back for the first frame and asked for before it: decoded at once, as if never ahead.
TEST(FirstFrame, WhatWaitsIsDecodedWhenAskedFor) {
    Rig rig;
    tl::Assets &assets = rig.rt().assets();
    const QString later = QStringLiteral("imagens/later.png");
    rig.writeImage(later, {6, 4});
    assets.decodeAhead(later, tl::ImageDecoder::Urgency::Later);
    ASSERT_TRUE(assets.waitingForFirstFrame(later));
    EXPECT_EQ(assets.image(later).size(), QSize(6, 4));
    EXPECT_FALSE(assets.decodingAhead(later));
    EXPECT_FALSE(assets.waitingForFirstFrame(later));
    // What the next screen drops before the first frame does not start after it.
    const QString dropped = QStringLiteral("imagens/dropped.png");
    rig.writeImage(dropped, {6, 4});
    assets.decodeAhead(dropped, tl::ImageDecoder::Urgency::Later);
    assets.keepDecodedAhead();
    EXPECT_FALSE(assets.decodingAhead(dropped));
    assets.holdForFirstFrame(false);
    EXPECT_FALSE(assets.decodingAhead(dropped));
    EXPECT_FALSE(assets.holds(dropped));
}

// What may be needed later waits for the display to be idle, and for nothing else.
TEST(DecodedWhenIdle, WaitsForTheIdleWork) {
    Rig rig;
    const QString later = QStringLiteral("varios/later.png");
    rig.writeImage(later, {6, 4});
    tl::Assets &assets = rig.rt().assets();
    assets.decodeWhenIdle(later);
    EXPECT_TRUE(assets.hasIdleWork());
    EXPECT_FALSE(assets.decodingAhead(later));
    assets.decodeIdleWork();
    EXPECT_FALSE(assets.hasIdleWork());
    EXPECT_TRUE(assets.decodingAhead(later));
    EXPECT_EQ(assets.image(later).size(), QSize(6, 4));
    assets.decodeWhenIdle(later);
    EXPECT_FALSE(assets.hasIdleWork()) << "kept already";
}

// A guess at what a later screen shows is decoded only into the room what is kept leaves
// under the limit, in the order asked; art that is always kept goes first, and takes room.
TEST(DecodedWhenIdle, OnlyIntoTheRoomUnderTheKeepLimit) {
    Rig rig;
    tl::Assets &assets = rig.rt().assets();
    const QString shown = QStringLiteral("varios/shown.png");
    const QString shared = QStringLiteral("varios/shared.png");
    rig.writeImage(shown, {50, 100});  // 20,000 bytes decoded
    rig.writeImage(shared, {50, 50});  // 10,000
    QStringList guesses;
    for (int k = 1; k <= 4; ++k) {
        guesses.append(QStringLiteral("imagens/guess%1.png").arg(k));
        rig.writeImage(guesses.last(), {100, 100}); // 40,000 each
    }
    rig.writeImage(QStringLiteral("imagens/small.png"), {10, 10});
    guesses.append(QStringLiteral("imagens/small.png")); // 400: fits after the others do not
    assets.setKeepLimit(111'000);
    const QPixmap held = assets.image(shown);
    ASSERT_EQ(assets.keptBytes(), 20'000);
    for (const QString &name : std::as_const(guesses))
        assets.decodeWhenIdle(name);
    assets.keepAlways(shared);
    assets.decodeWhenIdle(shared);
    assets.decodeIdleWork();
    EXPECT_FALSE(assets.hasIdleWork());
    // 111,000 less 20,000 kept, less 10,000 always kept: room for two guesses and the small one.
    EXPECT_TRUE(assets.decodingAhead(shared));
    EXPECT_TRUE(assets.decodingAhead(guesses[0]));
    EXPECT_TRUE(assets.decodingAhead(guesses[1]));
    EXPECT_FALSE(assets.decodingAhead(guesses[2]));
    EXPECT_FALSE(assets.decodingAhead(guesses[3]));
    EXPECT_TRUE(assets.decodingAhead(guesses[4]));
    // One left out is still decoded when it is shown.
    EXPECT_EQ(assets.image(guesses[3]).size(), QSize(100, 100));
}

// Art that many screens share stays past the limit, held or not.
TEST(KeepLimit, KeepsWhatIsAlwaysKept) {
    Rig rig;
    tl::Assets &assets = rig.rt().assets();
    const QStringList names{QStringLiteral("varios/shared.png"), QStringLiteral("varios/b.png"),
                            QStringLiteral("varios/c.png")};
    for (const QString &name : names)
        rig.writeImage(name, {100, 100});
    assets.setKeepLimit(100 * 100 * 4);
    assets.keepAlways(names[0]);
    for (const QString &name : names)
        assets.image(name);
    EXPECT_TRUE(assets.holds(names[0]));
    EXPECT_FALSE(assets.holds(names[1]));
}

// Drawn at its own size on the device, an image is copied pixel for pixel into place.
// An image whose variant has as many pixels as it covers on the device is copied pixel for
// pixel onto the device's own pixels, at every device pixel ratio.
TEST(DrawnAtItsOwnSize, LandsOnItsDevicePixels) {
    struct Row {
        QSize window;     // the window in logical pixels
        const char *file; // the variant the display scale takes
        int pixelsPerUnit;
    };
    // At 1 device pixel per logical pixel, a window of twice the content area; at 2 and 3,
    // the content area's own size.
    const Row rows[] = {{{640, 1136}, "varios/checks@2x.png", 2},
                        {{320, 568}, "varios/checks@2x.png", 2},
                        {{320, 568}, "varios/checks@4x.png", 3}};
    const int density = qRound(testDensity());
    ASSERT_TRUE(density >= 1 && density <= 3) << density;
    const Row &row = rows[density - 1];
    Rig rig(row.window);
    const int n = row.pixelsPerUnit;
    QImage checks(4 * n, 6 * n, QImage::Format_ARGB32);
    for (int y = 0; y < checks.height(); ++y) {
        for (int x = 0; x < checks.width(); ++x)
            checks.setPixelColor(x, y, (x + y) % 2 ? Qt::black : Qt::white);
    }
    const QString path = QDir(rig.assetDir()).filePath(QString::fromLatin1(row.file));
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(checks.save(path, "PNG"));
    rig.writeImage(QStringLiteral("varios/checks.png"), {4, 6});
    rig.rt().newImage(rig.layer(), QStringLiteral("varios/checks.png"), 4, 6)->setPos(12, 23);
    ASSERT_DOUBLE_EQ(rig.rt().stage().displayScale(), n);

    const QImage frame = rig.renderWindow();
    // The image's top-left corner is at (10, 20) units.
    for (int y = 0; y < checks.height(); ++y) {
        for (int x = 0; x < checks.width(); ++x)
            ASSERT_EQ(frame.pixelColor(10 * n + x, 20 * n + y), checks.pixelColor(x, y))
                << x << ", " << y;
    }
}

} // namespace

namespace {

struct FirstArtRow {
    const char *name;
    QSize window;    // pixels, the content being 320 x 568 units
    bool fullScreen; // its size known only once shown
    int atScale;     // device pixels per unit the art is decoded for, before the window's dpr
};

void PrintTo(const FirstArtRow &row, std::ostream *os) {
    *os << row.name;
}

const FirstArtRow kFirstArt[] = {
    {"phoneWindow", {640, 1136}, false, 2},
    {"halfWindow", {320, 568}, false, 1},
    {"largerWindow", {960, 1704}, false, 3},
    {"widerThanThePhone", {1000, 1136}, false, 2},
    {"fullScreen", {640, 1136}, true, 0},
};

class FirstArt : public ::testing::TestWithParam<FirstArtRow> {};

} // namespace

// The first screen's art starts decoding in the platform's own start, before the fonts, at the
// scale the shown window will have: the file the screen then asks for is the one decoded, and
// nothing else is. A full-screen window's scale is not known yet: nothing starts early.
TEST_P(FirstArt, IsDecodedAheadForTheShownWindow) {
    const FirstArtRow &row = GetParam();
    QTemporaryDir dir;
    const QString name = QStringLiteral("imagens/first.png");
    const QList<std::pair<QString, QSize>> variants{{QStringLiteral("imagens/first.png"), {3, 5}},
                                                    {QStringLiteral("imagens/first@2x.png"), {6, 10}},
                                                    {QStringLiteral("imagens/first@4x.png"), {12, 20}}};
    for (const auto &[file, size] : variants) {
        QDir().mkpath(QDir(dir.path()).filePath(QStringLiteral("imagens")));
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(QDir(dir.path()).filePath(file), "PNG"));
    }
    QMutex mutex;
    QStringList decoded;
    tl::ImageDecoder::setDecodeWatcher([&](const QString &path) {
        const QMutexLocker lock(&mutex);
        decoded.append(QFileInfo(path).fileName());
    });
    {
        tl::RuntimeOptions options;
        options.window = row.window;
        options.fullScreen = row.fullScreen;
        options.manualClock = true;
        options.assetRoot = dir.path();
        options.firstArt = {name};
        tl::Runtime rt(options);
        tl::Assets &assets = rt.assets();
        const double dpr = rt.stage().view().devicePixelRatioF();
        // Asked at the scale the window will have: under way, or done and waiting to be taken.
        assets.setDisplayScale((row.atScale > 0 ? row.atScale : 2) * dpr);
        EXPECT_EQ(assets.decodingAhead(name), row.atScale > 0);
        if (!row.fullScreen) {
            rt.show();
            // What the shown window asks for is what was decoded ahead, decoded once.
            const QPixmap shown = assets.image(name);
            const QString wanted = QFileInfo(assets.resolve(name)).fileName();
            EXPECT_FALSE(shown.isNull());
            const QMutexLocker lock(&mutex);
            EXPECT_EQ(decoded, QStringList{wanted});
        } else {
            const QMutexLocker lock(&mutex);
            EXPECT_EQ(decoded, QStringList());
        }
    }
    tl::ImageDecoder::setDecodeWatcher({});
}

INSTANTIATE_TEST_SUITE_P(Windows, FirstArt, ::testing::ValuesIn(kFirstArt),
                         [](const auto &row) { return std::string(row.param.name); });
