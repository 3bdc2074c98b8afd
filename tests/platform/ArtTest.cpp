#include "platform/art/Art.h"

#include "platform/Clock.h"
#include "platform/Container.h"
#include "platform/Image.h"
#include "platform/ImageButton.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/platform/Rig.h"
#include "tests/support/Density.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Pictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

// The art owner: which file a picture reads, decoded at the size it is shown at, when and where
// it is decoded (its log), and what it keeps.

namespace {

using What = tl::ArtEvent::What;

const QString kName = QStringLiteral("imagens/bg1.png");

// The art's warnings that name `name`.
int linesNaming(const MessageRecorder &messages, const QString &name) {
    int n = 0;
    for (const QString &line : messages.lines(QStringLiteral("tessaline.art")))
        n += line.contains(name) ? 1 : 0;
    return n;
}

tl::ArtOptions optionsFor(const QString &root) {
    tl::ArtOptions options;
    options.root = root;
    return options;
}

void writeTo(const QString &root, const QString &name, QSize size, QColor color = Qt::green) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = QDir(root).filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    image.save(path, "PNG");
}

// --- Which file ----------------------------------------------------------------------------

struct Choice {
    const char *name;
    double displayScale;
    bool have2x, have4x;
    const char *read;
};

void PrintTo(const Choice &c, std::ostream *os) {
    *os << c.name;
}

class ArtChoice : public ::testing::TestWithParam<Choice> {};

// The file is chosen by the display scale ("@2x" from 1.5, "@4x" from 3, the plain file where a
// variant is missing) and decoded at the pixels the picture is shown at, whatever the file holds.
TEST_P(ArtChoice, ReadsTheVariantForTheScaleAtTheSizeShown) {
    const Choice c = GetParam();
    QTemporaryDir dir;
    writeTo(dir.path(), kName, {4, 6});
    if (c.have2x)
        writeTo(dir.path(), QStringLiteral("imagens/bg1@2x.png"), {8, 12});
    if (c.have4x)
        writeTo(dir.path(), QStringLiteral("imagens/bg1@4x.png"), {16, 24});
    tl::Art art(optionsFor(dir.path()));
    art.setDisplayScale(c.displayScale);
    const tl::ArtRequest request = art.shown(kName, {4, 6});
    EXPECT_EQ(art.fileFor(request), QLatin1String(c.read));
    const tl::ArtPiece piece = art.take(request);
    EXPECT_EQ(piece.file, QLatin1String(c.read));
    EXPECT_EQ(piece.pixmap.size(),
              QSize(std::lround(4 * c.displayScale), std::lround(6 * c.displayScale)));
}

INSTANTIATE_TEST_SUITE_P(
    Scales, ArtChoice,
    ::testing::Values(Choice{"below2x", 1.49, true, true, "imagens/bg1.png"},
                      Choice{"at2x", 1.5, true, true, "imagens/bg1@2x.png"},
                      Choice{"below4x", 2.99, true, true, "imagens/bg1@2x.png"},
                      Choice{"at4x", 3, true, true, "imagens/bg1@4x.png"},
                      Choice{"phone1080", 3.375, true, true, "imagens/bg1@4x.png"},
                      Choice{"phone1284", 4.0125, true, true, "imagens/bg1@4x.png"},
                      Choice{"plainWhen2xMissing", 1.5, false, true, "imagens/bg1.png"},
                      Choice{"plainWhen4xMissing", 3, true, false, "imagens/bg1.png"},
                      Choice{"plainAtOne", 1, true, true, "imagens/bg1.png"}),
    [](const auto &row) { return std::string(row.param.name); });

