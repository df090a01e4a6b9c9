// The arena in the host: from the castle hub to the formations, a change of
// formation, the opponent list, a challenge, the fight replayed to its
// result, back to the formations and to the castle.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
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

class ArenaTourTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/arena_tour_XXXXXX";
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

    // The demo's castle, with the arena of the arena scenario's player.
    static ScopedTestGameServer* makeServer() {
        auto* server = new ScopedTestGameServer(ScopedTestGameServer::fixture("demo.json"));
        std::ifstream in(std::string(AT_FIXTURES_DIR) + "/scenarios/arena.json");
        std::string text, line;
        while (std::getline(in, line))
            if (line.find("//") != 0 && line.find("  //") != 0) text += line + "\n";
        for (size_t at = text.find("\"10001\""); at != std::string::npos; at = text.find("\"10001\"", at))
            text.replace(at, 7, "\"20005\"");
        Json::Value root;
        Json::Reader().parse(text, root);
        std::string error;
        EXPECT_TRUE((*server)->addRules(Json::FastWriter().write(root["rules"]), &error)) << error;
        return server;
    }

    std::unique_ptr<ScopedTestGameServer> m_server{makeServer()};
    ScopedTestGameServer& server = *m_server;
    std::string m_root;

private:
    std::string m_savedRoot;
    std::vector<std::string> m_savedSearchPaths;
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
    std::vector<std::string> scenes;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("scene:", 0) == 0) scenes.push_back(line.substr(7));
    EXPECT_EQ(scenes, (std::vector<std::string>{"CMyCastle", "CTacticsMenu", "CPKSelectMenu", "CPKScene",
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
