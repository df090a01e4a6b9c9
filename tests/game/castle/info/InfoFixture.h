#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/stores/ReadIniDb.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "tests/game/core/stores/StoresFixture.h"
#include "tests/support/OfflineTransport.h"

namespace infotest {

// Asset and writable folders of their own (StoresTest), a running 960x640
// scene with placeholder pictures, no network, and fresh sound, tutorial and
// texture-release singletons.
class InfoTest : public StoresTest {
protected:
    void SetUp() override {
        StoresTest::SetUp();
        engine::HttpClient::destroyInstance();
        engine::HttpClient::getInstance()->setTransport(std::make_unique<testsupport::OfflineTransport>());
        CConnectServer::sharedConnectServer()->resetLoginState();
        DDPlayMusic::destroyInstance();
        DDGameTutorial::destroyInstance();
        engine::AudioEngine::getInstance()->reset();

        engine::Director* director = engine::Director::getInstance();
        director->reset();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        RubbishBin::getInstance()->clearBin();
        m_scene = engine::Scene::create();
        director->runWithScene(m_scene);
        frame();
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        DDGameTutorial::destroyInstance();
        DDPlayMusic::destroyInstance();
        ReadIniDb::closeSql();
        RubbishBin::getInstance()->clearBin();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
        engine::HttpClient::destroyInstance();
        engine::MainThreadQueue::getInstance()->drain();
        engine::AutoreleasePool::getInstance()->drain();
        engine::AudioEngine::getInstance()->reset();
        CConnectServer::sharedConnectServer()->resetLoginState();
        StoresTest::TearDown();
    }

    // Starts over on a window of this many pixels.
    void useFrame(float width, float height) {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setFrameSize(engine::Size(width, height));
        m_scene = engine::Scene::create();
        director->runWithScene(m_scene);
        frame();
    }

    static void frame() { engine::Director::getInstance()->mainLoop(1.0 / 60.0); }
    static void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) frame();
    }

    // Touch phases at design points (y up).
    static void inject(int phase, const engine::Point& at) {
        engine::Director* director = engine::Director::getInstance();
        const engine::Point px = director->convertToWindowPixels(at);
        if (phase == 0)
            director->injectTouchBegin(0, px.x, px.y);
        else if (phase == 1)
            director->injectTouchMove(0, px.x, px.y);
        else
            director->injectTouchEnd(0, px.x, px.y);
    }
    static void began(const engine::Point& at) { inject(0, at); }
    static void moved(const engine::Point& at) { inject(1, at); }
    static void ended(const engine::Point& at) { inject(2, at); }
    static void tap(const engine::Point& at) {
        began(at);
        ended(at);
    }
    // Down at `from`, one move per step, up where the last step ends.
    static void drag(engine::Point from, const std::vector<engine::Point>& steps) {
        began(from);
        for (const engine::Point& step : steps) {
            from = from + step;
            moved(from);
        }
        ended(from);
    }

    // The layer the running scene holds, or null.
    static engine::Node* screen() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        return running && !running->getChildren().empty() ? running->getChildren().front() : nullptr;
    }

    static std::vector<std::string> playedEffects() {
        std::vector<std::string> files;
        for (const auto& call : engine::AudioEngine::getInstance()->getCallLog())
            if (call.kind == engine::AudioEngine::CallKind::PlayEffect) files.push_back(call.file);
        return files;
    }

    // A sprite sheet "<base>.plist" of square frames with these names (its
    // texture is a placeholder).
    void writeSheet(const std::string& base, const std::vector<std::string>& frames, int size = 80) {
        const std::string edge = std::to_string(size);
        std::string plist =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
        for (const std::string& name : frames) {
            plist += "<key>" + name + "</key><dict><key>frame</key><string>{{0,0},{" + edge + "," + edge +
                     "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                     "<key>sourceSize</key><string>{" +
                     edge + "," + edge + "}</string></dict>\n";
        }
        plist +=
            "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>"
            "<key>textureFileName</key><string>" +
            base + ".png</string></dict>\n</dict>\n</plist>\n";
        writeAsset(base + ".plist", plist);
    }

    // SQL text literal, or NULL for a null pointer.
    static std::string literal(const char* text) {
        if (!text) return "NULL";
        std::string quoted = "'";
        for (const char* c = text; *c; ++c) quoted += *c == '\'' ? std::string("''") : std::string(1, *c);
        return quoted + "'";
    }

    engine::Scene* m_scene = nullptr;
};

}  // namespace infotest
