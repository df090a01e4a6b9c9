/*
 * Plays one battle from building to its result by simulated touches, then plays it again in a
 * rebuilt fixture and expects the same end frame, result, kills, money and event text. play() sets
 * up the waves and tables, opens the battle, builds, upgrades and sells through the rings, and
 * presses start. From then on it steps one frame at a time while a Timeline records the layer.
 * Waves and tables have to be in place before the layer opens. The money checks tie the taps to
 * their prices, so a tap that misses its button shows up before the waves start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/widgets/GUIButton.h"
#include "tests/game/battle/BattleFixture.h"

namespace battletest {
namespace {

// The fixture battle played by touches alone: towers built through the build
// ring, one raised and one sold through the upgrade ring, the start button.
class TouchBattleTest : public BattleFixture {
protected:
    static constexpr const char* kWaves = R"([
        {"count": 2, "t_count": 3, "w_time": 2.0,
         "enem": [{"ID": [1, 1, 2, 1], "time": 1.0, "waypoint": 1, "wtime": 2.0},
                  {"ID": [2, 1], "time": 1.5, "waypoint": 2, "wtime": 1.0}]},
        {"count": 2, "t_count": 3, "w_time": 2.0,
         "enem": [{"ID": [1, 2, 1, 2, 1], "time": 0.8, "waypoint": 1, "wtime": 1.0},
                  {"ID": [2, 2, 1], "time": 1.0, "waypoint": 2, "wtime": 1.0}]}])";

    // endedAt stays -1 when the battle did not load or had no result in time, and the test's first
    // assertion catches both.
    struct Played {
        int endedAt = -1;  // frames after the start button
        int result = 0;
        int money = 0;
        int kills = 0;
        std::vector<Timeline::Event> events;
    };

    // A tap on site i and then on the ring's button of `kind`.
    void build(GameLayer* layer, int site, _TowerType kind) {
        // The first tap opens the ring, and the 20 frames let it come up before the second tap
        // aims at its button.
        tap(siteCentre(layer, site));
        frames(20);
        tap(siteCentre(layer, site) + TowerMenu::buttonOffset(kind));
        frames(5);
    }
    // A tap on the tower of site i (beside the site) and then on the upgrade ring's button.
    void onTower(GameLayer* layer, int site, const engine::Point& button) {
        tap(siteCentre(layer, site) + engine::Point(20, 20));
        frames(20);
        tap(siteCentre(layer, site) + button);
        frames(5);
    }

    Played play() {
        Played played;
        setUpWaves(kWaves, 20, 1000, R"("ATM": 3, "PTM": 3, "TTM": 1, "HTM": 1)");
        fiveLevelTowerTables();
        addInputFrames();
        GameLayer* layer = openLoadedBattle();
        if (!layer) return played;

        build(layer, 0, kTowerArrow);
        build(layer, 1, kTowerPoison);
        build(layer, 2, kTowerArrow);
        // An arrow tower costs 100 and a poison tower 140, so 660 is left.
        EXPECT_EQ(layer->getBattleData().money, 1000 - 100 - 140 - 100);
        onTower(layer, 0, engine::Point(0, 60));  // upgrade, 150
        EXPECT_EQ(layer->getUpgrades(), 1);
        onTower(layer, 2, engine::Point(0, -60));  // sell, 60 back
        EXPECT_EQ(layer->towerOnSite(2), nullptr);
        build(layer, 2, kTowerTrebuchet);
        // From 660 the upgrade takes 150, the sale returns 60 and the trebuchet costs 180, which
        // leaves 570.
        EXPECT_EQ(layer->getBattleData().money, 1000 - 100 - 140 - 100 - 150 + 60 - 180);
        // The count of towers built still includes the sold one, while the model's list holds the
        // three that stand.
        EXPECT_EQ(layer->getTowersBuilt(), 4);
        EXPECT_EQ(DataModel::getModel()->towers.size(), 3u);
        const Tower* raised = layer->towerOnSite(0);
        EXPECT_TRUE(raised && raised->getTowerLevel() == kTowerLevel2);

        Timeline timeline;
        timeline.observe(0, layer);
        tap(layer->getStartButton()->getPosition());
        EXPECT_TRUE(layer->isStarted());
        // The limit of 5400 frames is 90 s at 60 frames a second. It keeps a battle that never
        // ends from hanging the test.
        for (int i = 1; i <= 90 * 60 && played.endedAt < 0; ++i) {
            frame();
            timeline.observe(static_cast<uint64_t>(i), layer);
            if (layer->getResultState() != kGameRunning) played.endedAt = i;
        }
        played.result = layer->getResultState();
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

TEST_F(TouchBattleTest, ABattleBuiltRaisedAndSoldByTouchesIsWonTheSameWayTwice) {
    const Played first = play();
    ASSERT_GT(first.endedAt, 0) << text(first.events);
    EXPECT_EQ(first.result, kGameWon) << text(first.events);
    EXPECT_GT(first.kills, 0) << text(first.events);

    // Both calls are made by hand to get a fresh fixture inside one test. The framework's own
    // TearDown() then closes the second battle.
    TearDown();
    SetUp();
    server->clearRequests();
    const Played second = play();
    EXPECT_EQ(second.endedAt, first.endedAt);
    EXPECT_EQ(second.result, first.result);
    EXPECT_EQ(second.kills, first.kills);
    EXPECT_EQ(second.money, first.money);
    EXPECT_EQ(text(second.events), text(first.events));
}

}  // namespace
}  // namespace battletest
