// The castle hub in the host at lord level 5: a script taps every building,
// nav button and top button, and the runner prints the scene each opens.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "game/core/app/GameGlobals.h"
#include "tests/host/HostTourFixture.h"

namespace {

using CastleTourTest = HostTourTest;

TEST_F(CastleTourTest, EveryBuildingAndNavButtonOpensItsScreenAtLevelFive) {
    struct Stop {
        const char* button;
        int x, y;
        const char* opens;
    };
    const Stop tour[] = {
        // buildings
        {"rank list", 816, 346, "CMyCastle"},
        {"storage", 508, 412, "CStorageEquipment"},
        {"gem shop", 696, 478, "CMosaicMenu"},
        {"blacksmith", 706, 258, "CEnchantMenu"},
        {"drill field", 500, 180, "CEquipmentMenu"},
        {"arena", 328, 120, "CTacticsMenu"},
        {"shop", 184, 252, "CEquipmentShop"},
        {"lord hall", 252, 452, "CPlayerMenu"},
        // nav row, packed from the campaign button
        {"campaign", 904, 42, "SysMenu HUD"},
        {"shop nav", 816, 42, "CEquipmentShop"},
        {"storage nav", 728, 42, "CStorageEquipment"},
        {"arena nav", 640, 42, "CTacticsMenu"},
        {"gem nav", 552, 42, "CMosaicMenu"},
        {"enchant nav", 464, 42, "CEnchantMenu"},
        {"hero nav", 376, 42, "CEquipmentMenu"},
        // top buttons and the portrait
        {"help", 804, 600, "CHelpMenu"},
        {"encyclopedia", 704, 600, "CIllustrations_Enemy"},
        {"portrait", 72, 582, "CPlayerMenu"},
    };
    for (const Stop& stop : tour) {
        SCOPED_TRACE(stop.button);
        const std::string script =
            "wait 1.5\ntap " + std::to_string(stop.x) + " " + std::to_string(stop.y) + "\nwait 0.7\nquit\n";
        const std::string out = play(script);
        EXPECT_EQ(g_iPlayerLevel, 5);
        // The castle first, then the screen the tap opened (if any).
        const std::vector<std::string> shown = scenes(out);
        const std::string last = shown.empty() ? std::string() : "scene: " + shown.back();
        EXPECT_EQ(last, std::string("scene: ") + stop.opens) << out;
        std::cout << "tap " << stop.button << " (" << stop.x << "," << stop.y << ") -> " << last << "\n";
    }
}

TEST_F(CastleTourTest, TheCampaignButtonOpensTheCityMapAndACityItsStages) {
    // The lord has reached city 3: city 2 is open.
    const std::string out = play("wait 1.5\ntap 904 42\nwait 1.5\ntap 138 370\nwait 0.7\nquit\n");
    EXPECT_EQ(scenes(out), (std::vector<std::string>{"CMyCastle", "SysMenu HUD", "StageMenu"})) << out;
    bool progress = false;
    for (const auto& request : server->requests())
        progress |= request.arg("ct") == "tower" && request.arg("ac") == "progress" && request.arg("usersn") == "20005";
    EXPECT_TRUE(progress);
}

}  // namespace
