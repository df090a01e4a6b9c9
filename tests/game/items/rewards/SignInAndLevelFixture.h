#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "tests/game/castle/CastleFixture.h"
#include "tests/server/Scenario.h"
#include "tests/server/ScopedTestGameServer.h"
#include "tests/support/LogCapture.h"

namespace rewardstest {

// The castle of player 10001 with a loopback server whose rules a test gives;
// the castle's info reply (delivered directly) starts its reward reminders.
class RewardsTest : public castletest::CastleTest {
protected:
    static constexpr const char* kSettle = "/__settle";

    void TearDown() override {
        CastleTest::TearDown();
        m_server.reset();
    }

    // The rules as JSON text (an array of rules); empty: those of
    // "rewards.json".
    void serve(const std::string& rules = "") {
        testserver::Scenario scenario;
        std::string error;
        if (!rules.empty()) {
            ASSERT_TRUE(testserver::Scenario::parse(rules, scenario, &error)) << error;
        }
        if (!m_server) {
            m_server = std::make_unique<testserver::ScopedTestGameServer>(
                testserver::ScopedTestGameServer::fixture("rewards.json"));
            useNetwork(m_server->baseUrl() + kSettle);
            HttpPost::setBaseUrl(m_server->baseUrl().c_str());
        }
        if (!rules.empty()) m_server->server().setScenario(scenario);
    }

    // A castle whose reminders run for these counts of days and milestones.
    CMyCastle* castleWith(int days, int milestones) {
        CMyCastle* castle = openCastle();
        if (!castle) return nullptr;
        deliver(castle, "GetData",
                infoReply("\"level\":5,\"blood\":10,\"blood_max\":10,\"blood_restore\":0,\"money\":500,"
                          "\"knife\":1000,\"reward\":{\"checkin\":" +
                          std::to_string(days) + ",\"state\":" + std::to_string(milestones) +
                          ",\"firstpay\":1},\"username\":\"主公\",\"sex\":1"));
        return castle;
    }

    // The pop-up's request on the next frame, answered.
    bool answered() {
        frame();
        return flush();
    }

    std::vector<std::string> sent() {
        std::vector<std::string> targets;
        for (const auto& request : m_server->server().requests())
            if (request.path != kSettle) targets.push_back(request.target);
        return targets;
    }
    size_t sentCount(const std::string& part) {
        size_t n = 0;
        for (const std::string& target : sent()) n += target.find(part) != std::string::npos;
        return n;
    }

    static bool messageShown(const std::string& text) {
        myPopUpMenu* box = myPopUpMenu::getInstance();
        return box->getParent() && box->getLabel() && box->getLabel()->getString() == text;
    }
    // Presses the first item of a menu.
    static void press(engine::Menu* menu) {
        ASSERT_NE(menu, nullptr);
        ASSERT_FALSE(menu->getChildren().empty());
        auto* item = dynamic_cast<engine::MenuItem*>(menu->getChildren().front());
        ASSERT_NE(item, nullptr);
        item->activate();
    }
    static bool wobbling(CMyCastle* castle) {
        return castle->getLevelRewardItem() && castle->getLevelRewardItem()->getActionByTag(CMyCastle::kWobbleTag);
    }

    testsupport::LogCapture m_log;
    std::unique_ptr<testserver::ScopedTestGameServer> m_server;
};

}  // namespace rewardstest
