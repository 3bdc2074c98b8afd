#include "platform/Clock.h"
#include "platform/Image.h"
#include "platform/Runtime.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/art/Art.h"
#include "tests/screens/news/ClippingPictures.h"
#include "tests/support/Density.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

// A press clipping is drawn from the art file for how it stands: at rest, from the file for
// the display scale times its zoom ("@2x" from 1.5, "@4x" from 3), decoded on a worker for the
// device pixels of the part that shows, a frame after it came to rest; sharp in every state of a
// gesture but while fingers move it.

namespace {

using What = tl::ArtEvent::What;

constexpr double kW = 320;
constexpr double kH = 568;
constexpr qint64 kOneStepMs = 16; // less than a frame: the art has not come yet
constexpr qint64 kArtFrameMs = 40;
// Fingers still long enough to count as resting, and the art for how it stands come: the
// rest begins a frame late on the clock, and its art comes a frame after.
constexpr qint64 kStillMs = tl::Image::kStillMs + 2 * kArtFrameMs;

// The window for `density` device pixels per content unit at the test's own pixel ratio,
// rounded up: the display scale is the density or a hair above it.
QSize windowFor(double density) {
    const double logical = density / testDensity();
    return {int(std::ceil(kW * logical - 1e-9)), int(std::ceil(kH * logical - 1e-9))};
}

QString fileOf(const QString &path) {
    return QFileInfo(path).fileName();
}

// Decodes of a file for the size it is shown at (not the coarse art of motion, at its own),
// and how many of them ran on the app's own thread.
std::pair<int, int> decodesOf(const tl::Art &art, const QString &file) {
    int all = 0;
    int onAppThread = 0;
    for (const tl::ArtEvent &e : art.log().of(file)) {
        if (e.what == What::Decoded && !e.pixels.isEmpty()) {
            ++all;
            onAppThread += e.onAppThread ? 1 : 0;
        }
    }
    return {all, onAppThread};
}

// news1 ("imagens/news/1.jpg") on a device, two fingers down: finger 1 stays at (100, 300),
// finger 2 goes down 40 units right of it; moving finger 2 alone to 40·zoom units from
// finger 1 scales the clipping by exactly zoom.
class ZoomedClipping {
public:
    explicit ZoomedClipping(double density, QSize window = {})
        : t(window.isEmpty() ? windowFor(density) : window, true) {
        t.go(QStringLiteral("news1"));
        draw();
        t.wait(kArtFrameMs);
        t.driver().press(kStill, 1);
        t.driver().press(kStill + QPointF(40, 0), 2);
    }
    tl::Runtime &rt() { return t.app().rt(); }
    tl::Art &art() { return rt().art(); }
    tl::Image *clipping() const {
        return dynamic_cast<tl::Image *>(t.find(QStringLiteral("clipping")));
    }
    // Finger 2 moved so that the clipping stands at `zoom` times its starting size.
    void zoomTo(double zoom) {
        t.driver().move(kStill + QPointF(40 * zoom, 0), 2);
        at = zoom;
    }
    void lift() {
        t.driver().release(kStill, 1);
        t.driver().release(kStill + QPointF(40 * at, 0), 2);
    }
    // The whole window painted, as a frame is.
    void draw() { rt().stage().view().grab(); }

