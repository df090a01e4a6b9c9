/*
 * Plays the gem inlay screen through taps on pieces, sockets and gem stacks, with gems.json giving
 * the server's answers. A touched gem is first staged: it leaves its stack and waits in a socket
 * of the chosen piece, and only the inlay button sends the staged gems, all in one request. The
 * tests follow a gem along that path and back, since touching the socket again or choosing another
 * piece returns it to its stack. Taking out a gem that is already inlaid goes through the shared
 * confirmation box instead. Stack counts, staged ids and the piece's socket fields must agree
 * after each step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Scene.h"
#include "game/items/gems/CCombineMenu.h"
#include "game/items/gems/CMosaicMenu.h"
#include "game/items/model/widgets/CGem.h"
#include "game/items/model/widgets/CGemItem.h"
#include "game/items/model/widgets/CItemLabel.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "tests/game/items/gems/GemsFixture.h"

namespace {

using engine::Point;

class MosaicMenuTest : public gemstest::GemsTest {
protected:
    CMosaicMenu* openMenu() {
        useServer("gems.json");
        CMosaicMenu* menu = open<CMosaicMenu>();
        EXPECT_TRUE(settle());
        return menu;
    }
    // Looks the stack up afresh on each call, because a stack whose last gem is staged disappears
    // from the list. Null therefore means that no gem of this kind and quality is left.
    static CGemItem* stack(CMosaicMenu* menu, int kind, int quality) {
        for (CGemItem* s : menu->stacks())
            if (s->m_kind == kind && s->m_quality == quality) return s;
        return nullptr;
    }
    void touchStack(CMosaicMenu* menu, int kind, int quality) {
        CGemItem* s = stack(menu, kind, quality);
        ASSERT_NE(s, nullptr) << kind << "/" << quality;
        // The tap is offset from the stack's position to land inside it, whereas pieces are tapped
        // at their position itself.
        tap(s->getPosition() + Point(38, 39));
    }
    void touchSocket(int s) { tap(CMosaicMenu::kSocketPoints[s]); }
    void choosePiece(CMosaicMenu* menu, int i) { tap(menu->pieces()[static_cast<size_t>(i)]->getPosition()); }
    // The texture's cache key stands for the picture. A missing sprite or texture gives an empty
    // string, in which shows() finds no name.
    static std::string picture(CMosaicMenu* menu, int s) {
        engine::Sprite* sprite = menu->getSocketPicture(s);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : std::string();
    }
    static bool shows(CMosaicMenu* menu, int s, const std::string& name) {
        return picture(menu, s).find(name) != std::string::npos;
    }
    // Gem ids by socket with 0 for an empty one, the same form in which the inlay request lists
    // them as bid1 to bid3.
    static std::vector<int> staged(CMosaicMenu* menu) {
        std::vector<int> ids;
        for (int s = 0; s < 3; ++s) ids.push_back(menu->getStaged(s) ? menu->getStaged(s)->m_id : 0);
        return ids;
    }
};

TEST_F(MosaicMenuTest, PiecesThenGemsAndPieceZeroShown) {
    CMosaicMenu* menu = openMenu();
    EXPECT_EQ(sent(),
              (std::vector<std::string>{"/?ct=info&ac=equipment&usersn=10001&=1", "/?ct=info&ac=bs&usersn=10001"}));
    ASSERT_EQ(menu->pieces().size(), 3u);
    EXPECT_EQ(menu->pieces()[0]->getPosition(), Point(598, 510));
    EXPECT_EQ(menu->pieces()[2]->getPosition(), Point(784, 510));
    // Index 16 has the height of index 0 and lies 464 further right, so the seventeenth piece
    // opens a new page beside the first.
    EXPECT_EQ(CMosaicMenu::pieceHome(16), Point(1062, 510));
    EXPECT_EQ(menu->pieces()[1]->m_owner, "关羽");
    EXPECT_EQ(menu->pieces()[0]->m_owner, "");
    ASSERT_EQ(menu->stacks().size(), 5u);
    EXPECT_EQ(menu->stacks()[4]->getPosition(), Point(400, 471));
    EXPECT_EQ(menu->getSelectedPiece(), 0);
    EXPECT_EQ(text(menu->getNameLabel()), "铁剑");
    // Sockets 0 and 1 share a picture and socket 2 has another: the first two take gems of kind
    // 16, the third takes kind 19, as the staging test shows.
    EXPECT_TRUE(shows(menu, 0, "BaoShiKuangHong.png"));
    EXPECT_TRUE(shows(menu, 1, "BaoShiKuangHong.png"));
    EXPECT_TRUE(shows(menu, 2, "BaoShiKuangZi.png"));
    for (int s = 0; s < 3; ++s) EXPECT_FALSE(menu->getFillMark(s)->isVisible()) << s;

    // The armour shows its inlaid gem, the robe has no sockets.
    choosePiece(menu, 1);
    EXPECT_TRUE(shows(menu, 0, "icon_gem_171.png"));
    EXPECT_TRUE(menu->getFillMark(0)->isVisible());
    choosePiece(menu, 2);
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(shows(menu, s, "WuBaoShiKuang.png")) << s;
    touchSocket(0);
    // The stack of kind 16 fits the sword, so it is the robe's lack of sockets that keeps the gem
    // from being staged.
    touchStack(menu, 16, 1);
    EXPECT_EQ(staged(menu), (std::vector<int>{0, 0, 0}));
}

TEST_F(MosaicMenuTest, StagesIntoTheFirstMatchingSocketsAndInlaysThemTogether) {
    CMosaicMenu* menu = openMenu();
    // Selecting socket 1 does not steer the gem: it still goes to index 0, the first free socket
    // of its kind.
    touchSocket(1);
    EXPECT_EQ(menu->getSelectedSocket(), 1);
    EXPECT_TRUE(menu->getSocketMark()->isVisible());
    touchStack(menu, 16, 1);
    EXPECT_EQ(staged(menu), (std::vector<int>{301, 0, 0})) << "socket 1 is the first of the kind";
    touchStack(menu, 16, 1);
    // The third touch finds both sockets for kind 16 taken and changes nothing, so the stack of 5
    // has lost two gems, not three.
    touchStack(menu, 16, 1);
    EXPECT_EQ(staged(menu), (std::vector<int>{301, 301, 0}));
    EXPECT_EQ(stack(menu, 16, 1)->m_count, 3);
    touchStack(menu, 19, 1);
    EXPECT_EQ(staged(menu), (std::vector<int>{301, 301, 305}));
    // The one gem of this stack is staged, so the stack itself goes and five become four.
    EXPECT_EQ(stack(menu, 19, 1), nullptr);
    EXPECT_EQ(menu->stacks().size(), 4u);

    menu->getInlayButton()->activate();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().back(), "/?ct=edit&ac=zb_bs&usersn=10001&zid=9201&bid1=301&bid2=301&bid3=305");
    const CItemLabel& piece = *menu->pieces()[0];
    // Quality above 0 marks a filled socket. The staged gems have moved into the piece's fields,
    // so the staging places are empty again.
    EXPECT_EQ(piece.m_socketQuality[0], 1);
    EXPECT_EQ(piece.m_socketQuality[2], 1);
    EXPECT_EQ(piece.m_socketKind[2], 19);
    EXPECT_TRUE(shows(menu, 0, "icon_gem_161.png"));
    EXPECT_TRUE(menu->getFillMark(2)->isVisible());
    EXPECT_EQ(staged(menu), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(menu->getSelectedSocket(), -1);
    run(0.5);
    EXPECT_TRUE(menu->isReady());
    // Nothing staged: nothing sent.
    const size_t before = sent().size();
    menu->getInlayButton()->activate();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().size(), before);
    EXPECT_TRUE(menu->isReady());
}

TEST_F(MosaicMenuTest, StagedGemsGoBack) {
    CMosaicMenu* menu = openMenu();
    touchSocket(0);
    touchStack(menu, 16, 1);
    touchStack(menu, 16, 1);
    // The selected socket's staged gem goes back when its socket is touched.
    touchSocket(0);
    // Socket 1 keeps its gem when socket 0 is emptied; nothing moves up. The stack stands at 5 - 2
    // + 1 = 4.
    EXPECT_EQ(staged(menu), (std::vector<int>{0, 301, 0}));
    EXPECT_EQ(stack(menu, 16, 1)->m_count, 4);
    // Another piece takes the rest back.
    choosePiece(menu, 1);
    EXPECT_EQ(staged(menu), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(stack(menu, 16, 1)->m_count, 5);
}

TEST_F(MosaicMenuTest, RemovalAfterConfirmation) {
    CMosaicMenu* menu = openMenu();
    choosePiece(menu, 1);
    touchSocket(0);
    // The first touch selects the filled socket; the second, on the socket already selected, asks
    // whether to remove its gem.
    touchSocket(0);
    myPopUpMenu* box = myPopUpMenu::getInstance();
    ASSERT_TRUE(messageShown("是否确定移除宝石"));
    EXPECT_EQ(box->getKind(), myPopUpMenu::kKindRemoveGem);
    EXPECT_EQ(box->getTarget(), static_cast<void*>(menu));
    // Counted from 1, as in the request's which=1, while the socket index is 0. With no removal
    // under way the value is -1.
    EXPECT_EQ(menu->getRemovingSocket(), 1);
    box->confirm(nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().back(), "/?ct=edit&ac=zb_unbs&usersn=10001&zid=9202&which=1");
    EXPECT_EQ(stack(menu, 17, 1)->m_count, 4);
    EXPECT_EQ(menu->pieces()[1]->m_socketQuality[0], 0);
    // Removal clears the quality but keeps the kind, so the socket still knows which gems fit and
    // goes back to its empty frame.
    EXPECT_EQ(menu->pieces()[1]->m_socketKind[0], 17);
    EXPECT_TRUE(shows(menu, 0, "BaoShiKuangLv.png"));
    EXPECT_FALSE(menu->getFillMark(0)->isVisible());
    EXPECT_EQ(menu->getRemovingSocket(), -1);
}

TEST_F(MosaicMenuTest, ARefusedInlayLeavesTheScreenUsable) {
    CMosaicMenu* menu = openMenu();
    choosePiece(menu, 1);
    touchSocket(0);
    // The armour's first socket already holds a gem, yet another of its kind can be staged there;
    // the server decides whether it goes in.
    touchStack(menu, 17, 1);
    menu->getInlayButton()->activate();
    EXPECT_TRUE(menu->isBusy());
    // While it is under way the piece stays chosen.
    choosePiece(menu, 0);
    EXPECT_EQ(menu->getSelectedPiece(), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().back(), "/?ct=edit&ac=zb_bs&usersn=10001&zid=9202&bid1=303&bid2=0&bid3=0");
    EXPECT_TRUE(menu->isReady());
    EXPECT_FALSE(menu->isBusy());
    EXPECT_EQ(menu->pieces()[1]->m_socketQuality[0], 1);
    ASSERT_FALSE(warningsOn(m_scene).empty()) << "the server's refusal is shown";
    // The warnings are taken away first, so that the next tap meets the screen alone.
    for (DDWarningMenu* warning : warningsOn(m_scene)) warning->removeFromParentAndCleanup(true);
    choosePiece(menu, 0);
    EXPECT_EQ(menu->getSelectedPiece(), 0);
    // Choosing another piece has put the refused gem back, which brings the stack to its full 3.
    EXPECT_EQ(stack(menu, 17, 1)->m_count, 3);
}

TEST_F(MosaicMenuTest, CombineTabOpensTheCombiningScreen) {
    CMosaicMenu* menu = openMenu();
    menu->getCombineTab()->activate();
    // The screen stops being ready at once, while the new scene is looked for one frame later.
    EXPECT_FALSE(menu->isReady());
    frame();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<CCombineMenu*>(running->getChildren().front()), nullptr);
}

}  // namespace
