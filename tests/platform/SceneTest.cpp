#include "platform/Circle.h"
#include "platform/Group.h"
#include "platform/ImageButton.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"
#include "tests/platform/Rig.h"
#include "tests/support/MessageRecorder.h"

#include <QPointer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const QPointF kButtonAt(160, 300);

class Scenes : public ::testing::Test {
protected:
    Scenes() {
        rig.writeImage(QStringLiteral("botoes/go.png"), {10, 10});
        // "a" has a button whose release goes to "b"; "b" has one dot.
        rig.addScene(QStringLiteral("a"), [this](ProbeScreen &screen) {
            tl::ImageButton *button =
                rig.rt().newButton(screen.view(), QStringLiteral("botoes/go.png"),
                                   QStringLiteral("botoes/go.png"), 100, 60);
            button->setPos(kButtonAt);
            button->setName(QStringLiteral("go"));
            button->setId(7);
            button->onRelease(
                [this, button, &screen](const tl::TouchEvent &) { onRelease(screen, button); });
        });
        rig.addScene(QStringLiteral("b"), [this](ProbeScreen &screen) {
            rig.rt().newCircle(screen.view(), 10)->setName(QStringLiteral("dot"));
        });
    }

    virtual void onRelease(ProbeScreen &, tl::ImageButton *) {
        scenes().gotoScene(QStringLiteral("b"));
    }

    tl::SceneManager &scenes() { return rig.rt().scenes(); }
    bool onDisplay(const QString &name) {
        for (QGraphicsItem *item : rig.rt().stage().scene().items()) {
            auto *object = dynamic_cast<tl::DisplayObject *>(item->toGraphicsObject());
            if (object && object->name() == name)
                return true;
        }
        return false;
    }

    Rig rig;
};

TEST_F(Scenes, GoBuildsTheSceneAndRemovesTheOneBefore) {
    EXPECT_TRUE(scenes().gotoScene(QStringLiteral("a")));
    rig.driver().wait(0);
    EXPECT_EQ(scenes().current(), QStringLiteral("a"));
    EXPECT_EQ(scenes().previous(), QStringLiteral("probe"));
    EXPECT_TRUE(onDisplay(QStringLiteral("go")));

    EXPECT_TRUE(scenes().gotoScene(QStringLiteral("b")));
    rig.driver().wait(0);
    EXPECT_EQ(scenes().current(), QStringLiteral("b"));
    EXPECT_EQ(scenes().previous(), QStringLiteral("a"));
    EXPECT_FALSE(onDisplay(QStringLiteral("go")));
    EXPECT_TRUE(onDisplay(QStringLiteral("dot")));
    EXPECT_EQ(scenes().screenCount(), 1);
    // The screen before goes first: each build starts from nothing.
    EXPECT_THAT(rig.sceneLog, ElementsAre("tearDown probe", "create a", "tearDown a", "create b"));
}

TEST_F(Scenes, UnknownNameSaysSoAndChangesNothing) {
    scenes().gotoScene(QStringLiteral("a"));
    rig.driver().wait(0);
    const int builds = scenes().buildCount();
    rig.sceneLog.clear();
    const MessageRecorder messages;

    EXPECT_FALSE(scenes().gotoScene(QStringLiteral("nowhere")));
    rig.driver().wait(0);

    const QList<MessageRecorder::Message> said = messages.messages();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.front().type, QtWarningMsg);
    EXPECT_EQ(said.front().category, QStringLiteral("tessaline.platform"));
    EXPECT_THAT(said.front().text.toStdString(), ::testing::HasSubstr("nowhere"));
    EXPECT_EQ(scenes().current(), QStringLiteral("a"));
    EXPECT_EQ(scenes().previous(), QStringLiteral("probe"));
    EXPECT_EQ(scenes().buildCount(), builds);
    EXPECT_TRUE(onDisplay(QStringLiteral("go")));
    EXPECT_THAT(rig.sceneLog, IsEmpty());
}

TEST_F(Scenes, RemovalTearsDownAndTakesTheContentOff) {
    scenes().gotoScene(QStringLiteral("a"));
    rig.driver().wait(0);
    QPointer<tl::Screen> screen = scenes().currentScreen();
    QPointer<tl::Group> view = screen->view();
    rig.sceneLog.clear();

    scenes().removeScene(QStringLiteral("a"));

    EXPECT_THAT(rig.sceneLog, ElementsAre("tearDown a"));
    EXPECT_FALSE(onDisplay(QStringLiteral("go")));
    EXPECT_EQ(scenes().screenCount(), 0);
    // Off the display, and held by its screen alone until the screen goes.
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(view->scene(), nullptr);
    EXPECT_EQ(view->parentItem(), nullptr);
    rig.driver().wait(0);
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(view.isNull());
    // Nothing is there to touch any more: the button would have gone to "b".
    rig.driver().tap(kButtonAt);
    EXPECT_NE(scenes().current(), QStringLiteral("b"));
}

// The release handler of a button in "a" goes to "b" and then reads its own objects.
class LeavingFromAHandler : public Scenes {
protected:
    void onRelease(ProbeScreen &screen, tl::ImageButton *button) override {
        QPointer<ProbeScreen> guard(&screen);
        QPointer<tl::ImageButton> own(button);
        Scenes::onRelease(screen, button);
        aliveInside = guard && own;
        idInside = own ? own->id() : -1;
        nameInside = guard ? guard->name() : QString();
        buttonOnDisplay = own && own->scene();
        oldScreen = guard;
        oldButton = own;
    }

    bool aliveInside = false;
    int idInside = -1;
    QString nameInside;
    bool buttonOnDisplay = true;
    QPointer<ProbeScreen> oldScreen;
    QPointer<tl::ImageButton> oldButton;
};

TEST_F(LeavingFromAHandler, OldObjectsLiveUntilTheHandlerHasReturned) {
    scenes().gotoScene(QStringLiteral("a"));
    rig.driver().wait(0);

    rig.driver().press(kButtonAt);
    rig.driver().release(kButtonAt); // the driver lets the clock flush after it

    EXPECT_TRUE(aliveInside);
    EXPECT_EQ(idInside, 7);
    EXPECT_EQ(nameInside, QStringLiteral("a"));
    EXPECT_FALSE(buttonOnDisplay);
    EXPECT_TRUE(oldScreen.isNull());
    EXPECT_TRUE(oldButton.isNull());
    EXPECT_EQ(scenes().current(), QStringLiteral("b"));
    EXPECT_TRUE(onDisplay(QStringLiteral("dot")));
}

TEST_F(Scenes, ReloadBuildsExactlyOnce) {
    scenes().gotoScene(QStringLiteral("b"));
    rig.driver().wait(0);
    QPointer<tl::DisplayObject> oldDot;
    for (QGraphicsItem *item : scenes().currentScreen()->view()->childItems())
        oldDot = dynamic_cast<tl::DisplayObject *>(item->toGraphicsObject());
    const int builds = scenes().buildCount();
    rig.sceneLog.clear();

    scenes().reload();
    rig.driver().wait(0);

    EXPECT_THAT(rig.sceneLog, ElementsAre("tearDown b", "create b"));
    EXPECT_EQ(scenes().buildCount(), builds + 1);
    EXPECT_EQ(scenes().current(), QStringLiteral("b"));
    EXPECT_EQ(scenes().previous(), QStringLiteral("probe"));
    EXPECT_TRUE(oldDot.isNull());
    EXPECT_EQ(scenes().currentScreen()->view()->childItems().size(), 1);
    EXPECT_TRUE(onDisplay(QStringLiteral("dot")));
}

} // namespace
