/*
 * Tests the bin that collects names of sprite sheets and textures and later drops them from the
 * shared caches in one call. A test loads sheets and textures, registers some of the names, clears
 * the bin and then looks in both caches for what went and what stayed. The caches and the bin are
 * singletons, so the fixture empties them before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "game/core/stores/RubbishBin.h"
#include "tests/game/core/stores/StoresFixture.h"

namespace {

class RubbishBinTest : public StoresTest {
protected:
    void SetUp() override {
        StoresTest::SetUp();
        // Saved before it is changed, so TearDown can put it back. The placeholder policy lets
        // tests add textures by name without writing image files.
        m_savedPolicy = textures()->getMissingPolicy();
        textures()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
        textures()->removeAllTextures();
        frames()->removeSpriteFrames();
        RubbishBin::getInstance()->clearBin();
    }
    void TearDown() override {
        RubbishBin::getInstance()->clearBin();
        textures()->removeAllTextures();
        frames()->removeSpriteFrames();
        textures()->setMissingPolicy(m_savedPolicy);
        // Drained after the caches let go, so that objects still waiting in the pool are released
        // before the base class tears down.
        engine::AutoreleasePool::getInstance()->drain();
        StoresTest::TearDown();
    }
    static engine::TextureCache* textures() { return engine::TextureCache::getInstance(); }
    static engine::SpriteFrameCache* frames() { return engine::SpriteFrameCache::getInstance(); }

    // A sheet with two frames on the texture "<base>.png".
    static void loadSheet(const std::string& base) {
        engine::Texture2D* texture = textures()->addImage(base + ".png");
        ASSERT_NE(texture, nullptr);
        for (int i = 1; i <= 2; ++i) {
            // For base "ETJ" the frames are "ETJ_1.png" and "ETJ_2.png", tied to the sheet
            // "ETJ.plist".
            frames()->addSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(0, 0, 8, 8)),
                                     base + "_" + std::to_string(i) + ".png", base + ".plist");
        }
    }

private:
    engine::TextureCache::MissingPolicy m_savedPolicy = engine::TextureCache::MissingPolicy::Strict;
};

TEST_F(RubbishBinTest, ClearBinReleasesWhatWasRegisteredAndEmptiesItself) {
    loadSheet("ETJ");
    loadSheet("EIO");
    textures()->addImage("Castle.jpg");
    textures()->addImage("BangZhu_bj.jpg");
    // A sprite on screen still holds the sheet's texture.
    engine::RefPtr<engine::Texture2D> inUse(textures()->textureForKey("ETJ.png"));

    RubbishBin* bin = RubbishBin::getInstance();
    bin->addPlistToBin("ETJ");
    bin->addTexturePathToBin("Castle.jpg");
    // Registered twice on purpose: the bin keeps duplicates in order, and clearing must cope with
    // a name whose texture is already gone.
    bin->addTexturePathToBin("Castle.jpg");
    bin->addPlistToBin("ETJ");
    EXPECT_EQ(bin->getPlistNames(), (std::vector<std::string>{"ETJ", "ETJ"}));
    EXPECT_EQ(bin->getTextureNames(), (std::vector<std::string>{"Castle.jpg", "Castle.jpg"}));

    bin->clearBin();
    EXPECT_EQ(frames()->getSpriteFrameByName("ETJ_1.png"), nullptr);
    EXPECT_EQ(frames()->getSpriteFrameByName("ETJ_2.png"), nullptr);
    EXPECT_FALSE(frames()->isSheetLoaded("ETJ.plist"));
    // The sheet's texture leaves the cache too, although only the sheet name was registered and
    // inUse still holds the texture.
    EXPECT_EQ(textures()->textureForKey("ETJ.png"), nullptr);
    EXPECT_EQ(textures()->textureForKey("Castle.jpg"), nullptr);
    EXPECT_TRUE(bin->getPlistNames().empty());
    EXPECT_TRUE(bin->getTextureNames().empty());

    // What nobody registered stays.
    EXPECT_NE(frames()->getSpriteFrameByName("EIO_1.png"), nullptr);
    EXPECT_NE(textures()->textureForKey("EIO.png"), nullptr);
    EXPECT_NE(textures()->textureForKey("BangZhu_bj.jpg"), nullptr);
    // The caches only dropped their own references.
    EXPECT_EQ(inUse->getKey(), "ETJ.png");

    // Nothing registered: nothing happens.
    const size_t textureCount = textures()->count();
    const size_t frameCount = frames()->count();
    bin->clearBin();
    EXPECT_EQ(textures()->count(), textureCount);
    EXPECT_EQ(frames()->count(), frameCount);
}

}  // namespace
