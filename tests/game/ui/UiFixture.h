#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/support/OfflineTransport.h"

namespace uitest {

// A running scene on a 960x640 window (or the given frame), with placeholder
// textures as no art ships with the tests.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Screens opened by a dialog send requests: keep them in the process.
        engine::HttpClient::destroyInstance();
        engine::HttpClient::getInstance()->setTransport(std::make_unique<testsupport::OfflineTransport>());
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
        m_scene = engine::Scene::create();
        director->runWithScene(m_scene);
        frame();
    }

    void TearDown() override {
        engine::HttpClient::destroyInstance();
        engine::MainThreadQueue::getInstance()->drain();
        engine::Director::getInstance()->reset();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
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
    // Frames of 1/60 s for about this long.
    static void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) frame();
    }
    static void tapAt(float x, float y) { engine::Director::getInstance()->injectTapAt(engine::Point(x, y)); }

    engine::Scene* scene() const { return engine::Director::getInstance()->getRunningScene(); }

    engine::Scene* m_scene = nullptr;
};

}  // namespace uitest