    static constexpr QPointF kStill{100, 300};
    TestApp t;
    double at = 1;
};

struct ArtRow {
    double density;
    double zoom;
    const char *drawn; // the clipping's file once the zoom has taken effect
};

void PrintTo(const ArtRow &r, std::ostream *os) {
    *os << "density " << r.density << ", zoom " << r.zoom;
}

class ClippingArt : public ::testing::TestWithParam<ArtRow> {};

// Lifted, the clipping asks for the art its zoom needs: it comes from a worker a frame later,
// the picture before drawn, scaled, until then.
TEST_P(ClippingArt, FollowsZoomTimesDensityAndComesFromAWorker) {
    const ArtRow row = GetParam();
    ZoomedClipping p(row.density);
    ASSERT_GE(p.art().displayScale(), row.density - 1e-9);
    ASSERT_LT(p.art().displayScale(), row.density * 1.01);
    tl::Image *clipping = p.clipping();
    ASSERT_TRUE(clipping && clipping->loaded());
    const QString start = fileOf(clipping->art());
    const char *const startFor[] = {"1.jpg", "1@2x.jpg", "1@4x.jpg"};
    EXPECT_EQ(start, QLatin1String(startFor[int(row.density) - 1]));

    p.zoomTo(row.zoom);
    ASSERT_DOUBLE_EQ(clipping->xScale(), row.zoom);
    p.lift();
    p.art().clearLog();
    const QString drawn = QString::fromLatin1(row.drawn);
    // Asked for, not come yet: the picture before is drawn, scaled, in this frame and the next,
    // whatever the worker has done meanwhile.
    p.draw();
    const QString before = fileOf(clipping->art());
    p.t.wait(kOneStepMs);
    p.draw();
    EXPECT_EQ(fileOf(clipping->art()), before);

    p.t.wait(kArtFrameMs - kOneStepMs);
    p.draw();
    EXPECT_EQ(fileOf(clipping->art()), drawn);
    // Zoomed, it is other pixels even of the same file: the part that shows at that size.
    if (row.zoom != 1) {
        EXPECT_EQ(decodesOf(p.art(), QStringLiteral("imagens/news/") + drawn), std::make_pair(1, 0))
            << "decoded once, and never on the app's thread";
    }
}

// Zooms either side of each bound: 1.45 is below 1.5 by more than a window rounded up adds.
const ArtRow kArtRows[] = {
    {1, 0.5, "1.jpg"},    {1, 1, "1.jpg"},       {1, 1.45, "1.jpg"},   {1, 1.5, "1@2x.jpg"},
    {1, 2.9, "1@2x.jpg"}, {1, 3, "1@4x.jpg"},    {1, 4, "1@4x.jpg"},   {2, 0.5, "1.jpg"},
    {2, 1, "1@2x.jpg"},   {2, 1.45, "1@2x.jpg"}, {2, 1.5, "1@4x.jpg"}, {2, 4, "1@4x.jpg"},
    {3, 0.4, "1.jpg"},    {3, 1, "1@4x.jpg"},    {3, 4, "1@4x.jpg"},
};

INSTANTIATE_TEST_SUITE_P(Zooms, ClippingArt, ::testing::ValuesIn(kArtRows), [](const auto &row) {
    return QStringLiteral("density%1_zoom%2")
        .arg(row.param.density)
        .arg(row.param.zoom)
        .replace(QLatin1Char('.'), QLatin1Char('_'))
        .toStdString();
});

// Shrunk back, the clipping is drawn from the display's own art again.
TEST(ClippingArtBack, ShrunkBackTheDisplaysArtReturns) {
    ZoomedClipping p(1);
    tl::Image *clipping = p.clipping();
    ASSERT_TRUE(clipping);
    p.zoomTo(4);
    p.t.wait(kStillMs);
    ASSERT_EQ(fileOf(clipping->art()), QStringLiteral("1@4x.jpg")) << "resting still";
    p.zoomTo(1.6);
    p.zoomTo(1);
    ASSERT_NEAR(clipping->xScale(), 1, 1e-12);
    p.lift();
    p.t.wait(kArtFrameMs);
    p.draw();
    EXPECT_EQ(fileOf(clipping->art()), QStringLiteral("1.jpg"));
    EXPECT_EQ(decodesOf(p.art(), QStringLiteral("imagens/news/1@4x.jpg")).second, 0);
}

// The same on the desktop simulator's markers: the finer art comes once the markers rest.
TEST(ClippingArtBack, MarkersAskForItToo) {
    TestApp t(windowFor(1));
    t.go(QStringLiteral("news2"));
    auto *clipping = dynamic_cast<tl::Image *>(t.find(QStringLiteral("clipping")));
    ASSERT_TRUE(clipping);
    t.app().rt().stage().view().grab();
    ASSERT_EQ(fileOf(clipping->art()), QStringLiteral("2.jpg"));
    t.app().rt().art().clearLog();
    t.tap(100, 300);
    t.tap(140, 300);
    t.driver().drag({140, 300}, {220, 300}, 8); // three times as far apart
    ASSERT_NEAR(clipping->xScale(), 3, 1e-9);
    t.wait(kStillMs);
    EXPECT_EQ(fileOf(clipping->art()), QStringLiteral("2@4x.jpg"));
    EXPECT_EQ(decodesOf(t.app().rt().art(), QStringLiteral("imagens/news/2@4x.jpg")),
              std::make_pair(1, 0));
}

// The built art with one file damaged: every other file is a link to the built one.
class DamagedArt {
public:
    explicit DamagedArt(const QString &damaged, double density = 1) {
        link(QDir(TestApp::assetDir()), QDir(m_dir.path()), damaged);
        AppOptions options;
        options.screen = windowFor(density);
        options.manualClock = true;
        options.device = true;
        options.launchUrls = false;
        options.assetRoot = m_dir.path();
        options.settings = TestApp::settings();
        app = std::make_unique<App>(options);
        registerTestedScenes(*app);
        app->start();
        driver = std::make_unique<tl::Driver>(app->rt(), true);
        driver->wait(0);
    }
    ~DamagedArt() {
        driver.reset();
        app.reset();
    }

