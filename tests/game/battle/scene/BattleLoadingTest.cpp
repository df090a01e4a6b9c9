/*
 * Follows a battle from opening to play through its phases Requesting, Loading and Ready, and
 * checks what happens when a step is late, odd or no longer wanted. Server replies are shaped by
 * rules that must be in place before the battle opens, and setAsyncHold() on the shared texture
 * cache keeps pictures from arriving until it is lifted. Time is counted in frames, 60 to the
 * second. Several tests leave the battle midway and then look at the shared DataModel and GameMap
 * to see that nothing was built afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/battle/campaign/StageMenu.h"
#include "game/battle/hero/HeroTD.h"
#include "game/battle/scene/Wave.h"
#include "game/ui/dialogs/DDWarningMenu.h"
#include "game/ui/widgets/GUIButton.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/support/LogCapture.h"

namespace battletest {
namespace {

using engine::Point;

class BattleLoadingTest : public BattleFixture {
protected:
    // Looks at direct children only and returns them in child order. The pointers are not owned
    // and are good only while the layer keeps those children.
    static std::vector<DDWarningMenu*> warningsOn(engine::Node* layer) {
        std::vector<DDWarningMenu*> found;
        for (engine::Node* child : layer->getChildren())
            if (auto* warning = dynamic_cast<DDWarningMenu*>(child)) found.push_back(warning);
        return found;
    }
};

TEST_F(BattleLoadingTest, AsksForTowersEnemiesAndSetUpInTurnThenLoadsInLaterFramesAndBuilds) {
    GameLayer* layer = openBattle();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(DataModel::getModel()->getSceneId(), DataModel::kSceneBattle);
    EXPECT_EQ(layer->getPhase(), GameLayer::Phase::Requesting);

    // Frame by frame: the set-up arrives in one frame, the 19 pictures in later ones.
    int setUpFrame = -1;
    int loadedFrame = -1;
    // The bound of 600 frames turns a battle that never loads into a failure instead of an endless
    // loop. A value of -1 means the step has not been seen yet.
    for (int i = 1; i <= 600 && loadedFrame < 0; ++i) {
        frame();
        // True once, in the first frame after the requests are over. At that moment all 19
        // pictures must be queued and none counted as loaded.
        if (setUpFrame < 0 && layer->getPhase() != GameLayer::Phase::Requesting) {
            setUpFrame = i;
            EXPECT_EQ(layer->getLoadedCount(), 0);
            EXPECT_EQ(layer->getPhase(), GameLayer::Phase::Loading);
            EXPECT_EQ(engine::TextureCache::getInstance()->pendingAsyncLoads(), 19u);
        }
        if (layer->getPhase() == GameLayer::Phase::Ready) loadedFrame = i;
    }
    ASSERT_GT(setUpFrame, 0);
    // Strictly later, so the pictures cannot have been loaded within the frame that handled the
    // set-up.
    ASSERT_GT(loadedFrame, setUpFrame);
    EXPECT_EQ(layer->getLoadedCount(), GameLayer::kTextureCount);

    // The order matters as well as the content: towers, then enemies, then the set-up.
    EXPECT_EQ(sentTargets(), (std::vector<std::string>{"/?ct=tower&ac=tower&usersn=10001&lv=1",
                                                       "/?ct=tower&ac=enemy&usersn=10001&lv=1",
                                                       "/?ct=excel&ac=enemy&usersn=10001&lv=1"}));

    DataModel* model = DataModel::getModel();
    EXPECT_EQ(model->enemyTable.enemy.size(), 3u);
    EXPECT_EQ(model->towerTables.ArrowTower.size(), 1u);
    EXPECT_EQ(model->battleSetup, layer->getSetupData());
    EXPECT_EQ(layer->getBattleData().health, 5);
    EXPECT_EQ(layer->getBattleData().money, 600);
    EXPECT_EQ(layer->getBattleData().waveCount, 3);
    EXPECT_EQ(layer->getBattleData().currentWave, 1);
    EXPECT_EQ(layer->getCastleHealth(), 5);
    EXPECT_EQ(layer->getStartHealth(), 5);

    // The loading screen is done with; its hint came from the hint table.
    ASSERT_NE(layer->getLoadingSprite(), nullptr);
    EXPECT_FALSE(layer->getLoadingSprite()->isVisible());
    ASSERT_NE(layer->getHintLabel(), nullptr);
    // rfind() with position 0 tests for a prefix, so the hint itself may be any entry of the
    // table.
    EXPECT_EQ(layer->getHintLabel()->getString().rfind("提示 ", 0), 0u);

    // The map, its sites and lanes, the waves, the skill, the hero and the start button.
    ASSERT_NE(GameMap::_gameMap, nullptr);
    EXPECT_EQ(layer->getChildByTag(GameLayer::kMapTag), GameMap::_gameMap);
    ASSERT_EQ(layer->getBuildSites().size(), 3u);
    // The y works out as 2 * (320 - 80) = 480: the 80 is taken from a height of 320, which turns
    // the axis round, and the result is doubled.
    EXPECT_EQ(layer->getBuildSites()[0]->getPosition(), Point(128.0f, 2.0f * (320.0f - 80.0f)));
    EXPECT_EQ(layer->getBuildSites()[2]->getTag(), 1002);
    EXPECT_EQ(model->lanes.size(), 6u);
    EXPECT_DOUBLE_EQ(model->waypointSpacing, 200.0);
    ASSERT_EQ(model->waves.size(), 3u);
    EXPECT_EQ(model->waves[2]->getTotalEnemy(), 2);
    EXPECT_FLOAT_EQ(model->waves[0]->getSpawnRate(), 3.0f);
    EXPECT_EQ(model->skills.size(), 1u);
    ASSERT_NE(layer->getHero(), nullptr);
    EXPECT_EQ(model->heroTD, layer->getHero());
    EXPECT_EQ(layer->getHero()->getPosition(), Point(400.0f, 440.0f));  // middle point of lane 1
    EXPECT_TRUE(layer->getHero()->isActive());
    ASSERT_NE(layer->getStartButton(), nullptr);
    EXPECT_EQ(layer->getStartButton()->getPosition(), Point(600.0f, 420.0f));  // point 3 of lane 2
    EXPECT_EQ(layer->getCastleMarker()->getPosition(), Point(880.0f, 320.0f));
    EXPECT_FLOAT_EQ(layer->getEnemyScales().at(1), 1.5f);

    // The second lineup record gives the first bonus; 17999 / 18000 is 0.
    const GameLayer::TowerBonus& bonus = layer->getTowerBonuses()[0];
    EXPECT_FLOAT_EQ(bonus.damage, 80.0f);
    // A bonus is a whole-number quotient plus a fixed part: 0 + 0.1 here and 2 + 0.24 for the
    // range below.
    EXPECT_FLOAT_EQ(bonus.attackSpeed, 0.1f);
    EXPECT_FLOAT_EQ(bonus.range, 2.24f);
    EXPECT_FLOAT_EQ(layer->getTowerBonuses()[1].damage, 0.0f);

    // The walks of the two enemy kinds were built while loading.
    EXPECT_TRUE(cAnimationStall::instance()->hasAnimation("soldier_RunUp"));
    EXPECT_TRUE(cAnimationStall::instance()->hasAnimation("bandit_RunLeft"));
    EXPECT_TRUE(cAnimationStall::instance()->hasAnimation("anim_GiantHammerLevel2"));
    EXPECT_FALSE(cAnimationStall::instance()->hasAnimation("anim_GiantHammerLevel3"));
}

TEST_F(BattleLoadingTest, LoadingNotDoneAfter24SecondsWarnsAndTheBattleStillBuildsWhenItIsDone) {
    // Set before the battle opens, so that no picture can slip through and the load cannot finish.
    engine::TextureCache::getInstance()->setAsyncHold(true);
    GameLayer* layer = openBattle();
    ASSERT_NE(layer, nullptr);
    const int warned = framesUntil([&] { return !warningsOn(layer).empty(); }, 30 * 60);
    ASSERT_GT(warned, 0);
    // 24 half-turns of one second each.
    EXPECT_GE(warned, 24 * 60);
    // 24 seconds are 1440 frames; two more are allowed for the frames before the count starts.
    EXPECT_LE(warned, 24 * 60 + 2);
    std::vector<DDWarningMenu*> warnings = warningsOn(layer);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0]->getLabel()->getString(), GameLayer::kTimeoutText);
    EXPECT_EQ(warnings[0]->getMode(), DDWarningMenu::kModeLogInAgain);
    EXPECT_EQ(warnings[0]->getZOrder(), GameLayer::kLoadingZ);
    // The warning does not give up the load: the phase stays the same, and the pictures are still
    // accepted when they come.
    EXPECT_EQ(layer->getPhase(), GameLayer::Phase::Loading);
    EXPECT_EQ(layer->getSpinCount(), 0);

    engine::TextureCache::getInstance()->setAsyncHold(false);
    EXPECT_GT(framesUntil([&] { return layer->getPhase() == GameLayer::Phase::Ready; }, 60), 0);
    // Two more seconds, to see that the finished load brings no second warning.
    frames(120);
    EXPECT_EQ(warningsOn(layer).size(), 1u);
}

TEST_F(BattleLoadingTest, LoadingDoneBeforeTheTimeOutShowsNoWarning) {
    GameLayer* layer = openLoadedBattle();
    ASSERT_NE(layer, nullptr);
    // One second longer than the time-out, so a count that went on after loading would have raised
    // its warning by now.
    frames(25 * 60);
    EXPECT_TRUE(warningsOn(layer).empty());
    EXPECT_FALSE(layer->getLoadingSprite()->isVisible());
}

TEST_F(BattleLoadingTest, SetUpThatArrivesAfterTheBattleWasLeftReachesNothing) {
    // The delay of 300 ms holds the set-up reply back long enough for the battle to be left while
    // it is under way.
    ruleFirst(R"({"match": "excel/enemy", "reply": {"delay_ms": 300, "envelope":
                 {"code": "200", "id": "100", "data": {"Hp": 5, "wave": []}}}})");
    testsupport::LogCapture log;
    GameLayer* layer = openBattle();
    ASSERT_NE(layer, nullptr);
    // The frame that handles the enemy table sends the set-up request.
    ASSERT_GT(framesUntil([] { return !DataModel::getModel()->enemyTable.enemy.empty(); }, 600), 0);
    // Makes sure the set-up request is really open; otherwise the rest would pass without a late
    // reply.
    ASSERT_GT(engine::HttpClient::getInstance()->transfersInFlight(), 0);

    layer->quitGame(1);
    // Steps the director directly, because frame() would wait for the reply that has to come after
    // the battle is gone.
    engine::Director::getInstance()->mainLoop(kFrame);  // the stage menu takes over; the battle goes
    EXPECT_EQ(DataModel::getModel()->getBattle(), nullptr);
    EXPECT_EQ(DataModel::getModel()->getSceneId(), DataModel::kSceneStageMenu);

    // Drops what the battle logged while it was alive, so that any GameLayer line found below
    // comes from the late reply.
    log.clear();
    frame();  // waits for the late reply and delivers it
    frames(3);
    EXPECT_EQ(engine::HttpClient::getInstance()->transfersInFlight(), 0);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("GameLayer"), std::string::npos) << line;
    EXPECT_EQ(GameMap::_gameMap, nullptr);
}

TEST_F(BattleLoadingTest, PicturesThatArriveAfterTheBattleWasLeftBuildNothing) {
    engine::TextureCache::getInstance()->setAsyncHold(true);
    GameLayer* layer = openBattle();
    ASSERT_NE(layer, nullptr);
    // In this phase the set-up has been handled and only the held pictures are missing.
    ASSERT_GT(framesUntil([layer] { return layer->getPhase() == GameLayer::Phase::Loading; }, 600), 0);
    // Another screen without a scene id of its own takes over.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frame();
    EXPECT_EQ(DataModel::getModel()->getBattle(), nullptr);
    EXPECT_EQ(DataModel::getModel()->getSceneId(), DataModel::kSceneNone);
    // Lifted only after the battle is gone: the loads now finish with no battle to receive them,
    // and neither map nor waves may appear.
    engine::TextureCache::getInstance()->setAsyncHold(false);
    frames(3);
    EXPECT_EQ(engine::TextureCache::getInstance()->pendingAsyncLoads(), 0u);
    EXPECT_EQ(GameMap::_gameMap, nullptr);
    EXPECT_TRUE(DataModel::getModel()->waves.empty());
}

TEST_F(BattleLoadingTest, ShortLanesGiveNoSpacingAndTheStartButtonStaysOnScreen) {
    *BaseAttributes::sharedBaseAttributes()->getLevelRecord() = LevelRecord{2, 1, 1, 1};  // map_2_1
    // The level record has to be changed before this call, as the battle chooses its map from it.
    GameLayer* layer = openLoadedBattle();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(DataModel::getModel()->lanes.size(), 2u);
    EXPECT_DOUBLE_EQ(DataModel::getModel()->waypointSpacing, 0.0);
    EXPECT_TRUE(layer->getBuildSites().empty());
    // Without that point the button falls back to the middle of the 960 x 640 screen.
    EXPECT_EQ(layer->getStartButton()->getPosition(), Point(480.0f, 320.0f));  // lane 2 has no point 3
    EXPECT_EQ(layer->getHero()->getPosition(), Point(400.0f, 440.0f));
    // Enemies of lanes the map lacks are left out; the others get through.
    layer->startGameButton(nullptr);
    frames(60 * 60);
    EXPECT_TRUE(enemies().empty());
    // Lost health shows that some enemies did walk a lane to the castle, so the missing lanes did
    // not stop the whole wave.
    EXPECT_LT(layer->getBattleData().health, 5);
}

TEST_F(BattleLoadingTest, StartButtonStandsOnTheMiddleLaneOfTheFirstGroupsEntrance) {
    // Entrance 2 uses the second three of the six lanes, 4 to 6, and the middle one of these is
    // lane 5.
    setUpWaves(R"([{"enem": [{"ID": [1], "waypoint": 2}]}])");
    GameLayer* layer = openLoadedBattle();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getStartButton()->getPosition(), Point(800.0f, 320.0f));  // point 3 of lane 5
}

TEST_F(BattleLoadingTest, SecondSetUpReplyDoesNotLoadAgain) {
    GameLayer* layer = openLoadedBattle();
    ASSERT_NE(layer, nullptr);
    testsupport::LogCapture log;
    // Hands the reply straight to the parser, without the server. Its Hp of 99 differs from the 5
    // already in use, so a second set-up that got through would show in the health.
    HttpPost::getInstance()->parseMsg(R"({"code": "200", "id": "100", "data": {"Hp": 99}})");
    EXPECT_TRUE(log.contains("GameLayer: reply 100 after the set-up, ignored"));
    EXPECT_EQ(layer->getPhase(), GameLayer::Phase::Ready);
    EXPECT_EQ(layer->getBattleData().health, 5);
    EXPECT_EQ(engine::TextureCache::getInstance()->pendingAsyncLoads(), 0u);
    EXPECT_EQ(layer->getLoadedCount(), GameLayer::kTextureCount);
}

TEST_F(BattleLoadingTest, TablesWithoutDataArriveEmptiedAndTheBattleStillLoads) {
    // One table gets null and the other an array of numbers; both must end up empty instead of
    // keeping old records or stopping the sequence.
    ruleFirst(R"({"match": "tower/tower", "reply": {"code": "200", "id": "24", "data": null}})");
    ruleFirst(R"({"match": "tower/enemy", "reply": {"code": "200", "id": "23", "data": [1, 2]}})");
    DataModel::getModel()->enemyTable.enemy.resize(2);  // left from an earlier battle
    GameLayer* layer = openLoadedBattle();
    ASSERT_NE(layer, nullptr);
    // All three requests went out, so a reply without usable data still leads on to the next one.
    EXPECT_EQ(sentTargets().size(), 3u);
    EXPECT_TRUE(DataModel::getModel()->enemyTable.enemy.empty());
    EXPECT_TRUE(DataModel::getModel()->towerTables.ArrowTower.empty());

    // Enemies without a record are left out; the waves still run to their end.
    layer->startGameButton(nullptr);
    frames(60 * 60);
    EXPECT_TRUE(enemies().empty());
    // With no enemy to fight, the waves still count up to the third and the battle ends as won.
    EXPECT_EQ(layer->getWaveNumber(), 3);
    EXPECT_EQ(layer->getResultState(), kGameWon);
}

// Odd set-ups: nothing is read out of range and nothing waits for ever.
TEST_F(BattleLoadingTest, OddSetUpsNeitherReadOutOfRangeNorHang) {
    struct Case {
        const char* name;
        const char* waves;
        int endState;  // after a minute of battle
    };
    // The two set-ups with an empty wave list never reach an end and stay running. In the others
    // no enemy is left after the minute, which counts as a win.
    const Case cases[] = {
        {"no waves", "[]", kGameRunning},
        {"an entrance the map has no lanes for", R"([{"enem": [{"ID": [1, 1], "waypoint": 4}]}])", kGameWon},
        {"an entrance outside 1-4", R"([{"enem": [{"ID": [1, 2, 1], "waypoint": 9}]}])", kGameWon},
        {"a wave without groups", R"([{"w_time": 1.0}, {"enem": [{"ID": [7]}]}])", kGameWon},
        {"huge tower caps", R"([])", kGameRunning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh battle. TearDown() comes first because gtest has already run
        // SetUp(), and its own TearDown() later closes the last case.
        TearDown();
        SetUp();
        // This case is picked by its name, since it needs fields beside the wave list; the text
        // here must match the one in the table.
        if (std::string(c.name) == "huge tower caps") {
            // 9000000000000 is far beyond what a 32-bit integer holds, so the caps cannot simply
            // be narrowed to one.
            ruleFirst(R"({"match": "excel/enemy", "reply": {"code": "200", "id": "100",
                         "data": {"HTM": 9000000000000, "TTM": 9000000000000, "wave": []}}})");
        } else {
            setUpWaves(c.waves);
        }
        GameLayer* layer = openLoadedBattle();
        ASSERT_NE(layer, nullptr);
        layer->startGameButton(nullptr);
        frames(60 * 60);
        EXPECT_EQ(layer->getResultState(), c.endState);
        EXPECT_TRUE(enemies().empty());
    }
}

TEST_F(BattleLoadingTest, SmallWindowHalvesTheMapPictureAndTheCastleMarker) {
    engine::Director* director = engine::Director::getInstance();
    // The window is half the design size in both directions, 480 to 960 and 320 to 640, which is
    // why the content scale is 0.5. All three are set before the battle opens, so it is built
    // under them.
    director->setFrameSize(engine::Size(480.0f, 320.0f));
    director->setDesignResolutionSize(960.0f, 640.0f, engine::ResolutionPolicy::ExactFit);
    director->setContentScaleFactor(0.5f);
    GameLayer* layer = openLoadedBattle();
    ASSERT_NE(layer, nullptr);
    engine::Node* picture = layer->getChildByTag(GameLayer::kMapPictureTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
    ASSERT_NE(layer->getCastleMarker(), nullptr);
    EXPECT_FLOAT_EQ(layer->getCastleMarker()->getScale(), 0.5f);
}

TEST_F(BattleLoadingTest, LineupBonusesOfHugeServerValuesSaturate) {
    // Index 1 is the second lineup record, the one behind the first tower bonus. It is a reference
    // into the model, so the values must be written before the battle opens.
    gk_data::_class_hero& second = DataModel::getModel()->stageRecord.hero[1];
    // Both fields of each pair are at the limit, so adding them plainly would overflow. The
    // expected values use the limit itself as the sum.
    second.EVA = second.Hit = LLONG_MAX;
    second.HP = second.DEF = LLONG_MIN;
    GameLayer* layer = openLoadedBattle();
    ASSERT_NE(layer, nullptr);
    // The division is done in whole numbers before the conversion to float, in the same order as
    // for the small values: quotient first, then the fixed part.
    EXPECT_FLOAT_EQ(layer->getTowerBonuses()[0].attackSpeed, static_cast<float>(LLONG_MAX / 18000) + 0.1f);
    EXPECT_FLOAT_EQ(layer->getTowerBonuses()[0].range, static_cast<float>(LLONG_MIN / 31360) + 0.24f);
}

}  // namespace
}  // namespace battletest
