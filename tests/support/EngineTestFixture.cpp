/*
 * Gives engine tests a known starting state and drives the Director by hand, frame by frame and
 * touch by touch. Time moves only through the frames a test asks for, as the clock is set to
 * virtual mode. The same reset runs before and after each test, so neither inherits leftovers from
 * the other.
 */
#include "tests/support/EngineTestFixture.h"

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace testsupport {
namespace {

engine::Point toPixels(const engine::Point& at) { return engine::Director::getInstance()->convertToWindowPixels(at); }

}  // namespace

void resetEngine() {
    // Leftover tasks run first, while the old scene is still in place, so that they do not fire in
    // the next test.
    engine::MainThreadQueue::getInstance()->drain();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::AutoreleasePool::getInstance()->drain();
    engine::Clock::setMode(engine::Clock::Mode::Virtual);
    engine::Clock::reset();
    // Frame and design size are equal, so one design unit is one pixel.
    director->setFrameSize(engine::Size(960.0f, 640.0f));
    director->setDesignResolutionSize(960.0f, 640.0f, engine::ResolutionPolicy::ExactFit);
    director->setContentScaleFactor(1.0f);
}

void frame() { engine::Director::getInstance()->mainLoop(1.0 / 60.0); }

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

// Rounds to the nearest whole frame: 0.5 s gives 30 frames, while 0.008 s gives 0.48 + 0.5, cut
// down to none.
void EngineTestFixture::run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) frame();
}

void EngineTestFixture::touchDown(int id, const engine::Point& at) {
    const engine::Point p = toPixels(at);
    engine::Director::getInstance()->injectTouchBegin(id, p.x, p.y);
}

void EngineTestFixture::touchMove(int id, const engine::Point& at) {
    const engine::Point p = toPixels(at);
    engine::Director::getInstance()->injectTouchMove(id, p.x, p.y);
}

void EngineTestFixture::touchUp(int id, const engine::Point& at) {
    const engine::Point p = toPixels(at);
    engine::Director::getInstance()->injectTouchEnd(id, p.x, p.y);
}

void EngineTestFixture::touch(const char* phase, const engine::Point& at, int id) {
    // A null phase is treated as an empty one and so ends the touch.
    const std::string p = phase ? phase : "";
    if (p == "began")
        touchDown(id, at);
    else if (p == "moved")
        touchMove(id, at);
    else
        touchUp(id, at);
}

// No frame runs between the two touches, so nothing that needs a frame to pass can happen while
// the finger is down.
void EngineTestFixture::tap(const engine::Point& at) {
    touchDown(0, at);
    touchUp(0, at);
}

// Passes the design point on unconverted, unlike the touch helpers, which convert to window pixels
// first.
void EngineTestFixture::tapAt(const engine::Point& at) { engine::Director::getInstance()->injectTapAt(at); }

}  // namespace testsupport
