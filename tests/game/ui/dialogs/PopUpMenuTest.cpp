/*
 * Checks the shared pop-up box: which confirm call its OK button makes for each kind, how it
 * closes, where its buttons stand and how it blocks the screen beneath. Small subclasses of real
 * screens append a word to g_calls when confirmed, so a test opens the box with a target and a
 * kind, taps at fixed points and compares the list. One instance of the box serves all the tests,
 * so a test should end with it off the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "game/battle/campaign/StageMenu.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/items/equipment/CEquipmentInfomation.h"
#include "game/items/gems/CMosaicMenu.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "tests/game/ui/UiFixture.h"

using engine::Point;

namespace {

// Confirming screens that only count their calls.
std::vector<std::string> g_calls;

struct SellPanel : CEquipmentInfomation {
    void doConfirm() override { g_calls.push_back("sell"); }
};
struct Castle : CMyCastle {
    void doConfirm() override { g_calls.push_back("leave"); }
};
struct Inlay : CMosaicMenu {
    void doConfirm() override { g_calls.push_back("remove gem"); }
};
struct Stages : StageMenu {
    void doUseSweepToken() override { g_calls.push_back("sweep token"); }
};

// World position of the node's anchor point. The offsets and scales of its parents are included,
// so it compares directly with tap points.
Point worldOf(const engine::Node* node) { return node->convertToWorldSpaceAR(Point(0, 0)); }

class PopUpMenuTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        uitest::UiFixture::SetUp();
        g_calls.clear();
    }
    void TearDown() override {
        // Gives up the reference each screen got from new in target(); until then the list keeps
        // the screens alive.
        for (engine::Ref* target : m_targets) target->release();
        uitest::UiFixture::TearDown();
    }
    // Makes a screen by its constructor alone, without create or init, and keeps it until TearDown
    // because the box is handed a bare pointer.
    template <class T>
    T* target() {
        T* screen = new T();
        m_targets.push_back(screen);
        return screen;
    }
    static myPopUpMenu* box() { return myPopUpMenu::getInstance(); }

    std::vector<engine::Ref*> m_targets;
};

TEST_F(PopUpMenuTest, OkCallsTheConfirmOfItsKindThenCloses) {
    struct Case {
        int kind;
        const char* call;  // null: nothing to call
    };
    const Case cases[] = {{myPopUpMenu::kKindMessage, nullptr},    {myPopUpMenu::kKindSellEquipment, "sell"},
                          {myPopUpMenu::kKindLeaveGame, "leave"},  {myPopUpMenu::kKindRemoveGem, "remove gem"},
                          {myPopUpMenu::kKindNewVersion, nullptr}, {myPopUpMenu::kKindSweepToken, "sweep token"}};
    // The kind is the index here, and void* drops the type, so entry n must be of the class that
    // kind n expects. Kind 1, for example, gets the SellPanel and must answer "sell".
    void* targets[] = {target<Stages>(), target<SellPanel>(), target<Castle>(),
                       target<Inlay>(),  target<Stages>(),    target<Stages>()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        g_calls.clear();
        box()->popUpMenu(targets[c.kind], 2, c.kind);
        box()->setWarningString("是否退出游戏？");
        EXPECT_EQ(box()->getParent(), scene());
        EXPECT_EQ(box()->getLabel()->getString(), "是否退出游戏？");
        tapAt(380, 300);
        EXPECT_EQ(g_calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
        EXPECT_EQ(box()->getParent(), nullptr);
    }
}

TEST_F(PopUpMenuTest, WithoutATargetOkOnlyCloses) {
    for (int kind : {myPopUpMenu::kKindSellEquipment, myPopUpMenu::kKindLeaveGame, myPopUpMenu::kKindRemoveGem,
                     myPopUpMenu::kKindSweepToken}) {
        SCOPED_TRACE(kind);
        box()->popUpMenu(nullptr, 1, kind);
        tapAt(480, 300);
        EXPECT_TRUE(g_calls.empty());
        EXPECT_EQ(box()->getParent(), nullptr);
    }
}

TEST_F(PopUpMenuTest, ReopenedAsPlainMessageOkOnlyCloses) {
    Stages* stages = target<Stages>();
    box()->popUpMenu(stages, 2, myPopUpMenu::kKindSweepToken);
    // Same target, opened again without closing first: the new kind must replace the old one, or
    // OK would still make the token call. The child count of 1 shows that the box was not added
    // twice.
    box()->popUpMenu(stages, 1, myPopUpMenu::kKindMessage);
    EXPECT_EQ(box()->getKind(), myPopUpMenu::kKindMessage);
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    tapAt(480, 300);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(box()->getParent(), nullptr);
}

TEST_F(PopUpMenuTest, CancelOnlyCloses) {
    box()->popUpMenu(target<Stages>(), 2, myPopUpMenu::kKindSweepToken);
    tapAt(580, 300);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(box()->getParent(), nullptr);
}

TEST_F(PopUpMenuTest, OneOrTwoButtons) {
    struct Case {
        int buttons;
        Point ok;
        float okScale;
        bool cancelShown;
    };
    // The order 2, 1, 2 matters: the last case shows that a box once shown with one button gets
    // its smaller, shifted OK and its cancel back. Two buttons stand 100 points either side of x
    // 480, at 380 and 580.
    for (const Case& c : {Case{2, Point(380, 300), 0.9f, true}, Case{1, Point(480, 300), 1.0f, false},
                          Case{2, Point(380, 300), 0.9f, true}}) {
        SCOPED_TRACE(c.buttons);
        box()->popUpMenu(nullptr, c.buttons, myPopUpMenu::kKindMessage);
        EXPECT_EQ(box()->getButtons(), c.buttons);
        ASSERT_NE(box()->getOkItem(), nullptr);
        ASSERT_NE(box()->getCancelItem(), nullptr);
        EXPECT_EQ(worldOf(box()->getOkItem()), c.ok);
        EXPECT_FLOAT_EQ(box()->getOkItem()->getScale(), c.okScale);
        EXPECT_EQ(box()->getCancelItem()->isVisible(), c.cancelShown);
        EXPECT_EQ(worldOf(box()->getCancelItem()), Point(580, 300));
        EXPECT_FLOAT_EQ(box()->getCancelItem()->getScale(), 0.9f);
    }
    EXPECT_EQ(worldOf(box()->getBox()), Point(480, 360));
    EXPECT_EQ(box()->getBox()->getZOrder(), 120);
    EXPECT_EQ(worldOf(box()->getLabel()), Point(480, 360));
    EXPECT_EQ(box()->getLabel()->getFontName(), "Arial-BoldMT");
    EXPECT_EQ(worldOf(box()->getBackdrop()), Point(480, 320));
    EXPECT_FLOAT_EQ(box()->getBackdrop()->getScale(), 2.0f);
    EXPECT_EQ(box()->getContainer()->getZOrder(), 320);
    // No button is tapped in this test, so the shared box has to be closed by hand.
    box()->removeCover();
}

TEST_F(PopUpMenuTest, MovesToTheRunningSceneAndSwallowsTouchesThere) {
    box()->popUpMenu(nullptr, 1, myPopUpMenu::kKindMessage);
    engine::Scene* first = scene();
    ASSERT_EQ(box()->getParent(), first);

    // Next screen, with a button right under OK.
    engine::Scene* next = engine::Scene::create();
    engine::Director::getInstance()->replaceScene(next);
    // replaceScene takes effect on the next frame; before this, scene() would still give the old
    // one.
    frame();
    ASSERT_EQ(scene(), next);
    int presses = 0;
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(engine::Sprite::create("ScreenButton.png"), nullptr,
                                                                  nullptr, [&](engine::Ref*) { ++presses; });
    item->setPosition(Point(480, 300));
    engine::Menu* menu = engine::Menu::createWithItem(item);
    engine::MenuItemSprite* other = engine::MenuItemSprite::create(engine::Sprite::create("ScreenButton.png"), nullptr,
                                                                   nullptr, [&](engine::Ref*) { ++presses; });
    other->setPosition(Point(100, 100));
    menu->addChild(other);
    next->addChild(menu);

    // The box is still on the first scene here, so opening it has to move it, not just add it to a
    // second parent.
    box()->popUpMenu(target<Stages>(), 1, myPopUpMenu::kKindSweepToken);
    EXPECT_EQ(box()->getParent(), next);
    EXPECT_EQ(box()->getZOrder(), 0);
    // Lands on the other button, away from OK: the touch must neither reach that button nor close
    // the box.
    tapAt(100, 100);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(box()->getParent(), next);
    tapAt(480, 300);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(g_calls, std::vector<std::string>{"sweep token"});
    EXPECT_EQ(box()->getParent(), nullptr);
    // The same spot with the box gone: the button now answers, which shows it was live and that
    // the box had held the earlier touch.
    tapAt(480, 300);
    EXPECT_EQ(presses, 1);
}

}  // namespace
