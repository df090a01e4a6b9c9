/*
 * Checks RenderTexture through the list of draw records it keeps, without comparing pixels. A test
 * builds sprites, visits them between begin() and end(), then reads back order, blend modes and
 * world boxes. The same object also offers a texture and a flipped sprite for showing the result,
 * whose sizes must follow the content scale. Drawing outside begin/end and impossible sizes must
 * leave nothing behind but a log message.
 */
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/RenderTexture.h"
#include "tests/engine/resources/ResourceTestEnv.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::BlendFunc;
using engine::Rect;
using engine::RefPtr;
using engine::RenderTexture;
using engine::Sprite;

// Adds a director reset on both sides of the resource fixture. Teardown mirrors setup: the
// director is reset while the engine layer is still up, and the base class closes down last.
class RenderTextureTest : public restest::ResourceTest {
protected:
    void SetUp() override {
        restest::ResourceTest::SetUp();
        engine::Director::getInstance()->reset();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        restest::ResourceTest::TearDown();
    }
};

TEST_F(RenderTextureTest, RecordsAMaskDrawnWithTwoBlendModes) {
    RefPtr<RenderTexture> rt = RenderTexture::create(960, 640);
    ASSERT_TRUE(rt);
    Sprite* mask = Sprite::create("tiny.png");     // 12 x 7
    Sprite* stencil = Sprite::create("tiny.jpg");  // 40 x 30
    ASSERT_TRUE(mask && stencil);
    mask->setPosition(480, 320);
    mask->setAnchorPoint(engine::Point(0.5f, 0.5f));
    // As source and destination factors, one and zero overwrite the target; destination alpha and
    // zero below scale the stencil by the alpha the mask left there. The test checks that both
    // pairs are recorded, not the blended pixels.
    mask->setBlendFunc(BlendFunc(BlendFunc::kOne, BlendFunc::kZero));
    stencil->setAnchorPoint(engine::Point(0, 0));
    stencil->setPosition(100, 200);
    stencil->setScaleX(2.0f);
    stencil->setBlendFunc(BlendFunc(BlendFunc::kDstAlpha, BlendFunc::kZero));

    rt->begin();
    EXPECT_TRUE(rt->isDrawing());
    rt->visit(mask);
    rt->visit(stencil);
    rt->end();
    EXPECT_FALSE(rt->isDrawing());
    // A pass is one begin/end pair, however many nodes are visited inside it.
    EXPECT_EQ(rt->getPassCount(), 1u);

    ASSERT_EQ(rt->getRecords().size(), 2u);
    const RenderTexture::DrawRecord& first = rt->getRecords()[0];
    EXPECT_TRUE(first.isSprite);
    EXPECT_EQ(first.className, "Sprite");
    EXPECT_EQ(first.blendFunc, BlendFunc(BlendFunc::kOne, BlendFunc::kZero));
    // The centre anchor moves the 12 x 7 box back by half its size: 480 - 6 = 474 and 320 - 3.5 =
    // 316.5.
    EXPECT_EQ(first.worldBox, Rect(474, 316.5f, 12, 7));
    const RenderTexture::DrawRecord& second = rt->getRecords()[1];
    EXPECT_EQ(second.blendFunc, BlendFunc(BlendFunc::kDstAlpha, BlendFunc::kZero));
    // With the anchor at the corner the position stays (100, 200), and the horizontal scale
    // doubles the width from 40 to 80 while the height remains 30.
    EXPECT_EQ(second.worldBox, Rect(100, 200, 80, 30));

    // The result is one sprite of a window-size texture, flipped as drawn-into textures are.
    Sprite* result = rt->getSprite();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isFlipY());
    EXPECT_EQ(result->getTexture(), rt->getTexture());
    EXPECT_EQ(rt->getTexture()->getPixelsWide(), 960);
    EXPECT_EQ(rt->getTexture()->getPixelsHigh(), 640);
    EXPECT_EQ(result->getContentSize(), engine::Size(960, 640));
    EXPECT_EQ(rt->describeExtra(), "960x640 px, 2 draws");
    // Not a cache entry: the screen's texture release cannot take it away.
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey(rt->getTexture()->getKey()), nullptr);

    RefPtr<Sprite> copy = Sprite::createWithTexture(rt->getSprite()->getTexture());
    EXPECT_EQ(copy->getContentSize(), engine::Size(960, 640));
}

TEST_F(RenderTextureTest, SubtreesDrawInOrderAndHiddenNodesDoNot) {
    RefPtr<RenderTexture> rt = RenderTexture::create(100, 100);
    engine::Node* root = engine::Node::create();
    Sprite* front = Sprite::create("tiny.png");
    Sprite* back = Sprite::create("tiny.jpg");
    Sprite* hidden = Sprite::create("tiny.png");
    // Hiding a node hides what is below it too: its child is itself visible, yet neither may
    // appear among the records.
    hidden->setVisible(false);
    hidden->addChild(Sprite::create("tiny.png"));
    root->addChild(front, 1);
    root->addChild(back, -1);
    root->addChild(hidden, 2);

    testsupport::LogCapture log;
    rt->visit(root);  // outside begin/end: nothing
    EXPECT_TRUE(rt->getRecords().empty());
    EXPECT_TRUE(log.contains("render texture: Node drawn outside begin/end"));

    rt->beginWithClear(0, 0, 0, 1);
    rt->visit(root);
    rt->end();
    // Five nodes are in the tree and three are drawn. Children with a negative order come before
    // their parent and the others after it: tiny.jpg at -1, the root, then tiny.png at 1.
    ASSERT_EQ(rt->getRecords().size(), 3u);
    EXPECT_EQ(rt->getRecords()[0].description, "texture=tiny.jpg");
    // Depth counts levels below the visited node, so a direct child of root has 1.
    EXPECT_EQ(rt->getRecords()[0].depth, 1);
    // A plain node is recorded as well, although it has no picture; isSprite tells the two apart.
    EXPECT_EQ(rt->getRecords()[1].className, "Node");
    EXPECT_FALSE(rt->getRecords()[1].isSprite);
    EXPECT_EQ(rt->getRecords()[2].description, "texture=tiny.png");
    EXPECT_FLOAT_EQ(rt->getClearColor().a, 1.0f);

    // clear() also works outside begin/end and drops the records gathered so far.
    rt->clear(0, 0, 0, 0);
    EXPECT_TRUE(rt->getRecords().empty());
}

TEST_F(RenderTextureTest, SizeInPixelsFollowsTheContentScaleAndBadSizesFail) {
    engine::ContentScale::set(0.5f);
    RefPtr<RenderTexture> rt = RenderTexture::create(960, 640);
    ASSERT_TRUE(rt);
    // Sizes are given in points: 960 x 0.5 = 480 pixels and 640 x 0.5 = 320. The sprite still
    // measures 960 x 640, so layout does not depend on the scale.
    EXPECT_EQ(rt->getTexture()->getPixelsWide(), 480);
    EXPECT_EQ(rt->getTexture()->getPixelsHigh(), 320);
    EXPECT_EQ(rt->getSprite()->getContentSize(), engine::Size(960, 640));

    testsupport::LogCapture log;
    // Zero and negative sides both fail, with a null pointer as the result.
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    EXPECT_TRUE(log.contains("render texture: bad size 0x10"));
}

}  // namespace
