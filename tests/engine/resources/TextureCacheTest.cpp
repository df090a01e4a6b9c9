/*
 * Checks how TextureCache loads pictures, both at once and through queued requests that finish in
 * a later frame. Sizes come from the image header, and a repeated request gives the cached
 * texture. Queued requests are delivered by a frame, in the order they were made, unless the cache
 * is holding them, and they keep their target alive until they are delivered, fail or are
 * cancelled. The missing policy decides whether a bad or absent file gives null or a placeholder.
 * Removing an entry drops only the cache's own reference, so textures held elsewhere live on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/TextureCache.h"
#include "tests/engine/resources/ResourceTestEnv.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::RefPtr;
using engine::Texture2D;
using engine::TextureCache;

// A screen-like target that records what its selector receives.
class Loader : public engine::Ref {
public:
    // Both pointers are borrowed and have to outlive the loader, whose destructor still writes to
    // deaths. deaths may be null, calls may not.
    Loader(std::vector<std::string>* calls, int* deaths) : m_calls(calls), m_deaths(deaths) {}
    ~Loader() override {
        if (m_deaths) ++*m_deaths;
    }
    void loadingCallBack(engine::Ref* texture) {
        // The selector's parameter is a plain Ref, so the cast relies on the cache passing a
        // Texture2D.
        auto* t = static_cast<Texture2D*>(texture);
        m_calls->push_back(t->getKey() + " " + std::to_string(t->getPixelsWide()) + "x" +
                           std::to_string(t->getPixelsHigh()));
    }

private:
    std::vector<std::string>* m_calls;
    int* m_deaths;
};

// Converts a pointer to a Loader member into the cache's general selector type. The result may
// only be called on an object that really is a Loader.
TextureCache::LoadedSelector loaded() { return static_cast<TextureCache::LoadedSelector>(&Loader::loadingCallBack); }

class TextureCacheTest : public restest::ResourceTest {
protected:
    TextureCache* cache = TextureCache::getInstance();
};

TEST_F(TextureCacheTest, ReadsSizesFromPngAndJpegHeaders) {
    Texture2D* png = cache->addImage("tiny.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->getPixelsWide(), 12);
    EXPECT_EQ(png->getPixelsHigh(), 7);
    EXPECT_FALSE(png->isPlaceholder());
    Texture2D* jpg = cache->addImage("tiny.jpg");
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(jpg->getPixelsWide(), 40);
    EXPECT_EQ(jpg->getPixelsHigh(), 30);
    // The same pointer, not an equal texture: the second request is answered from the cache.
    EXPECT_EQ(cache->addImage("tiny.png"), png);
    EXPECT_EQ(cache->textureForKey("tiny.jpg"), jpg);

    engine::ContentScale::set(0.5f);
    // The scale was changed after loading, so the content size is worked out when asked for: 12 /
    // 0.5 = 24 and 7 / 0.5 = 14. The pixel size stays as it is.
    EXPECT_EQ(png->getContentSize(), engine::Size(24, 14));
}

TEST_F(TextureCacheTest, BrokenHeadersAndMissingFilesGiveNullAndALogLine) {
    // These files can be read but not as pictures, which is logged differently from a missing
    // file.
    for (const char* file : {"broken.png", "broken_ihdr.png", "values.plist"}) {
        testsupport::LogCapture log;
        EXPECT_EQ(cache->addImage(file), nullptr) << file;
        EXPECT_TRUE(log.contains(std::string("texture: unreadable image header: ") + file)) << file;
    }
    testsupport::LogCapture log;
    // Under the placeholder policy a broken picture is one that is not there.
    cache->setMissingPolicy(TextureCache::MissingPolicy::Placeholder);
    Texture2D* placeholder = cache->addImage("broken.png");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->isPlaceholder());
    EXPECT_TRUE(log.contains("texture: unreadable image header, placeholder used: broken.png"));
    // Empties the cache so that the count at the end shows only what the strict requests leave
    // behind, which is nothing.
    cache->removeAllTextures();

    cache->setMissingPolicy(TextureCache::MissingPolicy::Strict);
    log.clear();
    EXPECT_EQ(cache->addImage("nowhere.png"), nullptr);
    EXPECT_EQ(cache->addImage("nowhere.png"), nullptr);
    // Under the strict policy each failed request is logged, even for the same name, and nothing
    // is cached for it.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("texture: missing file: nowhere.png"));
    EXPECT_EQ(cache->count(), 0u);
}

TEST_F(TextureCacheTest, PlaceholderPolicyLogsOncePerName) {
    testsupport::LogCapture log;
    cache->setMissingPolicy(TextureCache::MissingPolicy::Placeholder);
    cache->setPlaceholderSize(20, 10);
    Texture2D* first = cache->addImage("gone.png");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isPlaceholder());
    EXPECT_EQ(first->getPixelsWide(), 20);
    EXPECT_EQ(first->getPixelsHigh(), 10);
    cache->removeAllTextures();
    // The cache is empty again, yet this name was already logged. Three requests for two names
    // give two lines, so the record of logged names outlives the textures.
    ASSERT_NE(cache->addImage("gone.png"), nullptr);
    ASSERT_NE(cache->addImage("other.png"), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(TextureCacheTest, AsyncLoadsCompleteInALaterFrameInRequestOrder) {
    std::vector<std::string> calls;
    auto* loader = new Loader(&calls, nullptr);
    cache->addImage("async/b.png");  // already cached: still delivered in a frame, in its turn
    cache->addImageAsync("async/a.png", loader, loaded());
    cache->addImageAsync("async/b.png", loader, loaded());
    cache->addImageAsync("async/c.jpg", [&calls](Texture2D* t) { calls.push_back("fn " + t->getKey()); });
    cache->addImageAsync("async/a.png", loader, loaded());
    // No callback runs inside addImageAsync, not even for the cached picture, so a caller can
    // finish its own setup first.
    EXPECT_TRUE(calls.empty());
    // Repeated names are not merged: the two requests for a.png count separately and each gets its
    // callback.
    EXPECT_EQ(cache->pendingAsyncLoads(), 4u);

    runFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"async/a.png 10x10", "async/b.png 20x20", "fn async/c.jpg",
                                               "async/a.png 10x10"}));
    EXPECT_EQ(cache->pendingAsyncLoads(), 0u);
    EXPECT_NE(cache->textureForKey("async/c.jpg"), nullptr);
    runFrame();
    // A second frame adds nothing: a request is delivered once.
    EXPECT_EQ(calls.size(), 4u);
    // Balances the new above; this loader was never given to the pool.
    loader->release();
}

TEST_F(TextureCacheTest, TheDirectorsFrameDeliversLoadsAlsoWhilePaused) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    std::vector<std::string> calls;
    // Pausing must not stop deliveries, or a loading screen could wait forever. The main loop is
    // called directly here to check the director's own frame and not the helper's.
    director->pause();
    cache->addImageAsync("async/c.jpg", [&calls](Texture2D* t) { calls.push_back(t->getKey()); });
    EXPECT_TRUE(calls.empty());
    director->mainLoop(1.0 / 60.0);
    EXPECT_EQ(calls, std::vector<std::string>{"async/c.jpg"});
    // Clears the paused state, which would otherwise carry over into later tests through the
    // shared director.
    director->reset();
}

TEST_F(TextureCacheTest, LoadRequestedInsideACallbackWaitsForTheNextFrame) {
    std::vector<std::string> calls;
    cache->addImageAsync("async/a.png", [&](Texture2D* t) {
        calls.push_back(t->getKey());
        // A request made during delivery joins the next frame's batch. Otherwise a callback that
        // keeps asking for more could stop the frame from ending.
        cache->addImageAsync("async/b.png", [&](Texture2D* u) { calls.push_back(u->getKey()); });
    });
    runFrame();
    EXPECT_EQ(calls, std::vector<std::string>{"async/a.png"});
    runFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"async/a.png", "async/b.png"}));
}

TEST_F(TextureCacheTest, HeldLoadsWaitUntilReleased) {
    std::vector<std::string> calls;
    auto record = [&calls](Texture2D* t) { calls.push_back(t->getKey()); };
    cache->addImageAsync("async/a.png", record);  // queued before the hold
    cache->setAsyncHold(true);
    cache->addImageAsync("async/b.png", record);
    cache->addImageAsync("async/c.jpg", record);
    // Only the two requests made under the hold are held. The earlier one keeps its place and is
    // delivered as usual.
    EXPECT_EQ(cache->heldAsyncLoads(), 2u);

    for (int frame = 0; frame < 3; ++frame) runFrame();
    EXPECT_EQ(calls, std::vector<std::string>{"async/a.png"});
    EXPECT_EQ(cache->pendingAsyncLoads(), 2u);

    // Frees the requests held at this moment but leaves the hold switched on.
    cache->releaseHeldLoads();
    EXPECT_TRUE(cache->isAsyncHeld());
    EXPECT_EQ(calls.size(), 1u);                  // released loads still complete inside a frame
    cache->addImageAsync("async/a.png", record);  // still held: waits for the next release
    runFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"async/a.png", "async/b.png", "async/c.jpg"}));

    cache->setAsyncHold(false);  // lifting the hold releases the rest
    runFrame();
    // Three earlier deliveries plus the second request for a.png.
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(cache->pendingAsyncLoads(), 0u);
}

TEST_F(TextureCacheTest, TargetIsKeptAliveUntilItsCallback) {
    std::vector<std::string> calls;
    int deaths = 0;
    auto* loader = new Loader(&calls, &deaths);
    loader->autorelease();  // its screen goes away at the end of this frame
    cache->setAsyncHold(true);
    // The request takes a reference of its own, making two with the pool's. The frame below drains
    // the pool and leaves one.
    cache->addImageAsync("async/a.png", loader, loaded());
    runFrame();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(loader->getReferenceCount(), 1u);  // only the pending load holds it now

    cache->releaseHeldLoads();
    runFrame();
    EXPECT_EQ(calls, std::vector<std::string>{"async/a.png 10x10"});
    EXPECT_EQ(deaths, 1);  // let go right after its call
}

TEST_F(TextureCacheTest, FailedAndCancelledLoadsNeverCallBackAndLetGoOfTheTarget) {
    std::vector<std::string> calls;
    int deaths = 0;
    testsupport::LogCapture log;

    auto* loader = new Loader(&calls, &deaths);
    cache->addImageAsync("async/missing.png", loader, loaded());
    cache->addImageAsync("broken.png", loader, loaded());
    // From here only the two pending requests own the loader. Its single death after the frame
    // shows that a failed load gives its reference back too.
    loader->release();
    runFrame();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(log.contains("texture: missing file: async/missing.png"));
    EXPECT_TRUE(log.contains("texture: unreadable image header: broken.png"));

    loader = new Loader(&calls, &deaths);
    cache->addImageAsync("async/a.png", loader, loaded());
    cache->setAsyncHold(true);
    // One request is queued normally and one is held, so the cancel below has to clear both kinds.
    cache->addImageAsync("async/b.png", loader, loaded());
    loader->release();
    cache->cancelAsyncLoads();
    // Cancelling releases the target at once, without waiting for a frame.
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(cache->pendingAsyncLoads(), 0u);
    // Releasing after a cancel must not bring the dropped requests back.
    cache->releaseHeldLoads();
    runFrame();
    EXPECT_TRUE(calls.empty());

    // Under the placeholder policy a missing picture still arrives.
    cache->setAsyncHold(false);
    cache->setMissingPolicy(TextureCache::MissingPolicy::Placeholder);
    cache->addImageAsync("async/missing.png",
                         [&calls](Texture2D* t) { calls.push_back(t->isPlaceholder() ? "placeholder" : "real"); });
    runFrame();
    EXPECT_EQ(calls, std::vector<std::string>{"placeholder"});
}

TEST_F(TextureCacheTest, RemovingATextureNeverFreesOneThatIsStillHeld) {
    // Sets up three kinds of holder: a sprite frame, a plain RefPtr and a sprite. The fourth
    // picture is left to the cache alone.
    RefPtr<engine::SpriteFrame> frame =
        engine::SpriteFrame::create(cache->addImage("tiny.png"), engine::Rect(0, 0, 4, 4));
    RefPtr<Texture2D> held = cache->addImage("tiny.jpg");
    RefPtr<engine::Sprite> sprite = engine::Sprite::create("async/b.png");
    ASSERT_TRUE(sprite);
    cache->addImage("async/a.png");
    runFrame();  // drops the creators' autoreleased references

    cache->removeUnusedTextures();
    EXPECT_EQ(cache->count(), 3u);  // a.png was held by the cache alone
    EXPECT_EQ(cache->textureForKey("async/a.png"), nullptr);
    EXPECT_NE(cache->textureForKey("tiny.png"), nullptr);

    // Unlike removeUnusedTextures, these calls drop the entry even while the texture is in use.
    cache->removeTextureForKey("tiny.png");
    cache->removeTexture(held.get());
    cache->removeTextureForKey("async/b.png");
    EXPECT_EQ(cache->count(), 0u);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 20);
    // Still alive and whole through their holders (a sanitizer build would catch a free).
    EXPECT_EQ(frame->getTexture()->getKey(), "tiny.png");
    // One reference remains, the sprite frame's own.
    EXPECT_EQ(frame->getTexture()->getReferenceCount(), 1u);
    EXPECT_EQ(held->getPixelsWide(), 40);

    // Loading again makes a new cache entry; the old one lives on with its holder.
    Texture2D* again = cache->addImage("tiny.png");
    // Comparing addresses is meaningful because the old texture is still alive, so its memory
    // cannot have been reused.
    EXPECT_NE(again, frame->getTexture());
    // again is held by the cache alone and must not be used after this.
    cache->removeAllTextures();
    EXPECT_EQ(frame->getTexture()->getPixelsHigh(), 7);
}

}  // namespace
