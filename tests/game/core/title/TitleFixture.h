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

namespace titletest {

using testserver::ScopedTestGameServer;

// The title screen against a loopback game server (scenario
// "title-login.json"), with the real HttpPost and HTTP client, placeholder
// pictures, protected storage in memory and its own asset and writable
// folders holding a delivered "SetingSound.db".
class TitleTest : public StoresTest {
protected:
    static constexpr const char* kSettle = "/__settle";

    TitleTest() : server(ScopedTestGameServer::fixture("title-login.json")) {}

    void SetUp() override {
        StoresTest::SetUp();
        deliverSettings(true);

        testsupport::resetEngine();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
        engine::Scissor::reset();
        engine::IMEDispatcher::getInstance()->reset();

        resetPlayerState();
        DataModel::getModel()->reset();
        CConnectServer::sharedConnectServer()->resetLoginState();
        HttpPost::getInstance()->resetSession();
        platform::ProtectedStorage::set(&storage);
        DDPlayMusic::destroyInstance();
        engine::AudioEngine::getInstance()->reset();

        engine::HttpClient::destroyInstance();
        engine::HttpClient::getInstance()->setTimeoutForConnectMillis(5000);
        engine::HttpClient::getInstance()->setTimeoutForReadMillis(5000);
        HttpPost::setBaseUrl(server.baseUrl().c_str());
    }

    void TearDown() override {
        myPopUpMenu::getInstance()->removeCover();
        engine::HttpClient::destroyInstance();
        engine::IMEDispatcher::getInstance()->reset();
        testsupport::resetEngine();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
        engine::Scissor::reset();
        ReadIniDb::closeSql();
        DDPlayMusic::destroyInstance();
        engine::AudioEngine::getInstance()->reset();
        platform::ProtectedStorage::set(nullptr);
        HttpPost::setBaseUrl(nullptr);
        HttpPost::getInstance()->resetSession();
        DataModel::getModel()->reset();
        CConnectServer::sharedConnectServer()->resetLoginState();
        resetPlayerState();
        StoresTest::TearDown();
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

    // Frames until `done` holds or the real-time limit passes (replies come
    // from the client's worker thread).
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
    static void frame() { engine::Director::getInstance()->mainLoop(1.0 / 60.0); }

    // Every request sent so far has been answered and handled: transfers run
    // at once and end in any order, so this waits for one sent now and for
    // nothing to be left in flight, then runs the frame that handles the last.
    bool settle() {
        auto done = std::make_shared<bool>(false);
        auto* request = new engine::HttpRequest();
        request->setUrl(server.baseUrl() + kSettle);
        request->setResponseCallback([done](engine::HttpResponse*) { *done = true; });
        engine::HttpClient* client = engine::HttpClient::getInstance();
        const bool sent = client->send(request);
        request->release();
        if (!sent || !runUntil([&] { return *done && client->transfersInFlight() == 0; })) return false;
        frame();
        return true;
    }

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
    testsupport::MemoryProtectedStorage storage;
};

}  // namespace titletest
