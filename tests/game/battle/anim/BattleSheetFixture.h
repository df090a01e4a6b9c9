#pragma once

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "game/battle/anim/cAnimationStall.h"
#include "tests/support/UiTest.h"

namespace battleanim {

// The stack's UI layer (empty caches, placeholders for pictures that are
// not there) with the assets of tests/fixtures/battle/sheets and no
// animation catalogue before and after each test.
class BattleSheetFixture : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        m_savedRoot = files->getResourceRoot();
        m_savedPaths = files->getSearchPaths();
        files->setResourceRoot(std::string(AT_FIXTURES_DIR) + "/battle/sheets/");
        files->setSearchPaths({});
        cAnimationStall::Release();
    }

    void TearDown() override {
        UiTest::TearDown();
        cAnimationStall::Release();
        engine::AutoreleasePool::getInstance()->drain();
        engine::FileUtils::getInstance()->setResourceRoot(m_savedRoot);
        engine::FileUtils::getInstance()->setSearchPaths(m_savedPaths);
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