    tl::Image *clipping() const {
        for (QGraphicsItem *item : app->rt().stage().scene().items()) {
            auto *image = dynamic_cast<tl::Image *>(item->toGraphicsObject());
            if (image && image->name() == QStringLiteral("clipping"))
                return image;
        }
        return nullptr;
    }
    // The art's warnings that begin with `prefix`, from the app's start on.
    int linesNaming(const QString &prefix) const {
        return messages.countStarting(prefix, QStringLiteral("tessaline.art"));
    }

    MessageRecorder messages;
    std::unique_ptr<App> app;
    std::unique_ptr<tl::Driver> driver;

private:
    // Links what lies on the way to `damaged` file by file, the rest folder by folder.
    static void link(const QDir &from, const QDir &to, const QString &damaged) {
        const QString first = damaged.section(QLatin1Char('/'), 0, 0);
        const QString rest = damaged.section(QLatin1Char('/'), 1);
        for (const QFileInfo &entry :
             from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString target = to.filePath(entry.fileName());
            if (entry.fileName() != first) {
                QFile::link(entry.absoluteFilePath(), target);
            } else if (rest.isEmpty()) {
                QFile in(entry.absoluteFilePath());
                QFile out(target);
                if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) {
                    // Cut off in the middle of its picture.
                    const QByteArray bytes = in.readAll();
                    out.write(bytes.left(bytes.size() / 2));
                }
            } else {
                QDir().mkpath(target);
                link(QDir(entry.absoluteFilePath()), QDir(target), rest);
            }
        }
    }

    QTemporaryDir m_dir;
};

// A damaged clipping shows as a picture that did not load, named once by the file read.
TEST(ClippingArtBack, DamagedArtIsNamedOnceByTheFileRead) {
    DamagedArt a(QStringLiteral("imagens/news/1@2x.jpg"), 2);
    a.app->rt().scenes().gotoScene(QStringLiteral("news1"));
    a.driver->wait(40);
    tl::Image *clipping = a.clipping();
    ASSERT_TRUE(clipping);
    a.app->rt().stage().view().grab();
    EXPECT_FALSE(clipping->loaded());
    a.driver->wait(kArtFrameMs);
    EXPECT_EQ(a.linesNaming(QStringLiteral("Image not loaded: imagens/news/1@2x.jpg (")), 1);
    EXPECT_EQ(a.linesNaming(QStringLiteral("Image not loaded: imagens/news/1.jpg")), 0);
}

