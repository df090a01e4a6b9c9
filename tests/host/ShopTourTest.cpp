// The shop in the host, opened from the castle hub: a chest bought through
// the loopback server, then the gift tab and a VIP gift bought there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/app/GameGlobals.h"
#include "tests/host/HostTourFixture.h"

namespace {

using ShopTourTest = HostTourTest;

TEST_F(ShopTourTest, AChestAndAVipGiftBoughtFromTheCastle) {
    const std::string out = play(
        "wait 1.5\n"
        "tap 184 252\n"  // the shop building: the chest shop
        "wait 1.0\n"
        "tap 129 240\n"  // the gold chest's buy button
        "wait 0.5\n"
        "dump\n"
        "tap 480 300\n"  // OK
        "tap 202 600\n"  // the gift tab
        "wait 1.0\n"
        "tap 129 240\n"  // the first gift's buy button
        "wait 0.5\n"
        "dump\n"
        "tap 480 300\n"
        "quit\n");
    EXPECT_EQ(scenes(out), (std::vector<std::string>{"CMyCastle", "CEquipmentShop", "CVIPShop"})) << out;
    std::vector<std::string> buys;
    for (const auto& request : server.server().requests())
        if (request.arg("ct") == "shop") buys.push_back(request.target);
    EXPECT_EQ(buys, (std::vector<std::string>{"/?ct=shop&ac=box_list", "/?ct=shop&ac=buy_special&usersn=20005&id=7652",
                                              "/?ct=shop&ac=gift_list&usersn=20005",
                                              "/?ct=shop&ac=gift_buy&id=1&usersn=20005"}));
    const std::string chests = between(out, "CEquipmentShop tag", "CVIPShop tag");
    EXPECT_NE(chests.find("pos=(650,116) visible=1 text=\"200\""), std::string::npos) << chests;
    EXPECT_NE(chests.find("text=\"购买成功，请在仓库查收\""), std::string::npos) << chests;
    EXPECT_NE(chests.find("text=\"金宝箱\""), std::string::npos) << "the chest stays";
    const std::string gifts = between(out, "CVIPShop tag", "myPopUpMenu");
    EXPECT_NE(gifts.find("pos=(650,116) visible=1 text=\"150\""), std::string::npos) << gifts;
    EXPECT_EQ(gifts.find("VIPMerchandise"), std::string::npos) << "the bought gift is gone";
    EXPECT_EQ(g_iYuanBao, 150);
}

}  // namespace
