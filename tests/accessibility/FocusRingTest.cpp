// The focus ring as a keyboard user sees it, in the window's own pixels: none until a key
// moves the focus, then the brand's gold band between burgundy edges around what has the
// focus, following it, and gone again at the first finger. At 1, 2 and 3 device pixels per
// logical pixel (ctest runs the program once per density), on the phones' shapes too.
#include "platform/FocusRing.h"

#include "platform/Accessibility.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "tests/accessibility/ReaderApp.h"
#include "tests/support/Density.h"
#include "tests/support/RowName.h"
#include "ui/Theme.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace {

using rows::PrintTo;

QString u(const char *text) {
    return QString::fromUtf8(text);
}

// How far a drawn channel may stray from the colour asked for.
constexpr int kChannelSlack = 24;

bool near(QRgb a, const QColor &b) {
    return std::abs(qRed(a) - b.red()) <= kChannelSlack &&
           std::abs(qGreen(a) - b.green()) <= kChannelSlack &&
           std::abs(qBlue(a) - b.blue()) <= kChannelSlack;
}

// Whether the colour is drawn at a point or a pixel beside it: a band two units wide is two
// pixels at the smallest scale, which a line need not meet square.
bool drawnAt(const QImage &image, QPoint at, const QColor &colour) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (image.rect().contains(p) && near(image.pixel(p), colour))
                return true;
        }
    }
    return false;
}

struct RingRow {
    const char *label;
    QSize screen;       // logical pixels; at 2.625 and 3 the phones' own
    const char *scene;  // as ReaderApp enters it
    const char *target; // what Tab goes to
};

const RingRow kRings[] = {
    {"menuButton_phone", {640, 1136}, "scene1", "Menu"},
    {"languageToggle_phone", {640, 1136}, "scene1", "EN, English"},
    {"indicator_1080x2400", {360, 800}, "scene1", "Fotografias"},
    {"sectionButton_1284x2778", {428, 926}, "catalogo", "Notícias"},
    {"rowInAList_phone", {640, 1136}, "catalogo", "Nº 1, Vinho"},
    {"radioInAGroup_1080x2400", {360, 800}, "drovels", "Masculino"},
};

class FocusRingShows : public ::testing::TestWithParam<RingRow> {
protected:
    tl::StageView &view() { return t->app().rt().stage().view(); }
    tl::Accessibility &a11y() { return t->app().rt().stage().accessibility(); }
    // The window as it draws now, in device pixels.
    QImage shot() {
        t->wait(0);
        return view().grab().toImage();
    }

    void key(Qt::Key k) {
        QTest::keyClick(&view(), k);
        t->wait(ReaderApp::kSettleMs);
    }

    // A point of the window in content units, in the shot's device pixels.
    QPoint pixel(QPointF content) const {
        const QPointF port =
            const_cast<FocusRingShows *>(this)->view().toViewport(content) * testDensity();
        return port.toPoint();
    }

    // Halfway along each side: the band's middle, and its outer edge's.
    struct Samples {
        QList<QPointF> band, edge;
    };
    static Samples samplesOf(const tl::FocusRing &ring) {
        const QRectF b = ring.band();
        const double out = (ring.style().bandWidth + ring.style().edgeWidth) / 2;
        const QPointF c = b.center();
        Samples s;
        s.band << QPointF(c.x(), b.top()) << QPointF(c.x(), b.bottom()) << QPointF(b.left(), c.y())
               << QPointF(b.right(), c.y());
        s.edge << QPointF(c.x(), b.top() - out) << QPointF(c.x(), b.bottom() + out)
               << QPointF(b.left() - out, c.y()) << QPointF(b.right() + out, c.y());
        return s;
    }

    std::unique_ptr<ReaderApp> t;
};

