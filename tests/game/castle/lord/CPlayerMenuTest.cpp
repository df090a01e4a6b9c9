/*
 * Tests the player panel against a scripted server: the labels, the two achievement tabs and the
 * polling that runs on a countdown. Opening the panel sends an info request, and its reply fills
 * globals and labels and leads to a request for the campaign achievements. The tests read the
 * panel through its getters and check the logged request targets, so they cover both what is shown
 * and what was asked. Rules are chosen by user id, so a test switches `g_szUserID` to get a
 * different reply.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/ui/ProgressTimer.h"
#include "game/castle/achievements/AchievementTable.h"
#include "game/castle/lord/CPlayerMenu.h"
#include "game/core/app/DataModel.h"
#include "tests/game/castle/arena/ArenaFixture.h"

namespace arenatest {
namespace {

class CPlayerMenuTest : public ArenaTest {
protected:
    // Opens the panel and returns it with both replies handled. Two rounds are needed because the
    // achievements request only goes out once the info reply has been processed. Globals that
    // shape the labels, such as the maximums and the user id, must be set before this call.
    CPlayerMenu* panel() {
        CPlayerMenu* menu = show(CPlayerMenu::create());
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and so can't
        // be used in a function that returns a pointer.
        EXPECT_TRUE(flush());  // the info request and the achievements it asks for
        frame();
        EXPECT_TRUE(flush());
        frame();
        return menu;
    }

    // Requests of the info reply with their tags, in order.
    std::vector<std::string> infoTags() {
        std::vector<std::string> tags;
        for (const auto& request : seen("info", "get")) tags.push_back(request.target);
        return tags;
    }

    // A null sprite or one without a texture gives an empty string, so a search for a file name
    // fails the check instead of crashing.
    static std::string textureOf(const engine::Sprite* sprite) {
        return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : "";
    }
};

TEST_F(CPlayerMenuTest, LabelsFromTheInfoReplyThenTheCampaignList) {
    // Set before the panel opens, because these are the second numbers in the "7/10" and "5/10"
    // labels checked below.
    g_iTDMax = 10;
    g_iPKMax = 10;
    CPlayerMenu* menu = panel();
    EXPECT_EQ(menu->getLoadingLabel(), nullptr);
    // The size is asserted first so that a missing request ends the test before the element is
    // indexed.
    ASSERT_EQ(seen("info", "get").size(), 1u);
    EXPECT_EQ(seen("info", "get")[0].target, "/?ct=info&ac=get&usersn=10001");
    ASSERT_EQ(seen("info", "achieve").size(), 1u);
    EXPECT_EQ(seen("info", "achieve")[0].target, "/?ct=info&ac=achieve&usersn=10001&id=1");

    EXPECT_EQ(g_iTDReamin, 7);
    EXPECT_EQ(g_iPKRemain, 5);
    EXPECT_EQ(g_iYuanBao, 120);
    EXPECT_EQ(g_iDaoBi, 3400);
    EXPECT_EQ(g_iShengWang, 260);
    EXPECT_EQ(g_iPlayerLevel, 12);
    EXPECT_EQ(DataModel::getModel()->vip, 2);
    EXPECT_EQ(menu->getNameLabel()->getString(), "主公请改名");
    EXPECT_EQ(menu->getVipLabel()->getString(), "2");
    EXPECT_EQ(menu->getLevelLabel()->getString(), "12");
    EXPECT_EQ(menu->getPrestigeLabel()->getString(), "260");
    EXPECT_EQ(menu->getKnifeLabel()->getString(), "3400");
    EXPECT_EQ(menu->getIngotLabel()->getString(), "120");
    EXPECT_EQ(menu->getExpLabel()->getString(), "150");
    EXPECT_EQ(menu->getExpNextLabel()->getString(), "600");
    // 150 of 600 experience points is 25 percent.
    EXPECT_FLOAT_EQ(menu->getExpBar()->getPercentage(), 25);
    EXPECT_EQ(menu->getActionLabel()->getString(), "7/10");
    EXPECT_EQ(menu->getFightsLabel()->getString(), "5/10");
    EXPECT_NE(textureOf(menu->getPortrait()).find("Icon_ZhuGong_Men.png"), std::string::npos);
    EXPECT_EQ(menu->getAchievementCount(), 2);
    ASSERT_NE(menu->getTable(), nullptr);
    EXPECT_EQ(menu->getTable()->getParent(), menu);
    EXPECT_EQ(menu->getTable()->getCount(), 2u);
    EXPECT_EQ(menu->getTable()->getPosition(), engine::Point(390, 110));
    EXPECT_EQ(menu->getTable()->getContentSize(), engine::Size(550, 164));
    EXPECT_EQ(menu->getAchievements()[1]->title, "百战百胜");
    EXPECT_EQ(menu->getShownTab(), CPlayerMenu::kCampaignTab);
    // Index 0 is the picture of the tab being shown and index 1 that of the other one, so the two
    // toggles must always differ.
    EXPECT_EQ(menu->getCampaignTab()->getSelectedIndex(), 0u);
    EXPECT_EQ(menu->getArenaTab()->getSelectedIndex(), 1u);
}

TEST_F(CPlayerMenuTest, ArenaTabSwitchesBothPicturesOnItsReply) {
    CPlayerMenu* menu = panel();
    engine::Director::getInstance()->injectTapAt(menu->getArenaTab()->getPosition());
    frame();
    // The tap alone changes nothing: the shown tab and its picture wait for the reply, which is
    // still pending here.
    EXPECT_EQ(menu->getShownTab(), CPlayerMenu::kCampaignTab);
    EXPECT_EQ(menu->getArenaTab()->getSelectedIndex(), 1u);
    ASSERT_TRUE(flush());
    frame();
    ASSERT_EQ(seen("info", "achieve").size(), 2u);
    EXPECT_EQ(seen("info", "achieve")[1].target, "/?ct=info&ac=achieve&usersn=10001&id=2");
    EXPECT_EQ(menu->getShownTab(), CPlayerMenu::kArenaTab);
    EXPECT_EQ(menu->getCampaignTab()->getSelectedIndex(), 1u);
    EXPECT_EQ(menu->getArenaTab()->getSelectedIndex(), 0u);
    EXPECT_EQ(menu->getAchievementCount(), 1);
    // The arena list's table replaced the campaign one.
    int tables = 0;
    // Counts the tables among the direct children, since `getTable()` returns one pointer and
    // wouldn't reveal an old table left in the panel.
    for (engine::Node* child : menu->getChildren()) tables += dynamic_cast<AchievementTable*>(child) ? 1 : 0;
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(menu->getTable()->getCount(), 1u);
}

TEST_F(CPlayerMenuTest, TabsBeforeTheInfoRequestDoNothing) {
    CPlayerMenu* menu = CPlayerMenu::create();
    // The test holds its own reference while it calls the handlers on a menu that was never put in
    // the scene.
    menu->retain();
    menu->showAchievement_PK(nullptr);
    menu->showAchievement_TD(nullptr);
    EXPECT_FALSE(menu->isDataRequested());
    EXPECT_EQ(menu->getArenaTab()->getSelectedIndex(), 1u);
    menu->release();
    // Flushing before the check gives a wrongly queued request the chance to show up in the log.
    ASSERT_TRUE(flush());
    EXPECT_TRUE(seen("info", "achieve").empty());
}

// The countdown of 3725 s shows 01 02 05 and ticks every second; while a
// point is due and the countdown has run out, the panel asks every second
// with the tag "count" until a reply brings a new countdown; at the maximum
// it never asks.
TEST_F(CPlayerMenuTest, CountdownAndRestorePolling) {
    g_iTDMax = 10;
    CPlayerMenu* menu = panel();
    EXPECT_EQ(g_iSys_TDTime, 3725);
    run(1.0);
    // 3725 = 1 * 3600 + 2 * 60 + 5.
    EXPECT_EQ(menu->getHoursLabel()->getString(), "01");
    EXPECT_EQ(menu->getMinutesLabel()->getString(), "02");
    EXPECT_EQ(menu->getSecondsLabel()->getString(), "05");
    EXPECT_EQ(seen("info", "get").size(), 1u);

    // Run out, with the server answering the poll with no countdown yet.
    ASSERT_TRUE(server->addRules(R"([{"match": "info/get", "args": {"usersn": "10002"},
      "reply": {"code": "200", "id": "6", "data": {"blood": 7, "blood_restore": 0}}}])"));
    // From here on requests carry the new id and match the rule above. Its 7 points of 10 with a
    // restore time of 0 keep both conditions for polling true.
    setGlobalText(g_szUserID, "10002");
    g_iSys_TDTime = 0;
    // Three one-second ticks, with a little extra so that the third falls inside the run.
    run(3.05);
    ASSERT_TRUE(flush());
    const auto polls = seen("info", "get");
    ASSERT_EQ(polls.size(), 4u);
    // Starts at 1 because entry 0 is the request from opening the panel, sent under the old id.
    for (size_t i = 1; i < polls.size(); ++i) EXPECT_EQ(polls[i].target, "/?ct=info&ac=get&usersn=10002");
    EXPECT_EQ(menu->getSecondsLabel()->getString(), "00");

    // A poll reply with a new countdown stops the polling.
    ASSERT_TRUE(server->addRules(R"([{"match": "info/get", "args": {"usersn": "10003"},
      "reply": {"code": "200", "id": "6", "data": {"blood": 8, "blood_restore": 360}}}])"));
    setGlobalText(g_szUserID, "10003");
    run(1.0);
    ASSERT_TRUE(flush());
    frame();
    EXPECT_EQ(g_iTDReamin, 8);
    EXPECT_EQ(g_iSys_TDTime, 360);
    EXPECT_EQ(menu->getActionLabel()->getString(), "8/10");
    const size_t asked = seen("info", "get").size();
    run(3.0);
    ASSERT_TRUE(flush());
    // With 8 of 10 points one is still due, so it's the 360 s countdown alone that holds the
    // requests back.
    EXPECT_EQ(seen("info", "get").size(), asked);

    // At the maximum nothing is asked, whatever the countdown.
    g_iTDReamin = g_iTDMax;
    // With the countdown at zero again, only the full count can be what stops the polling.
    g_iSys_TDTime = 0;
    run(3.0);
    ASSERT_TRUE(flush());
    EXPECT_EQ(seen("info", "get").size(), asked);
}

TEST_F(CPlayerMenuTest, PortraitNameAndAZeroNextLevel) {
    setGlobalText(g_szPlayerName, "孙武");
    // A next level of 0 would make the bar's share 40 / 0; the panel must show 0 percent and still
    // print both numbers. The rule and the id are in place before the panel opens, as its first
    // request has to match them.
    ASSERT_TRUE(server->addRules(R"([{"match": "info/get", "args": {"usersn": "10004"},
      "reply": {"code": "200", "id": "6", "data": {"sex": 0, "exp": 40, "exp_next": 0}}}])"));
    setGlobalText(g_szUserID, "10004");
    CPlayerMenu* menu = panel();
    EXPECT_EQ(menu->getNameLabel()->getString(), "孙武");
    EXPECT_NE(textureOf(menu->getPortrait()).find("Icon_ZhuGong_Women.png"), std::string::npos);
    EXPECT_FLOAT_EQ(menu->getExpBar()->getPercentage(), 0);
    EXPECT_EQ(menu->getExpLabel()->getString(), "40");
    EXPECT_EQ(menu->getExpNextLabel()->getString(), "0");
    // 9 and 10 are the two sides of the limit where the leading zero is dropped.
    EXPECT_EQ(CPlayerMenu::twoDigits(9), "09");
    EXPECT_EQ(CPlayerMenu::twoDigits(10), "10");
}

}  // namespace
}  // namespace arenatest
