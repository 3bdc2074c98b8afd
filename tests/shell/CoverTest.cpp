#include "platform/DisplayObject.h"
#include "platform/SceneManager.h"
#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"

#include <QGraphicsItem>
#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

struct Covered {
    const char *label;
    const char *scene;
    const char *cover; // the picture over the whole screen
    bool frameTouched; // the frame's controls beneath it still take touches
};

bool draws(const tl::DisplayObject *object) {
    return !(object->flags() & QGraphicsItem::ItemHasNoContents);
}

bool drawsItself(const tl::DisplayObject *object) {
    using Kind = tl::DisplayObject::Kind;
    return object->kind() != Kind::Group && object->kind() != Kind::Container;
}

class CoveredFrame : public ::testing::TestWithParam<Covered> {};

// Under a picture that covers the whole screen nothing of the frame or the section menu is
// drawn; beneath the article's backdrop its controls still take touches, beneath the gallery's
// photograph they do not; the screen after it draws its frame and menu.
TEST_P(CoveredFrame, IsNotDrawn) {
    const Covered c = GetParam();
    TestApp t;
    t.tap(t.find(QStringLiteral("home"))); // the menu open, as on every screen after home
    t.wait(300);
    t.state().go = 71;
    t.state().pic = 2;
    t.go(QString::fromLatin1(c.scene));

    const QList<tl::DisplayObject *> all = t.objects();
    const qsizetype cover = all.indexOf(t.find(QString::fromLatin1(c.cover)));
    ASSERT_GT(cover, 0);
    EXPECT_TRUE(draws(all[cover]));
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (drawsItself(all[i])) {
            EXPECT_EQ(draws(all[i]), i >= cover) << all[i]->name().toStdString();
        }
    }

    // Beneath the article's backdrop, the Portuguese toggle still switches (the English one
    // lies under the back button); the gallery's photograph takes the touches itself.
    const int builds = t.app().rt().scenes().buildCount();
    t.state().idio = 2;
    t.tap(t.find(QStringLiteral("linguapt")));
    t.wait(600);
    EXPECT_EQ(t.state().idio, c.frameTouched ? 1 : 2);
    EXPECT_EQ(t.app().rt().scenes().buildCount(), builds + (c.frameTouched ? 1 : 0));
    EXPECT_EQ(t.scene(), QString::fromLatin1(c.scene));

    t.tap(t.find(QStringLiteral("historia"))); // the section button, under the picture too
    if (!c.frameTouched) {
        EXPECT_EQ(t.scene(), QString::fromLatin1(c.scene));
        t.tap(t.find(QStringLiteral("back")));
    }
    ASSERT_EQ(t.scene(), QString::fromLatin1(c.frameTouched ? "historia" : "go71"));
    for (const tl::DisplayObject *object : t.objects()) {
        if (drawsItself(object)) {
            EXPECT_TRUE(draws(object)) << object->name().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, CoveredFrame,
                         ::testing::Values(Covered{"article", "news1", "backdrop", true},
                                           Covered{"gallery", "fotografias", "photo", false}),
                         rows::ByLabel());

} // namespace
