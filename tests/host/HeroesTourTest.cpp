// The hero screens in the host, from the castle hub: the equipment screen's
// level-up tab raises the general one level through the loopback server, and
// the tabs lead on to the training draw and back to the level-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/app/GameGlobals.h"
#include "tests/host/HostTourFixture.h"

namespace {

using HeroesTourTest = HostTourTest;

TEST_F(HeroesTourTest, TheHeroTabsAndOneLevelUpFromTheCastle) {
    // As after a login: the equipment screen asks for its heroes only then.
    g_bConnectSuccesfull = true;
    const std::string out = play(
        "wait 1.5\n"
        "tap 500 180\n"  // the drill field: the equipment screen
        "wait 1.5\n"
        "tap 202 606\n"  // the level-up tab
        "wait 1.5\n"
        "tap 590 140\n"  // level up
        "wait 1.5\n"
        "dump\n"
        "tap 466 606\n"  // the training tab
        "wait 1\n"
        "dump\n"
        "tap 202 606\n"  // back to the level-up tab
        "wait 1\n"
        "quit\n");
    EXPECT_EQ(scenes(out), (std::vector<std::string>{"CMyCastle", "CEquipmentMenu", "CPK_HeroUpgrade", "CHero_Training",
                                                     "CPK_HeroUpgrade"}))
        << out;
    EXPECT_TRUE(asked("/?ct=info&ac=intensify&usersn=20005")) << out;
    EXPECT_TRUE(asked("/?ct=info&ac=experience&usersn=20005")) << out;
    EXPECT_TRUE(asked("/?ct=edit&ac=upgrade&usersn=20005&id=301")) << out;
    const std::string upgraded = between(out, "CPK_HeroUpgrade tag", "CHero_Training tag");
    EXPECT_NE(upgraded.find("text=\"白起\""), std::string::npos) << upgraded;
    EXPECT_NE(upgraded.find("text=\"9\""), std::string::npos) << "the new level";
    EXPECT_NE(upgraded.find("text=\"600\""), std::string::npos) << "the pool after the level-up";
    EXPECT_NE(upgraded.find("text=\"360\""), std::string::npos) << "the next level's experience";
    const std::string training = between(out, "CHero_Training tag", "quit");
    EXPECT_NE(training.find("text=\"+ 20\""), std::string::npos) << "the trained attack bonus" << training;
}

}  // namespace
