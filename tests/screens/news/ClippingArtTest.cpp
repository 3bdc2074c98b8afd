#include "platform/Assets.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "platform/ImageDecoder.h"
#include "platform/Runtime.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/support/Density.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

// A press clipping enlarged by the fingers is drawn from finer art once the zoom times the
// display scale asks for it ("@2x" from 1.5, "@4x" from 3), decoded on a worker; until it
// comes the picture before is drawn, scaled.

namespace {

constexpr double kW = 320;
constexpr double kH = 568;
constexpr qint64 kOneStepMs = 16; // less than a frame: the art is not looked for yet
constexpr qint64 kArtFrameMs = 40;

// Every decode of a clipping's art, with whether it ran on the app's own thread.
class DecodeLog {
public:
    DecodeLog() {
        tl::ImageDecoder::setDecodeWatcher([this](const QString &path) {
            if (!path.contains(QLatin1String("imagens/news/")))
                return;
            const QMutexLocker lock(&m_mutex);
            m_decodes.append(
                {QFileInfo(path).fileName(), QThread::currentThread() == qApp->thread()});
        });
    }
    ~DecodeLog() { tl::ImageDecoder::setDecodeWatcher({}); }
    // How often a file was decoded, and how often of those on the app's thread.
    std::pair<int, int> of(const QString &file) {
        const QMutexLocker lock(&m_mutex);
        int all = 0;
        int onAppThread = 0;
        for (const auto &[name, app] : m_decodes) {
            if (name == file) {
                ++all;
                onAppThread += app ? 1 : 0;
            }
        }
        return {all, onAppThread};
    }

private:
    QMutex m_mutex;
    QList<std::pair<QString, bool>> m_decodes;
};

// The window for `density` device pixels per content unit at the test's own pixel ratio,
// rounded up: the display scale is the density or a hair above it.
QSize windowFor(double density) {
    const double logical = density / testDensity();
    return {int(std::ceil(kW * logical - 1e-9)), int(std::ceil(kH * logical - 1e-9))};
}

QString fileOf(const QString &path) {
    return QFileInfo(path).fileName();
}

// news1 ("imagens/news/1.jpg") on a device, two fingers down: finger 1 stays at (100, 300),
// finger 2 goes down 40 units right of it; moving finger 2 alone to 40·zoom units from
// finger 1 scales the clipping by exactly zoom.
class ZoomedClipping {
public:
    explicit ZoomedClipping(double density)
        : t(windowFor(density), true) {
        t.go(QStringLiteral("news1"));
        draw();
        // A clipping first drawn in part has the rest a frame later.
        t.wait(kArtFrameMs);
        t.driver().press(kStill, 1);
        t.driver().press(kStill + QPointF(40, 0), 2);
    }
    tl::Runtime &rt() { return t.app().rt(); }
    tl::Image *clipping() const {
        return dynamic_cast<tl::Image *>(t.find(QStringLiteral("clipping")));
    }
    // Finger 2 moved so that the clipping stands at `zoom` times its starting size.
    void zoomTo(double zoom) { t.driver().move(kStill + QPointF(40 * zoom, 0), 2); }
    // The whole window painted, as a frame is.
    void draw() { rt().stage().view().grab(); }

