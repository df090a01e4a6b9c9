#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/server/HttpPost.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "tests/server/ScopedTestGameServer.h"
#include "tests/support/ServerTest.h"

namespace arenatest {

// The arena screens against the loopback game server (scenario
// "arena.json") as player 10001, with placeholder pictures.
class ArenaTest : public testsupport::ServerTest {
protected:
    ArenaTest() : server(testserver::ScopedTestGameServer::fixture("arena.json")) {}

    void SetUp() override {
        ServerTest::SetUp();
        useNetwork(server.baseUrl() + "/__settle");
        HttpPost::setBaseUrl(server.baseUrl().c_str());
        setGlobalText(g_szUserID, "10001");
        DDGameTutorial::destroyInstance();
        runScene();
    }

    void TearDown() override {
        myPopUpMenu::getInstance()->removeCover();
        ServerTest::TearDown();
    }

    // Puts the layer up as the running scene's only child and runs a frame.
    template <class L>
    L* show(L* layer) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        engine::Director::getInstance()->replaceScene(scene);
        frame();
        return layer;
    }

    // The request targets the server has seen whose ct and ac are these.
    std::vector<testserver::RecordedRequest> seen(const std::string& ct, const std::string& ac = "") {
        std::vector<testserver::RecordedRequest> found;
        for (const auto& request : server->requests())
            if (request.arg("ct") == ct && request.arg("ac") == ac) found.push_back(request);
        return found;
    }

    // Frames of `count` images for animation `prefix` + k + ".png" in the
    // sprite-frame cache, as a fighter's sheet would bring them.
    static void addFrames(const std::string& prefix, int count) {
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("frames.png");
        for (int k = 0; k < count; ++k)
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::create(texture, engine::Rect(0, 0, 32, 32)), prefix + std::to_string(k) + ".png");
    }

    testserver::ScopedTestGameServer server;
};

}  // namespace arenatest
