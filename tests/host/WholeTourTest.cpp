// The whole tour in the host: host/demo/tour.script from the castle hub on
// opens every screen of the castle, its strip and the city map and does one
// action on each through the loopback server.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "tests/host/HostTourFixture.h"

namespace {

// The script from the castle hub on: the test build logs in through the
// store channel, so the title and login part is left to scripts/run.sh.
std::string castlePart() {
    // The path climbs two folders from the fixtures to reach the script. A file that can't be
    // opened reads as empty text, so the mark is not found and the check below fails.
    std::ifstream in(std::string(AT_FIXTURES_DIR) + "/../../host/demo/tour.script");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This comment in tour.script is a fixed mark: rewording it there breaks the test.
    const size_t from = text.find("# From the castle hub on");
    EXPECT_NE(from, std::string::npos);
    // The text kept starts with the mark itself, which the parser skips as a comment. The added
    // wait gives the castle 1.5 seconds before the first command. Without the mark the script is
    // empty, and the tour then fails on its scene list.
    return from == std::string::npos ? std::string() : "wait 1.5\n" + text.substr(from);
}

class WholeTourTest : public HostTourTest {
protected:
    void SetUp() override {
        // Replaces the fixture's default of 20005. play() copies it into the game's user id, so
        // the requests expected below carry usersn=20006.
        m_userSn = "20006";
        HostTourTest::SetUp();
    }
};

TEST_F(WholeTourTest, EveryScreenOfTheCastleStripAndCityMapWithOneActionEach) {
    // Set here and not before the fixture's SetUp, which resets the player state.
    g_bConnectSuccesfull = true;  // as after a login: the equipment screen asks for its heroes only then
    const std::string out = play(castlePart());
    // Panels opened over a scene add no entry: the reward requests below were sent, yet no reward
    // scene is listed. The run from CStorageEquipment to CEquipmentShop has no castle in between,
    // because those screens lead straight from one to the next.
    EXPECT_EQ(scenes(out), (std::vector<std::string>{"CMyCastle",
                                                     "GoldShop",
                                                     "CMyCastle",
                                                     "CStorageEquipment",
                                                     "CStorageItem",
                                                     "CMosaicMenu",
                                                     "CEnchantMenu",
                                                     "CEquipmentMenu",
                                                     "CTacticsMenu",
                                                     "CEquipmentShop",
                                                     "CMyCastle",
                                                     "CPlayerMenu",
                                                     "CMyCastle",
                                                     "CHelpMenu",
                                                     "CMyCastle",
                                                     "CIllustrations_Enemy",
                                                     "CIllustrations_Skill",
                                                     "CMyCastle",
                                                     "SysMenu HUD",
                                                     "StageMenu",
                                                     "SysMenu HUD",
                                                     "CMyCastle"}))
        << out;

    // One line per action: what it asked the server, in order.
    std::vector<std::string> actions;
    // Requests that merely load a screen are left out, such as a shop request with an ac other
    // than buy_special. Those with ct edit, reward or pay count whatever their ac is, so one more
    // of them anywhere in the tour breaks the comparison below.
    for (const auto& request : server->requests()) {
        const std::string ct = request.arg("ct"), ac = request.arg("ac");
        if (ct == "edit" || ct == "reward" || ct == "pay" || (ct == "shop" && ac == "buy_special") ||
            (ct == "info" && ac == "achieve") || (ct == "tower" && ac == "barrier"))
            actions.push_back(request.target);
    }
    // The order counts as well as the content. The level list is fetched before the reward for
    // level 5 is received, and item 9101 gets its zb_bs request before it is strengthened.
    EXPECT_EQ(actions, (std::vector<std::string>{
                           "/?ct=reward&usersn=20006",
                           "/?ct=reward&ac=sign&usersn=20006&id=2",
                           "/?ct=reward&ac=lvlist&usersn=20006",
                           "/?ct=reward&ac=receive&usersn=20006&lv=5",
                           "/?ct=pay&ac=get_common&usersn=20006",
                           "/?ct=edit&ac=special&usersn=20006&id=7662",
                           "/?ct=edit&ac=zb_bs&usersn=20006&zid=9101&bid1=301&bid2=0&bid3=0",
                           "/?ct=edit&ac=strengthen&usersn=20006&id=9101",
                           "/?ct=edit&ac=zb&usersn=20006&id=301&oldid=0&newid=8101",
                           "/?ct=edit&ac=zf&usersn=20006&id=7168",
                           "/?ct=shop&ac=buy_special&usersn=20006&id=7652",
                           "/?ct=info&ac=achieve&usersn=20006&id=1",
                           "/?ct=info&ac=achieve&usersn=20006&id=2",
                           "/?ct=tower&ac=barrier&usersn=20006&city=2",
                       }))
        << out;

    // And what each showed.
    EXPECT_FALSE(DDPlayMusic::getIntance()->isMusicOn()) << "the options panel switched the music off";
    // Looked for in the whole output, since this text comes from a panel and has no scene line of
    // its own.
    EXPECT_NE(out.find("text=\"获得200刀币\""), std::string::npos) << "the sign-in day collected";
    EXPECT_NE(out.find("text=\"领取成功，请在仓库查收\""), std::string::npos) << "the level reward collected";
    // The search is limited to the part between two scene lines, so the same text shown on another
    // screen would not pass for this one.
    EXPECT_NE(between(out, "scene: CStorageItem", "scene: CMosaicMenu").find("text=\"获得1点扫荡机会\""),
              std::string::npos)
        << "the sweep token used";
    // The first castle line comes before the shop; the part ends at the next one, where the tour
    // returns from it.
    EXPECT_NE(between(out, "scene: GoldShop", "scene: CMyCastle").find("text=\"300元宝\""), std::string::npos)
        << "the top-up's packages";
    EXPECT_NE(out.find("text=\"购买成功，请在仓库查收\""), std::string::npos) << "the chest bought";
    EXPECT_NE(between(out, "scene: CPlayerMenu", "scene: CMyCastle").find("text=\"所向披靡\""), std::string::npos)
        << "the arena achievements";
    EXPECT_NE(between(out, "scene: CHelpMenu", "scene: CMyCastle").find("text=\"在空地上建造箭塔。\""),
              std::string::npos)
        << "help topic 1";
    // Unlike InfoTourTest, this test writes no tables, so the text has to be the demo's own.
    EXPECT_NE(between(out, "scene: CIllustrations_Skill", "scene: CMyCastle").find("text=\"点燃一片敌军。\""),
              std::string::npos)
        << "the encyclopedia's skills";
    // "scene: SysMenu" is a prefix of the "scene: SysMenu HUD" line. The city map is listed twice,
    // and the part ends at the second, after the stage menu.
    EXPECT_NE(between(out, "scene: StageMenu", "scene: SysMenu").find("text=\"2/10\""), std::string::npos)
        << "the stage record of city 2";
}

}  // namespace
