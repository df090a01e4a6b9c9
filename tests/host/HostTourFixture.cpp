/*
 * Prepares the surroundings of a scripted tour and reads the runner's text afterwards. SetUp
 * writes the demo assets to a temporary folder and resets the process-wide singletons, play()
 * starts the runner on the castle and returns its output, and TearDown resets the singletons again
 * and puts the saved file settings back. Those singletons outlive a test, so state a tour changes
 * in them has to be undone here or the next test starts with it.
 */
#include "tests/host/HostTourFixture.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "host/DemoAssets.h"
#include "host/HostRunner.h"
#include "host/HostScript.h"

void HostTourTest::SetUp() {
    // mkdtemp replaces the X's in place, so this has to be a writable array. The pointer it
    // returns points into the array, hence the copy into m_root.
    char pattern[] = "/tmp/host_tour_XXXXXX";
    const char* made = ::mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    m_root = made;
    std::string error;
    ASSERT_TRUE(DemoAssets::write(m_root + "/assets", error)) << error;
    std::filesystem::create_directories(m_root + "/writable");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Saved before play() hands the runner its own resource root; TearDown restores both values.
    m_savedRoot = files->getResourceRoot();
    m_savedSearchPaths = files->getSearchPaths();
    files->setSearchPaths({});

    engine::Director::getInstance()->reset();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    resetPlayerState();
    DDPlayMusic::destroyInstance();
    DDGameTutorial::destroyInstance();
    DDGameGuide::destroyInstance();
    engine::HttpClient::destroyInstance();
    HttpPost::getInstance()->resetSession();
    HttpPost::setBaseUrl(server.baseUrl().c_str());
}

void HostTourTest::TearDown() {
    // The client goes first and the queue is drained next, while the guide, tutorial and music
    // objects destroyed below still exist.
    engine::HttpClient::destroyInstance();
    engine::MainThreadQueue::getInstance()->drain();
    DDGameGuide::destroyInstance();
    DDGameTutorial::destroyInstance();
    DDPlayMusic::destroyInstance();
    engine::Director::getInstance()->reset();
    engine::Clock::setMode(engine::Clock::Mode::Virtual);
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
    RubbishBin::getInstance()->clearBin();
    HttpPost::setBaseUrl(nullptr);
    resetPlayerState();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(m_savedRoot);
    files->setSearchPaths(m_savedSearchPaths);
    files->setWritablePath("");
    // With an error_code, remove_all reports a failure there and does not throw out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

std::string HostTourTest::play(const std::string& text) {
    HostOptions options;
    options.fast = true;
    options.resourceRoot = m_root + "/assets";
    options.writablePath = m_root + "/writable";
    std::ostringstream out;
    HostRunner runner(out);
    runner.setUp(options);
    // The id has to be in place before the castle scene is created, because the game's requests
    // carry it as usersn.
    setGlobalText(g_szUserID, m_userSn.c_str());
    engine::Director::getInstance()->runWithScene(CMyCastle::scene());
    HostScript script;
    std::string error;
    EXPECT_TRUE(script.parse(text, error)) << error;
    runner.run(script);
    return out.str();
}

bool HostTourTest::asked(const std::string& target) {
    for (const auto& request : server->requests())
        if (request.target == target) return true;
    return false;
}

std::vector<std::string> HostTourTest::scenes(const std::string& out) {
    std::vector<std::string> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("scene:", 0) == 0) found.push_back(line.substr(7));
    return found;
}

std::string HostTourTest::between(const std::string& out, const std::string& from, const std::string& to) {
    const size_t start = out.find(from);
    if (start == std::string::npos) return std::string();
    // The search for the end starts behind the first mark, so an earlier copy of `to` does not
    // count. The result includes `from` and leaves out `to`; without a `to` it runs to the end of
    // the output, and without a `from` it is empty.
    const size_t end = out.find(to, start + from.size());
    return out.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
