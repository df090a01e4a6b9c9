#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/model/ItemKinds.h"
#include "game/ui/dialogs/DDWarningMenu.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "tests/game/core/stores/StoresFixture.h"
#include "tests/server/ScopedTestGameServer.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/OfflineTransport.h"

namespace itemstest {

// The item screens on a running 960x640 scene with placeholder pictures, a
// delivered "Data_m.db" (t_gem, t_consumable) and player 10001 logged in.
// Requests fail at once unless a test points the game at a loopback server
// with useServer().
class ItemsTest : public StoresTest {
protected:
    static constexpr const char* kSettle = "/__settle";

    void SetUp() override {
        StoresTest::SetUp();
        makeAssetDb("Data_m.db",
                    "create table t_gem(ID integer, Name text, Icon text, Description text, Quality integer,"
                    " Caption text, Bonus text, Remark text);"
                    "insert into t_gem values(16, '红玉', 'icon_gem_161.png', '攻击之石', 1, '攻击', '10', '');"
                    "insert into t_gem values(16, '红晶', 'icon_gem_162.png', '攻击之晶', 2, '攻击', '25', '');"
                    "insert into t_gem values(16, '红髓', 'icon_gem_166.png', '攻击之髓', 6, '攻击', '120', '');"
                    "insert into t_gem values(18, '黄玉', 'icon_gem_181.png', '反击之石', 1, '反击', '3', '');"
                    "insert into t_gem values(19, '紫玉', 'icon_gem_191.png', '命中之石', 1, '命中', '8', '');"
                    "insert into t_gem values(31, '橙玉', 'icon_gem_311.png', '暴击之石', 1, '暴击', '5', '');"
                    "create table t_consumable(ID integer, Name text, Description text);"
                    "insert into t_consumable values(7653, '银宝箱', '用银钥匙打开');"
                    "insert into t_consumable values(7660, '战令', '进入战斗');");

        testsupport::resetEngine();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
        resetPlayerState();
        setGlobalText(g_szUserID, "10001");
        g_bConnectSuccesfull = true;
        g_iPlayerLevel = 12;
        g_iGoldKey = g_iSilverKey = g_iIronKey = g_iWoodKey = 0;
        DDGameTutorial::destroyInstance();
        DDGameGuide::destroyInstance();
        RubbishBin::getInstance()->clearBin();

        engine::HttpClient::destroyInstance();
        engine::HttpClient::getInstance()->setTransport(std::make_unique<testsupport::OfflineTransport>());
        HttpPost::setBaseUrl("http://items.invalid");

        m_scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(m_scene);
        frame();
    }

    void TearDown() override {
        myPopUpMenu::getInstance()->removeCover();
        engine::HttpClient::destroyInstance();
        testsupport::resetEngine();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
        DDGameTutorial::destroyInstance();
        DDGameGuide::destroyInstance();
        RubbishBin::getInstance()->clearBin();
        HttpPost::setBaseUrl(nullptr);
        m_server.reset();
        resetPlayerState();
        g_iGoldKey = g_iSilverKey = g_iIronKey = g_iWoodKey = 0;
        StoresTest::TearDown();
    }

    // The real HTTP client against a loopback server of this scenario.
    void useServer(const char* scenario = "items.json") {
        m_server =
            std::make_unique<testserver::ScopedTestGameServer>(testserver::ScopedTestGameServer::fixture(scenario));
        engine::HttpClient::destroyInstance();
        engine::HttpClient::getInstance()->setTimeoutForConnectMillis(5000);
        engine::HttpClient::getInstance()->setTimeoutForReadMillis(5000);
        HttpPost::setBaseUrl(m_server->baseUrl().c_str());
    }
    testserver::TestGameServer& server() { return m_server->server(); }

    static void frame() { engine::Director::getInstance()->mainLoop(1.0 / 60.0); }
    static void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) frame();
    }
    template <class Done>
    static bool runUntil(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            frame();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Every request sent so far has been answered and handled.
    bool settle() {
        auto done = std::make_shared<bool>(false);
        auto* request = new engine::HttpRequest();
        request->setUrl(m_server->baseUrl() + kSettle);
        request->setResponseCallback([done](engine::HttpResponse*) { *done = true; });
        const bool sent = engine::HttpClient::getInstance()->send(request);
        request->release();
        return sent && runUntil([&] { return *done; });
    }

    // Targets of the requests the game sent, in order.
    std::vector<std::string> sent() {
        std::vector<std::string> targets;
        for (const auto& request : server().requests())
            if (request.path != kSettle) targets.push_back(request.target);
        return targets;
    }

    engine::Scene* scene() const { return engine::Director::getInstance()->getRunningScene(); }

    // Warning dialogs directly below a node.
    static std::vector<DDWarningMenu*> warningsOn(engine::Node* node) {
        std::vector<DDWarningMenu*> found;
        for (engine::Node* child : node->getChildren())
            if (auto* warning = dynamic_cast<DDWarningMenu*>(child)) found.push_back(warning);
        return found;
    }
    // The plain message box is up with this text.
    static bool messageShown(const std::string& text);

    engine::Scene* m_scene = nullptr;
    std::unique_ptr<testserver::ScopedTestGameServer> m_server;
};

inline bool ItemsTest::messageShown(const std::string& text) {
    myPopUpMenu* box = myPopUpMenu::getInstance();
    return box->getParent() && box->getLabel() && box->getLabel()->getString() == text;
}

}  // namespace itemstest
