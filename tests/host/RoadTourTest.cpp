// The main road in the host: host/demo/road.script from the castle hub to
// the stage menu of city 1, the battle of level 1 won through the rings, the
// hero and a skill, the result screen and the stage menu again.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/host/HostTourFixture.h"

namespace {

// host/demo/road.script from the castle hub on: the test build logs in
// through the store channel, so the title and login part is left to
// scripts/run.sh.
std::string castlePart() {
    std::ifstream in(std::string(AT_FIXTURES_DIR) + "/../../host/demo/road.script");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t from = text.find("# From the castle hub on");
    EXPECT_NE(from, std::string::npos);
    return from == std::string::npos ? std::string() : "wait 1.5\n" + text.substr(from);
}

// The lines of the output that start with `mark`.
std::vector<std::string> linesOf(const std::string& out, const std::string& mark) {
    std::vector<std::string> found;
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1)) {
        if (at != 0 && out[at - 1] != '\n') continue;
        found.push_back(out.substr(at, out.find('\n', at) - at));
    }
    return found;
}

class RoadTourTest : public HostTourTest {
protected:
    struct Road {
        std::string out;
        std::vector<std::string> scenes;
        std::vector<std::string> battle;
        std::string result;  // the result screen's dump
    };

    Road walk() {
        Road road;
        road.out = play(castlePart());
        road.scenes = scenes(road.out);
        road.battle = linesOf(road.out, "battle:");
        road.result = between(road.out, "COverScene", "scene: StageMenu");
        return road;
    }

    bool askedFor(const std::string& prefix) {
        for (const auto& request : server->requests())
            if (request.target.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

TEST_F(RoadTourTest, TheRoadFromTheCastleThroughABattleWonToTheStageMenuTheSameWayTwice) {
    const Road first = walk();
    EXPECT_EQ(first.scenes, (std::vector<std::string>{"CMyCastle", "SysMenu HUD", "StageMenu", "CHeroSetingScene",
                                                      "StageMenu", "GameLayer GameHUD", "StageMenu"}))
        << first.out;
    // Three towers built through the build ring, one raised through the
    // upgrade ring, the skill cast; the boss alone reached the castle.
    EXPECT_EQ(first.battle, std::vector<std::string>{"battle: won castle=2/5 kills=7 towers=3 upgrades=1 skills=1"})
        << first.out;
    const std::string towers = between(first.out, "scene: GameLayer", "battle:");
    EXPECT_NE(towers.find("ArrowTower tag=1000 z=160 pos=(128,480)"), std::string::npos) << towers;
    EXPECT_NE(towers.find("PosionTower tag=1002 z=460 pos=(640,180)"), std::string::npos) << towers;
    EXPECT_TRUE(asked("/?ct=tower&ac=barrier&usersn=20005&city=1"));
    EXPECT_TRUE(asked("/?ct=tower&ac=huro_config&usersn=20005&city=1&h1=7469&h2=7470&h3=7471&h4=0&h5=0"));
    EXPECT_TRUE(askedFor("/?ct=tower&ac=success&usersn=20005&lv=1&sweep=0&data="));
    // The win's reply on the result screen: its knife and the achievement.
    EXPECT_NE(first.result.find("text=\"100\""), std::string::npos) << first.result;
    EXPECT_NE(first.result.find("text=\"初战告捷\""), std::string::npos) << first.result;

    TearDown();
    SetUp();
    const Road second = walk();
    EXPECT_EQ(second.scenes, first.scenes);
    EXPECT_EQ(second.battle, first.battle);
    EXPECT_EQ(second.result, first.result);
}

}  // namespace
