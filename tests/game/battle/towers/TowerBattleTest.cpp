#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "game/battle/towers/ArrowTower.h"
#include "game/battle/towers/Projectile.h"
#include "tests/game/battle/BattleFixture.h"

namespace battletest {
namespace {

// The fixture's battle defended by towers the test places: two waves on both
// entrances, castle health 20, money 1000.
class TowerBattleTest : public BattleFixture {
protected:
    static constexpr const char* kWaves = R"([
        {"count": 2, "t_count": 3, "w_time": 2.0,
         "enem": [{"ID": [1, 1, 2, 1], "time": 1.0, "waypoint": 1, "wtime": 2.0},
                  {"ID": [2, 1], "time": 1.5, "waypoint": 2, "wtime": 1.0}]},
        {"count": 2, "t_count": 3, "w_time": 2.0,
         "enem": [{"ID": [1, 2, 1, 2, 1], "time": 0.8, "waypoint": 1, "wtime": 1.0},
                  {"ID": [2, 2, 1], "time": 1.0, "waypoint": 2, "wtime": 1.0}]}])";

    // The frame of the victory after the start button, the same in every run.
    static constexpr int kWonAt = 2106;

    struct Played {
        int wonAt = -1;  // frames after the start button
        int money = 0;
        int kills = 0;
        std::vector<Timeline::Event> events;
    };

    static engine::Point lanePoint(int lane, size_t index, const engine::Point& offset) {
        const std::vector<engine::Point>& points = DataModel::getModel()->lanes[lane];
        if (points.empty()) return offset;
        return points[std::min(index, points.size() - 1)] + offset;
    }

    // Towers beside both roads: an arrow tower and a poison tower on entrance
    // 1's road, a giant hammer and a trebuchet on entrance 2's.
    void placeTowers(GameLayer* layer) {
        ASSERT_NE(placeTower(layer, kTowerArrow, lanePoint(2, 2, engine::Point(0, 70))), nullptr);
        ASSERT_NE(placeTower(layer, kTowerPoison, lanePoint(2, 1, engine::Point(0, -70))), nullptr);
        ASSERT_NE(placeTower(layer, kTowerGiantHammer, lanePoint(5, 1, engine::Point(60, 0))), nullptr);
        ASSERT_NE(placeTower(layer, kTowerTrebuchet, lanePoint(5, 2, engine::Point(0, 120))), nullptr);
    }

    Played play() {
        Played played;
        setUpWaves(kWaves, 20, 1000);
        GameLayer* layer = openLoadedBattle();
        if (!layer) return played;
        placeTowers(layer);
        EXPECT_EQ(layer->getBattleData().money, 1000 - 100 - 140 - 220 - 180);
        Timeline timeline;
        timeline.observe(0, layer);
        layer->startGameButton(nullptr);
        for (int i = 1; i <= 90 * 60 && played.wonAt < 0; ++i) {
            frame();
            timeline.observe(static_cast<uint64_t>(i), layer);
            if (layer->getResultState() != kGameRunning) played.wonAt = i;
        }
        played.money = layer->getBattleData().money;
        played.kills = layer->getKills();
        played.events = timeline.events;
        return played;
    }

    static std::string text(const std::vector<Timeline::Event>& events) {
        std::string out;
        for (const auto& event : events) out += std::to_string(event.frame) + " " + event.what + "\n";
        return out;
    }
};

TEST_F(TowerBattleTest, TowersWinTheBattleAtTheSameFrameWithTheSameKillsEveryTime) {
    const Played first = play();
    ASSERT_GT(first.wonAt, 0) << text(first.events);
    bool won = false;
    std::vector<std::string> kills;
    for (const auto& event : first.events) {
        if (event.what == "result 1") won = true;
        if (event.what.rfind("kill ", 0) == 0) kills.push_back(event.what);
    }
    EXPECT_TRUE(won) << text(first.events);
    EXPECT_EQ(first.wonAt, kWonAt) << text(first.events);
    EXPECT_EQ(static_cast<int>(kills.size()), first.kills);
    EXPECT_GE(first.kills, 8) << text(first.events);
    // Every kill paid its price once: 5 for the foot soldier, 8 for the horseman.
    int paid = 0;
    for (const std::string& kill : kills) paid += kill == "kill 1" ? 5 : 8;
    EXPECT_EQ(first.money, 1000 - 640 + paid);

    TearDown();
    SetUp();
    server->clearRequests();
    const Played second = play();
    EXPECT_EQ(second.wonAt, first.wonAt);
    EXPECT_EQ(second.kills, first.kills);
    EXPECT_EQ(second.money, first.money);
    EXPECT_EQ(text(second.events), text(first.events));
}

