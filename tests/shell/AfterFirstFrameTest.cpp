// What the start leaves until the window's first frame is on the glass (the window's icon, the
// system's positioning) runs after that frame's paint and flush, once, and still does its work:
// the replayed position reaches the app. The window is shown and exposed as the window system
// does it, then paints through its backing store; nothing is timed.
#include "platform/Clock.h"
#include "platform/Location.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "shell/StartUp.h"
#include "tests/support/Nmea.h"
#include "tests/support/TestApp.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Only a guard: the replay's first fix comes from its own timer.
constexpr int kFixGuardMs = 30 * 1000;

// Counts the window's frames, and what a piece of work had done by the end of each paint.
struct FrameLog {
    int frames = 0;
    int doneInPaint = 0; // the work's count as the last paint ended, before its flush
};

// Shows the window as the window system does (its expose event), which paints the first frame,
// then runs what that frame queued.
void drawFirstFrame(TestApp &t) {
    QCoreApplication::processEvents();
    t.wait(0);
}

TEST(AfterFirstFrame, RunsOnceAfterThePaintNotInIt) {
    TestApp t;
    int done = 0;
    FrameLog log;
    const tl::StageView &view = t.app().rt().stage().view();
    QObject context;
    afterFirstFrame(view, &context, [&done] { ++done; });
    QObject::connect(&view, &tl::StageView::framePainted, &context, [&] {
        ++log.frames;
        log.doneInPaint = done;
    });
    EXPECT_EQ(done, 0) << "before any frame";
    drawFirstFrame(t);
    ASSERT_GE(log.frames, 1) << "the window drew no frame";
    EXPECT_EQ(log.doneInPaint, 0) << "the work ran inside the paint, before its flush";
    EXPECT_EQ(done, 1);
    // Later frames run it no more.
    t.tapEnglish();
    t.wait(500);
    EXPECT_GT(log.frames, 1);
    EXPECT_EQ(done, 1);
}

TEST(AfterFirstFrame, NothingRunsForAContextGoneBeforeTheFrame) {
    TestApp t;
    int done = 0;
    auto context = std::make_unique<QObject>();
    afterFirstFrame(t.app().rt().stage().view(), context.get(), [&done] { ++done; });
    context.reset();
    drawFirstFrame(t);
    EXPECT_EQ(done, 0);
}

// The system's positioning: made and started at once without a window to wait for, after the
// first frame's flush with one, at once when started after it.
struct LocationRow {
    const char *name;
    bool window;           // the source waits for this window's first frame
    bool frameBeforeStart; // the first frame is drawn before the app starts the source
};

void PrintTo(const LocationRow &row, std::ostream *os) {
    *os << row.name;
}

class PositioningStart : public ::testing::TestWithParam<LocationRow> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_log = m_dir.filePath(QStringLiteral("replay.nmea"));
        QFile file(m_log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 41 deg 48' N, 6 deg 45' W, two fixes a second apart.
        file.write(nmeaSentence("GPRMC,120000.00,A,4148.0000,N,00645.0000,W,0.0,0.0,010124,,,A"));
        file.write(nmeaSentence("GPRMC,120001.00,A,4148.0000,N,00645.0000,W,0.0,0.0,010124,,,A"));
    }

    QTemporaryDir m_dir;
    QString m_log;
};

TEST_P(PositioningStart, WaitsForTheFirstFrameWhereThereIsOneAndDeliversItsFix) {
    const LocationRow row = GetParam();
    tl::SystemLocationSource *source = nullptr;
    FrameLog log;
    QObject context;
    std::unique_ptr<TestApp> t;
    const auto useSource = [&](App &app) {
        const tl::StageView *window = row.window ? &app.rt().stage().view() : nullptr;
        auto made = std::make_unique<tl::SystemLocationSource>(m_log, window);
        source = made.get();
        ASSERT_TRUE(source->available()) << "Qt's NMEA positioning plugin is missing "
                                            "(Debian: libqt6positioning6-plugins)";
        app.rt().setLocationSource(std::move(made));
        QObject::connect(&app.rt().stage().view(), &tl::StageView::framePainted, &context, [&] {
            ++log.frames;
            log.doneInPaint = source->running() ? 1 : 0;
        });
        if (row.frameBeforeStart) {
            // The window shown and drawn before the app starts listening.
            app.rt().show();
            QCoreApplication::processEvents();
            app.rt().clock().flush();
        }
    };
    t = std::make_unique<TestApp>(QSize(640, 1136), false, false, useSource);
    ASSERT_NE(source, nullptr);
    if (row.window && !row.frameBeforeStart) {
        EXPECT_FALSE(source->running()) << "started before the first frame";
        drawFirstFrame(*t);
        ASSERT_GE(log.frames, 1) << "the window drew no frame";
        EXPECT_EQ(log.doneInPaint, 0) << "started inside the paint, before its flush";
    }
    EXPECT_TRUE(source->running());
    EXPECT_TRUE(QTest::qWaitFor([&] { return t->state().lat.has_value(); }, kFixGuardMs))
        << "no fix from the replay";
    EXPECT_EQ(t->state().lat, QStringLiteral("41.800000"));
    EXPECT_EQ(t->state().long_, QStringLiteral("-6.750000"));
}

INSTANTIATE_TEST_SUITE_P(Location, PositioningStart,
                         ::testing::Values(LocationRow{"noWindow", false, false},
                                           LocationRow{"beforeTheFirstFrame", true, false},
                                           LocationRow{"afterTheFirstFrame", true, true}),
                         [](const ::testing::TestParamInfo<LocationRow> &row) {
                             return std::string(row.param.name);
                         });

} // namespace
