// The timed-experience tab in the host, reached from the drill field's
// equipment screen: slot 1 started and sped up through the loopback server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/app/GameGlobals.h"
#include "tests/host/HostTourFixture.h"

namespace {

using TimedExpTourTest = HostTourTest;

TEST_F(TimedExpTourTest, SlotStartedAndSpedUpFromTheEquipmentScreen) {
    g_bConnectSuccesfull = true;  // the equipment screen asks for its heroes only after a login
    const std::string out = play(
        "wait 1.5\n"
        "tap 500 180\n"  // the drill field: the equipment screen
        "wait 1.5\n"
        "tap 334 606\n"  // the timed-experience tab
        "wait 1.5\n"
        "tap 212 370\n"  // slot 1: start
        "wait 0.5\n"
        "tap 300 220\n"  // speed-up: slot 1, the first one running
        "wait 0.2\n"
        "dump\n"
        "tap 380 300\n"  // confirm
        "wait 0.5\n"
        "dump\n"
        "quit\n");
    std::vector<std::string> asks;
    for (const auto& request : server->requests())
        if (request.arg("ct") == "bring") asks.push_back(request.target);
    EXPECT_EQ(asks, (std::vector<std::string>{"/?ct=bring&ac=info&usersn=20005", "/?ct=bring&ac=br&usersn=20005&type=1",
                                              "/?ct=bring&ac=speed&usersn=20005"}));
    const std::string popUp = between(out, "Hero_AcceleratePopUpMenu tag", "Scene tag");
    EXPECT_NE(popUp.find("text=\"72元宝\""), std::string::npos) << popUp;
    EXPECT_NE(popUp.find("text=\"2:0:0\""), std::string::npos) << popUp;
    const size_t last = out.rfind("Scene tag");
    ASSERT_NE(last, std::string::npos);
    const std::string after = out.substr(last);
    EXPECT_EQ(after.find("Hero_AcceleratePopUpMenu"), std::string::npos) << after;
    EXPECT_NE(after.find("pos=(600,200) visible=1 text=\"1\""), std::string::npos) << after;
    EXPECT_NE(after.find("bar percent=66.6"), std::string::npos) << after;
    EXPECT_NE(after.find("text=\"800 / 1200\""), std::string::npos) << after;
    EXPECT_NE(after.find("text=\"0:59:40\""), std::string::npos) << after;
}

}  // namespace