// The display scale comes from the window and the device: the content scale times the device
// pixel ratio.
TEST(ArtScale, FollowsTheWindowAndTheDevice) {
    struct Row {
        QSize window;        // 1, 2 and 3 window pixels per content unit
        const char *read[3]; // at 1, 2 and 3 device pixels per window pixel
    };
    const int density = qRound(testDensity());
    ASSERT_TRUE(density >= 1 && density <= 3) << density;
    for (const Row &row :
         {Row{{320, 568}, {"imagens/bg1.png", "imagens/bg1@2x.png", "imagens/bg1@4x.png"}},
          Row{{640, 1136}, {"imagens/bg1@2x.png", "imagens/bg1@4x.png", "imagens/bg1@4x.png"}},
          Row{{960, 1704}, {"imagens/bg1@4x.png", "imagens/bg1@4x.png", "imagens/bg1@4x.png"}}}) {
        Rig rig(row.window);
        rig.writeImage(kName, {4, 6});
        rig.writeImage(QStringLiteral("imagens/bg1@2x.png"), {8, 12});
        rig.writeImage(QStringLiteral("imagens/bg1@4x.png"), {16, 24});
        const double scale = row.window.width() / 320.0 * density;
        EXPECT_DOUBLE_EQ(rig.rt().stage().displayScale(), scale);
        tl::Image *image = rig.rt().newImage(rig.layer(), kName, 4, 6);
        image->setPos(100, 100);
        ASSERT_TRUE(image->loaded());
        EXPECT_EQ(image->art(), QLatin1String(row.read[density - 1])) << row.window.width();
    }
}

TEST(ArtCache, DecodesOnce) {
    QTemporaryDir dir;
    writeTo(dir.path(), kName, {4, 6});
    tl::Art art(optionsFor(dir.path()));
    const tl::ArtPiece first = art.take(art.shown(kName, {4, 6}));
    ASSERT_TRUE(QFile::remove(QDir(dir.path()).filePath(kName)));
    const tl::ArtPiece again = art.take(art.shown(kName, {4, 6}));
    EXPECT_EQ(again.pixmap.cacheKey(), first.pixmap.cacheKey());
    EXPECT_EQ(art.log().count(What::Decoded, kName), 1);
}

// --- Broken files -----------------------------------------------------------------------------

struct Bad {
    const char *name;
    QByteArray (*bytes)(); // nullptr: no file at all
    const char *why;       // what the line says, after the file's name
};

void PrintTo(const Bad &b, std::ostream *os) {
    *os << b.name;
}

// A real picture with some detail, so that its encoding runs to several blocks.
QByteArray encoded(const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    detailedPicture({64, 64}).save(&buffer, format);
    return bytes;
}

const Bad kBad[] = {
    {"missing", nullptr, "No such file or directory"},
    {"empty", [] { return QByteArray(); }, "the file is empty"},
    {"garbage", [] { return QByteArray("this is not a picture at all"); },
     "it is not a JPEG or PNG picture"},
    // A PNG signature and the start of its header, then nothing.
    {"headerOnly", [] { return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20); },
     "the file ends before the picture does"},
    {"pngCutOff", [] { return encoded("PNG").chopped(200); },
     "the file ends before the picture does"},
    // Qt's reader decodes this one, padded with grey, and reports no error of its own.
    {"jpegCutOff", [] { return encoded("JPEG").chopped(600); },
     "the file ends before the picture does"},
};

class BadFile : public ::testing::TestWithParam<Bad> {};

TEST_P(BadFile, DrawsAPlaceholderAndSaysWhyOnce) {
    const Bad b = GetParam();
    const QString extension = QString::fromLatin1(
        QLatin1String(b.name).startsWith(QLatin1String("jpeg")) ? ".jpg" : ".png");
    const QString name = QStringLiteral("varios/broken-%1%2").arg(QLatin1String(b.name), extension);
    Rig rig;
    if (b.bytes)
        rig.writeFile(name, b.bytes());
    const MessageRecorder messages;

    tl::Image *image = rig.rt().newImage(rig.layer(), name, 80, 50);
    image->setPos(100, 100);
    rig.rt().newImage(rig.layer(), name, 20, 20)->setPos(250, 400);

    EXPECT_FALSE(image->loaded());
    const QImage drawn = rig.renderContent();
    EXPECT_EQ(linesNaming(messages, name), 1) << messages.lines().join(u'\n').toStdString();
    EXPECT_EQ(
        linesNaming(messages,
                    QStringLiteral("Image not loaded: %1 (%2)").arg(name, QLatin1String(b.why))),
        1)
        << messages.lines().join(u'\n').toStdString();

    // Visible, and of the asked size: what is drawn fills the image's own 80 x 50 box.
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
}

INSTANTIATE_TEST_SUITE_P(Files, BadFile, ::testing::ValuesIn(kBad),
                         [](const auto &row) { return std::string(row.param.name); });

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

// --- When it is decoded ---------------------------------------------------------------------

// Where an image stands, in content units, against the 320 x 568 content area.
struct Placed {
    const char *name;
    QPointF centre;
    bool decoded; // after the display is drawn
};