// Finer art that cannot be decoded leaves the picture drawn as it was, says so once, and
// does not stand in the way of art finer still.
TEST(ClippingArtBack, DamagedFinerArtKeepsThePicture) {
    DamagedArt a(QStringLiteral("imagens/news/1@2x.jpg"));
    a.app->rt().scenes().gotoScene(QStringLiteral("news1"));
    a.driver->wait(40);
    tl::Image *clipping = a.clipping();
    ASSERT_TRUE(clipping);
    a.app->rt().stage().view().grab();
    ASSERT_EQ(fileOf(clipping->art()), QStringLiteral("1.jpg"));

    a.driver->press(ZoomedClipping::kStill, 1);
    a.driver->press(ZoomedClipping::kStill + QPointF(40, 0), 2);
    a.driver->move(ZoomedClipping::kStill + QPointF(80, 0), 2); // twice the size: "@2x"
    a.driver->wait(kStillMs);
    EXPECT_EQ(fileOf(clipping->art()), QStringLiteral("1.jpg"));
    EXPECT_TRUE(clipping->loaded());
    const QString named = QStringLiteral("Image not loaded: imagens/news/1@2x.jpg");
    EXPECT_EQ(a.linesNaming(named), 1);

    a.driver->move(ZoomedClipping::kStill + QPointF(160, 0), 2); // four times: "@4x"
    a.driver->wait(kStillMs);
    EXPECT_EQ(fileOf(clipping->art()), QStringLiteral("1@4x.jpg"));
    a.driver->move(ZoomedClipping::kStill + QPointF(80, 0), 2); // "@2x" again, still damaged
    a.driver->wait(kStillMs);
    EXPECT_EQ(fileOf(clipping->art()), QStringLiteral("1@4x.jpg"));
    EXPECT_EQ(a.linesNaming(named), 1);
}

} // namespace

