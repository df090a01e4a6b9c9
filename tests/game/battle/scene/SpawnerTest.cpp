/*
 * Runs battles frame by frame against scripted wave lists and checks when and where enemies
 * appear, how waves follow each other, and how a battle ends or is reset. A test that needs its
 * own waves sets them before the battle is loaded, and spawning begins only with the start button.
 * Timing tests count frames, 60 to a second at normal speed. Lane checks replay the seeded random
 * source that the battle drew from, so the order and number of random draws matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrame.h"
#include "game/battle/result/COverScene.h"
#include "game/ui/widgets/GUIButton.h"
#include "tests/game/battle/BattleFixture.h"

namespace battletest {
namespace {

class SpawnerTest : public BattleFixture {
protected:
    // One observed enemy arrival. Frames count from 1, the first frame run after the start button.
    struct Spawn {
        int frame;  // after the start button, from 1
        int id;
        int lane;
        bool operator==(const Spawn& other) const {
            return frame == other.frame && id == other.id && lane == other.lane;
        }
    };

    // Starts the loaded battle and notes every enemy that appears, for `count` frames.
    std::vector<Spawn> spawnsOver(GameLayer* layer, int count) {
        std::vector<Spawn> spawns;
        // Holding a reference to each enemy keeps its address from being reused after it leaves
        // the field. With bare pointers, a new enemy at an old address would be taken for one
        // already noted.
        std::vector<engine::RefPtr<Enemy>> seen;
        layer->startGameButton(nullptr);
        for (int i = 1; i <= count; ++i) {
            frame();
            for (Enemy* enemy : enemies()) {
                if (std::any_of(seen.begin(), seen.end(), [enemy](const auto& held) { return held.get() == enemy; }))
                    continue;
                // Noted once, on the first frame it is seen; the enemy's lane is read at that
                // moment.
                seen.emplace_back(enemy);
                spawns.push_back({i, enemy->getEnemyID(), enemy->getWaypointID()});
            }
        }
        return spawns;
    }

    // Result screens the HUD has open.
    static size_t resultScreens() {
        GameHUD* hud = DataModel::getModel()->getHUD();
        // Without a HUD there can be no open screen, so the count is zero.
        if (!hud) return 0;
        const auto& children = hud->getChildren();
        return static_cast<size_t>(std::count_if(children.begin(), children.end(), [](engine::Node* child) {
            return dynamic_cast<COverScene*>(child) != nullptr;
        }));
    }

    // Spawn lists are compared as text, so a failure prints both timelines row by row.
    static std::string table(const std::vector<Spawn>& spawns) {
        std::ostringstream out;
        out << "frame  id  lane\n";
        for (const Spawn& spawn : spawns) out << spawn.frame << "  " << spawn.id << "  " << spawn.lane << "\n";
        return out.str();
    }

    // The lanes the seeded source gives: one draw for the loading hint, then
    // one per enemy.
    static std::vector<int> seededLaneOffsets(size_t count) {
        // This restarts the shared random source, so call it only after the battle's spawns have
        // been recorded; earlier, it would change the draws under test.
        engine::Random::seed(kSeed);
        engine::Random::next();
        std::vector<int> offsets;
        for (size_t i = 0; i < count; ++i) offsets.push_back(static_cast<int>(engine::Random::next() % 3));
        return offsets;
    }

    static size_t countBossWarnings(engine::Node* layer) {
        size_t count = 0;
        for (engine::Node* child : layer->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // Only direct children of the layer count, and a sprite that shows no frame is passed
            // over before its name is read.
            if (sprite && sprite->displayedFrame() && sprite->displayedFrame()->getName() == "Boss_Tips.png") ++count;
        }
        return count;
    }
};

// A group of 5 with time 1.5 and wtime 4.0, then a group of one on entrance 2.
TEST_F(SpawnerTest, TimelineAtNormalSpeedAndFastForward) {
    const char* waves = R"([{"enem": [{"ID": [1, 1, 1, 1, 1], "time": 1.5, "waypoint": 1, "wtime": 4.0},
                                      {"ID": [2], "time": 1.0, "waypoint": 2, "wtime": 1.0}]}])";
    struct Run {
        float timeScale;
        std::vector<int> frames;
    };
    // 1.5 s is 90 frames, 4.0 s 240; the tick that spends the group spawns nothing.
    const Run runs[] = {{1.0f, {1, 91, 181, 271, 361, 691}}, {2.0f, {1, 46, 91, 136, 181, 346}}};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.timeScale);
        // The framework has already called SetUp for the test, so each run first tears that battle
        // down to start with fresh state and a fresh seed.
        TearDown();
        SetUp();
        setUpWaves(waves);
        GameLayer* layer = openLoadedBattle();
        ASSERT_NE(layer, nullptr);
        engine::Director::getInstance()->getScheduler()->setTimeScale(run.timeScale);
        const std::vector<Spawn> spawns = spawnsOver(layer, 800);

        const std::vector<int> offsets = seededLaneOffsets(6);
        std::vector<Spawn> expected;
        for (size_t i = 0; i < 6; ++i) {
            const bool second = i == 5;
            // Each entrance covers three lanes: 1 to 3 for the first, 4 to 6 for the second. An
            // offset of 2 gives lane 3 or lane 6.
            expected.push_back({run.frames[i], second ? 2 : 1, offsets[i] + (second ? 4 : 1)});
        }
        EXPECT_EQ(table(spawns), table(expected));
        // The scheduler is shared through the director, so normal speed is put back for whatever
        // runs next.
        engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
    }
}

TEST_F(SpawnerTest, NextWaveStartsOnlyAfterTheFieldIsClearAndItsWaitingTime) {
    setUpWaves(R"([{"w_time": 3.0, "enem": [{"ID": [2, 2], "time": 0.5, "waypoint": 1, "wtime": 1.0}]},
                   {"enem": [{"ID": [1], "waypoint": 2}]}])");
    GameLayer* layer = openLoadedBattle();
    ASSERT_NE(layer, nullptr);
    layer->startGameButton(nullptr);
    // An empty field alone is not enough, since it is also empty before the first spawn. The group
    // index must have moved on as well.
    const int cleared = framesUntil([&] { return layer->getGroupIndex() == 1 && enemies().empty(); }, 1200);
    ASSERT_GT(cleared, 0);
    EXPECT_EQ(layer->getWaveNumber(), 1);
    const int next = framesUntil([&] { return !enemies().empty(); }, 600);
    ASSERT_GT(next, 0);
    EXPECT_EQ(layer->getWaveNumber(), 2);
    EXPECT_EQ(enemies().front()->getEnemyID(), 1);
    // At least w_time; at most a group interval more before the check and
    // one after the wait.
    EXPECT_GE(next, 180);
    // The upper bound is 180 + 120 + 2 = 302 frames: the wait, two group intervals of 60, and two
    // frames of slack.
    EXPECT_LE(next, 180 + 2 * 60 + 2);
    EXPECT_FALSE(layer->isWaitingForWave());
}

TEST_F(SpawnerTest, LastWaveClearedIsWonOnce) {
    setUpWaves(R"([{"enem": [{"ID": [2], "waypoint": 1}]}])");
    GameLayer* layer = openLoadedBattle();
    ASSERT_NE(layer, nullptr);
    layer->startGameButton(nullptr);
    ASSERT_GT(framesUntil([&] { return layer->isBattleOver(); }, 1200), 0);
    // Running on for 300 frames after the win gives a repeated result the chance to show up.
    frames(300);
    EXPECT_EQ(layer->getResultState(), kGameWon);
    EXPECT_EQ(layer->getPhase(), GameLayer::Phase::Over);
    // One point of castle health is lost, and the battle still counts as won.
    EXPECT_EQ(layer->getCastleHealth(), 99);
    EXPECT_EQ(layer->getStartHealth(), 100);
    EXPECT_EQ(resultScreens(), 1u);
    EXPECT_EQ(DataModel::getModel()->getHUD()->getOutcome(), kGameWon);
}

TEST_F(SpawnerTest, TwoCastleHitsInOneFrameGiveOneResult) {
    GameLayer* layer = openLoadedBattle();
    ASSERT_NE(layer, nullptr);
    // While this flag is true, damage is ignored: the hit of 4 leaves health at 5. Once it is
    // false, the same hit leaves 1.
    layer->setIsVisibleCastle(true);
    layer->takeDamageToCastle(4);
    EXPECT_EQ(layer->getBattleData().health, 5);  // hidden castle
    layer->setIsVisibleCastle(false);
    layer->takeDamageToCastle(4);
    EXPECT_EQ(layer->getCastleHealth(), 1);
    layer->takeDamageToCastle(1);
    // This hit lands with health already at 0. Health must not go negative, and no second result
    // screen may open.
    layer->takeDamageToCastle(1);
    EXPECT_EQ(layer->getBattleData().health, 0);
    EXPECT_EQ(layer->getCastleHealth(), 0);
    EXPECT_EQ(layer->getResultState(), kGameLost);
    EXPECT_EQ(layer->getStartHealth(), 5);
    EXPECT_EQ(resultScreens(), 1u);
    EXPECT_EQ(DataModel::getModel()->getHUD()->getOutcome(), kGameLost);
}

TEST_F(SpawnerTest, BossWarningForIdsAbove999Only) {
    // The two ids sit on either side of the limit: 999 gives no warning, 1000 gives one.
    ruleFirst(R"({"match": "tower/enemy", "reply": {"code": "200", "id": "23", "data": {"enemy": [
                 {"id": 999, "hp": 10, "moveSpeed": 1.0, "damage": 1, "texture": "soldier"},
                 {"id": 1000, "hp": 10, "moveSpeed": 1.0, "damage": 1, "texture": "soldier"}]}}})");
    setUpWaves(R"([{"enem": [{"ID": [999, 1000], "time": 1.0, "waypoint": 1}]}])");
    GameLayer* layer = openLoadedBattle();
    ASSERT_NE(layer, nullptr);
    layer->startGameButton(nullptr);
    frame();
    ASSERT_EQ(enemies().size(), 1u);
    EXPECT_EQ(enemies().back()->getEnemyID(), 999);
    EXPECT_EQ(countBossWarnings(layer), 0u);
    // The group's time of 1.0 is 60 frames, so the second enemy appears on frame 61.
    frames(60);
    ASSERT_EQ(enemies().size(), 2u);
    EXPECT_EQ(enemies().back()->getEnemyID(), 1000);
    EXPECT_EQ(countBossWarnings(layer), 1u);
}

TEST_F(SpawnerTest, TimeOfDayInMillisecondsKeepsItsHighBits) {
    // This value needs more than 32 bits, so any narrowing on the way would change it. The clock
    // advances in seconds: 1.5 adds 1500 ms.
    engine::Clock::reset(1700000000000LL);
    EXPECT_EQ(GameLayer::millisecondNow(), 1700000000000LL);
    engine::Clock::advance(1.5);
    EXPECT_EQ(GameLayer::millisecondNow(), 1700000001500LL);
}

TEST_F(SpawnerTest, RestartPutsTheBattleBackToReady) {
    GameLayer* layer = openLoadedBattle();
    ASSERT_NE(layer, nullptr);
    layer->startGameButton(nullptr);
    frames(200);
    layer->takeDamageToCastle(5);
    ASSERT_EQ(layer->getResultState(), kGameLost);
    // Enemies must still be on the field here, or the check that the reset removes them would
    // prove nothing.
    ASSERT_FALSE(enemies().empty());

    layer->resetGame();
    EXPECT_FALSE(layer->isStarted());
    EXPECT_EQ(layer->getPhase(), GameLayer::Phase::Ready);
    EXPECT_TRUE(enemies().empty());
    EXPECT_EQ(layer->getWaveNumber(), 1);
    EXPECT_EQ(layer->getGroupIndex(), 0);
    EXPECT_EQ(layer->getBattleData().health, 5);
    EXPECT_EQ(layer->getCastleHealth(), 5);
    EXPECT_FALSE(layer->isBattleOver());
    EXPECT_EQ(layer->getResultState(), kGameRunning);
    EXPECT_TRUE(layer->getStartButton()->isVisible());
    EXPECT_EQ(DataModel::getModel()->waves.size(), 3u);

    // A reset battle waits for the start button: a second of frames brings no enemy, then the
    // first frame after the start brings one.
    frames(60);
    EXPECT_TRUE(enemies().empty());
    layer->startGameButton(nullptr);
    frame();
    EXPECT_EQ(enemies().size(), 1u);
}

}  // namespace
}  // namespace battletest
