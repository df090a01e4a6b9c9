/*
 * Plays the strengthening screen by taps and button presses against the replies of gems.json and
 * compares what it shows, stores and sends. Each test opens the screen with openMenu, acts on a
 * piece, and then reads labels, the piece's own fields, g_iDaoBi or the list of sent requests. The
 * coin balance is a global that the fixture sets to 1000, so the amounts within a test build on
 * one another. Successive attempts on one piece get different replies, which makes their order
 * part of the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "game/core/app/GameGlobals.h"
#include "game/items/gems/CEnchantMenu.h"
#include "game/items/model/widgets/CItemLabel.h"
#include "tests/game/items/gems/GemsFixture.h"

namespace {

using engine::Point;

class EnchantMenuTest : public gemstest::GemsTest {
protected:
    // The server script has to be in place before the screen is created, because open() waits
    // until the screen reports its data.
    CEnchantMenu* openMenu() {
        useServer("gems.json");
        CEnchantMenu* menu = open<CEnchantMenu>();
        EXPECT_TRUE(settle());
        return menu;
    }
    void choose(CEnchantMenu* menu, int i) { tap(menu->pieces()[static_cast<size_t>(i)]->getPosition()); }
    // Presses the button and waits for the answer and its animation.
    void attempt(CEnchantMenu* menu) {
        // A failed ASSERT here leaves only this helper; the calling test goes on with its own
        // checks.
        menu->getButton()->activate();
        frame();
        ASSERT_TRUE(settle());
        run(1.5);
    }
    size_t attempts() {
        size_t n = 0;
        // The trailing "&id=" keeps the opening request out of the count:
        // "ct=info&ac=strengthen&usersn=10001" ends before it, an attempt with "&id=9301" has it.
        for (const std::string& target : sent())
            if (target.find("ac=strengthen&usersn=10001&id=") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(EnchantMenuTest, ShowsThePieceNowAndAfterOneMoreLevel) {
    CEnchantMenu* menu = openMenu();
    EXPECT_EQ(sent(), (std::vector<std::string>{"/?ct=info&ac=strengthen&usersn=10001"}));
    ASSERT_EQ(menu->pieces().size(), 3u);
    EXPECT_EQ(menu->pieces()[1]->getPosition(), Point(691, 510));
    // Index 4 lies 93 left of piece 1 and 99 lower, so the grid starts a new row after four
    // pieces.
    EXPECT_EQ(CEnchantMenu::pieceHome(4), Point(598, 411));
    EXPECT_EQ(menu->pieces()[1]->m_owner, "关羽");
    EXPECT_EQ(menu->getSelected(), 0);
    EXPECT_EQ(text(menu->getNameLabel()), "铁剑");
    EXPECT_EQ(menu->getNameLabel()->getColor(), engine::Color3B(0, 255, 255));
    EXPECT_EQ(text(menu->getLevelLabel()), "2星");
    EXPECT_EQ(text(menu->getNextLevelLabel()), "3星");
    EXPECT_EQ(text(menu->getStatCaption(0)), "攻击");
    EXPECT_EQ(text(menu->getStatCaption(3)), "命中");
    EXPECT_EQ(text(menu->getStatValue(0)), "50");
    EXPECT_EQ(text(menu->getNextValue(0)), "60");
    EXPECT_EQ(menu->getNextValue(0)->getColor(), engine::Color3B(10, 240, 10));
    EXPECT_EQ(text(menu->getCostLabel()), "100 刀币");
    EXPECT_EQ(text(menu->getRateLabel()), "80%");
    EXPECT_EQ(text(menu->getCoinLabel()), "1000刀币");

    // At the highest level: nothing more to gain, nothing sent.
    choose(menu, 1);
    EXPECT_EQ(text(menu->getNextLevelLabel()), "已是最高等级");
    EXPECT_EQ(menu->getNextLevelLabel()->getPosition(), Point(376, 334));
    EXPECT_EQ(text(menu->getNextValue(0)), "40");
    EXPECT_EQ(text(menu->getCostLabel()), "0 刀币");
    EXPECT_EQ(text(menu->getRateLabel()), "0%");
    attempt(menu);
    EXPECT_EQ(attempts(), 0u);
    EXPECT_TRUE(menu->isReady());
    EXPECT_TRUE(menu->isIdle());
}

TEST_F(EnchantMenuTest, RepliesTwoHundredTwoHundredOneAndFourHundredFive) {
    CEnchantMenu* menu = openMenu();
    attempt(menu);
    EXPECT_EQ(sent().back(), "/?ct=edit&ac=strengthen&usersn=10001&id=9301");
    // Success: the old cost is paid, the level and the values move on.
    EXPECT_EQ(g_iDaoBi, 900);
    // A reference to the live label, so the checks after the later attempts read the same piece
    // again. The former preview of 60 is now the value, and 70 the new preview.
    const CItemLabel& piece = *menu->pieces()[0];
    EXPECT_EQ(piece.m_level, 3);
    EXPECT_EQ(piece.m_stat1, 60);
    EXPECT_EQ(piece.m_nextStat1, 70);
    EXPECT_EQ(piece.m_cost, 120);
    EXPECT_EQ(piece.m_rate, 70);
    EXPECT_EQ(piece.m_pLevelLabel->getString(), "+3");
    EXPECT_EQ(text(menu->getLevelLabel()), "3星");
    EXPECT_EQ(text(menu->getCostLabel()), "120 刀币");
    EXPECT_EQ(text(menu->getCoinLabel()), "900刀币");
    EXPECT_TRUE(menu->isIdle());

    // 201: failed, the coins are spent.
    attempt(menu);
    // The failed attempt costs the price of level 3, not the first one: 900 - 120 = 780.
    EXPECT_EQ(g_iDaoBi, 780);
    EXPECT_EQ(piece.m_level, 3);
    EXPECT_EQ(text(menu->getCoinLabel()), "780刀币");
    EXPECT_TRUE(menu->isIdle());

    // 405: failed, nothing spent.
    attempt(menu);
    EXPECT_EQ(g_iDaoBi, 780);
    EXPECT_EQ(piece.m_level, 3);
    EXPECT_EQ(attempts(), 3u);
    EXPECT_TRUE(menu->isIdle());
}

TEST_F(EnchantMenuTest, TheAnswerGoesToThePieceItWasAskedFor) {
    CEnchantMenu* menu = openMenu();
    menu->getButton()->activate();
    // The tap comes before the frame that lets the answer in, so the selection changes while the
    // request for piece 0 is still out.
    choose(menu, 2);
    EXPECT_EQ(menu->getSelected(), 2);
    frame();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().back(), "/?ct=edit&ac=strengthen&usersn=10001&id=9301");
    EXPECT_EQ(menu->pieces()[0]->m_level, 3);
    EXPECT_EQ(menu->pieces()[2]->m_level, 1);
    EXPECT_EQ(menu->pieces()[2]->m_stat1, 30);
    EXPECT_EQ(text(menu->getLevelLabel()), "1星") << "the chosen piece stays shown";
    // Piece 0's cost was paid, 1000 - 100, not the 300 of the piece now selected.
    EXPECT_EQ(g_iDaoBi, 900);
}

TEST_F(EnchantMenuTest, CoinsAgainstTheCost) {
    CEnchantMenu* menu = openMenu();
    choose(menu, 2);
    EXPECT_EQ(text(menu->getCostLabel()), "300 刀币");
    // One coin short of the 300 needed, the nearest balance that must be turned down without a
    // request.
    g_iDaoBi = 299;
    menu->getButton()->activate();
    EXPECT_TRUE(menu->isIdle());
    run(0.25);
    // Opacity is read a quarter of a second in, while the tip is showing; settle() comes after it.
    EXPECT_GT(menu->getCoinTip()->getOpacity(), 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(attempts(), 0u);
    // Exactly the cost is enough; this one is refused by the server, and the
    // button works again afterwards.
    g_iDaoBi = 300;
    attempt(menu);
    EXPECT_EQ(sent().back(), "/?ct=edit&ac=strengthen&usersn=10001&id=9303");
    EXPECT_EQ(g_iDaoBi, 300);
    EXPECT_TRUE(menu->isIdle());
    EXPECT_TRUE(menu->isReady());
}

}  // namespace
