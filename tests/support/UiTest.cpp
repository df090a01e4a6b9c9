/*
 * Puts the engine's shared UI state into a known condition around each test: input method, picture
 * caches, HTTP client and main thread queue. The base fixture is set up before these resets, while
 * teardown stops the network first and clears the caches after the base has finished. Scene
 * helpers then start or replace the running scene.
 */
#include "tests/support/UiTest.h"

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/IMEDispatcher.h"
#include "tests/support/OfflineTransport.h"

namespace testsupport {
namespace {

void clearPictures(engine::TextureCache::MissingPolicy policy) {
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::AnimationCache::getInstance()->removeAll();
    textures->removeAllTextures();
    textures->clearMissingLog();
    // Undoes a size chosen by an earlier test, since the texture cache is shared between tests.
    textures->setPlaceholderSize(64, 64);
    textures->setMissingPolicy(policy);
}

}  // namespace

void UiTest::SetUp() {
    EngineTestFixture::SetUp();
    engine::IMEDispatcher::getInstance()->reset();
    clearPictures(engine::TextureCache::MissingPolicy::Placeholder);
    engine::HttpClient::destroyInstance();
    engine::HttpClient::getInstance()->setTransport(std::make_unique<OfflineTransport>());
}

void UiTest::TearDown() {
    // The client goes before the drain, so it cannot queue more work once the queue has been
    // emptied.
    engine::HttpClient::destroyInstance();
    engine::MainThreadQueue::getInstance()->drain();
    engine::IMEDispatcher::getInstance()->reset();
    EngineTestFixture::TearDown();
    // Leaves the Strict policy behind, so placeholders do not carry over to tests outside this
    // fixture.
    clearPictures(engine::TextureCache::MissingPolicy::Strict);
    engine::AutoreleasePool::getInstance()->drain();
    m_scene = nullptr;
}

void UiTest::setPlaceholderSize(int width, int height) {
    engine::TextureCache::getInstance()->setPlaceholderSize(width, height);
}

engine::Scene* UiTest::runScene() {
    m_scene = runEmptyScene();
    frame();
    return m_scene;
}

void UiTest::useFrame(float width, float height) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize(engine::Size(width, height));
    runScene();
}

// Asks the director each time, so it follows scene changes, while m_scene keeps the one runScene()
// made.
engine::Scene* UiTest::scene() { return engine::Director::getInstance()->getRunningScene(); }

}  // namespace testsupport
