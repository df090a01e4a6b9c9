/*
 * Runs small scenes through the Director's main loop and checks which scissor rectangle applies
 * while nodes are visited, first for a hand-written mask and then for ClippingNode. Because the
 * scissor test is off again once a frame has ended, a Probe in the tree records the state during
 * its own visit, and the tests read those records afterwards. Director and Scissor are shared by
 * the whole process, so the fixture resets both before and after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/director/Director.h"
#include "engine/resources/ClippingNode.h"
#include "engine/resources/Scissor.h"
#include "engine/scene/Scene.h"

namespace {

using engine::ClippingNode;
using engine::Director;
using engine::Rect;
using engine::Scissor;

// Records what the scissor test says while it is being visited.
class Probe : public engine::Node {
public:
    static Probe* create() {
        auto* probe = new Probe();
        probe->init();
        probe->autorelease();
        return probe;
    }
    // Samples before the base visit, so the entry shows what the parents have set up. One entry is
    // added per visit, which makes the vector sizes double as visit counters.
    void visit() override {
        enabled.push_back(Scissor::isEnabled());
        rects.push_back(Scissor::getRectInPoints());
        Node::visit();
    }
    std::vector<bool> enabled;
    std::vector<Rect> rects;
};

// A mask in the manner of the notice board: a fixed band in window pixels.
class BandMask : public engine::Node {
public:
    static BandMask* create() {
        auto* mask = new BandMask();
        mask->init();
        mask->autorelease();
        return mask;
    }
    // Scales the band from a 640-high design to the window and cuts each value to whole pixels: a
    // height of 320 gives s = 0.5 and the band (0, 75, 480, 165). The result is stored, so call
    // this after setFrameSize.
    void setWH() {
        const float s = Director::getInstance()->getFrameSize().height / 640.0f;
        band = Rect(0.0f, float(int(150 * s)), float(int(960 * s)), float(int(330 * s)));
    }
    void visit() override {
        Scissor::enable(band);
        Node::visit();
        Scissor::disable();
    }
    Rect band;
};

class ClippingNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        Scissor::reset();
        scene = engine::Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        Scissor::reset();
    }
    engine::Scene* scene = nullptr;
};

TEST_F(ClippingNodeTest, ABandMaskClipsToTheSameDesignBandOnEveryWindow) {
    for (float frameHeight : {640.0f, 320.0f}) {
        // The windows are 960x640 and 480x320, the same shape at two scales, so the pixel band
        // differs while the band in points must not.
        Director::getInstance()->setFrameSize(engine::Size(frameHeight * 1.5f, frameHeight));
        BandMask* mask = BandMask::create();
        mask->setWH();
        Probe* label = Probe::create();
        mask->addChild(label);
        scene->addChild(mask);

        Director::getInstance()->mainLoop();
        ASSERT_EQ(label->enabled.size(), 1u);
        EXPECT_TRUE(label->enabled[0]);
        EXPECT_EQ(label->rects[0], Rect(0, 150, 960, 330)) << frameHeight;
        EXPECT_FALSE(Scissor::isEnabled());  // off again after the mask
        Scissor::enable(mask->band);
        // The band covers y 150 to 480. This rectangle spans 400 to 600 and overlaps it by 80
        // points; the next two just share an edge with it.
        EXPECT_TRUE(Scissor::isVisible(Rect(185, 400, 600, 200)));
        EXPECT_FALSE(Scissor::isVisible(Rect(185, 480, 600, 100)));  // wholly above the band
        EXPECT_FALSE(Scissor::isVisible(Rect(185, 0, 600, 150)));    // wholly below
        Scissor::disable();
        EXPECT_TRUE(Scissor::isVisible(Rect(185, 480, 600, 100)));
        // Without this, the next pass would also visit the old mask, whose band belongs to the
        // previous window size.
        mask->removeFromParent();
    }
}

TEST_F(ClippingNodeTest, ChildrenAreVisitedInsideTheClipAndTheStateIsRestored) {
    Director::getInstance()->setFrameSize(engine::Size(1920, 1280));  // two pixels per point
    ClippingNode* clip = ClippingNode::create();
    clip->setPosition(100, 100);
    clip->setClippingRect(Rect(0, 0, 200, 50));
    Probe* inside = Probe::create();
    clip->addChild(inside);
    Probe* sibling = Probe::create();
    // The orders 1 and 2 put the sibling's visit after the clip's, so it sees the state the clip
    // leaves behind.
    scene->addChild(clip, 1);
    scene->addChild(sibling, 2);

    Director::getInstance()->mainLoop();
    ASSERT_EQ(inside->enabled.size(), 1u);
    EXPECT_TRUE(inside->enabled[0]);
    EXPECT_EQ(inside->rects[0], Rect(100, 100, 200, 50));
    // The last rectangle can still be read after the test is switched off; at two pixels per
    // point, 100 becomes 200 and 50 becomes 100.
    EXPECT_EQ(Scissor::getRect(), Rect(200, 200, 400, 100));  // window pixels
    ASSERT_EQ(sibling->enabled.size(), 1u);
    EXPECT_FALSE(sibling->enabled[0]);
    EXPECT_FALSE(Scissor::isEnabled());

    EXPECT_EQ(clip->getClippingRectInWorld(), Rect(100, 100, 200, 50));
    EXPECT_TRUE(clip->isVisibleInClip(Rect(250, 120, 100, 100)));
    EXPECT_FALSE(clip->isVisibleInClip(Rect(100, 150, 200, 10)));  // touches the top edge only
    EXPECT_EQ(clip->describeExtra(), "clip 0,0 200x50");

    // Switched off or hidden.
    clip->setClippingEnabled(false);
    Director::getInstance()->mainLoop();
    EXPECT_FALSE(inside->enabled.back());
    EXPECT_TRUE(clip->isVisibleInClip(Rect(0, 0, 1, 1)));
    clip->setVisible(false);
    Director::getInstance()->mainLoop();
    // Two entries come from the first frame and the unclipped one; the hidden clip did not visit
    // its child.
    EXPECT_EQ(inside->enabled.size(), 2u);
}

TEST_F(ClippingNodeTest, NestedClipsNarrowAndAStencilGivesTheRectangle) {
    engine::Node* stencil = engine::Node::create();
    stencil->setContentSize(engine::Size(400, 400));
    ClippingNode* outer = ClippingNode::create(stencil);
    outer->setPosition(0, 0);
    ClippingNode* inner = ClippingNode::create();
    inner->setPosition(300, 300);
    // In the world this covers 300 to 600 on both axes. The stencil gives the outer clip 0 to 400,
    // so 300 to 400 is left for the deep probe.
    inner->setClippingRect(Rect(0, 0, 300, 300));
    Probe* deep = Probe::create();
    Probe* shallow = Probe::create();
    inner->addChild(deep);
    outer->addChild(inner);
    outer->addChild(shallow);
    scene->addChild(outer);

    Director::getInstance()->mainLoop();
    ASSERT_EQ(deep->rects.size(), 1u);
    EXPECT_EQ(deep->rects[0], Rect(300, 300, 100, 100));  // both clips at once
    ASSERT_EQ(shallow->rects.size(), 1u);
    EXPECT_TRUE(shallow->enabled[0]);
    EXPECT_EQ(shallow->rects[0], Rect(0, 0, 400, 400));  // the outer clip is back
    EXPECT_FALSE(Scissor::isEnabled());

    // With neither a rectangle nor a stencil nothing is clipped, so even a far-off rectangle
    // counts as visible.
    ClippingNode* none = ClippingNode::create();
    EXPECT_FALSE(none->hasClippingRect());
    EXPECT_TRUE(none->isVisibleInClip(Rect(5000, 5000, 1, 1)));
    EXPECT_EQ(none->getClippingRectInWorld(), Rect());
}

}  // namespace
