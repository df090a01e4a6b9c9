/*
 * Checks the list of arena opponents: what a user_list reply turns into, how the rows are placed
 * and scrolled, and what a challenge does. list() picks the user, shows the menu and runs until
 * the reply is handled, so the tests start from a finished list; the user's id selects the
 * server's reply. Remaining fights, prestige and the chosen opponent are shared with the fight
 * screen through globals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/castle/arena/CPKScene.h"
#include "game/castle/arena/CPKSelectLabel.h"
#include "game/castle/arena/CPKSelectMenu.h"
#include "tests/game/castle/arena/ArenaFixture.h"

namespace arenatest {
namespace {

using engine::Point;

class CPKSelectMenuTest : public ArenaTest {
protected:
    CPKSelectMenu* list(const char* user) {
        // Set before the menu is made, since the request carries this id.
        setGlobalText(g_szUserID, user);
        CPKSelectMenu* menu = show(CPKSelectMenu::create());
        EXPECT_TRUE(flush());
        frame();
        return menu;
    }

    static int icons(const CPKSelectLabel* row) {
        int n = 0;
        // Places without a fighter hold null, so the array's length says nothing about the icons
        // shown.
        for (const engine::Sprite* icon : row->getIcons()) n += icon ? 1 : 0;
        return n;
    }
};

TEST_F(CPKSelectMenuTest, RowsOfTheFixtureReply) {
    g_iPKMax = 10;
    g_iShengWang = 260;
    CPKSelectMenu* menu = list("10001");
    ASSERT_EQ(seen("info", "user_list").size(), 1u);
    EXPECT_EQ(seen("info", "user_list")[0].target, "/?ct=info&ac=user_list&usersn=10001");
    EXPECT_EQ(menu->getLoadingLabel(), nullptr);
    EXPECT_EQ(g_iPKRemain, 4);
    // The 4 came with the reply, the 10 is g_iPKMax set above.
    EXPECT_EQ(menu->getFightsLabel()->getString(), "4/10");
    EXPECT_EQ(menu->getPrestigeLabel()->getString(), "260");

    const auto& rows = menu->getRows();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0]->getName(), "孙膑");
    EXPECT_EQ(rows[0]->getOpponentID(), 501);
    EXPECT_EQ(rows[0]->getFirstLabel()->getString(), "等级 12");
    EXPECT_FALSE(rows[0]->getSecondLabel()->isVisible());
    EXPECT_EQ(rows[0]->getVipLabel()->getString(), "VIP 2");
    EXPECT_EQ(icons(rows[0]), 3);
    // "0,7470,0,0,7471": the second and fifth places.
    const auto& second = rows[1]->getIcons();
    EXPECT_EQ(second[0], nullptr);
    ASSERT_NE(second[1], nullptr);
    // Places are 49 apart: the second at 83, the fifth at 83 + 3 * 49 = 230.
    EXPECT_EQ(second[1]->getPosition(), Point(83, 34));
    EXPECT_FLOAT_EQ(second[1]->getScale(), 0.65f);
    ASSERT_NE(second[4], nullptr);
    EXPECT_EQ(second[4]->getPosition(), Point(230, 34));
    EXPECT_EQ(icons(rows[1]), 2);
    EXPECT_EQ(icons(rows[3]), 0);  // no kinds at all

    // Two columns 116 apart, the block 2 lower a row: 10 rows start at 460.
    EXPECT_EQ(rows[0]->getPosition(), Point(244, 460));
    EXPECT_EQ(rows[1]->getPosition(), Point(714, 460));
    // Index 9 is the right column of the fifth row: 460 - 4 * 116 = -4.
    EXPECT_EQ(rows[9]->getPosition(), Point(714, -4));
}

TEST_F(CPKSelectMenuTest, NoRowAndOneRow) {
    CPKSelectMenu* none = list("10002");
    EXPECT_TRUE(none->getRows().empty());
    EXPECT_EQ(g_iPKRemain, 0);
    CPKSelectMenu* one = list("10003");
    ASSERT_EQ(one->getRows().size(), 1u);
    // The start is 480 less 2 for each row: 478 for one, 460 for ten.
    EXPECT_EQ(one->getRows()[0]->getPosition(), Point(244, 478));
}

TEST_F(CPKSelectMenuTest, TheMostRowsAReplyMakes) {
    std::string op;
    for (size_t k = 1; k <= CPKSelectMenu::kMostRows + 5; ++k) {
        if (k > 1) op += ",";
        // Ids equal the keys, so the last row's id tells which rows were kept: the first
        // kMostRows, with the five above the limit dropped.
        op += "\"" + std::to_string(k) + "\": {\"1\": \"r\", \"2\": " + std::to_string(k) + ", \"5\": \"7469\"}";
    }
    ASSERT_TRUE(server->addRules(R"([{"match": "info/user_list", "args": {"usersn": "10009"},
      "reply": {"code": "200", "id": "18", "data": {"pk": 1, "op": {)" +
                                 op + "}}}}]"));
    CPKSelectMenu* menu = list("10009");
    ASSERT_EQ(menu->getRows().size(), CPKSelectMenu::kMostRows);
    EXPECT_EQ(menu->getRows().back()->getOpponentID(), static_cast<int>(CPKSelectMenu::kMostRows));
}

TEST_F(CPKSelectMenuTest, LongTextsAreCutBetweenCharacters) {
    // 22 three-byte characters: 66 bytes, 21 of them (63 bytes) fit the name.
    std::string name;
    for (int i = 0; i < 22; ++i) name += "孙";
    // Cutting at a byte limit alone could split a character and leave broken UTF-8, so the lengths
    // kept are whole multiples of 3.
    CPKSelectLabel* row =
        CPKSelectLabel::Create(name, 1, "一二三四五六七八九十一", "", 0, "NULL", "NULL", "NULL", "NULL", "NULL");
    EXPECT_EQ(row->getName().size(), 63u);
    EXPECT_EQ(row->getFirstLabel()->getString(), "一二三四五六七八九十");  // 30 of 33 bytes
    EXPECT_EQ(row->getVipLabel(), nullptr);
}

TEST_F(CPKSelectMenuTest, ChallengeStoresTheIdOrIsRefused) {
    CPKSelectMenu* menu = list("10001");
    ASSERT_GE(menu->getRows().size(), 2u);
    // With no fight left the row refuses: the opponent id stays 0 and a message pops up.
    g_iPKRemain = 0;
    menu->getRows()[1]->transToPKMenu(nullptr);
    frame();
    EXPECT_EQ(g_iOpponentID, 0);
    EXPECT_EQ(myPopUpMenu::getInstance()->getLabel()->getString(), "今日竞技次数已用完，/n请使用演武令。");
    myPopUpMenu::getInstance()->removeCover();

    g_iPKRemain = 3;
    menu->getRows()[1]->transToPKMenu(nullptr);
    frame();
    EXPECT_EQ(g_iOpponentID, 502);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_EQ(running->getChildren()[0]->getClassName(), "CPKScene");
    // The fight screen has taken one of the 3 fights by this frame.
    EXPECT_EQ(g_iPKRemain, 2);
}

TEST_F(CPKSelectMenuTest, ScrollsOnlyWithMoreThanEightRows) {
    CPKSelectMenu* menu = list("10001");
    const auto& rows = menu->getRows();
    // Ten rows scroll: a drag of 30 moves them by 30, from 460 to 490. The mode is read before the
    // finger is lifted.
    touchDown(0, Point(480, 200));
    touchMove(0, Point(480, 230));
    EXPECT_EQ(menu->getScrollMode(), CPKSelectMenu::kScrollUp);
    EXPECT_EQ(rows[0]->getPosition(), Point(244, 490));
    touchUp(0, Point(480, 230));

    // The same drag with a single row leaves mode and position alone.
    CPKSelectMenu* one = list("10003");
    touchDown(0, Point(480, 200));
    touchMove(0, Point(480, 230));
    touchUp(0, Point(480, 230));
    EXPECT_EQ(one->getScrollMode(), CPKSelectMenu::kScrollNone);
    EXPECT_EQ(one->getRows()[0]->getPosition(), Point(244, 478));
}

TEST_F(CPKSelectMenuTest, ErrorReplyLeavesTheListEmpty) {
    ASSERT_TRUE(server->addRules(R"([{"match": "info/user_list", "args": {"usersn": "10008"},
      "reply": {"code": "452", "id": "18"}}])"));
    CPKSelectMenu* menu = list("10008");
    // An error code leaves the menu up, with no rows and the fights label still blank.
    EXPECT_TRUE(menu->getRows().empty());
    EXPECT_EQ(menu->getFightsLabel()->getString(), "");
}

}  // namespace
}  // namespace arenatest
