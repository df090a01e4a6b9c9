/*
 * Checks how the action manager starts, steps, pauses and drops the actions of a node. Two probe
 * actions, one interval and one instant, record each t they are given, so a test can compare a
 * whole run with a list of values. Frames are stepped by hand at 0.25 s, a length that adds up
 * exactly in floating point. The probes are autoreleased when made, so a test that reads one after
 * the manager has dropped it must retain it first and release it at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTestFixture.h"

namespace {

using engine::Director;
using engine::Node;
using engine::Point;

// Moves its target along x by `distance` over the duration and records what
// the manager does with it.
class Slide : public engine::ActionInterval {
public:
    // The caller gets an autoreleased object and must run or retain it before the pool drains.
    // When destroyed is given, the int must outlive the action, because the destructor adds one
    // through it.
    static Slide* create(float duration, float distance, int* destroyed = nullptr) {
        auto* slide = new Slide(distance, destroyed);
        slide->initWithDuration(duration);
        slide->autorelease();
        return slide;
    }
    ~Slide() override {
        if (m_destroyed) ++*m_destroyed;
    }

    // startX is read here and not in create, so it shows at which moment the manager started the
    // action. The base call gives the action its target, which update then reaches through
    // m_target.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        ++starts;
        startX = target->getPositionX();
    }
    // t is recorded before onUpdate runs, so a hook that looks at times.size() counts the current
    // step too. The hook comes last because it may remove the target or stop actions, and nothing
    // after it uses the target.
    void update(float t) override {
        times.push_back(t);
        m_target->setPositionX(startX + m_distance * t);
        if (onUpdate) onUpdate();
    }
    // Counted apart from destruction, since an action can be dropped without this call, as the
    // clean-up test shows.
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }

    int starts = 0;
    int stops = 0;
    float startX = 0.0f;
    std::vector<float> times;
    std::function<void()> onUpdate;

private:
    Slide(float distance, int* destroyed) : m_distance(distance), m_destroyed(destroyed) {}
    float m_distance;
    int* m_destroyed;
};

class Mark : public engine::ActionInstant {
public:
    static Mark* create() {
        auto* mark = new Mark();
        mark->autorelease();
        return mark;
    }
    void update(float t) override { times.push_back(t); }
    std::vector<float> times;
};

class ActionManagerTest : public testsupport::EngineTestFixture {
protected:
    void SetUp() override {
        EngineTestFixture::SetUp();
        scene = runEmptyScene();
        node = Node::create();
        node->retain();  // outlives the frames' pool drains even when off the scene
    }
    // A test that gives up the fixture's reference must set node to null, or the node would be
    // released twice.
    void TearDown() override {
        if (node) node->release();
        EngineTestFixture::TearDown();
    }
    engine::Scene* scene = nullptr;
    Node* node = nullptr;
};

// The first frame gives t = 0 whatever its dt, so four frames of 0.25 s reach only 0.75. The fifth
// gives exactly 1 and ends the action; the sixth finds nothing to step, which is why times stays
// at five entries.
TEST_F(ActionManagerTest, IntervalSkipsTheFirstDtAndEndsWithUpdateOneAndStop) {
    scene->addChild(node);
    Slide* slide = Slide::create(1.0f, 100.0f);
    slide->retain();  // read after the manager lets go of it
    node->runAction(slide);
    EXPECT_EQ(slide->starts, 1);  // running node: started at once
    runFrames(4, 0.25);
    EXPECT_EQ(slide->times, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    runFrames(2, 0.25);
    EXPECT_EQ(slide->times.back(), 1.0f);
    EXPECT_EQ(slide->times.size(), 5u);
    EXPECT_EQ(slide->stops, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    slide->release();
}

TEST_F(ActionManagerTest, InstantActionUpdatesOnceWithOne) {
    scene->addChild(node);
    Mark* mark = Mark::create();
    mark->retain();
    node->runAction(mark);
    runFrames(3, 0.25);
    EXPECT_EQ(mark->times, std::vector<float>{1.0f});
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    mark->release();
}

// The slide is held back while the node is outside the running scene. The position set after
// runAction must count, so the slide goes from 40 to 40 + 10 = 50; a start read in runAction would
// have ended at 10.
TEST_F(ActionManagerTest, ActionWaitsForTheNodeToEnterAndReadsStartValuesThen) {
    Slide* slide = Slide::create(0.5f, 10.0f);
    node->runAction(slide);
    node->setPositionX(40.0f);  // after runAction, before entering
    runFrames(3, 0.25);
    EXPECT_EQ(slide->starts, 0);
    EXPECT_TRUE(slide->times.empty());

    scene->addChild(node);
    // Entering the scene starts the action inside addChild, before any frame is stepped.
    EXPECT_EQ(slide->starts, 1);
    EXPECT_EQ(slide->startX, 40.0f);
    runFrames(3, 0.25);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
}

// With scale 2 a frame of 0.25 s counts as 0.5 s. The first tick gives 0, the second 0.5, so x is
// 50; the five paused frames add nothing, and one more frame after resume reaches 1 and x = 100.
TEST_F(ActionManagerTest, TimeScaleAndPauseApplyToActions) {
    scene->addChild(node);
    Slide* slide = Slide::create(1.0f, 100.0f);
    slide->retain();
    node->runAction(slide);
    Director::getInstance()->getScheduler()->setTimeScale(2.0f);
    runFrames(2, 0.25);  // first tick, then 0.5
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
    Director::getInstance()->pause();
    runFrames(5, 0.25);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
    Director::getInstance()->resume();
    runFrames(1, 0.25);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(slide->stops, 1);
    slide->release();
}

// Clean-up drops the action for good: putting the node back does not revive it, and times keeps
// its two entries. stop is left for actions that run to their end or are stopped in another way,
// so stops must remain 0.
TEST_F(ActionManagerTest, RemovalWithCleanupStopsActionsWithoutCallingStop) {
    scene->addChild(node);
    Slide* slide = Slide::create(1.0f, 100.0f);
    slide->retain();
    node->runAction(slide);
    runFrames(2, 0.25);
    node->removeFromParentAndCleanup(true);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    scene->addChild(node);
    runFrames(4, 0.25);
    EXPECT_EQ(slide->times.size(), 2u);
    EXPECT_EQ(slide->stops, 0);
    slide->release();
}

// Time spent outside the scene is not made up. The slide sees 0 and 0.25, then nothing for three
// frames, then 0.5 in the first frame after the return.
TEST_F(ActionManagerTest, RemovalWithoutCleanupPausesActionsUntilTheNodeReturns) {
    scene->addChild(node);
    Slide* slide = Slide::create(1.0f, 100.0f);
    node->runAction(slide);
    runFrames(2, 0.25);  // t 0, 0.25
    node->removeFromParentAndCleanup(false);
    runFrames(3, 0.25);
    EXPECT_EQ(slide->times.size(), 2u);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    scene->addChild(node);
    EXPECT_EQ(slide->starts, 1);  // not started again
    runFrames(1, 0.25);
    EXPECT_EQ(slide->times.back(), 0.5f);
}

// Both actions carry tag 7, and the one run first is found first. Stopping by tag takes away that
// one alone, so the same tag then leads to b.
TEST_F(ActionManagerTest, TagsFindAndStopTheFirstMatch) {
    scene->addChild(node);
    Slide* a = Slide::create(1.0f, 1.0f);
    Slide* b = Slide::create(1.0f, 1.0f);
    a->setTag(7);
    b->setTag(7);
    node->runAction(a);
    node->runAction(b);
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), b);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    node->stopAction(b);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionRunDuringAStepStartsNextFrame) {
    scene->addChild(node);
    Slide* first = Slide::create(1.0f, 1.0f);
    Slide* second = Slide::create(1.0f, 1.0f);
    first->onUpdate = [&] {
        // update records t before calling the hook, so size 1 means the first step; without this
        // test second would be run again in later steps.
        if (first->times.size() == 1) node->runAction(second);
    };
    node->runAction(first);
    runFrames(1, 0.25);
    // runAction starts the new action at once, even in the middle of a step, but its first update
    // waits for the next frame.
    EXPECT_EQ(second->starts, 1);
    EXPECT_TRUE(second->times.empty());
    runFrames(1, 0.25);
    EXPECT_EQ(second->times, std::vector<float>{0.0f});
}

TEST_F(ActionManagerTest, NodeDestroyedByItsOwnActionReleasesItsActions) {
    int destroyed = 0;
    scene->addChild(node);
    // node is cleared as well so that TearDown does not release it again. From here on the test
    // reaches the node through the scene's children.
    node->release();  // the scene holds the last reference
    node = nullptr;
    Slide* killer = Slide::create(1.0f, 1.0f, &destroyed);
    Slide* sibling = Slide::create(1.0f, 1.0f, &destroyed);
    killer->onUpdate = [&] {
        // On its second step the killer removes the node while the manager is still stepping that
        // node's actions. Both slides must then be destroyed, with no reference left behind by the
        // interrupted step.
        if (killer->times.size() == 2) killer->getTarget()->removeFromParent();
    };
    Node* target = scene->getChildren().front();
    target->runAction(killer);
    target->runAction(sibling);
    runFrames(3, 0.25);
    EXPECT_EQ(destroyed, 2);
}

TEST_F(ActionManagerTest, StoppingOneActionInsideAnotherSkipsIt) {
    scene->addChild(node);
    Slide* stopper = Slide::create(1.0f, 1.0f);
    Slide* victim = Slide::create(1.0f, 1.0f);
    // The hook stops the victim in both frames, the second time when it is no longer running, so
    // the pointer must stay valid throughout.
    victim->retain();
    stopper->onUpdate = [&] { node->stopAction(victim); };
    node->runAction(stopper);
    node->runAction(victim);
    runFrames(2, 0.25);
    EXPECT_TRUE(victim->times.empty());
    // The one action left is the stopper. The victim was run after it, so it was stopped before
    // its turn in the very first frame.
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    victim->release();
}

}  // namespace
