/*
 * Plays one campaign session on city 2 against a loopback game server, with requests and replies
 * passing through the real HTTP client. The fixture swaps the base class's recording client for a
 * fresh one aimed at that server, and deliver() pumps replies through before their effects are
 * checked. The single test is one ordered story: token, sweep, lineup save, reopened menu. Later
 * steps rely on what the server and the shared DataModel hold after the earlier ones, so they
 * can't be reordered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemSprite.h"
#include "game/battle/result/COverScene.h"
#include "tests/game/battle/campaign/StageMenuFixture.h"
#include "tests/server/ScopedTestGameServer.h"

using engine::Point;

namespace stagemenutest {

// The stage menu and the lineup of city 2 against the loopback game server's
// campaign scenario, through the real client and the reply routing.
class StageMenuServerTest : public StageMenuTest {
protected:
    StageMenuServerTest() : server(testserver::ScopedTestGameServer::fixture("campaign.json")) {}

    void SetUp() override {
        StageMenuTest::SetUp();
        // The base SetUp installed a transport that answers 404. Destroying the client drops it,
        // and the timeouts must follow because they belong to the new instance.
        engine::HttpClient::destroyInstance();
        engine::HttpClient::getInstance()->setTimeoutForConnectMillis(5000);
        engine::HttpClient::getInstance()->setTimeoutForReadMillis(5000);
        HttpPost::setBaseUrl(server.baseUrl().c_str());
    }

    // Full request targets for one ct/ac pair, in the order the server lists them. Comparing the
    // whole vector checks the number of requests as well as their text.
    std::vector<std::string> targets(const std::string& ct, const std::string& ac) {
        std::vector<std::string> found;
        for (const auto& request : server->requests())
            if (request.arg("ct") == ct && request.arg("ac") == ac) found.push_back(request.target);
        return found;
    }

    // Built with the fixture object and destroyed after TearDown, so the server outlives the
    // client that the base TearDown shuts down.
    testserver::ScopedTestGameServer server;
};

TEST_F(StageMenuServerTest, ATokenASweepAndALineupSavedThroughTheServer) {
    StageMenu* menu = openStages(2);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(deliver());
    ASSERT_NE(menu->getMenu(), nullptr) << "stage reply";
    EXPECT_EQ(targets("tower", "barrier"), std::vector<std::string>{"/?ct=tower&ac=barrier&usersn=10001&city=2"});
    const LevelRecord* record = BaseAttributes::sharedBaseAttributes()->getLevelRecord();
    EXPECT_EQ(record->stage, 2);
    EXPECT_EQ(record->difficulty, 1);
    EXPECT_EQ(record->lv, 7);
    EXPECT_EQ(menu->getKnifeLabel()->getString(), "刀币  320");
    EXPECT_TRUE(menu->getGreySweepButton()->isVisible());

    // No sweeps left today: a token gives three more.
    tapAt(centreOf(menu->getGreySweepButton()));
    ASSERT_NE(shownPopUp(), nullptr);
    tapAt(centreOf(shownPopUp()->getOkItem()));
    ASSERT_TRUE(deliver());
    EXPECT_EQ(targets("edit", "special"), std::vector<std::string>{"/?ct=edit&ac=special&usersn=10001&id=7662"});
    EXPECT_EQ(DataModel::getModel()->sweep, 3);
    EXPECT_EQ(DataModel::getModel()->sweepToken, 1);
    EXPECT_EQ(menu->getSweepCountLabel()->getString(), "3/5");
    EXPECT_EQ(menu->getTokenCountLabel()->getString(), "1/3");

    // The sweep reports level 7.
    tapAt(centreOf(menu->getGreySweepButton()));
    // The result layer is up before the reply is delivered. The grey button leads here now that
    // the count is 3; its look doesn't decide what a tap does.
    auto* result = dynamic_cast<COverScene*>(menu->getChildByTag(COverScene::kLayerTag));
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(deliver());
    const std::vector<std::string> success = targets("tower", "success");
    ASSERT_EQ(success.size(), 1u);
    EXPECT_EQ(success[0].rfind("/?ct=tower&ac=success&usersn=10001&lv=7&sweep=1&data=", 0), 0u) << success[0];
    EXPECT_EQ(g_iTDReamin, 9);
    EXPECT_EQ(DataModel::getModel()->sweep, 2);
    result->removeFromParent();

    // The lineup: a hero into the empty slot 2, and the save.
    tapAt(centreOf(menu->getLineupButton()));
    frame();
    CHeroSetingScene* lineup = DataModel::getModel()->getHeroSeting();
    ASSERT_NE(lineup, nullptr);
    ASSERT_TRUE(deliver());
    frame();
    ASSERT_TRUE(lineup->isDrawn()) << "owned heroes";
    EXPECT_EQ(DataModel::getModel()->stageRecord.hero[0].atk, 10);
    // The first tap picks a hero from the list, the second puts it into the slot. Slots count from
    // 0, so slot 2 is saved as h3.
    tapAt(CHeroSetingScene::listPosition(0));
    tapAt(CHeroSetingScene::slotCentre(2));
    ASSERT_NE(lineup->getSlotCard(2), nullptr);
    tapAt(lineup->getBackButton()->getPosition());
    ASSERT_TRUE(deliver());
    EXPECT_EQ(
        targets("tower", "huro_config"),
        std::vector<std::string>{"/?ct=tower&ac=huro_config&usersn=10001&city=2&h1=7470&h2=7471&h3=7475&h4=0&h5=0"});
    // 10 before the save and 40 after its reply: saving the lineup refreshes the shared record.
    EXPECT_EQ(DataModel::getModel()->stageRecord.hero[0].atk, 40);

    // Back on a new stage menu, which asks for the record again.
    frame();
    StageMenu* again = DataModel::getModel()->getStageMenu();
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(deliver());
    EXPECT_EQ(targets("tower", "barrier").size(), 2u);
    EXPECT_NE(again->getMenu(), nullptr);
    EXPECT_EQ(DataModel::getModel()->stageRecord.hero[0].atk, 40);
}

}  // namespace stagemenutest
