/*
 * Checks how sprites take their size, texture and rectangle from a file or a cached frame, and
 * which children a batch node accepts. The fixture registers two frames of one sheet, one trimmed
 * and one plain, under names that the tests look up. Both caches and the file lookup are shared
 * singletons, so they are reset around each test. Failed lookups are checked twice, by the null
 * result and by the log line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine;

class SpriteTest : public testsupport::EngineTestFixture {
protected:
    // The resource root has to point at the fixtures before sheet.png is loaded. The frame cache
    // is emptied first so that the two names can refer to nothing but the frames added below.
    void SetUp() override {
        EngineTestFixture::SetUp();
        m_root = FileUtils::getInstance()->getResourceRoot();
        m_paths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setResourceRoot(AT_FIXTURES_DIR "/nodes");
        FileUtils::getInstance()->setSearchPaths({});
        TextureCache::getInstance()->removeAllTextures();
        TextureCache::getInstance()->setMissingPolicy(TextureCache::MissingPolicy::Strict);
        SpriteFrameCache::getInstance()->removeSpriteFrames();

        sheet = TextureCache::getInstance()->addImage("sheet.png");
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without its sheet.
        ASSERT_NE(sheet, nullptr);
        // A trimmed frame: 30x40 of a 32x48 picture.
        hero =
            SpriteFrame::create(sheet, Rect(0.0f, 0.0f, 30.0f, 40.0f), false, Point(1.0f, -2.0f), Size(32.0f, 48.0f));
        SpriteFrameCache::getInstance()->addSpriteFrame(hero, "hero_1.png", "sheet.plist");
        other = SpriteFrame::create(sheet, Rect(32.0f, 0.0f, 16.0f, 16.0f));
        SpriteFrameCache::getInstance()->addSpriteFrame(other, "hero_2.png", "sheet.plist");
    }
    // Frames and textures go before the old lookup paths return, so later tests cannot find
    // hero_1.png or a fixture picture in the caches.
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setResourceRoot(m_root);
        FileUtils::getInstance()->setSearchPaths(m_paths);
        EngineTestFixture::TearDown();
    }

    // Plain pointers that the fixture neither retains nor releases; use them while the caches
    // still hold the sheet and its frames.
    Texture2D* sheet = nullptr;
    SpriteFrame* hero = nullptr;
    SpriteFrame* other = nullptr;

private:
    std::string m_root;
    std::vector<std::string> m_paths;
};

TEST_F(SpriteTest, FromFileTakesTheWholeTexture) {
    Sprite* sprite = Sprite::create("button.png");
    ASSERT_NE(sprite, nullptr);
    // The sprite shares the texture object in the cache and does not load a second copy.
    EXPECT_EQ(sprite->getTexture(), TextureCache::getInstance()->textureForKey("button.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(100.0f, 40.0f));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0.0f, 0.0f, 100.0f, 40.0f));
    EXPECT_EQ(sprite->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::alphaPremultiplied());
    EXPECT_EQ(sprite->getClassName(), "Sprite");
    EXPECT_EQ(sprite->describeExtra(), "texture=button.png");

    testsupport::LogCapture log;
    EXPECT_EQ(Sprite::create("nothing_here.png"), nullptr);
    EXPECT_TRUE(log.contains("nothing_here.png"));
}

TEST_F(SpriteTest, FromFrameNameUsesTheUntrimmedSize) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("hero_1.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), sheet);
    // The content size is that of the full 32x48 picture, while the texture rectangle covers just
    // the 30x40 that are in the sheet. The offset (1, -2) is carried over from the frame. Layout
    // thus does not change when a picture is trimmed.
    EXPECT_EQ(sprite->getContentSize(), Size(32.0f, 48.0f));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0.0f, 0.0f, 30.0f, 40.0f));
    EXPECT_EQ(sprite->getOffsetPosition(), Point(1.0f, -2.0f));
    EXPECT_TRUE(sprite->isFrameDisplayed(hero));
    EXPECT_FALSE(sprite->isFrameDisplayed(other));
    EXPECT_EQ(sprite->displayedFrame(), hero);
    EXPECT_EQ(sprite->describeExtra(), "frame=hero_1.png");
}

TEST_F(SpriteTest, MissingFrameNameGivesNullAndALogLine) {
    testsupport::LogCapture log;
    EXPECT_EQ(Sprite::createWithSpriteFrameName("ghost.png"), nullptr);
    EXPECT_TRUE(log.contains("Sprite: no sprite frame named ghost.png"));
}

TEST_F(SpriteTest, DisplayFrameTextureAndLook) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("hero_1.png");
    // The second frame is untrimmed, so size and rectangle agree at 16x16 and the size of the
    // first frame must not linger.
    sprite->setDisplayFrame(other);
    EXPECT_TRUE(sprite->isFrameDisplayed(other));
    EXPECT_EQ(sprite->getContentSize(), Size(16.0f, 16.0f));
    EXPECT_EQ(sprite->describeExtra(), "frame=hero_2.png");

    // A new texture keeps the rectangle; the sprite no longer shows a named frame.
    Texture2D* button = TextureCache::getInstance()->addImage("button.png");
    sprite->setTexture(button);
    EXPECT_EQ(sprite->getTextureRect(), Rect(32.0f, 0.0f, 16.0f, 16.0f));
    EXPECT_EQ(sprite->describeExtra(), "texture=button.png");
    // With no named frame left, the sprite still hands out a frame for its present texture and
    // rectangle, and recognises it as the one displayed.
    SpriteFrame* shown = sprite->displayedFrame();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getTexture(), button);
    EXPECT_TRUE(sprite->isFrameDisplayed(shown));

    // An empty sprite takes the whole texture it is given.
    Sprite* empty = Sprite::create();
    // A sprite without a texture has no size and no frame, and displayedFrame gives null, so
    // callers must check for it.
    EXPECT_EQ(empty->getContentSize(), Size());
    EXPECT_EQ(empty->displayedFrame(), nullptr);
    empty->setTexture(button);
    EXPECT_EQ(empty->getContentSize(), Size(100.0f, 40.0f));

    sprite->setFlipX(true);
    sprite->setFlipY(true);
    sprite->setBlendFunc(BlendFunc(BlendFunc::kDstAlpha, BlendFunc::kZero));
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_TRUE(sprite->isFlipY());
    // The factors are compared as raw numbers because they are OpenGL constants: 0x0304 is
    // GL_DST_ALPHA and 0 is GL_ZERO.
    EXPECT_EQ(sprite->getBlendFunc().src, 0x0304);
    EXPECT_EQ(sprite->getBlendFunc().dst, 0);
}

TEST_F(SpriteTest, BatchTakesSpritesOnly) {
    SpriteBatchNode* batch = SpriteBatchNode::create("sheet.png");
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTexture(), sheet);
    // No capacity was passed to create, so 29 is the default.
    EXPECT_EQ(batch->getCapacity(), 29u);
    EXPECT_EQ(batch->describeExtra(), "texture=sheet.png");

    testsupport::LogCapture log;
    // The log must stay empty after this call: a sprite on the batch's own sheet is accepted
    // silently.
    batch->addChild(Sprite::createWithSpriteFrameName("hero_1.png"), 2, 7);
    EXPECT_TRUE(log.lines().empty());
    // A plain node is logged and turned away, so the count stays at 1.
    batch->addChild(Node::create());
    EXPECT_TRUE(log.contains("only sprites"));
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_NE(batch->getChildByTag(7), nullptr);

    // A sprite with a different texture is logged too, but it is still added and the count rises
    // to 2.
    batch->addChild(Sprite::create("button.png"));
    EXPECT_TRUE(log.contains("another texture"));
    EXPECT_EQ(batch->getChildrenCount(), 2u);

    EXPECT_EQ(SpriteBatchNode::create("nothing_here.png"), nullptr);
}

}  // namespace
