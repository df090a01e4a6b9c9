#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Scene.h"
#include "game/battle/anim/cAnimationStall.h"
#include "game/battle/campaign/StageMenu.h"
#include "game/battle/campaign/SysMenu.h"
#include "game/battle/result/COverScene.h"
#include "game/battle/stage/BaseAttributes.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "tests/server/ScopedTestGameServer.h"
#include "tests/support/ServerTest.h"

namespace resulttest {

// The result screen on a running 960x640 scene, as the HUD or the stage menu
// adds it (z 640, tag 999), with player 10001 logged in and the level record
// at city 1, stage 1, difficulty 1, level 1. Requests go to a scripted client
// (sent() gives their paths) unless a test points the game at the loopback
// server with useServer().
class ResultTest : public testsupport::ServerTest {
protected:
    static constexpr const char* kSettle = "/__settle";

    void SetUp() override {
        ServerTest::SetUp();
        transport = useRecordingTransport();
        setGlobalText(g_szUserID, "10001");
        *BaseAttributes::sharedBaseAttributes()->getLevelRecord() = LevelRecord{1, 1, 1, 1};
        DDPlayMusic::destroyInstance();
        engine::AudioEngine::getInstance()->reset();
        RubbishBin::getInstance()->clearBin();
        runScene();
    }

    void TearDown() override {
        myPopUpMenu::getInstance()->removeCover();
        engine::HttpClient::destroyInstance();
        engine::Director::getInstance()->reset();
        cAnimationStall::Release();
        DDGameTutorial::destroyInstance();
        DDGameGuide::destroyInstance();
        RubbishBin::getInstance()->clearBin();
        DDPlayMusic::destroyInstance();
        engine::AudioEngine::getInstance()->reset();
        *BaseAttributes::sharedBaseAttributes()->getLevelRecord() = LevelRecord{};
        ServerTest::TearDown();
        m_server.reset();
    }

    // The real HTTP client against a loopback server of this scenario.
    void useServer(const char* scenario = "result.json") {
        m_server =
            std::make_unique<testserver::ScopedTestGameServer>(testserver::ScopedTestGameServer::fixture(scenario));
        useNetwork(m_server->baseUrl() + kSettle);
        engine::HttpClient::getInstance()->setTimeoutForConnectMillis(5000);
        engine::HttpClient::getInstance()->setTimeoutForReadMillis(5000);
        HttpPost::setBaseUrl(m_server->baseUrl().c_str());
        transport.reset();
    }
    testserver::TestGameServer& server() { return m_server->server(); }
    // Every request sent so far has been answered and handled.
    bool settle() { return flush(); }

    // Targets of the requests the game sent, in order.
    std::vector<std::string> sent() {
        std::vector<std::string> targets;
        if (m_server) {
            for (const auto& request : server().requests())
                if (request.path != kSettle) targets.push_back(request.target);
        } else if (transport) {
            for (const std::string& url : transport->seen())
                targets.push_back(url.substr(std::string(kBaseUrl).size()));
        }
        return targets;
    }

    // The layer added to the running scene, not yet told anything.
    COverScene* open() {
        COverScene* layer = COverScene::create();
        if (layer) m_scene->addChild(layer, COverScene::kLayerZ, COverScene::kLayerTag);
        return layer;
    }
    // The end of a battle with this much castle health at the start and the end.
    COverScene* openBattleEnd(bool won, int startHealth, int endHealth) {
        COverScene* layer = open();
        if (!layer) return nullptr;
        GAME_STATE_STRUCT values;
        values.startHealth = startHealth;
        values.castleHealth = endHealth;
        layer->gameOverAward(won, values);
        return layer;
    }

    // A reply of this id and "data", through the client's routing.
    static void reply(int id, const std::string& data) {
        HttpPost::getInstance()->parseMsg(envelope(id, data).c_str());
    }
    static std::string envelope(int id, const std::string& data) {
        return R"({"code":"200","id":")" + std::to_string(id) + R"(","data":)" + data + "}";
    }

    // The result path of this level, sweep flag, result and kills, as sent.
    static std::string resultPath(int lv, int sweep, long long result, long long kills) {
        return "/?ct=tower&ac=success&usersn=10001&lv=" + std::to_string(lv) + "&sweep=" + std::to_string(sweep) +
               "&data=" + HttpPost::encodeQueryValue(COverScene::resultData(result, kills));
    }

    static std::string textureOf(const engine::Node* node) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : std::string();
    }
    // Children of a node drawn with this picture.
    static std::vector<engine::Sprite*> picturesOn(const engine::Node* node, const std::string& picture) {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : node->getChildren())
            if (textureOf(child) == picture) found.push_back(static_cast<engine::Sprite*>(child));
        return found;
    }
    static std::vector<std::string> playedEffects() {
        std::vector<std::string> files;
        for (const auto& call : engine::AudioEngine::getInstance()->getCallLog())
            if (call.kind == engine::AudioEngine::CallKind::PlayEffect) files.push_back(call.file);
        return files;
    }

    // The layer of a class on the running scene, or null.
    template <class Layer>
    static Layer* running() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<Layer*>(child)) return layer;
        return nullptr;
    }

    std::shared_ptr<testsupport::RecordingTransport::State> transport;
    std::unique_ptr<testserver::ScopedTestGameServer> m_server;
};

}  // namespace resulttest
