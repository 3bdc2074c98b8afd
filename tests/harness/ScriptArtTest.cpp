#include "tests/support/TestProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Pictures in script mode are drawn a frame after they are asked for, whatever came before:
// a shot taken earlier changes nothing of what a later shot shows.

namespace {

// In script mode, a pinch before any shot gets its finer art as one after a shot does: the
// same script gives the same picture with or without an earlier shot.
TEST(SharpInScripts, APinchBeforeAnyShotGetsItsArt) {
    QTemporaryDir out;
    const QString page = QStringLiteral("go news1\nwait 500\n");
    const QString pinch = QStringLiteral("press 100 300 1\npress 140 300 2\n"
                                         "move 160 300 2\nmove 220 300 2\n"
                                         "release 100 300 1\nrelease 220 300 2\n"
                                         "wait 100\nshot after\n");
    const auto run = [&](const QString &name, const QString &script) {
        const QString path = QDir(out.path()).filePath(name + QStringLiteral(".txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();
        const QString dir = QDir(out.path()).filePath(name);
        QDir().mkpath(dir);
        const ProcessOutcome r =
            TestProcess({QStringLiteral("--headless"), QStringLiteral("--device"),
                         QStringLiteral("--script"), path, QStringLiteral("--out"), dir})
                .offscreen()
                .withTestFiles()
                .run();
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return QImage(QDir(dir).filePath(QStringLiteral("after.png")));
    };
    const QImage without = run(QStringLiteral("without"), page + pinch);
    const QImage with = run(QStringLiteral("with"), page + QStringLiteral("shot before\n") + pinch);
    ASSERT_FALSE(without.isNull());
    EXPECT_EQ(without.size(), with.size());
    EXPECT_TRUE(without == with) << "the same script, the same picture";
}

} // namespace
