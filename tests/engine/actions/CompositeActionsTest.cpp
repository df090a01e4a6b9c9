/*
 * Checks the actions that combine others (Sequence, Spawn, Repeat, RepeatForever, Speed) together
 * with the call-backs and instant actions used inside them. Each test runs an action on a node in
 * a running scene, steps one start frame at t = 0, then steps time and looks at the node's state
 * or at counters raised by call-backs. The recurring rule is that time left over when one part
 * ends is passed on, so the next part is handled in the same frame. Later tests cover who keeps
 * targets and nodes alive while actions run, or remove the node.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/CallFuncND.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/Speed.h"
#include "engine/actions/ToggleVisibility.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine;

// Exact in binary, so 16 frames make precisely 0.25 s and parts end on a predictable frame.
constexpr double kDt = 1.0 / 64.0;

class CompositeActionsTest : public testsupport::EngineTestFixture {
protected:
    void SetUp() override {
        EngineTestFixture::SetUp();
        scene = runEmptyScene();
        node = Node::create();
        scene->addChild(node);
    }
    void startFrame() { runFrames(1, kDt); }
    // Rounds to the nearest whole frame, so 0.5 - kDt gives 31 frames.
    void runSeconds(double seconds) { runFrames(static_cast<int>(seconds * 64.0 + 0.5), kDt); }
    // The pointer is copied into the call-back, so the int must live as long as the action can
    // still run.
    CallFunc* counter(int* count) {
        return CallFunc::create([count] { ++*count; });
    }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

// Target of member-function call-backs; counts its destruction.
class Receiver : public Ref {
public:
    // The flag belongs to the test, so it can still be read when the receiver is gone.
    explicit Receiver(bool* destroyed) : m_destroyed(destroyed) {}
    ~Receiver() override { *m_destroyed = true; }

    void onCall() { ++calls; }
    void onNode(Node* n) { lastNode = n; }
    // Keeps the position at the time of the call, so a test can tell whether the move before it
    // had already ended.
    void onNodeData(Node* n, void* data) {
        lastNode = n;
        lastData = data;
        seenPosition = n->getPosition();
    }

    int calls = 0;
    Node* lastNode = nullptr;
    void* lastData = nullptr;
    Point seenPosition;

private:
    bool* m_destroyed;
};

// Adds one to an outside counter when destroyed, which lets a test see that removal really let go
// of the node. create returns it autoreleased, so once the pool has drained the scene is its only
// holder.
class CountedNode : public Node {
public:
    static CountedNode* create(int* deaths) {
        auto* n = new CountedNode(deaths);
        n->init();
        n->autorelease();
        return n;
    }
    ~CountedNode() override { ++*m_deaths; }

private:
    explicit CountedNode(int* deaths) : m_deaths(deaths) {}
    int* m_deaths;
};

TEST_F(CompositeActionsTest, CallbackAfterMoveSeesTheMovedPositionInTheSameFrame) {
    std::vector<Point> seen;
    int frameOfCall = -1;
    int frame = 0;
    node->runAction(Sequence::create(MoveTo::create(0.5f, Point(100.0f, 40.0f)), CallFuncN::create([&](Node* n) {
                                         seen.push_back(n->getPosition());
                                         frameOfCall = frame;
                                     })));
    startFrame();
    // frame is captured by reference, so the call-back stores the number of the frame in which it
    // runs. The loop goes on past 32 to show that the call is not repeated.
    for (frame = 1; frame <= 40; ++frame) runFrames(1, kDt);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], Point(100.0f, 40.0f));
    EXPECT_EQ(frameOfCall, 32);  // 0.5 s of 1/64 frames
}

// The path is (10, 0), (10, 10), then Place to (-5, -5), then (0, -5). Had the last MoveBy read
// its start when the sequence began, it would have ended at (5, 0).
TEST_F(CompositeActionsTest, SequencePartsStartWhenReached) {
    // Each part reads the position the one before it left.
    node->runAction(Sequence::create(MoveBy::create(0.25f, Point(10.0f, 0.0f)),
                                     MoveBy::create(0.25f, Point(0.0f, 10.0f)), Place::create(Point(-5.0f, -5.0f)),
                                     MoveBy::create(0.25f, Point(5.0f, 0.0f)), nullptr));
    startFrame();
    runSeconds(0.25);
    EXPECT_EQ(node->getPosition(), Point(10.0f, 0.0f));
    runSeconds(0.25);
    // The second move ended and the Place ran in the same frame.
    EXPECT_EQ(node->getPosition(), Point(-5.0f, -5.0f));
    runSeconds(0.25);
    EXPECT_EQ(node->getPosition(), Point(0.0f, -5.0f));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, InstantPartsRunInTheFrameTheyAreDue) {
    std::vector<char> calls;
    auto mark = [&](char c) { return CallFunc::create([&calls, c] { calls.push_back(c); }); };
    node->runAction(
        Sequence::create(mark('a'), Hide::create(), DelayTime::create(0.5f), mark('b'), Show::create(), mark('c')));
    startFrame();
    EXPECT_EQ(calls, (std::vector<char>{'a'}));
    EXPECT_FALSE(node->isVisible());
    // 31 frames after the start the delay is one frame short, so b must still be waiting; the next
    // frame runs b, Show and c together.
    runSeconds(0.5 - kDt);
    EXPECT_EQ(calls.size(), 1u);
    runFrames(1, kDt);
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b', 'c'}));
    EXPECT_TRUE(node->isVisible());

    // Only instant parts: all on the first step, and the sequence is then done.
    calls.clear();
    // The node is visible at this point, so the toggle hides it. The sequence has no length, so
    // one frame both runs and ends it.
    node->runAction(Sequence::create(mark('x'), ToggleVisibility::create(), mark('y')));
    startFrame();
    EXPECT_EQ(calls, (std::vector<char>{'x', 'y'}));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// A single part is played like any other sequence. An empty list gives a null pointer and a log
// line, so callers that build the list at run time must check the result.
TEST_F(CompositeActionsTest, SequenceOfOneAndEmptySequence) {
    Sequence* one = Sequence::create(MoveBy::create(0.25f, Point(3.0f, 0.0f)));
    ASSERT_NE(one, nullptr);
    EXPECT_FLOAT_EQ(one->getDuration(), 0.25f);
    node->runAction(one);
    startFrame();
    runSeconds(0.25);
    EXPECT_EQ(node->getPositionX(), 3.0f);

    testsupport::LogCapture log;
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>()), nullptr);
    EXPECT_TRUE(log.contains("Sequence: no actions"));
}

// The spawn lasts as long as its longest part, 1 s. The call-back is due at once and runs in the
// start frame; the fade is over at 0.5 s, when the move is at 64 * 0.5 = 32.
TEST_F(CompositeActionsTest, SpawnRunsPartsTogetherAndEndsEachExactly) {
    int calls = 0;
    node->setOpacity(255);
    Spawn* spawn = Spawn::create(MoveBy::create(1.0f, Point(64.0f, 0.0f)), FadeTo::create(0.5f, 0), counter(&calls));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.0f);
    node->runAction(spawn);
    startFrame();
    EXPECT_EQ(calls, 1);
    runSeconds(0.5);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 32.0f);
    node->setOpacity(77);  // the fade has ended: it must not touch the node again
    runSeconds(0.5);
    EXPECT_EQ(node->getPositionX(), 64.0f);
    EXPECT_EQ(node->getOpacity(), 77);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// One run lasts 0.25 s and four make 1 s. The uneven frames end at 0.3, 0.31, 0.91 and 1.11 s, so
// they complete one, no, two and one run. The call count and the position must come to 4 in each
// case, so runs skipped over by a long frame still have to be played in full.
TEST_F(CompositeActionsTest, RepeatRunsExactlyNTimesWhateverTheFrameLength) {
    struct Case {
        const char* name;
        std::vector<double> frames;  // after the start frame
    };
    const Case cases[] = {
        {"small frames", std::vector<double>(64, kDt)},
        {"one huge frame", {10.0}},
        {"uneven frames", {0.3, 0.01, 0.6, 0.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        // MoveBy adds to wherever the node stands, so each case needs a fresh origin.
        node->setPosition(Point());
        Repeat* repeat = Repeat::create(Sequence::create(MoveBy::create(0.25f, Point(1.0f, 0.0f)), counter(&calls)), 4);
        EXPECT_FLOAT_EQ(repeat->getDuration(), 1.0f);
        node->runAction(repeat);
        startFrame();
        for (double dt : c.frames) runFrames(1, dt);
        EXPECT_EQ(calls, 4);
        EXPECT_EQ(node->getPositionX(), 4.0f);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }

    // Counted frame by frame: one run per 0.25 s.
    int calls = 0;
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.25f), counter(&calls)), 3));
    startFrame();
    runSeconds(0.25);
    EXPECT_EQ(calls, 1);
    runSeconds(0.5);
    EXPECT_EQ(calls, 3);
    // Another second after the third run must not bring a fourth.
    runSeconds(1.0);
    EXPECT_EQ(calls, 3);

    // An instant action repeated: all runs at once.
    int instant = 0;
    // With a run of zero length there is no time to divide by, so all three calls are due in the
    // start frame.
    node->runAction(Repeat::create(counter(&instant), 3));
    startFrame();
    EXPECT_EQ(instant, 3);
}

TEST_F(CompositeActionsTest, RepeatForeverCarriesTimeAcrossRuns) {
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), counter(&calls))));
    startFrame();
    runSeconds(1.0);
    EXPECT_EQ(calls, 4);
    // Three runs of 0.25 s fit in this frame, taking the count from 4 to 7. Dropping the left-over
    // time at the end of a run would give fewer.
    runFrames(1, 0.75);  // one long frame covers three runs
    EXPECT_EQ(calls, 7);
    runSeconds(0.25);
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);

    // Moves keep going from where each run left off.
    Node* walker = Node::create();
    scene->addChild(walker);
    walker->runAction(RepeatForever::create(MoveBy::create(0.5f, Point(2.0f, 0.0f))));
    startFrame();
    runSeconds(2.0);
    // Four runs of 2 each. Compared with a tolerance because every run starts from the position
    // the last one left, so rounding may add up.
    EXPECT_NEAR(walker->getPositionX(), 8.0f, 1e-4f);
}

TEST_F(CompositeActionsTest, SpeedChangedWhileRunningThroughItsTag) {
    node->setPosition(Point());
    Speed* speed = Speed::create(MoveBy::create(2.0f, Point(128.0f, 0.0f)), 1.0f);
    speed->setTag(1125);
    node->runAction(speed);
    startFrame();
    runSeconds(1.0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 64.0f);

    auto* found = dynamic_cast<Speed*>(node->getActionByTag(1125));
    ASSERT_EQ(found, speed);
    // The new speed applies from here on; what was already played is kept, so x does not jump.
    found->setSpeed(2.0f);
    runSeconds(0.25);
    EXPECT_FLOAT_EQ(node->getPositionX(), 96.0f);
    runSeconds(0.25);
    EXPECT_EQ(node->getPositionX(), 128.0f);
    EXPECT_EQ(node->getActionByTag(1125), nullptr);

    // A slowed leg with a call-back at its end, as a walking unit uses it.
    int arrived = 0;
    // At half speed the 0.5 s leg takes a full second, so the call-back must not have come after
    // the first 0.5 s.
    Speed* slow = Speed::create(Sequence::create(MoveTo::create(0.5f, Point(0.0f, 0.0f)), counter(&arrived)), 0.5f);
    node->runAction(slow);
    startFrame();
    runSeconds(0.5);
    EXPECT_EQ(arrived, 0);
    runSeconds(0.5);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(node->getPositionX(), 0.0f);
}

TEST_F(CompositeActionsTest, MemberCallbacksGetNodeAndDataAndKeepTheirTarget) {
    bool destroyed = false;
    // Made with new and not autoreleased, so the test owns one reference and gives it up below,
    // after the call-backs that also hold the receiver exist.
    auto* receiver = new Receiver(&destroyed);
    int payload = 42;
    node->setPosition(Point());
    node->runAction(Sequence::create(
        MoveTo::create(0.25f, Point(8.0f, 9.0f)), CallFunc::create(receiver, callfunc_selector(Receiver::onCall)),
        CallFuncND::create(receiver, callfuncND_selector(Receiver::onNodeData), &payload)));
    Sequence* later =
        Sequence::create(DelayTime::create(0.5f), CallFuncN::create(receiver, callfuncN_selector(Receiver::onNode)));
    receiver->release();  // only the actions hold it now
    EXPECT_FALSE(destroyed);
    node->runAction(later);

    startFrame();
    runSeconds(0.25);
    EXPECT_FALSE(destroyed);
    // The first sequence ended and was released with its two call-backs; the
    // later one still holds the receiver.
    runSeconds(0.125);
    // ASSERT is needed here, because the lines after it read the receiver and must not run if it
    // is gone.
    ASSERT_FALSE(destroyed);
    EXPECT_EQ(receiver->calls, 1);
    EXPECT_EQ(receiver->lastNode, node);
    EXPECT_EQ(receiver->lastData, &payload);
    EXPECT_EQ(receiver->seenPosition, Point(8.0f, 9.0f));
    receiver->lastNode = nullptr;
    // Total time is now 0.625 s, past the 0.5 s delay of the later sequence. When that one ends
    // its call-back lets go of the receiver, and after this only the flag may be read.
    runSeconds(0.25);
    EXPECT_TRUE(destroyed);
}

TEST_F(CompositeActionsTest, FunctionCallbacksWithNodeAndData) {
    const char* tag = "arrow";
    Node* seenNode = nullptr;
    void* seenData = nullptr;
    // The data pointer is handed through untouched, so the same address must come back. The cast
    // is there because the parameter is a non-const void pointer.
    node->runAction(CallFuncND::create(
        [&](Node* n, void* d) {
            seenNode = n;
            seenData = d;
        },
        const_cast<char*>(tag)));
    startFrame();
    EXPECT_EQ(seenNode, node);
    EXPECT_EQ(seenData, tag);
}

TEST_F(CompositeActionsTest, RemoveSelfTakesTheNodeAwayAndStopsItsActions) {
    int deaths = 0;
    int ticks = 0;
    CountedNode* shell = CountedNode::create(&deaths);
    scene->addChild(shell);
    // Ticks about once a frame, so any frame in which the removed node's actions still ran would
    // show in the count.
    shell->runAction(RepeatForever::create(Sequence::create(DelayTime::create(kDt), counter(&ticks))));
    shell->runAction(Sequence::create(MoveBy::create(0.25f, Point(5.0f, 0.0f)), RemoveSelf::create()));
    startFrame();
    runSeconds(0.25);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // only the fixture's node
    const int ticksAtRemoval = ticks;
    runSeconds(0.25);
    EXPECT_EQ(ticks, ticksAtRemoval);

    // Without clean-up the node leaves the tree but keeps its other actions.
    Node* kept = Node::create();
    // Without this reference the node could be destroyed on leaving the tree, and getParent could
    // not be called on it afterwards.
    RefPtr<Node> hold(kept);
    scene->addChild(kept);
    kept->runAction(Sequence::create(DelayTime::create(0.125f), RemoveSelf::create(false)));
    startFrame();
    runSeconds(0.125);
    EXPECT_EQ(kept->getParent(), nullptr);
}

// The call-back takes away the node, and with it the running sequence, from inside that sequence's
// own step. The step must be able to finish, and the move and counter after it must not run: they
// would have been done at 0.25 s, and the test waits until 0.5 s.
TEST_F(CompositeActionsTest, CallbackThatRemovesItsNodeMidSequence) {
    int deaths = 0;
    int after = 0;
    CountedNode* victim = CountedNode::create(&deaths);
    scene->addChild(victim);
    victim->runAction(Sequence::create(DelayTime::create(0.125f),
                                       CallFuncN::create([](Node* n) { n->removeFromParentAndCleanup(true); }),
                                       MoveBy::create(0.125f, Point(1.0f, 0.0f)), counter(&after)));
    startFrame();
    runSeconds(0.5);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(after, 0);
}

}  // namespace
