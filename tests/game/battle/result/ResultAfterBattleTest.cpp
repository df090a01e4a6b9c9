/*
 * Ends real battles of level 1 and follows them through the result screen: what is reported to the
 * server, what the reply changes and which scene comes next. The reply is scripted during set-up,
 * before a battle is loaded. A test then damages the castle, lets openResult hand the castle's
 * health to the screen, and runs frames so that the report goes out and its answer comes back. The
 * shared DataModel and the global g_iDaoBi carry the outcome, so the checks read those as well as
 * the screen itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "game/battle/campaign/StageMenu.h"
#include "game/battle/result/COverScene.h"
#include "tests/game/battle/BattleFixture.h"

namespace battletest {
namespace {

// The result screen over the HUD of a real battle of level 1, opened as the
// HUD opens it when the battle ends.
class ResultAfterBattleTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The rule matches user 10001 and level 1 only. Its "blood" ends up in the action point
        // label and its "money" in g_iDaoBi, though the money is granted only after a win.
        ruleFirst(R"({"match": "tower/success", "args": {"usersn": "10001", "lv": "1"},
                      "reply": {"code": "200", "id": "32", "data": {"blood": 12, "money": 100}}})");
    }

    // When the screen is already open it is returned as it stands, so won has no effect then and
    // no second report is started.
    COverScene* openResult(GameLayer* battle, bool won) {
        GameHUD* hud = DataModel::getModel()->getHUD();
        EXPECT_NE(hud, nullptr);
        if (!hud) return nullptr;
        // A battle that has ended has its result open over the HUD already.
        if (auto* shown = dynamic_cast<COverScene*>(hud->getChildByTag(COverScene::kLayerTag))) return shown;
        COverScene* result = COverScene::create();
        hud->addChild(result, COverScene::kLayerZ, COverScene::kLayerTag);
        GAME_STATE_STRUCT values;
        values.castleHealth = battle->getCastleHealth();
        values.startHealth = battle->getStartHealth();
        result->gameOverAward(won, values);
        return result;
    }

    // Keeps only the targets with ac=success, so other requests of the game don't disturb the
    // exact comparison.
    std::vector<std::string> resultTargets() {
        std::vector<std::string> targets;
        for (const std::string& target : sentTargets())
            if (target.find("ac=success") != std::string::npos) targets.push_back(target);
        return targets;
    }
};

TEST_F(ResultAfterBattleTest, ADefeatReportsTheKillsSoFarAndContinueLeavesTheBattleForTheStageMenu) {
    GameLayer* battle = openLoadedBattle();
    ASSERT_NE(battle, nullptr);
    // The last argument is the number of kills, so three calls give the 3 that the report must
    // carry.
    for (int i = 0; i < 3; ++i) battle->updateGameMoney(5, 0, 1);
    // Taking away exactly the health that is left loses the battle at once, with no frame run in
    // between.
    battle->takeDamageToCastle(battle->getCastleHealth());
    ASSERT_EQ(battle->getResultState(), kGameLost);
    ASSERT_EQ(battle->getTotalKills(), 3);

    // A known start value makes a wrongly granted reward visible: the scripted 100 would turn 50
    // into 150.
    g_iDaoBi = 50;
    COverScene* result = openResult(battle, false);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(DataModel::getModel()->getSceneId(), DataModel::kSceneResult);
    frames(2);
    // The data is percent-encoded JSON and reads {"result":1,"enemyNum":3}, where result 1 stands
    // for a defeat.
    EXPECT_EQ(resultTargets(), std::vector<std::string>{"/?ct=tower&ac=success&usersn=10001&lv=1&sweep=0&data="
                                                        "%7B%22result%22%3A1%2C%22enemyNum%22%3A3%7D"});
    EXPECT_EQ(result->getKills(), 3);
    EXPECT_EQ(result->getActionPointLabel()->getString(), "12");
    EXPECT_EQ(g_iDaoBi, 50);  // a defeat wins nothing

    result->continueGame(nullptr);
    frames(2);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<StageMenu*>(running->getChildren()[0]), nullptr);
    // DataModel outlives the scenes, so leaving has to clear its battle, its result screen and its
    // enemies, or they would point at nodes of the old scene.
    EXPECT_EQ(DataModel::getModel()->getBattle(), nullptr);
    EXPECT_EQ(DataModel::getModel()->getOverScene(), nullptr);
    EXPECT_EQ(DataModel::getModel()->getSceneId(), DataModel::kSceneStageMenu);
    EXPECT_TRUE(DataModel::getModel()->enemies.empty());
}

TEST_F(ResultAfterBattleTest, AWinReportsItsStarsAndBackGoesToTheCityMap) {
    GameLayer* battle = openLoadedBattle();
    ASSERT_NE(battle, nullptr);
    battle->takeDamageToCastle(1);  // 5 -> 4: a fifth lost, two stars
    g_iDaoBi = 50;
    COverScene* result = openResult(battle, true);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getStars(), 2);
    frames(2);
    // Two stars are reported as result 5, not 2, and no kill was counted, so enemyNum is 0.
    EXPECT_EQ(resultTargets(), std::vector<std::string>{"/?ct=tower&ac=success&usersn=10001&lv=1&sweep=0&data="
                                                        "%7B%22result%22%3A5%2C%22enemyNum%22%3A0%7D"});
    // The 50 from before plus the 100 of the scripted reply.
    EXPECT_EQ(g_iDaoBi, 150);

    result->backMainMenu(nullptr);
    frames(2);
    EXPECT_EQ(DataModel::getModel()->getSceneId(), DataModel::kSceneCityMap);
    EXPECT_NE(DataModel::getModel()->getCityMap(), nullptr);
    EXPECT_EQ(DataModel::getModel()->getBattle(), nullptr);
}

}  // namespace
}  // namespace battletest