void PrintTo(const Placed &p, std::ostream *os) {
    *os << p.name;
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
    EXPECT_FALSE(image->decoded());
    // As the window draws itself, edge margin and all, in its device pixels.
    rig.renderWindow();
    EXPECT_EQ(image->decoded(), p.decoded);
    EXPECT_EQ(rig.rt().art().log().count(What::Decoded, name), p.decoded ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Places, DecodedWhenDrawn,
                         ::testing::Values(Placed{"onScreen", {160, 284}, true},
                                           Placed{"partlyOn", {400, 284}, true},
                                           Placed{"touchingTheRightEdge", {480, 284}, false},
                                           Placed{"touchingTheLeftEdge", {-160, 284}, false},
                                           Placed{"below", {160, 900}, false}),
                         [](const auto &row) { return std::string(row.param.name); });

// A built screen has what it will show decoded ahead, side by side, on the workers; what is
// hidden, clipped away, off the content area, drawing nothing or only a button's pressed state
// is not.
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
    const tl::ArtLog &log = rig.rt().art().log();
    rig.rt().art().clearLog();
    rig.rt().scenes().gotoScene(QStringLiteral("art"));
    const bool asked[] = {true, false, false, false, false, true, false};
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(log.count(What::Asked, names[i]), asked[i] ? 1 : 0) << names[i].toStdString();
    // Drawn, the screen takes what was decoded for it, decoded once and on a worker.
    rig.renderWindow();
    for (const QString &name : {names[0], names[5]}) {
        ASSERT_EQ(log.count(What::Decoded, name), 1) << name.toStdString();
        for (const tl::ArtEvent &e : log.of(name))
            EXPECT_FALSE(e.onAppThread) << name.toStdString();
    }
}

// A file decoded ahead is told of when it is first asked for, as any other, and once.
TEST(DecodedAhead, ABrokenFileIsNamedWhenFirstDrawn) {
    Rig rig;
    const QString name = QStringLiteral("varios/broken.png");
    rig.writeFile(name, QByteArray("not a picture"));
    const MessageRecorder messages;
    tl::Art &art = rig.rt().art();
    art.ahead(art.shown(name, {40, 40}));
    rig.driver().wait(100);
    EXPECT_EQ(linesNaming(messages, name), 0);
    rig.rt().newImage(rig.layer(), name, 40, 40)->setPos(100, 100);
    rig.renderContent();
    EXPECT_EQ(linesNaming(messages, name), 1);
}

