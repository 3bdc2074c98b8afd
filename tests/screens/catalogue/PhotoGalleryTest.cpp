#include "platform/DisplayObject.h"
#include "tests/screens/catalogue/CatalogueHarness.h"
#include "tests/support/RowName.h"

#include <QGraphicsItem>
#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

// Where an object shows on screen: its bounds cut by every clipping parent.
QRectF shownRect(const tl::DisplayObject *object) {
    QRectF r = object->sceneBoundingRect();
    for (const QGraphicsItem *a = object->parentItem(); a; a = a->parentItem()) {
        if (a->flags() & QGraphicsItem::ItemClipsChildrenToShape)
            r &= a->sceneBoundingRect();
    }
    return r;
}

struct Photo {
    const char *label;
    const char *page;
    int k;
    const char *file;
};

class GalleryPhoto : public ::testing::TestWithParam<Photo> {
protected:
    // Opens the page and releases thumbnail k.
    static void open(CatalogueHarness &t, const Photo &p) {
        t.go(QString::fromLatin1(p.page));
        t.bringIntoView(QStringLiteral("grid"), t.thumbnail(p.k));
        t.tap(t.thumbnail(p.k));
        t.wait(CatalogueHarness::kSettleMs);
    }
};

TEST_P(GalleryPhoto, ShowsThePhotographOverTheWholeScreenAndLeadsBack) {
    const Photo p = GetParam();
    CatalogueHarness t;
    open(t, p);
    ASSERT_EQ(t.scene(), QStringLiteral("fotografias"));

    const tl::DisplayObject *photo = t.find(QStringLiteral("photo"));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->file(), QString::fromLatin1(p.file));
    EXPECT_EQ(photo->sceneBoundingRect(), QRectF(0, 0, t.W(), t.H()));

    const tl::DisplayObject *back = t.find(QStringLiteral("back"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->file(), QStringLiteral("botoes/back2.png"));
    const QPointF c = CatalogueHarness::centreOf(back);
    EXPECT_NEAR(c.x(), 0.94 * t.W(), 1e-6);
    EXPECT_NEAR(c.y(), 0.06 * t.W(), 1e-6);
    EXPECT_NEAR(back->sceneBoundingRect().width(), 0.1 * t.W(), 1e-6);

    t.tap(back);
    EXPECT_EQ(t.scene(), QString::fromLatin1(p.page));
}

// The photograph takes the touches: the frame's controls beneath it (home button, language
// toggles, the open section menu) see none, so a tap on the photograph does nothing; the back
// button is the only control.
TEST_P(GalleryPhoto, TheFrameBeneathThePhotographTakesNoTouch) {
    const Photo p = GetParam();
    CatalogueHarness t;
    t.enterCatalogueFromHome(); // the section menu open, as it stands on every screen after home
    t.tapEnglish();
    open(t, p);
    ASSERT_EQ(t.scene(), QStringLiteral("fotografias"));
    ASSERT_TRUE(t.state().english());
    for (const char *name :
         {"home", "linguapt", "linguaen", "historia", "catalogo", "drovels", "noticias"}) {
        const tl::DisplayObject *control = t.find(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        const QRectF r = control->sceneBoundingRect();
        // Where the back button leaves the control free (it covers part of the English toggle).
        const tl::DisplayObject *back = t.find(QStringLiteral("back"));
        QPointF at = r.center();
        if (back->sceneBoundingRect().contains(at))
            at = QPointF(r.left() + 1, r.bottom() - 1);
        t.tap(at.x(), at.y());
        t.wait(CatalogueHarness::kSettleMs);
        EXPECT_EQ(t.scene(), QStringLiteral("fotografias")) << name;
        EXPECT_TRUE(t.state().english()) << name;
        EXPECT_EQ(t.find(QStringLiteral("photo"))->file(), QString::fromLatin1(p.file)) << name;
    }
    t.tap(t.find(QStringLiteral("back")));
    t.wait(CatalogueHarness::kSettleMs);
    EXPECT_EQ(t.scene(), QString::fromLatin1(p.page));
}

// The frame is drawn first and the photograph covers the whole content area above it: of
// everything on screen only the photograph and its back button stand above the frame.
TEST_P(GalleryPhoto, NothingOfTheFrameShows) {
    const Photo p = GetParam();
    CatalogueHarness t;
    t.enterCatalogueFromHome(); // the section menu open, as it stands on every screen after home
    open(t, p);
    ASSERT_EQ(t.scene(), QStringLiteral("fotografias"));

    const QList<tl::DisplayObject *> all = t.objects();
    const qsizetype photo = all.indexOf(t.find(QStringLiteral("photo")));
    ASSERT_GE(photo, 0);
    const QRectF covered(0, 0, t.W(), t.H());
    QStringList frame;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString name = all[i]->name();
        if (i < photo) {
            frame << name;
            // Beneath the photograph, and nowhere outside it on screen.
            const QRectF r = shownRect(all[i]);
            EXPECT_TRUE(r.isEmpty() || covered.contains(r) || !covered.intersects(r))
                << name.toStdString();
        } else if (i > photo) {
            EXPECT_EQ(name, QStringLiteral("back"));
        }
    }
    EXPECT_TRUE(frame.contains(QStringLiteral("home")));
    EXPECT_TRUE(frame.contains(QStringLiteral("panel")));
    EXPECT_TRUE(frame.contains(QStringLiteral("linguaen")));
}

INSTANTIATE_TEST_SUITE_P(
    catalogue, GalleryPhoto,
    ::testing::Values(Photo{"model71third", "go71", 3, "imagens/catalogo/71/3.jpg"},
                      Photo{"model92second", "go92", 2, "imagens/catalogo/92/2.jpg"},
                      Photo{"model10eighth", "go10", 8, "imagens/catalogo/10/8.jpg"}),
    rows::ByLabel());

} // namespace
