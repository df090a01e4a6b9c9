// The castle hub in the host at lord level 5: a script taps every building,
// nav button and top button, and the runner prints the scene each opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/TextureCache.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "host/DemoAssets.h"
#include "host/HostRunner.h"
#include "host/HostScript.h"
#include "tests/server/ScopedTestGameServer.h"

namespace {

using testserver::ScopedTestGameServer;

class CastleTourTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/castle_tour_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        m_root = made;
        std::string error;
        ASSERT_TRUE(DemoAssets::write(m_root + "/assets", error)) << error;
        std::filesystem::create_directories(m_root + "/writable");
        engine::FileUtils* files = engine::FileUtils::getInstance();
        m_savedRoot = files->getResourceRoot();
        m_savedSearchPaths = files->getSearchPaths();
        files->setSearchPaths({});

        engine::Director::getInstance()->reset();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
        resetPlayerState();
        DDPlayMusic::destroyInstance();
        DDGameTutorial::destroyInstance();
        DDGameGuide::destroyInstance();
        engine::HttpClient::destroyInstance();
        HttpPost::getInstance()->resetSession();
        HttpPost::setBaseUrl(server.baseUrl().c_str());
    }

    void TearDown() override {
        engine::HttpClient::destroyInstance();
        engine::MainThreadQueue::getInstance()->drain();
        DDGameGuide::destroyInstance();
        DDGameTutorial::destroyInstance();
        DDPlayMusic::destroyInstance();
        engine::Director::getInstance()->reset();
        engine::Clock::setMode(engine::Clock::Mode::Virtual);
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
        RubbishBin::getInstance()->clearBin();
        HttpPost::setBaseUrl(nullptr);
        resetPlayerState();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(m_savedRoot);
        files->setSearchPaths(m_savedSearchPaths);
        files->setWritablePath("");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // A fresh castle for the level-5 lord of the demo, then the script; the
    // runner's output.
    std::string play(const std::string& text) {
        HostOptions options;
        options.fast = true;
        options.resourceRoot = m_root + "/assets";
        options.writablePath = m_root + "/writable";
        std::ostringstream out;
        HostRunner runner(out);
        runner.setUp(options);
        setGlobalText(g_szUserID, "20005");
        engine::Director::getInstance()->runWithScene(CMyCastle::scene());
        HostScript script;
        std::string error;
        EXPECT_TRUE(script.parse(text, error)) << error;
        runner.run(script);
        return out.str();
    }

    ScopedTestGameServer server{ScopedTestGameServer::fixture("demo.json")};
    std::string m_root;

private:
    std::string m_savedRoot;
    std::vector<std::string> m_savedSearchPaths;
};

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
        std::string last;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("scene:", 0) == 0) last = line;
        EXPECT_EQ(last, std::string("scene: ") + stop.opens) << out;
        std::cout << "tap " << stop.button << " (" << stop.x << "," << stop.y << ") -> " << last << "\n";
    }
}

TEST_F(CastleTourTest, TheCampaignButtonOpensTheCityMapAndACityItsStages) {
    // The lord has reached city 3: city 2 is open.
    const std::string out = play("wait 1.5\ntap 904 42\nwait 1.5\ntap 138 370\nwait 0.7\nquit\n");
    std::vector<std::string> scenes;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("scene:", 0) == 0) scenes.push_back(line);
    EXPECT_EQ(scenes, (std::vector<std::string>{"scene: CMyCastle", "scene: SysMenu HUD", "scene: StageMenu"})) << out;
    bool asked = false;
    for (const auto& request : server->requests())
        asked |= request.arg("ct") == "tower" && request.arg("ac") == "progress" && request.arg("usersn") == "20005";
    EXPECT_TRUE(asked);
}

}  // namespace