TEST_F(TowerBattleTest, TwoArrowsLandingInTheSameFrameOnADyingEnemyPayItOnce) {
    setUpWaves(R"([{"count": 1, "enem": [{"ID": [1, 1], "time": 5.0, "waypoint": 1}]}])", 20, 1000);
    GameLayer* layer = openLoadedBattle();
    ASSERT_NE(layer, nullptr);
    Tower* arrow = placeTower(layer, kTowerArrow, lanePoint(2, 1, engine::Point(0, 70)));
    ASSERT_NE(arrow, nullptr);
    arrow->unscheduleAllSelectors();  // it shoots when the test says
    layer->startGameButton(nullptr);
    ASSERT_GT(framesUntil([] { return !enemies().empty(); }, 600), 0);
    engine::RefPtr<Enemy> enemy(enemies().front());
    // Arrows land on the point the enemy walks to, after 28 steps of two frames each: let them go when
    // the enemy is that far from it.
    ASSERT_GT(framesUntil(
                  [&] {
                      const engine::Point to = enemy->getPath()[static_cast<size_t>(enemy->getCurWaypoint())];
                      return enemy->getCurWaypoint() >= 2 && enemy->getPosition().distance(to) <= 60.0f;
                  },
                  900),
              0);
    const int money = layer->getBattleData().money;
    arrow->setClosestEnemy(enemy.get());
    static_cast<ArrowTower*>(arrow)->finishFiring(0.0f);
    static_cast<ArrowTower*>(arrow)->finishFiring(0.0f);
    ASSERT_EQ(DataModel::getModel()->projectiles.size(), 2u);
    std::vector<engine::RefPtr<Projectile>> shots(DataModel::getModel()->projectiles.begin(),
                                                  DataModel::getModel()->projectiles.end());
    // The same flight: both strike in the same frame, each a lethal 92.
    int hitAt = framesUntil([&] { return shots[0]->hasHit() || shots[0]->hasLanded(); }, 120);
    ASSERT_GT(hitAt, 0);
    EXPECT_TRUE(shots[0]->hasHit());
    EXPECT_TRUE(shots[1]->hasHit());
    EXPECT_TRUE(enemy->isDying());
    frames(60);
    EXPECT_EQ(enemy->getEnemyState(), kEnemyDead);
    EXPECT_EQ(layer->getBattleData().money, money + 5);
    EXPECT_EQ(layer->getKills(), 1);
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

class TowerResetTest : public BattleFixture {};

// The battle's reset takes the enemies before the towers that aim at them.
TEST_F(TowerResetTest, AResetWhileTowersAimAndArrowsFlyLeavesNothingBehind) {
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "reset");
        GameLayer* layer = openLoadedBattle();
        ASSERT_NE(layer, nullptr);
        const engine::Point at = DataModel::getModel()->lanes[2][1] + engine::Point(0, 70);
        Tower* arrow = placeTower(layer, kTowerArrow, at);
        ASSERT_NE(arrow, nullptr);
        layer->startGameButton(nullptr);
        ASSERT_GT(
            framesUntil([&] { return arrow->getClosestEnemy() && !DataModel::getModel()->projectiles.empty(); }, 900),
            0);
        if (restart) {
            layer->resetGame();
        } else {
            layer->resetLayer();
        }
        frames(2);
        EXPECT_TRUE(DataModel::getModel()->towers.empty());
        EXPECT_TRUE(DataModel::getModel()->enemies.empty());
        EXPECT_TRUE(DataModel::getModel()->projectiles.empty());
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace battletest