// What was decoded ahead for a screen and never drawn is kept, or let go if no worker began
// it, once the next screen is built; a failure is named only when, and if, it is first drawn,
// and the file is not read again meanwhile, however often screens change.
TEST(DecodedAhead, AFailureIsNamedOnlyWhenDrawnAndNotDecodedAgain) {
    Rig rig;
    const QString good = QStringLiteral("varios/good.png");
    const QString missing = QStringLiteral("varios/missing.png");
    rig.writeImage(good, {6, 4});
    const MessageRecorder messages;
    tl::Art &art = rig.rt().art();
    rig.addScene(QStringLiteral("next"));
    for (int i = 0; i < 20; ++i) {
        art.ahead(art.shown(good, {6, 4}));
        art.ahead(art.shown(missing, {40, 40}));
        rig.driver().wait(40);
        rig.rt().scenes().gotoScene(i % 2 ? QStringLiteral("probe") : QStringLiteral("next"));
    }
    EXPECT_EQ(linesNaming(messages, missing), 0);
    // Read at most once (a worker may not have begun it before the first change of screen).
    EXPECT_LE(art.log().count(What::Failed, missing), 1);
    EXPECT_LE(art.log().count(What::Decoded, good), 1);
    rig.rt().newImage(rig.layer(), missing, 40, 40)->setPos(100, 100);
    rig.renderContent();
    EXPECT_EQ(linesNaming(messages, missing), 1);
    EXPECT_EQ(art.log().count(What::Failed, missing), 1) << "read once in all";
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

// Idle: a quarter second on the app's clock after the display last changed (a frame painted).
TEST(DecodedWhenIdle, StartsAQuarterSecondAfterTheLastFrame) {
    Rig rig;
    const QString later = QStringLiteral("varios/later.png");
    rig.writeImage(later, {6, 4});
    tl::Art &art = rig.rt().art();
    int frames = 0;
    tl::Image *dot = dotCountingFrames(rig, frames);
    art.whenIdle(art.shown(later, {6, 4}));
    // The window on the screen at last: it paints its first frame.
    QCoreApplication::processEvents();
    rig.driver().wait(0);
    ASSERT_GT(frames, 0);
    rig.driver().wait(200);
    EXPECT_EQ(art.log().count(What::Asked, later), 0);
    dot->setX(110); // a frame more: the wait begins again
    QCoreApplication::processEvents();
    rig.driver().wait(200);
    EXPECT_EQ(art.log().count(What::Asked, later), 0);
    rig.driver().wait(60);
    ASSERT_EQ(art.log().count(What::Asked, later), 1);
    EXPECT_TRUE(art.log().of(later).first().later);
}

// A guess at what a later screen shows is decoded only into the room what is kept leaves
// under the limit, in the order asked; art that is always kept goes first, and takes room.
TEST(DecodedWhenIdle, OnlyIntoTheRoomUnderTheKeepLimit) {
    Rig rig;
    tl::Art &art = rig.rt().art();
    const QString shown = QStringLiteral("varios/shown.png");
    const QString shared = QStringLiteral("varios/shared.png");
    rig.writeImage(shown, {4, 4});
    rig.writeImage(shared, {4, 4});
    const double scale = art.displayScale();
    // Units for a picture of about `bytes` decoded.
    const auto units = [scale](int side) { return QSizeF(side / scale, side / scale); };
    QStringList guesses;
    for (int k = 1; k <= 4; ++k) {
        guesses.append(QStringLiteral("imagens/guess%1.png").arg(k));
        rig.writeImage(guesses.last(), {4, 4});
    }
    guesses.append(QStringLiteral("imagens/small.png"));
    rig.writeImage(guesses.last(), {4, 4});
    art.setKeepLimit(111'000);
    // 20,000 bytes kept, held by the display.
    const tl::ArtPiece held = art.take(art.shown(shown, QSizeF(50 / scale, 100 / scale)));
    ASSERT_EQ(art.keptBytes(), 20'000);
    for (int k = 0; k < 4; ++k)
        art.whenIdle(art.shown(guesses[k], units(100))); // 40,000 each
    art.whenIdle(art.shown(guesses[4], units(10)));      // 400: fits after the others do not
    art.keepAlways(shared);
    art.whenIdle(art.shown(shared, units(50))); // 10,000
    art.clearLog();
    art.displayChanged();
    rig.driver().wait(300);
    // 111,000 less 20,000 kept, less 10,000 always kept: room for two guesses and the small one.
    EXPECT_EQ(art.log().count(What::Asked, shared), 1);
    const int asked[] = {1, 1, 0, 0, 1};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(art.log().count(What::Asked, guesses[k]), asked[k]) << k;
    // One left out is still decoded when it is shown.
    EXPECT_FALSE(art.take(art.shown(guesses[3], units(100))).isNull());
}

// --- The first frame -------------------------------------------------------------------------

enum class FirstFrameEnd { Painted, ClockFrame };

void PrintTo(FirstFrameEnd end, std::ostream *os) {
    *os << (end == FirstFrameEnd::Painted ? "painted" : "clockFrame");
}

class FirstFrame : public ::testing::TestWithParam<FirstFrameEnd> {};

// Until the first frame is over, what a later frame may show waits and what is shown decodes
// on a worker, never on the app's thread; the first frame ends with the window's first paint
// or, on the manual clock that nothing may paint (headless), with its first frame.
TEST_P(FirstFrame, HoldsWhatIsForLaterUntilItIsOver) {
    Rig rig;
    tl::Art &art = rig.rt().art();
    const QString later = QStringLiteral("imagens/later.png");
    const QString soon = QStringLiteral("imagens/soon.png");
    const QString wantedSooner = QStringLiteral("imagens/sooner.png");
    for (const QString &name : {later, soon, wantedSooner})
        rig.writeImage(name, {6, 4});
    int frames = 0;
    dotCountingFrames(rig, frames);
    ASSERT_TRUE(art.heldForFirstFrame());
    art.clearLog();
    const auto forLater = [&art](const QString &name) {
        tl::ArtRequest r = art.shown(name, {6, 4});
        r.later = true;
        return r;
    };
    art.ahead(forLater(later));
    art.ahead(art.shown(soon, {6, 4}));
    art.ahead(forLater(wantedSooner));
    art.ahead(art.shown(wantedSooner, {6, 4}));
    EXPECT_EQ(art.log().count(What::Held, later), 1);
    EXPECT_EQ(art.log().count(What::Asked, soon), 1);
    EXPECT_EQ(art.log().count(What::Held, wantedSooner), 1);
    EXPECT_EQ(art.log().count(What::Started, later), 0);
    if (GetParam() == FirstFrameEnd::Painted) {
        QCoreApplication::processEvents();
        rig.driver().wait(0);
        ASSERT_GT(frames, 0);
    } else {
        rig.driver().wait(tl::AnimationClock::kFrameMs);
        ASSERT_EQ(frames, 0) << "nothing painted";
    }
    EXPECT_FALSE(art.heldForFirstFrame());
    EXPECT_EQ(art.log().count(What::Started, later), 1);
    EXPECT_EQ(art.log().count(What::Started, wantedSooner), 0) << "it went when wanted sooner";
    for (const QString &name : {later, soon, wantedSooner})
        EXPECT_EQ(art.take(art.shown(name, {6, 4})).pixmap.size(),
                  QSize(6, 4) * art.displayScale());
}

INSTANTIATE_TEST_SUITE_P(Ends, FirstFrame,
                         ::testing::Values(FirstFrameEnd::Painted, FirstFrameEnd::ClockFrame),
                         [](const auto &row) {
                             return row.param == FirstFrameEnd::Painted ? std::string("painted")
                                                                        : std::string("clockFrame");
                         });

// Held back for the first frame and asked for before it: decoded at once, on a worker.
TEST(FirstFrameHold, WhatWaitsIsDecodedOnAWorkerWhenAskedFor) {
    Rig rig;
    tl::Art &art = rig.rt().art();
    const QString later = QStringLiteral("imagens/later.png");
    rig.writeImage(later, {6, 4});
    tl::ArtRequest request = art.shown(later, {6, 4});
    request.later = true;
    art.ahead(request);
    ASSERT_EQ(art.log().count(What::Held, later), 1);
    EXPECT_FALSE(art.take(request).isNull());
    ASSERT_EQ(art.log().count(What::Decoded, later), 1);
    EXPECT_FALSE(art.log().of(later).last().onAppThread);
}

// What waits for the first frame when the next screen is built: on the phone's clock, which waits
// for no worker, it is let go and never begun; on the manual clock, whose outcome never depends
// on the workers' speed, it is decoded then, once, on a worker.
class FirstFrameDrop : public ::testing::TestWithParam<bool> {};

TEST_P(FirstFrameDrop, WhatWaitsWhenTheScreenChanges) {
    const bool awaits = GetParam();
    Rig rig;
    tl::Art &art = rig.rt().art();
    art.setAwaitWorkers(awaits);
    const QString dropped = QStringLiteral("imagens/dropped.png");
    rig.writeImage(dropped, {6, 4});
    tl::ArtRequest drop = art.shown(dropped, {6, 4});
    drop.later = true;
    art.ahead(drop);
    ASSERT_EQ(art.log().count(What::Held, dropped), 1);
    art.screenChanging();
    rig.driver().wait(tl::AnimationClock::kFrameMs);
    EXPECT_EQ(art.log().count(What::Dropped, dropped), awaits ? 0 : 1);
    EXPECT_EQ(art.log().count(What::Started, dropped), 0);
    EXPECT_EQ(art.log().count(What::Decoded, dropped), awaits ? 1 : 0);
    for (const tl::ArtEvent &e : art.log().of(dropped))
        EXPECT_FALSE(e.onAppThread);
}

INSTANTIATE_TEST_SUITE_P(Clocks, FirstFrameDrop, ::testing::Values(true, false),
                         [](const auto &row) {
                             return row.param ? std::string("waitsForWorkers")
                                              : std::string("waitsForNone");
                         });

// However often a screen asks for what is for later before its first frame, what waits stays
// bounded: the oldest are let go.
TEST(FirstFrameHold, WhatWaitsIsBounded) {
    Rig rig;
    tl::Art &art = rig.rt().art();
    const int asked = 200;
    for (int k = 0; k < asked; ++k) {
        tl::ArtRequest r = art.shown(QStringLiteral("imagens/later%1.png").arg(k), {6, 4});
        r.later = true;
        art.ahead(r);
    }
    int held = 0;
    int dropped = 0;
    for (const tl::ArtEvent &e : art.log().events()) {
        held += e.what == What::Held ? 1 : 0;
        dropped += e.what == What::Dropped ? 1 : 0;
    }
    EXPECT_EQ(held, asked);
    EXPECT_GE(dropped, asked - 64);
    EXPECT_EQ(art.log().count(What::Dropped, QStringLiteral("imagens/later0.png")), 1);
    EXPECT_EQ(art.log().count(What::Dropped, QStringLiteral("imagens/later199.png")), 0);
}

// The first frame's own pictures never decode on the app's thread: it builds the screen
// meanwhile.
TEST(FirstFrameHold, NoPictureOfTheFirstFrameDecodesOnTheAppsThread) {
    Rig rig;
    QStringList names;
    for (int k = 0; k < 6; ++k) {
        names.append(QStringLiteral("botoes/b%1.png").arg(k));
        rig.writeImage(names.last(), {30, 30});
    }
    rig.addScene(QStringLiteral("first"), [&](ProbeScreen &screen) {
        for (int k = 0; k < 6; ++k)
            rig.rt().newImage(screen.view(), names[k], 30, 30)->setPos(40 + 40 * k, 100);
    });
    rig.rt().scenes().gotoScene(QStringLiteral("first"));
    ASSERT_TRUE(rig.rt().art().heldForFirstFrame());
    rig.renderWindow();
    for (const QString &name : names) {
        ASSERT_EQ(rig.rt().art().log().count(What::Decoded, name), 1) << name.toStdString();
        EXPECT_FALSE(rig.rt().art().log().of(name).last().onAppThread) << name.toStdString();
    }
}

// --- What is kept ----------------------------------------------------------------------------

// Past the keep limit, decoded art that nothing draws any more goes, the longest unused first;
// what the display still holds stays and counts for nothing, and art that many screens share
// stays past the limit.
TEST(KeepLimit, DropsOnlyWhatNothingHoldsNorIsAlwaysKept) {
    Rig rig;
    tl::Art &art = rig.rt().art();
    const QStringList names{QStringLiteral("varios/a.png"), QStringLiteral("varios/b.png"),
                            QStringLiteral("varios/c.png"), QStringLiteral("varios/d.png"),
                            QStringLiteral("varios/shared.png")};
    const double scale = art.displayScale();
    const QSizeF units(100 / scale, 100 / scale); // 40,000 bytes decoded
    for (const QString &name : names)
        rig.writeImage(name, {100, 100});
    const qint64 one = 100 * 100 * 4;
    art.setKeepLimit(2 * one);
    art.keepAlways(names[4]);
    art.take(art.shown(names[4], units));

    tl::Image *held = rig.rt().newImage(rig.layer(), names[0], units.width(), units.height());
    held->setPos(100, 100);
    tl::Image *gone = rig.rt().newImage(rig.layer(), names[1], units.width(), units.height());
    gone->setPos(200, 100);
    rig.renderWindow();
    gone->discard();
    rig.driver().wait(0);
    art.clearLog();
    const auto letGo = [&art](const QString &name) { return art.log().count(What::LetGo, name); };
    // Nothing holds the shared art and b: at the limit, not past it.
    EXPECT_FALSE(art.take(art.shown(names[2], units)).isNull());
    EXPECT_EQ(art.log().count(What::LetGo, QString()), 0);
    for (const QString &name : names)
        EXPECT_EQ(letGo(name), 0) << name.toStdString();
    // Now c too: past it, b goes, the longest unused; the display still draws a.
    art.take(art.shown(names[3], units));
    EXPECT_EQ(letGo(names[0]), 0) << "the display still draws a";
    EXPECT_EQ(letGo(names[1]), 1) << "nothing holds b, the longest unused";
    EXPECT_EQ(letGo(names[2]), 0);
    EXPECT_EQ(letGo(names[4]), 0) << "always kept";
    EXPECT_EQ(art.keptBytes(), 4 * one) << "a, c, d and the shared art";

    ASSERT_TRUE(QFile::remove(QDir(rig.assetDir()).filePath(names[1])));
    EXPECT_TRUE(art.take(art.shown(names[1], units)).isNull()) << "read again, now gone";
}

// Art decoded ahead for the screen about to be built is kept for it however full the cache is,
// and a visit that finds all its art so keeps nothing new; yet what the screens before let go
// is kept to the limit all the same. Screens visited round and round, each guessed at by a press
// just before it comes (as a news entry's press guesses at its clipping), keep at most the limit
// beside what the display draws: the screen showing and the one it replaced.
TEST(KeepLimit, HoldsOverVisitsWhoseArtWasDecodedAhead) {
    Rig rig;
    tl::Art &art = rig.rt().art();
    const double scale = art.displayScale();
    const QSizeF units(100 / scale, 100 / scale);
    const qint64 one = 100 * 100 * 4;
    art.setKeepLimit(one);
    const int screens = 6;
    const auto nameOf = [](int k) { return QStringLiteral("varios/screen%1.png").arg(k); };
    for (int k = 0; k < screens; ++k) {
        rig.writeImage(nameOf(k), {100, 100});
        rig.addScene(QStringLiteral("s%1").arg(k), [&rig, name = nameOf(k), units](ProbeScreen &s) {
            rig.rt().newImage(s.view(), name, units.width(), units.height())->setPos(50, 50);
        });
    }
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < screens; ++k) {
            art.ahead(art.shown(nameOf(k), units));
            rig.rt().scenes().gotoScene(QStringLiteral("s%1").arg(k));
            rig.renderWindow();
            rig.driver().wait(tl::AnimationClock::kFrameMs);
            EXPECT_LE(art.keptBytes(), 3 * one) << "round " << round << ", screen " << k;
        }
    }
    EXPECT_GE(art.log().count(What::LetGo, nameOf(0)), 1);
}

// --- Drawn at the device's own pixels --------------------------------------------------------

// A picture is decoded at the device pixels it is shown at and copied pixel for pixel: what
// lands on the device is its art file scaled to that size, at every density and phone size,
// whichever file it reads (a small file drawn large as a large file drawn small).
struct Shown {
    const char *name;
    QSize device;     // the window in device pixels, whatever the density
    QSizeF units;     // the picture's box
    const char *file; // what it should read
};

void PrintTo(const Shown &s, std::ostream *os) {
    *os << s.name;
}

class DrawnAtTheDevicesPixels : public ::testing::TestWithParam<Shown> {};

TEST_P(DrawnAtTheDevicesPixels, IsTheArtFileScaledToThem) {
    const Shown row = GetParam();
    const int density = qRound(testDensity());
    ASSERT_EQ(row.device.width() % density, 0);
    ASSERT_EQ(row.device.height() % density, 0);
    Rig rig(row.device / density);
    // Each variant in its own tint, so that the picture drawn says which file it came from.
    const QString name = QStringLiteral("imagens/photo.jpg");
    const double scale = rig.rt().stage().displayScale();
    const struct {
        const char *file;
        int density;
        QColor tint;
    } variants[] = {{"imagens/photo.jpg", 1, QColor(255, 200, 200)},
                    {"imagens/photo@2x.jpg", 2, QColor(200, 255, 200)},
                    {"imagens/photo@4x.jpg", 4, QColor(200, 200, 255)}};
    QHash<QString, QImage> files;
    for (const auto &v : variants) {
        const QImage picture = detailedPicture((row.units * v.density).toSize(), v.tint);
        ASSERT_TRUE(writePicture(rig.assetDir(), QLatin1String(v.file), picture));
        files.insert(QLatin1String(v.file),
                     QImage(QDir(rig.assetDir()).filePath(QLatin1String(v.file))));
    }
    tl::Image *image = rig.rt().newImage(rig.layer(), name, row.units.width(), row.units.height());
    const QPointF corner(10, 20);
    image->setPos(corner + QPointF(row.units.width(), row.units.height()) / 2);
    const QImage window = rig.renderWindow();
    EXPECT_EQ(image->art(), QLatin1String(row.file));
    const QSize pixels(std::lround(row.units.width() * scale),
                       std::lround(row.units.height() * scale));
    // Where its corner lands in the window's device pixels, the content letterboxed in it.
    const QPointF device = rig.rt().stage().view().toViewport(corner) * testDensity();
    const QImage drawn = window.copy(QRect(device.toPoint(), pixels));
    const double own = meanDifference(drawn, shownAt(files.value(QLatin1String(row.file)), pixels));
    // The library's own scaling, then a resampling, against Qt's smooth scaling of the whole.
    EXPECT_LT(own, 6.0) << "against " << row.file;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key() != QLatin1String(row.file)) {
            EXPECT_GT(meanDifference(drawn, shownAt(*it, pixels)), own + 5)
                << "against " << it.key().toStdString();
        }
    }
    // Decoded at its size once, on a worker: the paint copies it.
    ASSERT_EQ(rig.rt().art().log().count(tl::ArtEvent::What::Decoded, name), 1);
    EXPECT_EQ(rig.rt().art().log().of(name).last().pixels, pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Phones, DrawnAtTheDevicesPixels,
    ::testing::Values(Shown{"phone640", {642, 1140}, {100, 60}, "imagens/photo@2x.jpg"},
                      Shown{"phone1080", {1080, 2400}, {100, 60}, "imagens/photo@4x.jpg"},
                      Shown{"phone1284", {1284, 2778}, {100, 60}, "imagens/photo@4x.jpg"},
                      Shown{"small320", {330, 588}, {100, 60}, "imagens/photo.jpg"},
                      Shown{"below2x", {456, 810}, {100, 60}, "imagens/photo.jpg"}),
    [](const auto &row) { return std::string(row.param.name); });