namespace {

// Reached by name, a large clipping of which the screen shows little is decoded only where it
// shows, at the device pixels it is shown at: what the screen shows is the art file there.
struct PartRow {
    const char *scene;
    double density;
    const char *file;
    bool inPart;
};

void PrintTo(const PartRow &r, std::ostream *os) {
    *os << r.scene << " at density " << r.density;
}

class ShownPart : public ::testing::TestWithParam<PartRow> {};

TEST_P(ShownPart, IsTheArtFileWhereItShows) {
    const PartRow row = GetParam();
    TestApp t(windowFor(row.density), true);
    t.go(QString::fromLatin1(row.scene));
    auto *clipping = dynamic_cast<tl::Image *>(t.find(QStringLiteral("clipping")));
    ASSERT_TRUE(clipping);
    const ClippingPictures pictures(t.app().rt(), clipping);
    const QImage window = pictures.window();
    ASSERT_TRUE(clipping->loaded());
    const QString file = QStringLiteral("imagens/news/") + QLatin1String(row.file);
    EXPECT_EQ(clipping->art(), file);
    const tl::ArtLog &log = t.app().rt().art().log();
    ASSERT_EQ(log.count(What::Decoded, file), 1);
    const tl::ArtEvent decoded = log.of(file).last();
    EXPECT_EQ(!decoded.part.isNull(), row.inPart);
    EXPECT_FALSE(decoded.onAppThread);
    const double scale = t.app().rt().art().displayScale();
    EXPECT_EQ(decoded.pixels, (clipping->boundingRect().size() * scale).toSize());
    EXPECT_LT(pictures.differenceFrom(window, file, ClippingPictures::kClippingOnly), 6.0);
    EXPECT_EQ(pictures.nearestFile(window, ClippingPictures::kClippingOnly), file);
}

// Density 1 files are below a megapixel; news5 shows nearly whole.
const PartRow kPartRows[] = {
    {"news1", 1, "1.jpg", false},     {"news1", 2, "1@2x.jpg", true},
    {"news1", 3, "1@4x.jpg", true},   {"news9", 2, "6@2x.jpg", true},
    {"news9", 3, "6@4x.jpg", true},   {"news16", 1, "16.jpg", false},
    {"news16", 2, "16@2x.jpg", true}, {"news16", 3, "16@4x.jpg", true},
    {"news17", 2, "17@2x.jpg", true}, {"news18", 2, "18@2x.jpg", true},
    {"news5", 2, "5@2x.jpg", false},
};

INSTANTIATE_TEST_SUITE_P(Pages, ShownPart, ::testing::ValuesIn(kPartRows), [](const auto &row) {
    return QStringLiteral("%1_density%2")
        .arg(QLatin1String(row.param.scene))
        .arg(row.param.density)
        .toStdString();
});

// Once the part shown is kept, a later visit draws it from its first frame, decoded once.
TEST(ShownPartBack, KeptForTheNextVisit) {
    TestApp t(windowFor(2), true);
    t.go(QStringLiteral("news18"));
    t.app().rt().stage().view().grab();
    t.wait(kArtFrameMs);
    t.go(QStringLiteral("noticias"));
    t.app().rt().stage().view().grab();
    t.go(QStringLiteral("news18"));
    auto *clipping = dynamic_cast<tl::Image *>(t.find(QStringLiteral("clipping")));
    ASSERT_TRUE(clipping);
    t.app().rt().stage().view().grab();
    EXPECT_TRUE(clipping->loaded());
    EXPECT_EQ(
        t.app().rt().art().log().count(What::Decoded, QStringLiteral("imagens/news/18@2x.jpg")), 1);
}

// --- Sharp in every state ---------------------------------------------------------------------

// The phone sizes, in device pixels, and the density the test program runs at: the window
// is that many device pixels, to the nearest, whatever the density (at 2.625 the 1080 phone is
// 411x914, 1079x2399 device pixels, as that phone's window is).
struct PhoneRow {
    const char *name;
    QSize device;
};

void PrintTo(const PhoneRow &r, std::ostream *os) {
    *os << r.name;
}

const PhoneRow kPhones[] = {
    {"phone640", {642, 1140}},
    {"phone1080", {1080, 2400}},
    {"phone1284", {1284, 2778}},
};

class SharpAtRest : public ::testing::TestWithParam<PhoneRow> {
protected:
    QSize window() const {
        const QSizeF logical = QSizeF(GetParam().device) / testDensity();
        return {qRound(logical.width()), qRound(logical.height())};
    }
};

// The simulator's markers down but not moving leave the print sharp: drawn from the art for
// the display scale, not by nearest pixel from the coarse art of motion.
TEST_P(SharpAtRest, MarkersRestingDrawTheArtAtRest) {
    TestApp t(window());
    t.go(QStringLiteral("news1"));
    auto *clipping = dynamic_cast<tl::Image *>(t.find(QStringLiteral("clipping")));
    ASSERT_TRUE(clipping);
    const ClippingPictures pictures(t.app().rt(), clipping);
    pictures.window();
    t.wait(kArtFrameMs);
    const QString atRest = clipping->art();
    // Markers away from the area looked at, then one dragged a little and let rest.
    t.tap(60, 520);
    t.tap(290, 100);
    EXPECT_EQ(pictures.nearestFile(pictures.window(), ClippingPictures::kClippingOnly), atRest)
        << "markers down";
    t.driver().drag({290, 100}, {291, 100}, 2);
    t.wait(kStillMs);
    const QImage rested = pictures.window();
    EXPECT_FALSE(clipping->drawnCoarse());
    EXPECT_EQ(pictures.nearestFile(rested, ClippingPictures::kClippingOnly), clipping->art());
}

// Two fingers resting on a zoomed clipping: sharp, from the art for its zoom, once they have
// been still a moment; coarse only while they move.
TEST_P(SharpAtRest, FingersRestingOnAZoomDrawTheArtForIt) {
    ZoomedClipping p(0, window());
    tl::Image *clipping = p.clipping();
    ASSERT_TRUE(clipping);
    const ClippingPictures pictures(p.rt(), clipping);
    p.zoomTo(1.6);
    EXPECT_TRUE(clipping->drawnCoarse());
    p.t.wait(kStillMs);
    EXPECT_FALSE(clipping->drawnCoarse());
    const QImage resting = pictures.window();
    const QString wanted = p.art().fileFor(p.art().shown(clipping->file(), {1, 1}, {}, 1.6));
    EXPECT_EQ(clipping->art(), wanted);
    // Near the fingers, where the zoomed clipping stands.
    const QRectF near(60, 200, 120, 200);
    EXPECT_EQ(pictures.nearestFile(resting, near), wanted);
    EXPECT_LT(pictures.differenceFrom(resting, wanted, near), 6.0);
    p.lift();
}

INSTANTIATE_TEST_SUITE_P(Phones, SharpAtRest, ::testing::ValuesIn(kPhones),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