TEST_P(FocusRingShows, AroundWhatTheKeyboardReachedUntilAFingerComes) {
    const RingRow &row = GetParam();
    t = std::make_unique<ReaderApp>(row.screen);
    t->enter(QString::fromLatin1(row.scene), false);
    // Nothing drawn before a key is used, and none for a reader's own move.
    EXPECT_EQ(a11y().focusRing(), nullptr);
    t->moveTo(t->named(u(row.target)));
    EXPECT_EQ(a11y().focusRing(), nullptr);
    const QImage before = shot();

    bool reached = false;
    for (int i = 0; i < 200 && !reached; ++i) {
        key(Qt::Key_Tab);
        reached = t->focusedName() == u(row.target);
    }
    ASSERT_TRUE(reached) << row.target;
    const tl::FocusRing *ring = a11y().focusRing();
    ASSERT_NE(ring, nullptr);
    const QRectF around = t->named(u(row.target)).rect;
    EXPECT_EQ(ring->target(), around);
    // Around it, a little outside where there is room, and whole on the screen.
    const QRectF screen = t->app().rt().stage().shownArea();
    const double room = ring->style().gap + ring->style().edgeWidth + ring->style().bandWidth / 2;
    const QRectF outside = around.adjusted(-room, -room, room, room);
    const QRectF band = ring->band();
    EXPECT_TRUE(band.contains(around.center()));
    EXPECT_TRUE(screen.contains(ring->mapRectToScene(ring->boundingRect())));
    if (screen.adjusted(room, room, -room, -room).contains(outside)) {
        EXPECT_EQ(band, outside);
    }

    const QImage drawn = shot();
    ASSERT_EQ(drawn.size(), before.size());
    EXPECT_EQ(drawn.size(), row.screen * testDensity());
    const Samples s = samplesOf(*ring);
    for (const QPointF &p : s.band) {
        SCOPED_TRACE(QStringLiteral("band at %1, %2").arg(p.x()).arg(p.y()).toStdString());
        const QPoint at = pixel(p);
        ASSERT_TRUE(drawn.rect().contains(at));
        EXPECT_TRUE(drawnAt(drawn, at, theme::kGold))
            << std::hex << drawn.pixel(at) << " where the band runs";
        EXPECT_NE(drawn.pixel(at), before.pixel(at));
    }
    // An edge of one unit is one device pixel or so at the smallest scales, and shares it with
    // the band: its own colour shows from two pixels a unit.
    constexpr double kEdgeShowsFrom = 2; // device pixels per content unit
    for (const QPointF &p : view().displayScale() >= kEdgeShowsFrom ? s.edge : QList<QPointF>{}) {
        SCOPED_TRACE(QStringLiteral("edge at %1, %2").arg(p.x()).arg(p.y()).toStdString());
        EXPECT_TRUE(drawnAt(drawn, pixel(p), theme::kBurgundy))
            << std::hex << drawn.pixel(pixel(p)) << " where the edge runs";
    }

    // Shift+Tab and Tab again: it follows the focus and comes back.
    key(Qt::Key_Backtab);
    ASSERT_NE(a11y().focusRing(), nullptr);
    EXPECT_NE(a11y().focusRing()->target(), around);
    key(Qt::Key_Tab);
    ASSERT_NE(a11y().focusRing(), nullptr);
    EXPECT_EQ(a11y().focusRing()->target(), around);

    // A finger on the screen (off any control: the bands of the top bar's middle) puts it away.
    t->driver().press({t->W() / 2, 1});
    t->driver().release({t->W() / 2, 1});
    t->wait(ReaderApp::kSettleMs);
    EXPECT_EQ(a11y().focusRing(), nullptr);
    const QImage after = shot();
    for (const QPointF &p : s.band)
        EXPECT_EQ(after.pixel(pixel(p)), before.pixel(pixel(p)));
}

INSTANTIATE_TEST_SUITE_P(Controls, FocusRingShows, ::testing::ValuesIn(kRings), rows::ByLabel());

// The screen's heading stands for the whole screen: the ring runs just inside its edge, and
// moves to the next screen's heading when a key opens it.
TEST(FocusRingOnAScreen, RunsInsideTheEdgeAndGoesOnWithTheKeyboard) {
    ReaderApp t;
    tl::Accessibility &a11y = t.app().rt().stage().accessibility();
    tl::StageView &view = t.app().rt().stage().view();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&view, Qt::Key_Tab);
        t.wait(ReaderApp::kSettleMs);
    }
    // Menu, Enter: the menu drops; Tab into it, Enter on a section: its screen, its heading.
    QTest::keyClick(&view, Qt::Key_Backtab);
    QTest::keyClick(&view, Qt::Key_Backtab);
    t.wait(ReaderApp::kSettleMs);
    ASSERT_EQ(t.focusedName(), QStringLiteral("Menu"));
    QTest::keyClick(&view, Qt::Key_Return);
    t.wait(ReaderApp::kSettleMs);
    QTest::keyClick(&view, Qt::Key_Tab);
    QTest::keyClick(&view, Qt::Key_Tab);
    t.wait(ReaderApp::kSettleMs);
    ASSERT_EQ(t.focusedName(), u("Catálogo"));
    QTest::keyClick(&view, Qt::Key_Return);
    t.wait(ReaderApp::kSettleMs);
    ASSERT_EQ(t.scene(), QStringLiteral("catalogo"));
    ASSERT_EQ(t.focusedName(), u("Catálogo"));
    const tl::FocusRing *ring = a11y.focusRing();
    ASSERT_NE(ring, nullptr);
    const QRectF screen = t.app().rt().stage().shownArea();
    EXPECT_TRUE(screen.contains(ring->mapRectToScene(ring->boundingRect())));
    EXPECT_GT(ring->target().width(), screen.width() * 0.9);
}

} // namespace
