#pragma once

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "game/battle/anim/cAnimationStall.h"
#include "tests/support/EngineTestFixture.h"

namespace battleanim {

// Assets from tests/fixtures/battle/sheets, empty caches and no catalogue
// before and after each test; pictures that are not there become placeholders.
class BattleSheetFixture : public testsupport::EngineTestFixture {
protected:
    void SetUp() override {
        EngineTestFixture::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        m_savedRoot = files->getResourceRoot();
        m_savedPaths = files->getSearchPaths();
        files->setResourceRoot(std::string(AT_FIXTURES_DIR) + "/battle/sheets/");
        files->setSearchPaths({});
        clearCaches();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    }

    void TearDown() override {
        EngineTestFixture::TearDown();
        clearCaches();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
        engine::FileUtils::getInstance()->setResourceRoot(m_savedRoot);
        engine::FileUtils::getInstance()->setSearchPaths(m_savedPaths);
    }

    static void clearCaches() {
        cAnimationStall::Release();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::AnimationCache::getInstance()->removeAll();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->clearMissingLog();
        engine::AutoreleasePool::getInstance()->drain();
    }

    // Names of an animation's frames, in order.
    static std::vector<std::string> frameNames(const engine::Animation* animation) {
        std::vector<std::string> names;
        if (!animation) return names;
        for (const auto& frame : animation->getFrames()) names.push_back(frame->getName());
        return names;
    }

    std::string m_savedRoot;
    std::vector<std::string> m_savedPaths;
};

}  // namespace battleanim
