#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/resources/TextureCache.h"
#include "game/battle/campaign/CHeroSetingScene.h"
#include "game/battle/campaign/StageMenu.h"
#include "game/battle/campaign/heroAvatar.h"
#include "game/battle/campaign/skillInfoView.h"
#include "game/battle/hud/CDDWarnOrPrompt.h"
#include "game/battle/hud/GameHUD.h"
#include "game/battle/map/GameMap.h"
#include "game/battle/scene/GameLayer.h"
#include "game/battle/towers/TowerMenu.h"
#include "game/battle/towers/TowerMenuEdit.h"
#include "game/core/stores/ReadIniDb.h"
#include "tests/game/battle/campaign/CityMapFixture.h"
#include "tests/support/RecordingTransport.h"

namespace stagemenutest {

// The city map's stack (player 10001, guides, no tutorial pending) with the
// skill table of "Data_m.db" delivered and a client that records every URL
// and answers none (404).
class StageMenuTest : public citymaptest::CityMapTest {
protected:
    void SetUp() override {
        CityMapTest::SetUp();
        makeAssetDb("Data_m.db",
                    "CREATE TABLE t_skill (description TEXT, ID INTEGER, type INTEGER, name TEXT, icon TEXT, "
                    "cooldown INTEGER);"
                    "INSERT INTO t_skill VALUES ('点燃一片敌军。', 1, 1, '火攻', 'icon_skill_1.png', 30);"
                    "INSERT INTO t_skill VALUES ('敌军止步片刻。', 2, 1, '空城计', 'icon_skill_2.png', 45);"
                    "INSERT INTO t_skill VALUES ('箭雨落下。', 5, 1, '万箭齐发', 'icon_skill_5.png', 20);"
                    "INSERT INTO t_skill VALUES ('援军到来。', 9, 1, '围魏救赵', 'icon_skill_9.png', 60);");
        engine::HttpClient::destroyInstance();
        transport = std::make_shared<testsupport::RecordingTransport::State>();
        engine::HttpClient::getInstance()->setTransport(std::make_unique<testsupport::RecordingTransport>(transport));
        g_iTDReamin = 10;
        g_iPlayerLevel = 5;
    }

    void TearDown() override {
        engine::HttpClient::destroyInstance();
        engine::MainThreadQueue::getInstance()->drain();
        ReadIniDb::closeSql();
        // A battle the play button opened goes with its singletons.
        engine::Director::getInstance()->reset();
        engine::TextureCache::getInstance()->cancelAsyncLoads();
        GameLayer::resetSpawner();
        if (GameMap::_gameMap && GameMap::_gameMap->getParent()) GameMap::_gameMap->removeFromParentAndCleanup(true);
        GameMap::onDelete();
        CDDWarnOrPrompt::removePrompt();
        GameHUD::closedHUD();
        TowerMenu::onDelete();
        TowerMenuEdit::onDelete();
        CityMapTest::TearDown();
    }

    // The paths sent so far, once every transfer has ended (real time only;
    // the virtual clock stands still).
    std::vector<std::string> sentPaths() {
        engine::HttpClient* client = engine::HttpClient::getInstance();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (client->transfersInFlight() > 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::vector<std::string> paths;
        for (const std::string& url : transport->seen())
            paths.push_back(url.rfind("http://game.test", 0) == 0 ? url.substr(16) : url);
        return paths;
    }

    // Hands over every reply of the requests sent so far and of the
    // requests those replies send, without running frames, then runs one.
    static bool deliver() {
        engine::HttpClient* client = engine::HttpClient::getInstance();
        engine::MainThreadQueue* queue = engine::MainThreadQueue::getInstance();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            queue->drain();
            if (client->transfersInFlight() == 0) break;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        frame();
        return true;
    }

    bool sent(const std::string& path) {
        for (const std::string& p : sentPaths())
            if (p == path) return true;
        return false;
    }

    // The stage menu of a city as the city map opens it.
    StageMenu* openStages(int city) {
        BaseAttributes::sharedBaseAttributes()->getLevelRecord()->city = city;
        engine::Director::getInstance()->replaceScene(StageMenu::scene());
        frame();
        StageMenu* menu = DataModel::getModel()->getStageMenu();
        EXPECT_NE(menu, nullptr);
        return menu;
    }

    // A stage reply with this "data".
    static std::string stageReply(const std::string& data) { return R"({"code":"200","id":"20","data":)" + data + "}"; }

    // A record of three skills, six prizes (knife 100 + 10 i, gameStatus by
    // index) and a leader, with the sweep counters.
    static std::string fullRecord(const std::string& extra = "") {
        return R"({"Skill":[{"ID":1},{"ID":2},{"ID":5}],"diff_1":3,"diff_2":2,"stage_1":1,"stage_2":1,)"
               R"("hero":[{"ID":7470,"Type":1,"atk":10}],)"
               R"("prize":[{"knife":100,"exp":20,"user_exp":5,"gameStatus":3,"hero":7472},)"
               R"({"knife":110,"exp":21,"user_exp":6,"gameStatus":5},{"knife":120,"exp":22,"user_exp":7,"gameStatus":4},)"
               R"({"knife":130,"exp":23,"user_exp":8,"gameStatus":3},{"knife":140,"exp":24,"user_exp":9,"gameStatus":5,"hero":9999},)"
               R"({"knife":150,"exp":25,"user_exp":10,"gameStatus":0}],)"
               R"("vip":2,"sweep":4,"sweep_max":5,"sweepToken":1,"sweepToken_max":3)" +
               extra + "}";
    }

    // A response as the HTTP client hands it over.
    static engine::HttpResponse* response(const std::string& body, bool succeed = true) {
        auto* request = new engine::HttpRequest();
        request->setTag("td");
        auto* made = new engine::HttpResponse(request);
        request->release();
        made->setSucceed(succeed);
        made->setResponseCode(200);
        made->setResponseData(body);
        made->autorelease();
        return made;
    }

    // Centre of a node in the running scene's space.
    static engine::Point centreOf(engine::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }

    static myPopUpMenu* shownPopUp() {
        myPopUpMenu* box = myPopUpMenu::getInstance();
        return box->getParent() ? box : nullptr;
    }

    std::shared_ptr<testsupport::RecordingTransport::State> transport;
};

}  // namespace stagemenutest
