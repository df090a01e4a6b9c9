/*
 * Prepares the engine's shared objects for widget tests and turns scene points into injected
 * touches. SetUp and TearDown are a pair: what the first changes in the texture cache, the second
 * puts back. The touch helpers convert to window pixels and enter through the director, with the
 * id tying down, move and up together.
 */
#include "tests/engine/ui/UiTestFixture.h"

#include "engine/director/Director.h"
#include "engine/resources/TextureCache.h"
#include "engine/ui/IMEDispatcher.h"

namespace uitest {
namespace {

engine::Point toPixels(const engine::Point& at) { return engine::Director::getInstance()->convertToWindowPixels(at); }

}  // namespace

void UiTestFixture::SetUp() {
    EngineTestFixture::SetUp();
    // The dispatcher is a singleton, so a delegate left attached earlier would otherwise carry
    // over.
    engine::IMEDispatcher::getInstance()->reset();
    engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    engine::TextureCache::getInstance()->setPlaceholderSize(100, 50);
}

void UiTestFixture::TearDown() {
    engine::IMEDispatcher::getInstance()->reset();
    EngineTestFixture::TearDown();
    // The cache outlives the test, so the 100 x 50 pictures are dropped along with the settings
    // that made them.
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::TextureCache::getInstance()->setPlaceholderSize(64, 64);
    engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
}

void UiTestFixture::touchDown(int id, const engine::Point& at) {
    const engine::Point p = toPixels(at);
    engine::Director::getInstance()->injectTouchBegin(id, p.x, p.y);
}

void UiTestFixture::touchMove(int id, const engine::Point& at) {
    const engine::Point p = toPixels(at);
    engine::Director::getInstance()->injectTouchMove(id, p.x, p.y);
}

void UiTestFixture::touchUp(int id, const engine::Point& at) {
    const engine::Point p = toPixels(at);
    engine::Director::getInstance()->injectTouchEnd(id, p.x, p.y);
}

void UiTestFixture::tap(const engine::Point& at) {
    touchDown(0, at);
    touchUp(0, at);
}

}  // namespace uitest