// A small file of huge dimensions costs what it shows: it is decoded at the size shown, its
// own never held.
TEST(DrawnAtTheDevicesPixels, AHugePictureCostsWhatItShows) {
    Rig rig;
    const QString name = QStringLiteral("varios/huge.png");
    QImage huge(4000, 4000, QImage::Format_RGB32);
    huge.fill(Qt::darkCyan);
    ASSERT_TRUE(writePicture(rig.assetDir(), name, huge));
    tl::Image *image = rig.rt().newImage(rig.layer(), name, 40, 40);
    image->setPos(100, 100);
    rig.renderWindow();
    const double scale = rig.rt().stage().displayScale();
    EXPECT_EQ(rig.rt().art().keptBytes(),
              qint64(std::lround(40 * scale)) * std::lround(40 * scale) * 4);
}

// The first screen's art starts decoding in the platform's own start, before the fonts, at the
// scale the shown window will have: the request the screen then makes is the one decoded, and
// nothing else is. A full-screen window's scale is not known yet: nothing starts early.
struct FirstArtRow {
    const char *name;
    QSize window;    // pixels, the content being 320 x 568 units
    bool fullScreen; // its size known only once shown
};

void PrintTo(const FirstArtRow &row, std::ostream *os) {
    *os << row.name;
}

