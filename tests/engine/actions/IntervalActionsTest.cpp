/*
 * Checks the actions that change one property of a node over time: where they start, what they
 * give halfway, where they end and how they reverse. Each test sets the node's state, runs an
 * action, steps the start frame and then whole seconds, and compares the node with values worked
 * out by hand. Start values have to be read when the action runs, not when it is made. "To"
 * actions must land exactly on the value they were given, while most "By" actions add to or
 * multiply the start and are compared with a small tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/BezierBy.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/Blink.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TintBy.h"
#include "engine/actions/TintTo.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine;

// Frames of 1/64 s add up exactly in floating point.
constexpr double kDt = 1.0 / 64.0;

class IntervalActionsTest : public testsupport::EngineTestFixture {
protected:
    void SetUp() override {
        EngineTestFixture::SetUp();
        scene = runEmptyScene();
        node = Node::create();
        scene->addChild(node);
    }
    // The frame after runAction only marks the start (t = 0).
    void startFrame() { runFrames(1, kDt); }
    // The count is rounded to the nearest frame: 0.375 s gives 24.
    void runSeconds(double seconds) { runFrames(static_cast<int>(seconds * 64.0 + 0.5), kDt); }

    // 0.1, 0.3 and 0.7 have no exact binary form, so an end value computed as start plus
    // difference could miss the target slightly, which the exact comparisons would catch. 350
    // degrees lies close to a full turn.
    void setStartState() {
        node->setPosition(Point(0.1f, 0.3f));
        node->setScale(0.7f);
        node->setRotation(350.0f);
        node->setOpacity(100);
        node->setColor(Color3B(10, 20, 30));
    }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

// make is a function and not a ready action, so that each action is created inside the loop, while
// the node still holds other values than those it will start from.
struct EndCase {
    std::string name;
    std::function<FiniteTimeAction*()> make;
    std::function<void(Node*)> check;
};

// Every action is made before the node takes its start state: the start values
// must be the ones the node has when the action runs, and the last frame must
// land on the end value.
TEST_F(IntervalActionsTest, StartValuesAreReadWhenRunAndEndValuesAreExact) {
    // Used by two cases: BezierTo takes the points as absolute and ends at (100, 0), BezierBy
    // takes them from the start (0.1, 0.3) and ends at (100.1, 0.3).
    BezierConfig curve;
    curve.controlPoint_1 = Point(0.0f, 50.0f);
    curve.controlPoint_2 = Point(100.0f, 50.0f);
    curve.endPosition = Point(100.0f, 0.0f);

    // Expected values come from setStartState. ScaleBy multiplies, 0.7 * 2 = 1.4 and 0.7 * 3 =
    // 2.1; RotateBy adds, 350 - 90 = 260; TintBy adds per channel and stops at the limits, so
    // green is 20 - 30, held at 0.
    const std::vector<EndCase> cases = {
        {"MoveTo", [] { return MoveTo::create(1.0f, Point(0.3f, 0.7f)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Point(0.3f, 0.7f)); }},
        {"MoveBy", [] { return MoveBy::create(1.0f, Point(5.0f, 5.0f)); },
         [](Node* n) { EXPECT_TRUE(n->getPosition().fuzzyEquals(Point(5.1f, 5.3f), 1e-5f)); }},
        {"ScaleTo", [] { return ScaleTo::create(1.0f, 0.3f); }, [](Node* n) { EXPECT_EQ(n->getScaleX(), 0.3f); }},
        {"ScaleBy", [] { return ScaleBy::create(1.0f, 2.0f, 3.0f); },
         [](Node* n) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 1.4f);
             EXPECT_FLOAT_EQ(n->getScaleY(), 2.1f);
         }},
        {"RotateBy", [] { return RotateBy::create(1.0f, -90.0f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 260.0f); }},
        {"FadeTo", [] { return FadeTo::create(1.0f, 200); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 200); }},
        {"FadeIn", [] { return FadeIn::create(1.0f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", [] { return FadeOut::create(1.0f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"TintTo", [] { return TintTo::create(1.0f, 255, 0, 0); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(255, 0, 0)); }},
        {"TintBy", [] { return TintBy::create(1.0f, 100, -30, 0); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(110, 0, 30)); }},
        {"JumpTo", [] { return JumpTo::create(1.0f, Point(50.0f, 50.0f), 20.0f, 3); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Point(50.0f, 50.0f)); }},
        {"JumpBy", [] { return JumpBy::create(1.0f, Point(10.0f, 0.0f), 20.0f, 2); },
         [](Node* n) { EXPECT_TRUE(n->getPosition().fuzzyEquals(Point(10.1f, 0.3f), 1e-5f)); }},
        {"BezierTo", [&] { return BezierTo::create(1.0f, curve); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Point(100.0f, 0.0f)); }},
        {"BezierBy", [&] { return BezierBy::create(1.0f, curve); },
         [](Node* n) { EXPECT_TRUE(n->getPosition().fuzzyEquals(Point(100.1f, 0.3f), 1e-4f)); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // These values differ from the start state in each property. An action that read them when
        // made would end elsewhere: MoveBy would stop at (-2, -2) and not at (5.1, 5.3).
        node->setPosition(Point(-7.0f, -7.0f));
        node->setScale(3.0f);
        node->setRotation(45.0f);
        node->setOpacity(7);
        node->setColor(Color3B(200, 200, 200));
        // The reference keeps the action alive over the three frames before it is run, since until
        // then nothing else holds it.
        RefPtr<FiniteTimeAction> action(c.make());
        runFrames(3, kDt);  // created, not run: nothing may be read yet
        setStartState();
        node->runAction(action.get());
        startFrame();
        runSeconds(1.0);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
        c.check(node);
    }
}

// Both actions run on the node together and must not disturb each other: x is halfway from 10 to
// 30, opacity halfway from 100 to 200.
TEST_F(IntervalActionsTest, HalfwayValuesFollowTheStartReadAtRun) {
    node->setPosition(Point(10.0f, 0.0f));
    node->setOpacity(100);
    node->runAction(MoveTo::create(1.0f, Point(30.0f, 0.0f)));
    node->runAction(FadeTo::create(1.0f, 200));
    startFrame();
    runSeconds(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.0f);
    EXPECT_EQ(node->getOpacity(), 150);
}

// The turn is brought into the shorter direction. From 350 to 10 that is +20, so the node passes
// 360 at half time and ends at 370, not wrapped, hence the fmod. From -30 to 300 it is -30, which
// ends at -60.
TEST_F(IntervalActionsTest, RotateToTakesTheShortWayRound) {
    node->setRotation(350.0f);
    node->runAction(RotateTo::create(1.0f, 10.0f));
    startFrame();
    runSeconds(0.5);
    EXPECT_FLOAT_EQ(node->getRotation(), 360.0f);  // up through 360, not down through 180
    runSeconds(0.5);
    EXPECT_FLOAT_EQ(std::fmod(node->getRotation(), 360.0f), 10.0f);

    node->setRotation(-30.0f);
    node->runAction(RotateTo::create(1.0f, 300.0f));
    startFrame();
    runSeconds(1.0);
    EXPECT_FLOAT_EQ(node->getRotation(), -60.0f);  // 300 seen as -60
}

// Each pair must cancel out. ScaleBy reverses by dividing, so factors 2 and 0.5 return to 0.7. The
// tint steps are small enough to stay within the channel limits, green going 20, 10, 20; a channel
// held at a limit on the way out would not come back to its start.
TEST_F(IntervalActionsTest, ByActionsReverseBackToTheStart) {
    BezierConfig curve;
    curve.controlPoint_1 = Point(3.0f, 40.0f);
    curve.controlPoint_2 = Point(20.0f, -10.0f);
    curve.endPosition = Point(30.0f, 12.0f);
    const std::vector<std::pair<std::string, std::function<ActionInterval*()>>> cases = {
        {"MoveBy", [] { return MoveBy::create(0.5f, Point(12.0f, -4.0f)); }},
        {"ScaleBy", [] { return ScaleBy::create(0.5f, 2.0f, 0.5f); }},
        {"RotateBy", [] { return RotateBy::create(0.5f, 75.0f); }},
        {"TintBy", [] { return TintBy::create(0.5f, 40, -10, 5); }},
        {"JumpBy", [] { return JumpBy::create(0.5f, Point(-8.0f, 3.0f), 15.0f, 2); }},
        {"BezierBy", [&] { return BezierBy::create(0.5f, curve); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        setStartState();
        ActionInterval* forward = c.second();
        // reverse is called before forward has ever run, so it can rely only on the values given
        // to create.
        ActionInterval* back = forward->reverse();
        // Stops the test here, because back is passed on to the sequence.
        ASSERT_NE(back, nullptr);
        node->runAction(Sequence::create(forward, back));
        startFrame();
        runSeconds(1.0);
        EXPECT_TRUE(node->getPosition().fuzzyEquals(Point(0.1f, 0.3f), 1e-4f));
        EXPECT_NEAR(node->getScaleX(), 0.7f, 1e-5f);
        EXPECT_NEAR(node->getScaleY(), 0.7f, 1e-5f);
        EXPECT_NEAR(node->getRotation(), 350.0f, 1e-3f);
        EXPECT_EQ(node->getColor(), Color3B(10, 20, 30));
    }
}

TEST_F(IntervalActionsTest, ToActionsCannotBeReversed) {
    // Must exist before the reverse calls whose messages it is to catch.
    testsupport::LogCapture log;
    EXPECT_EQ(MoveTo::create(1.0f, Point())->reverse(), nullptr);
    EXPECT_EQ(JumpTo::create(1.0f, Point(), 1.0f, 1)->reverse(), nullptr);
    EXPECT_TRUE(log.contains("cannot be reversed"));
    // A sequence with a part that cannot be reversed cannot be either.
    EXPECT_EQ(Sequence::create(MoveBy::create(1.0f, Point()), MoveTo::create(1.0f, Point()))->reverse(), nullptr);
}

// Each blink spends its first half hidden. With 0.5 s per blink the checks at 0.125 and 0.625 s
// find the node hidden, the one at 0.375 s finds it shown, and at 1 s it is shown again.
TEST_F(IntervalActionsTest, BlinkTogglesAndRestoresVisibility) {
    node->runAction(Blink::create(1.0f, 2));  // two blinks of 0.5 s: hidden, then shown
    startFrame();
    runSeconds(0.125);
    EXPECT_FALSE(node->isVisible());
    runSeconds(0.25);
    EXPECT_TRUE(node->isVisible());
    runSeconds(0.25);
    EXPECT_FALSE(node->isVisible());
    runSeconds(0.375);
    EXPECT_TRUE(node->isVisible());

    // The end state is the visibility from before the blink, not simply shown, so a node that was
    // hidden must be hidden again.
    node->setVisible(false);
    node->runAction(Blink::create(0.5f, 3));
    startFrame();
    runSeconds(0.5);
    EXPECT_FALSE(node->isVisible());
}

// With rate 2, EaseIn gives t squared: 0.25 becomes 0.0625 and 0.5 becomes 0.25. EaseOut gives the
// square root: 0.5 and 0.7071. EaseInOut gives half of (2t) squared in its first half: 0.125 and
// 0.5. Times the distance of 100 these are the quarter and half columns. The curves are compared
// with a tolerance, but the end must be exactly 100.
TEST_F(IntervalActionsTest, EasingBendsTimeAndEndsExactly) {
    struct EaseCase {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float quarter;
        float half;
    };
    const EaseCase cases[] = {
        {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2.0f); }, 6.25f, 25.0f},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2.0f); }, 50.0f, 70.710678f},
        {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 2.0f); }, 12.5f, 50.0f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        node->setPosition(Point());
        node->runAction(c.wrap(MoveTo::create(1.0f, Point(100.0f, 0.0f))));
        startFrame();
        runSeconds(0.25);
        EXPECT_NEAR(node->getPositionX(), c.quarter, 1e-3f);
        runSeconds(0.25);
        EXPECT_NEAR(node->getPositionX(), c.half, 1e-3f);
        runSeconds(0.5);
        EXPECT_EQ(node->getPositionX(), 100.0f);
    }
    // A reversed EaseIn is again an EaseIn, with the inverse rate 1 / 2 = 0.5. The type is
    // asserted first because the static_cast after it does no check of its own.
    ActionInterval* back = EaseIn::create(MoveBy::create(1.0f, Point(4.0f, 0.0f)), 2.0f)->reverse();
    ASSERT_NE(dynamic_cast<EaseIn*>(back), nullptr);
    EXPECT_FLOAT_EQ(static_cast<EaseIn*>(back)->getRate(), 0.5f);
}

}  // namespace
