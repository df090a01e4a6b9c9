#pragma once

#include <gtest/gtest.h>
#include <json/json.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/resources/Scissor.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/IMEDispatcher.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/castle/notice/CBillboard.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/ReadIniDb.h"
#include "game/core/title/GameHomeLayer.h"
#include "game/core/title/SetUserNameScene.h"
#include "game/ui/dialogs/DDWarningMenu.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "platform/ProtectedStorage.h"
#include "tests/game/core/stores/StoresFixture.h"
#include "tests/server/ScopedTestGameServer.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/MemoryProtectedStorage.h"
#include "tests/support/ServerTest.h"

namespace titletest {

using testserver::ScopedTestGameServer;

// The title screen against a loopback game server (scenario
// "title-login.json"), with the real HttpPost and HTTP client, over the
// stack's server layer (placeholder pictures, protected storage in memory,
// its own asset and writable folders), with a delivered "SetingSound.db".
class TitleTest : public testsupport::ServerTest {
protected:
    static constexpr const char* kSettle = "/__settle";

    TitleTest() : server(ScopedTestGameServer::fixture("title-login.json")) {}

    void SetUp() override {
        ServerTest::SetUp();
        deliverSettings(true);
        engine::Scissor::reset();
        DDPlayMusic::destroyInstance();
        engine::AudioEngine::getInstance()->reset();

        useNetwork(server.baseUrl() + kSettle);
        engine::HttpClient::getInstance()->setTimeoutForConnectMillis(5000);
        engine::HttpClient::getInstance()->setTimeoutForReadMillis(5000);
        HttpPost::setBaseUrl(server.baseUrl().c_str());
    }

    void TearDown() override {
        myPopUpMenu::getInstance()->removeCover();
        engine::HttpClient::destroyInstance();
        testsupport::resetEngine();
        engine::Scissor::reset();
        ReadIniDb::closeSql();
        DDPlayMusic::destroyInstance();
        engine::AudioEngine::getInstance()->reset();
        ServerTest::TearDown();
    }

    // The delivered settings database: both sound switches, or music off.
    void deliverSettings(bool musicOn) {
        std::filesystem::remove(m_assets + "SetingSound.db");
        makeAssetDb("SetingSound.db", std::string("create table t_sound(EffectMusic integer, BgMusic integer);"
                                                  "insert into t_sound values(1, ") +
                                          (musicOn ? "1" : "0") + ");create table t_login(account text, pwd text);");
    }
    std::string settingsCopy() const { return m_writable + "SetingSound.db"; }

    // A rule of the scenario's form put before the others.
    void ruleFirst(const std::string& json) {
        Json::Value value;
        Json::CharReaderBuilder builder;
        std::string error;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        ASSERT_TRUE(reader->parse(json.data(), json.data() + json.size(), &value, &error)) << error;
        testserver::Scenario::Rule rule;
        ASSERT_TRUE(testserver::Scenario::ruleFromJson(value, rule, &error)) << error;
        server->addRuleFirst(std::move(rule));
    }

    // Every request sent so far has been answered and handled.
    bool settle() { return flush(); }

    // Targets of the requests the game sent, in order.
    std::vector<std::string> sent() {
        std::vector<std::string> targets;
        for (const auto& request : server.server().requests())
            if (request.path != kSettle) targets.push_back(request.target);
        return targets;
    }
    std::vector<testserver::RecordedRequest> requestsTo(const std::string& ct, const std::string& ac) {
        std::vector<testserver::RecordedRequest> found;
        for (const auto& request : server.server().requests())
            if (request.arg("ct") == ct && request.arg("ac") == ac && request.path == "/") found.push_back(request);
        return found;
    }

    // The title as the game starts it, once its start-up requests have been
    // answered (server number, version, notice board).
    GameHomeLayer* openTitle() {
        engine::Director::getInstance()->runWithScene(GameHomeLayer::scene());
        GameHomeLayer* title = DataModel::getModel()->getTitle();
        EXPECT_NE(title, nullptr);
        if (!title) return nullptr;
        EXPECT_TRUE(runUntil([&] { return !title->getSpinner()->isVisible() && title->getBillboard()->isLoaded(); }))
            << "start-up replies";
        return title;
    }
    // Takes the notice board away, as its OK button does.
    static void closeBoard(GameHomeLayer* title) {
        if (CBillboard* board = title->getBillboard()) board->closeLayer(nullptr);
    }

    // Typing through the input method, as the keyboard does.
    static void type(engine::EditBox* box, const std::string& text) {
        ASSERT_TRUE(box->attachWithIME());
        engine::IMEDispatcher::getInstance()->dispatchInsertText(text);
        box->detachWithIME();
    }

    // The warning dialogs a layer shows on itself.
    static std::vector<DDWarningMenu*> warningsOn(engine::Node* layer) {
        std::vector<DDWarningMenu*> found;
        for (engine::Node* child : layer->getChildren())
            if (auto* warning = dynamic_cast<DDWarningMenu*>(child)) found.push_back(warning);
        return found;
    }

    // Every node below `node`, depth first.
    static void collect(engine::Node* node, std::vector<engine::Node*>& out) {
        out.push_back(node);
        for (engine::Node* child : node->getChildren()) collect(child, out);
    }

    // The castle hub took over.
    static bool castleRuns() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running) return false;
        for (engine::Node* child : running->getChildren())
            if (dynamic_cast<CMyCastle*>(child)) return true;
        return false;
    }
    static bool nicknameShown(GameHomeLayer* title) {
        return title->getSetNameLayer() && title->getSetNameLayer()->isVisible();
    }

    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

    ScopedTestGameServer server;
};

}  // namespace titletest
