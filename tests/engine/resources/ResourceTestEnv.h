#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// A folder of files a test writes itself, removed with it.
class ScratchDir {
public:
    ScratchDir() {
        char pattern[] = "/tmp/at_resources_XXXXXX";
        if (mkdtemp(pattern)) m_dir = pattern;
    }
    ~ScratchDir() {
        for (const std::string& path : m_files) std::remove(path.c_str());
        if (!m_dir.empty()) ::rmdir(m_dir.c_str());
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Writes the bytes to name in the folder; the file's absolute path.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = m_dir + "/" + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr) << path;
        if (!file) return path;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        m_files.push_back(path);
        return path;
    }

private:
    std::string m_dir;
    std::vector<std::string> m_files;
};

}  // namespace restest
