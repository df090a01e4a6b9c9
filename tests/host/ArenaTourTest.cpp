// The arena in the host: from the castle hub to the formations, a change of
// formation, the opponent list, a challenge, the fight replayed to its
// result, back to the formations and to the castle.
#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/core/app/GameGlobals.h"
#include "tests/host/HostTourFixture.h"

namespace {

class ArenaTourTest : public HostTourTest {
protected:
    // The demo's castle, with the arena of the arena scenario's player.
    void SetUp() override {
        HostTourTest::SetUp();
        std::ifstream in(std::string(AT_FIXTURES_DIR) + "/scenarios/arena.json");
        std::string text, line;
        while (std::getline(in, line))
            if (line.find("//") != 0 && line.find("  //") != 0) text += line + "\n";
        for (size_t at = text.find("\"10001\""); at != std::string::npos; at = text.find("\"10001\"", at))
            text.replace(at, 7, "\"20005\"");
        Json::Value root;
        Json::Reader().parse(text, root);
        std::string error;
        EXPECT_TRUE(server->addRules(Json::FastWriter().write(root["rules"]), &error)) << error;
    }
};

TEST_F(ArenaTourTest, FromTheCastleThroughAFightAndBack) {
    const std::string out = play(
        "wait 1.5\n"
        "tap 328 120\n"  // the arena
        "wait 1.5\n"
        "tap 790 318\n"  // the formation 7168
        "wait 0.5\n"
        "tap 838 142\n"  // start
        "wait 1.5\n"
        "tap 382 438\n"  // the first opponent's challenge
        "wait 8\n"       // the replay to its result
        "tap 678 120\n"  // exit, to the formations
        "wait 1.5\n"
        "tap 60 42\n"  // the strip's back button
        "wait 1.0\n"
        "quit\n");
    EXPECT_EQ(scenes(out), (std::vector<std::string>{"CMyCastle", "CTacticsMenu", "CPKSelectMenu", "CPKScene",
                                                     "CTacticsMenu", "CMyCastle"}))
        << out;
    std::vector<std::string> arena;
    for (const auto& request : server->requests()) {
        const std::string ct = request.arg("ct");
        if (ct == "pk" || ct == "edit" || request.arg("ac") == "zf" || request.arg("ac") == "user_list")
            arena.push_back(request.target);
    }
    EXPECT_EQ(arena, (std::vector<std::string>{"/?ct=info&ac=zf&usersn=20005", "/?ct=edit&ac=zf&usersn=20005&id=7168",
                                               "/?ct=info&ac=user_list&usersn=20005", "/?ct=pk&usersn=20005&pkid=501",
                                               "/?ct=info&ac=zf&usersn=20005"}));
    EXPECT_EQ(g_iOpponentID, 501);
    EXPECT_EQ(g_iResult, 1);
    EXPECT_EQ(g_iShengWang, 15);  // the castle info carries no prestige
}

}  // namespace
