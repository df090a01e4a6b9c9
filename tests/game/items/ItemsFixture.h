#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/model/ItemKinds.h"
#include "game/ui/dialogs/DDWarningMenu.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "tests/server/ScopedTestGameServer.h"
#include "tests/support/ServerTest.h"

namespace itemstest {

// The item screens on a running scene, with a delivered "Data_m.db" (t_gem,
// t_consumable) and player 10001 logged in. Requests fail at once unless a
// test points the game at a loopback server with useServer().
class ItemsTest : public testsupport::ServerTest {
protected:
    static constexpr const char* kSettle = "/__settle";

    void SetUp() override {
        ServerTest::SetUp();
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
        setGlobalText(g_szUserID, "10001");
        g_bConnectSuccesfull = true;
        g_iPlayerLevel = 12;
        resetKeys();
        DDGameTutorial::destroyInstance();
        DDGameGuide::destroyInstance();
        RubbishBin::getInstance()->clearBin();
        runScene();
    }

    void TearDown() override {
        myPopUpMenu::getInstance()->removeCover();
        engine::HttpClient::destroyInstance();
        DDGameTutorial::destroyInstance();
        DDGameGuide::destroyInstance();
        RubbishBin::getInstance()->clearBin();
        resetKeys();
        ServerTest::TearDown();
        m_server.reset();
    }

    static void resetKeys() { g_iGoldKey = g_iSilverKey = g_iIronKey = g_iWoodKey = 0; }

    // The real HTTP client against a loopback server of this scenario.
    void useServer(const char* scenario = "items.json") {
        m_server =
            std::make_unique<testserver::ScopedTestGameServer>(testserver::ScopedTestGameServer::fixture(scenario));
        useNetwork(m_server->baseUrl() + kSettle);
        engine::HttpClient::getInstance()->setTimeoutForConnectMillis(5000);
        engine::HttpClient::getInstance()->setTimeoutForReadMillis(5000);
        HttpPost::setBaseUrl(m_server->baseUrl().c_str());
    }
    testserver::TestGameServer& server() { return m_server->server(); }

    // Every request sent so far has been answered and handled.
    bool settle() { return flush(); }

    // Targets of the requests the game sent, in order.
    std::vector<std::string> sent() {
        std::vector<std::string> targets;
        for (const auto& request : server().requests())
            if (request.path != kSettle) targets.push_back(request.target);
        return targets;
    }

    // Warning dialogs directly below a node.
    static std::vector<DDWarningMenu*> warningsOn(engine::Node* node) {
        std::vector<DDWarningMenu*> found;
        for (engine::Node* child : node->getChildren())
            if (auto* warning = dynamic_cast<DDWarningMenu*>(child)) found.push_back(warning);
        return found;
    }
    // The plain message box is up with this text.
    static bool messageShown(const std::string& text) {
        myPopUpMenu* box = myPopUpMenu::getInstance();
        return box->getParent() && box->getLabel() && box->getLabel()->getString() == text;
    }

    std::unique_ptr<testserver::ScopedTestGameServer> m_server;
};

}  // namespace itemstest
