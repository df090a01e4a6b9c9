#include "tests/support/EngineTestFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace testsupport {

void resetEngine() {
    engine::MainThreadQueue::getInstance()->drain();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::AutoreleasePool::getInstance()->drain();
    engine::Clock::setMode(engine::Clock::Mode::Virtual);
    engine::Clock::reset();
    director->setFrameSize(engine::Size(960.0f, 640.0f));
    director->setDesignResolutionSize(960.0f, 640.0f, engine::ResolutionPolicy::ExactFit);
    director->setContentScaleFactor(1.0f);
}

void EngineTestFixture::SetUp() { resetEngine(); }

void EngineTestFixture::TearDown() { resetEngine(); }

engine::Scene* EngineTestFixture::runEmptyScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    return scene;
}

void EngineTestFixture::runFrames(int count, double dt) {
    for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(dt);
}

}  // namespace testsupport