    static constexpr QPointF kStill{100, 300};
    TestApp t;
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

TEST_P(ClippingArt, FollowsZoomTimesDensityAndComesFromAWorker) {
    const ArtRow row = GetParam();
    DecodeLog log;
    ZoomedClipping p(row.density);
    ASSERT_GE(p.rt().assets().displayScale(), row.density - 1e-9);
    ASSERT_LT(p.rt().assets().displayScale(), row.density * 1.01);
    tl::Image *clipping = p.clipping();
    ASSERT_TRUE(clipping && clipping->loaded());
    const QString start = fileOf(clipping->art());
    const char *const startFor[] = {"1.jpg", "1@2x.jpg", "1@4x.jpg"};
    EXPECT_EQ(start, QLatin1String(startFor[int(row.density) - 1]));

    p.zoomTo(row.zoom);
    ASSERT_DOUBLE_EQ(clipping->xScale(), row.zoom);
    const QString drawn = QString::fromLatin1(row.drawn);
    const bool changes = drawn != start;
    // Asked for, not drawn yet: the picture before is drawn, enlarged, in this frame and
    // the next, whatever the worker has done meanwhile.
    EXPECT_EQ(fileOf(clipping->artComing()), changes ? drawn : QString());
    p.draw();
    EXPECT_EQ(fileOf(clipping->art()), start);
    p.t.wait(kOneStepMs);
    p.draw();
    EXPECT_EQ(fileOf(clipping->art()), start);

    p.t.wait(kArtFrameMs - kOneStepMs);
    p.draw();
    EXPECT_EQ(fileOf(clipping->art()), drawn);
    EXPECT_TRUE(clipping->artComing().isEmpty());
    if (changes) {
        EXPECT_EQ(log.of(drawn), std::make_pair(1, 0))
            << "decoded once, and never on the app's thread";
    }

    // Lifting the fingers keeps the art the zoom asked for.
    p.t.driver().release(ZoomedClipping::kStill, 1);
    p.t.driver().release(ZoomedClipping::kStill + QPointF(40 * row.zoom, 0), 2);
    p.t.wait(kArtFrameMs);
    EXPECT_EQ(fileOf(clipping->art()), drawn);
}

// Zooms either side of each bound: 1.45 is below 1.5 by more than a window rounded up adds.
const ArtRow kArtRows[] = {
    {1, 0.5, "1.jpg"},    {1, 1, "1.jpg"},       {1, 1.45, "1.jpg"},   {1, 1.5, "1@2x.jpg"},
    {1, 2.9, "1@2x.jpg"}, {1, 3, "1@4x.jpg"},    {1, 4, "1@4x.jpg"},   {2, 0.5, "1@2x.jpg"},
    {2, 1, "1@2x.jpg"},   {2, 1.45, "1@2x.jpg"}, {2, 1.5, "1@4x.jpg"}, {2, 4, "1@4x.jpg"},
    {3, 0.5, "1@4x.jpg"}, {3, 1, "1@4x.jpg"},    {3, 4, "1@4x.jpg"},
};

INSTANTIATE_TEST_SUITE_P(Zooms, ClippingArt, ::testing::ValuesIn(kArtRows),
                         [](const ::testing::TestParamInfo<ArtRow> &row) {
                             return QStringLiteral("density%1_zoom%2")
                                 .arg(row.param.density)
                                 .arg(row.param.zoom)
                                 .replace(QLatin1Char('.'), QLatin1Char('_'))
                                 .toStdString();
                         });

// Shrunk back, the clipping is drawn from the display's own art again.
TEST(ClippingArtBack, ShrunkBackTheDisplaysArtReturns) {
    DecodeLog log;
    ZoomedClipping p(1);
    tl::Image *clipping = p.clipping();
    ASSERT_TRUE(clipping);
    p.zoomTo(4);
    p.t.wait(kArtFrameMs);
    ASSERT_EQ(fileOf(clipping->art()), QStringLiteral("1@4x.jpg"));
    p.zoomTo(1.6);
    EXPECT_EQ(fileOf(clipping->artComing()), QStringLiteral("1@2x.jpg"));
    p.zoomTo(1);
    ASSERT_NEAR(clipping->xScale(), 1, 1e-12);
    EXPECT_EQ(fileOf(clipping->artComing()), QStringLiteral("1.jpg"));
    p.t.wait(kArtFrameMs);
    p.draw();
    EXPECT_EQ(fileOf(clipping->art()), QStringLiteral("1.jpg"));
    EXPECT_EQ(log.of(QStringLiteral("1@4x.jpg")).second, 0);
}

// The same on the desktop simulator's markers: the finer art comes during the drag.
TEST(ClippingArtBack, MarkersAskForItToo) {
    DecodeLog log;
    TestApp t(windowFor(1));
    t.go(QStringLiteral("news2"));
    auto *clipping = dynamic_cast<tl::Image *>(t.find(QStringLiteral("clipping")));
    ASSERT_TRUE(clipping);
    t.app().rt().stage().view().grab();
    ASSERT_EQ(fileOf(clipping->art()), QStringLiteral("2.jpg"));
    t.tap(100, 300);
    t.tap(140, 300);
    t.driver().drag({140, 300}, {220, 300}, 8); // three times as far apart
    ASSERT_NEAR(clipping->xScale(), 3, 1e-9);
    t.wait(kArtFrameMs);
    EXPECT_EQ(fileOf(clipping->art()), QStringLiteral("2@4x.jpg"));
    EXPECT_EQ(log.of(QStringLiteral("2@4x.jpg")), std::make_pair(1, 0));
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

    // What the app says from its start on.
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

tl::Image *clippingOf(App &app) {
    for (QGraphicsItem *item : app.rt().stage().scene().items()) {
        auto *image = dynamic_cast<tl::Image *>(item->toGraphicsObject());
        if (image && image->name() == QStringLiteral("clipping"))
            return image;
    }
    return nullptr;
}

// A damaged clipping that would be drawn in part is not drawn in part: it shows as a
// picture that did not load, named once.
TEST(ClippingArtBack, DamagedArtShownInPartIsNamedOnce) {
    DamagedArt a(QStringLiteral("imagens/news/1@2x.jpg"), 2);
    a.app->rt().scenes().gotoScene(QStringLiteral("news1"));
    a.driver->wait(40);
    tl::Image *clipping = clippingOf(*a.app);
    ASSERT_TRUE(clipping);
    a.app->rt().stage().view().grab();
    EXPECT_FALSE(clipping->loaded());
    EXPECT_FALSE(clipping->partial());
    a.driver->wait(kArtFrameMs);
    EXPECT_EQ(a.messages.countStarting(QStringLiteral("Image not loaded: imagens/news/1.jpg"),
                                       QStringLiteral("tessaline.art")),
              1);
}

// Finer art that cannot be decoded leaves the picture drawn as it was, says so once, and
// does not stand in the way of art finer still.
TEST(ClippingArtBack, DamagedFinerArtKeepsThePicture) {
    DamagedArt a(QStringLiteral("imagens/news/1@2x.jpg"));
    a.app->rt().scenes().gotoScene(QStringLiteral("news1"));
    a.driver->wait(40);
    tl::Image *clipping = nullptr;
    for (QGraphicsItem *item : a.app->rt().stage().scene().items()) {
        auto *image = dynamic_cast<tl::Image *>(item->toGraphicsObject());
        if (image && image->name() == QStringLiteral("clipping"))
            clipping = image;
    }
    ASSERT_TRUE(clipping);
    a.app->rt().stage().view().grab();
    ASSERT_EQ(fileOf(clipping->art()), QStringLiteral("1.jpg"));

    a.driver->press(ZoomedClipping::kStill, 1);
    a.driver->press(ZoomedClipping::kStill + QPointF(40, 0), 2);
    a.driver->move(ZoomedClipping::kStill + QPointF(80, 0), 2); // twice the size: "@2x"
    a.driver->wait(kArtFrameMs);
    EXPECT_EQ(fileOf(clipping->art()), QStringLiteral("1.jpg"));
    EXPECT_TRUE(clipping->artComing().isEmpty());
    EXPECT_TRUE(clipping->loaded());
    const auto named = [&a] {
        return a.messages.countStarting(QStringLiteral("Image not loaded: imagens/news/1@2x.jpg"),
                                        QStringLiteral("tessaline.art"));
    };
    EXPECT_EQ(named(), 1);

    a.driver->move(ZoomedClipping::kStill + QPointF(160, 0), 2); // four times: "@4x"
    a.driver->wait(kArtFrameMs);
    EXPECT_EQ(fileOf(clipping->art()), QStringLiteral("1@4x.jpg"));
    a.driver->move(ZoomedClipping::kStill + QPointF(80, 0), 2); // "@2x" again, still damaged
    a.driver->wait(kArtFrameMs);
    EXPECT_EQ(fileOf(clipping->art()), QStringLiteral("1@4x.jpg"));
    EXPECT_EQ(named(), 1);
}

} // namespace

namespace {

// Reached by name, a large clipping of which the screen shows little is decoded for its first
// frame only where it shows; the whole picture follows from a worker a frame later. The
// screen shows the same pixels either way.
struct PartRow {
    const char *scene;
    double density;
    const char *file;
    bool partial;
};

void PrintTo(const PartRow &r, std::ostream *os) {
    *os << r.scene << " at density " << r.density;
}

class ShownPartFirst : public ::testing::TestWithParam<PartRow> {};

TEST_P(ShownPartFirst, ThenTheWholeFromAWorkerWithTheSamePixels) {
    const PartRow row = GetParam();
    DecodeLog log;
    TestApp t(windowFor(row.density), true);
    t.go(QString::fromLatin1(row.scene));
    auto *clipping = dynamic_cast<tl::Image *>(t.find(QStringLiteral("clipping")));
    ASSERT_TRUE(clipping);
    const QString file = QString::fromLatin1(row.file);
    const QImage first = t.app().rt().stage().view().grab().toImage();
    ASSERT_TRUE(clipping->loaded());
    EXPECT_EQ(fileOf(clipping->art()), file);
    EXPECT_EQ(clipping->partial(), row.partial);
    const QRectF box = clipping->boundingRect();
    const QRectF shown = clipping->mapRectFromScene(t.app().rt().stage().shownArea()) & box;
    const QRectF drawn = clipping->drawnRect();
    EXPECT_TRUE(drawn.contains(shown)) << "all that shows is drawn";
    EXPECT_TRUE(box.contains(drawn));
    if (row.partial)
        EXPECT_LT(drawn.width() * drawn.height(), 0.75 * box.width() * box.height());
    else
        EXPECT_EQ(drawn, box);

    t.wait(kArtFrameMs);
    const QImage later = t.app().rt().stage().view().grab().toImage();
    EXPECT_FALSE(clipping->partial());
    EXPECT_EQ(fileOf(clipping->art()), file);
    EXPECT_EQ(clipping->drawnRect(), box);
    EXPECT_TRUE(clipping->artComing().isEmpty());
    // Drawn pixel for pixel, the part has the whole picture's pixels. (Scaled, Qt's filter
    // may place the samples of a part a fraction of a pixel from those of the whole.)
    const QSize pixels =
        QImageReader(QDir(TestApp::assetDir()).filePath(QStringLiteral("imagens/news/") + file))
            .size();
    const double scale = t.app().rt().assets().displayScale();
    if (std::abs(scale * box.width() - pixels.width()) <= 1 &&
        std::abs(scale * box.height() - pixels.height()) <= 1) {
        EXPECT_TRUE(first == later) << "the part has the whole picture's pixels";
    }
    // The part, then the whole, which never on the app's thread.
    const auto [decodes, onAppThread] = log.of(file);
    EXPECT_EQ(decodes, row.partial ? 2 : 1);
    if (row.partial) {
        EXPECT_LE(onAppThread, 1);
    }
}

// Once the whole clipping is kept, a later visit draws it whole from its first frame.
TEST(ShownPartFirstBack, NotWhenTheWholeIsKept) {
    DecodeLog log;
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
    EXPECT_FALSE(clipping->partial());
    EXPECT_EQ(clipping->drawnRect(), clipping->boundingRect());
    EXPECT_EQ(log.of(QStringLiteral("18@2x.jpg")).first, 2) << "the part and the whole, once";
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

INSTANTIATE_TEST_SUITE_P(Pages, ShownPartFirst, ::testing::ValuesIn(kPartRows),
                         [](const ::testing::TestParamInfo<PartRow> &row) {
                             return QStringLiteral("%1_density%2")
                                 .arg(QLatin1String(row.param.scene))
                                 .arg(row.param.density)
                                 .toStdString();
                         });

} // namespace
