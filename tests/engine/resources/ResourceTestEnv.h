#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "tests/support/EngineTestFixture.h"

namespace restest {

inline std::string fixturesRoot() { return std::string(AT_FIXTURES_DIR) + "/resources/"; }

// The stack's engine layer, with the file utilities pointed at the resource
// fixtures and every cache empty (missing pictures fail) before and after
// each test.
class ResourceTest : public testsupport::EngineTestFixture {
protected:
    void SetUp() override {
        EngineTestFixture::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(fixturesRoot());
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::ContentScale::set(1.0f);
        reset();
    }
    void TearDown() override {
        reset();
        engine::FileUtils::getInstance()->setResourceRoot("./");
        engine::ContentScale::set(1.0f);
        EngineTestFixture::TearDown();
    }

    // What the director does once per frame around the scheduler.
    static void runFrame() {
        engine::MainThreadQueue::getInstance()->drain();
        engine::AutoreleasePool::getInstance()->drain();
    }

private:
    static void reset() {
        engine::TextureCache* textures = engine::TextureCache::getInstance();
        textures->cancelAsyncLoads();
        textures->setAsyncHold(false);
        textures->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
        textures->setPlaceholderSize(64, 64);
        textures->clearMissingLog();
        engine::MainThreadQueue::getInstance()->drain();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::AnimationCache::getInstance()->removeAll();
        textures->removeAllTextures();
        engine::AutoreleasePool::getInstance()->drain();
    }
};

}  // namespace restest
