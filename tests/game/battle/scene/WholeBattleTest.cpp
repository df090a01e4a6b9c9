#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/game/battle/BattleFixture.h"

namespace battletest {
namespace {

// The fixture's battle with enemies only: three waves on two entrances and a
// castle of 5 health that nothing defends.
class WholeBattleTest : public BattleFixture {
protected:
    struct Played {
        int lostAt = -1;  // frames after the start button
        std::vector<Timeline::Event> events;
    };

    Played play() {
        Played played;
        GameLayer* layer = openLoadedBattle();
        if (!layer) return played;
        Timeline timeline;
        timeline.observe(0, layer);
        layer->startGameButton(nullptr);
        for (int i = 1; i <= 120 * 60 && played.lostAt < 0; ++i) {
            frame();
            timeline.observe(static_cast<uint64_t>(i), layer);
            if (layer->getResultState() == kGameLost) played.lostAt = i;
        }
        frames(120);
        timeline.observe(static_cast<uint64_t>(played.lostAt + 120), layer);
        played.events = timeline.events;
        return played;
    }

    static std::string text(const std::vector<Timeline::Event>& events) {
        std::string out;
        for (const auto& event : events) out += std::to_string(event.frame) + " " + event.what + "\n";
        return out;
    }
};

TEST_F(WholeBattleTest, EnemiesWalkToTheCastleAndTheBattleIsLostAtTheSameFrameEveryTime) {
    const Played first = play();
    ASSERT_GT(first.lostAt, 0) << text(first.events);
    // Wave 2's second horseman spawns at frame 1351 and walks the 840 pixels of
    // lane 6 at 128 a second (a frame more for each of its legs).
    EXPECT_EQ(first.lostAt, 1749) << text(first.events);

    // Every enemy that went, went at the last point of its lane, and the
    // castle lost its damage in that frame.
    const std::map<int, int> damage = {{1, 1}, {2, 1}, {1000, 3}};
    std::map<int, std::string> laneEnds;
    for (const auto& lane : DataModel::getModel()->lanes) {
        const engine::Point& end = lane.second.back();
        laneEnds[lane.first] = std::to_string(static_cast<int>(end.x)) + "," + std::to_string(static_cast<int>(end.y));
    }
    int health = 5;
    int spawned = 0;
    int gone = 0;
    for (size_t i = 0; i < first.events.size(); ++i) {
        const Timeline::Event& event = first.events[i];
        if (event.frame > static_cast<uint64_t>(first.lostAt)) break;
        if (event.what.rfind("spawn ", 0) == 0) ++spawned;
        if (event.what.rfind("gone ", 0) != 0) continue;
        ++gone;
        const int id = std::stoi(event.what.substr(5));
        const std::string at = event.what.substr(event.what.find(" at ") + 4);
        bool atAnEnd = false;
        for (const auto& end : laneEnds) atAnEnd = atAnEnd || end.second == at;
        EXPECT_TRUE(atAnEnd) << event.what;
        health = std::max(0, health - damage.at(id));
        bool healthFell = false;
        for (const auto& other : first.events)
            healthFell = healthFell || (other.frame == event.frame && other.what == "health " + std::to_string(health));
        EXPECT_TRUE(healthFell) << event.frame << " " << event.what;
    }
    EXPECT_EQ(health, 0);
    EXPECT_EQ(gone, 5);  // three of wave 1, two of wave 2
    EXPECT_GE(spawned, gone);
    bool lostThen = false;
    for (const auto& event : first.events)
        lostThen = lostThen || (event.frame == static_cast<uint64_t>(first.lostAt) && event.what == "result 2");
    EXPECT_TRUE(lostThen) << text(first.events);

    TearDown();
    SetUp();
    server->clearRequests();
    const Played second = play();
    EXPECT_EQ(second.lostAt, first.lostAt);
    EXPECT_EQ(text(second.events), text(first.events));
}

}  // namespace
}  // namespace battletest
