/*
 * Checks which sprite frame an Animate shows at a given time, on its own and inside Sequence,
 * RepeatForever and Speed. The fixture fills the shared frame cache with four walk frames and a
 * wider idle frame, and puts a sprite showing the idle one in a running scene. Tests then run an
 * action, step one start frame that only sets t to 0, step whole seconds, and read back the name
 * of the frame on show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Speed.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTestFixture.h"

namespace {

using namespace engine;

// A power of two, so sums of frames carry no rounding error and a frame change falls on an exact
// step: 0.25 s is 16 frames.
constexpr double kDt = 1.0 / 64.0;

class AnimateTest : public testsupport::EngineTestFixture {
protected:
    // The cache is a singleton that outlives a test, so it is emptied before filling and again in
    // TearDown. The frames must be in it before the sprite is made, because the sprite looks up
    // idle.png by name. idle is 48 wide and the walk frames 32, so a change of frame also shows in
    // the content size.
    void SetUp() override {
        EngineTestFixture::SetUp();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        Texture2D* sheet = Texture2D::create("walk.png", 256, 64);
        for (int i = 0; i < 4; ++i) {
            frames.push_back(SpriteFrame::create(sheet, Rect(32.0f * i, 0.0f, 32.0f, 32.0f)));
            SpriteFrameCache::getInstance()->addSpriteFrame(frames.back(), "walk_" + std::to_string(i + 1) + ".png");
        }
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(sheet, Rect(0.0f, 32.0f, 48.0f, 32.0f)),
                                                        "idle.png");
        scene = runEmptyScene();
        sprite = Sprite::createWithSpriteFrameName("idle.png");
        scene->addChild(sprite);
    }
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineTestFixture::TearDown();
    }
    void startFrame() { runFrames(1, kDt); }
    // Adding 0.5 before the cast rounds to the nearest whole frame: 0.25 s gives 16 frames, and
    // 0.25 - kDt gives 15.
    void runSeconds(double seconds) { runFrames(static_cast<int>(seconds * 64.0 + 0.5), kDt); }
    // Takes the first count frames; count must not be above the four that SetUp made, or the range
    // would run past the end of the vector.
    Animation* walk(size_t count, float delay, unsigned int loops, bool restore) {
        Animation* animation = Animation::createWithSpriteFrames(
            std::vector<SpriteFrame*>(frames.begin(), frames.begin() + static_cast<long>(count)), delay, loops);
        animation->setRestoreOriginalFrame(restore);
        return animation;
    }
    std::string shown() const { return sprite->getDisplayFrameName(); }

    // Plain pointers that hold no reference, so they are for use only while the cache is filled.
    std::vector<SpriteFrame*> frames;
    Scene* scene = nullptr;
    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, FramesFollowTheDelayAndTheOriginalComesBack) {
    sprite->runAction(Animate::create(walk(3, 0.25f, 1, true)));
    startFrame();
    EXPECT_EQ(shown(), "walk_1.png");
    // Fifteen frames after the start the time is one frame short of 0.25 s, so the first picture
    // must still be up; the next frame is the one that changes it.
    runSeconds(0.25 - kDt);
    EXPECT_EQ(shown(), "walk_1.png");
    runFrames(1, kDt);
    EXPECT_EQ(shown(), "walk_2.png");
    runSeconds(0.25);
    EXPECT_EQ(shown(), "walk_3.png");
    EXPECT_EQ(sprite->getContentSize(), Size(32.0f, 32.0f));
    runSeconds(0.25);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    EXPECT_EQ(shown(), "idle.png");
    EXPECT_EQ(sprite->getContentSize(), Size(48.0f, 32.0f));
}

TEST_F(AnimateTest, WithoutRestoreTheLastFrameStaysAndLoopsRepeat) {
    Animate* animate = Animate::create(walk(3, 0.25f, 2, false));
    // 3 frames * 0.25 s * 2 loops.
    EXPECT_FLOAT_EQ(animate->getDuration(), 1.5f);
    sprite->runAction(animate);
    startFrame();
    std::vector<std::string> seen{shown()};
    for (int i = 0; i < 6; ++i) {
        runSeconds(0.25);
        seen.push_back(shown());
    }
    // Sampled at 0, 0.25 and so on up to 1.5 s. The last sample is the finished animation: it
    // stays on walk_3 and does not wrap round to walk_1.
    EXPECT_EQ(seen, (std::vector<std::string>{"walk_1.png", "walk_2.png", "walk_3.png", "walk_1.png", "walk_2.png",
                                              "walk_3.png", "walk_3.png"}));
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, EmptyAnimationCompletesAtOnce) {
    // Held by the test because two Animate actions use it, with frames stepped in between.
    RefPtr<Animation> empty(Animation::createWithSpriteFrames({}, 0.1f, 1));
    Animate* animate = Animate::create(empty);
    EXPECT_EQ(animate->getDuration(), 0.0f);
    sprite->runAction(animate);
    startFrame();
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    EXPECT_EQ(shown(), "idle.png");

    // In a sequence the next part runs in the same frame.
    int calls = 0;
    sprite->runAction(Sequence::create(Animate::create(empty), CallFunc::create([&] { ++calls; })));
    startFrame();
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimateTest, ForeverAnimationUnderAChangeableSpeed) {
    Speed* speed = Speed::create(RepeatForever::create(Animate::create(walk(4, 0.125f, 1, false))), 1.0f);
    speed->setTag(2);
    sprite->runAction(speed);
    startFrame();
    runSeconds(0.5);  // one whole run: back on the first frame
    EXPECT_EQ(shown(), "walk_1.png");
    runSeconds(0.125);
    EXPECT_EQ(shown(), "walk_2.png");
    static_cast<Speed*>(sprite->getActionByTag(2))->setSpeed(2.0f);
    // 0.125 s at speed 2 is 0.25 s of animation. Added to the 0.125 s already played in this run
    // it makes 0.375 s, the start of the fourth picture; 0.0625 s more completes the run at 0.5 s
    // and wraps to the first.
    runSeconds(0.125);  // two frames' worth
    EXPECT_EQ(shown(), "walk_4.png");
    runSeconds(0.0625);
    EXPECT_EQ(shown(), "walk_1.png");
}

// The reversed walk begins on walk_3 and, with no restore, stays on walk_1 when its 0.75 s are
// over.
TEST_F(AnimateTest, ReverseAndNonSpriteTargets) {
    sprite->runAction(Animate::create(walk(3, 0.25f, 1, false))->reverse());
    startFrame();
    EXPECT_EQ(shown(), "walk_3.png");
    runSeconds(0.75);
    EXPECT_EQ(shown(), "walk_1.png");

    // On a plain node the animation runs its time and changes nothing.
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(Animate::create(walk(2, 0.25f, 1, true)));
    startFrame();
    runSeconds(0.5);
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

// t covers all loops together, so the picture is t * loops * frames, cut to a whole number and
// wrapped by frames: 0.625 * 2 * 4 = 5, which is index 1 of the second loop. t = 1 must give the
// last index and not wrap to 0. 0.74999994 is the float just below 0.75 and must already count as
// index 3, while 0.2499 is far enough from 0.25 to stay at 0.
TEST_F(AnimateTest, FrameIndexTable) {
    struct Case {
        float t;
        size_t frames;
        unsigned int loops;
        size_t index;
    };
    const Case cases[] = {
        {0.0f, 4, 1, 0}, {0.2499f, 4, 1, 0}, {0.25f, 4, 1, 1},  {0.74999994f, 4, 1, 3}, {0.999f, 4, 1, 3},
        {1.0f, 4, 1, 3}, {0.5f, 4, 2, 0},    {0.625f, 4, 2, 1}, {1.0f, 4, 2, 3},        {0.3f, 1, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Animate::frameIndexAt(c.t, c.frames, c.loops), c.index) << c.t << " " << c.frames << " " << c.loops;
    }
}

}  // namespace
