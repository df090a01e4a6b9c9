// The shop in the host, opened from the castle hub: a chest bought through
// the loopback server, then the gift tab and a VIP gift bought there.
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
#include "engine/resources/SpriteFrameCache.h"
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

class ShopTourTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/shop_tour_XXXXXX";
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
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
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
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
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

    // The castle of the demo's level-5 lord, then the script; the runner's output.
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

    static std::vector<std::string> scenes(const std::string& out) {
        std::vector<std::string> found;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("scene:", 0) == 0) found.push_back(line.substr(7));
        return found;
    }
    // The text between two marks of the output.
    static std::string between(const std::string& out, const std::string& from, const std::string& to) {
        const size_t start = out.find(from);
        if (start == std::string::npos) return std::string();
        const size_t end = out.find(to, start + from.size());
        return out.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }

    ScopedTestGameServer server{ScopedTestGameServer::fixture("demo.json")};
    std::string m_root;

private:
    std::string m_savedRoot;
    std::vector<std::string> m_savedSearchPaths;
};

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