class FirstArt : public ::testing::TestWithParam<FirstArtRow> {};

TEST_P(FirstArt, IsDecodedAheadForTheShownWindow) {
    const FirstArtRow &row = GetParam();
    QTemporaryDir dir;
    const QString name = QStringLiteral("imagens/first.png");
    writeTo(dir.path(), name, {3, 5}, Qt::red);
    writeTo(dir.path(), QStringLiteral("imagens/first@2x.png"), {6, 10}, Qt::red);
    writeTo(dir.path(), QStringLiteral("imagens/first@4x.png"), {12, 20}, Qt::red);
    tl::RuntimeOptions options;
    options.window = row.window;
    options.fullScreen = row.fullScreen;
    options.manualClock = true;
    options.assetRoot = dir.path();
    options.firstArt = {name};
    tl::Runtime rt(options);
    tl::Art &art = rt.art();
    EXPECT_EQ(art.log().count(What::Asked, name), row.fullScreen ? 0 : 1);
    if (!row.fullScreen) {
        rt.show();
        art.setDisplayScale(rt.stage().displayScale());
        // What the shown window asks for is what was decoded ahead, decoded once.
        EXPECT_FALSE(art.take(art.shown(name, options.content)).isNull());
        EXPECT_EQ(art.log().count(What::Asked, name), 1);
        EXPECT_EQ(art.log().count(What::Decoded, name), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, FirstArt,
                         ::testing::Values(FirstArtRow{"phoneWindow", {640, 1136}, false},
                                           FirstArtRow{"halfWindow", {320, 568}, false},
                                           FirstArtRow{"largerWindow", {960, 1704}, false},
                                           FirstArtRow{"widerThanThePhone", {1000, 1136}, false},
                                           FirstArtRow{"fullScreen", {640, 1136}, true}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
