/*
 * Pins down how a progress timer clamps its percentage, describes itself and decides which part of
 * its picture is filled, as a bar and as a radial sweep. The geometry tests set the percentage
 * directly and read the result back without a scene. The action tests need a running scene,
 * because ProgressTo and ProgressFromTo move the value only as runFrames advances the clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ProgressFromTo.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/ProgressTo.h"
#include "tests/engine/ui/UiTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Point;
using engine::ProgressTimer;
using engine::Rect;

class ProgressTimerTest : public uitest::UiTestFixture {
protected:
    // A timer on a 100 x 50 placeholder picture.
    ProgressTimer* makeTimer(const char* file = "CD.png") {
        return ProgressTimer::create(engine::Sprite::create(file));
    }
};

TEST_F(ProgressTimerTest, PercentageIsClampedAndDescribed) {
    ProgressTimer* timer = makeTimer();
    EXPECT_EQ(timer->getContentSize(), engine::Size(100, 50));
    EXPECT_EQ(timer->getPercentage(), 0.0f);
    const struct {
        float in;
        float out;
    } cases[] = {{37.5f, 37.5f}, {-5.0f, 0.0f}, {140.0f, 100.0f}, {NAN, 0.0f}, {100.0f, 100.0f}};
    // NaN is false in every ordered comparison, so a clamp made of comparisons alone can let it
    // through; here it has to end as 0.
    for (const auto& c : cases) {
        timer->setPercentage(c.in);
        EXPECT_EQ(timer->getPercentage(), c.out) << c.in;
    }
    timer->setPercentage(37.5f);
    EXPECT_EQ(timer->describeExtra(), "radial percent=37.5 texture=CD.png");
    timer->setType(ProgressTimer::Type::Bar);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the bar's text open.
    EXPECT_EQ(timer->describeExtra().rfind("bar percent=37.5", 0), 0u);
}

TEST_F(ProgressTimerTest, BarGrowsFromItsMidpointAlongItsRate) {
    const struct {
        Point midpoint;
        Point rate;
        float percent;
        Rect visible;
    } cases[] = {
        // From the left edge (the arena HP bars, the experience bars).
        {{0, 0}, {1, 0}, 40, {0, 0, 40, 50}},
        {{0, 0.5f}, {1, 0}, 100, {0, 0, 100, 50}},
        {{0, 0}, {1, 0}, 0, {0, 0, 0, 50}},
        // From the right edge and from the middle.
        {{1, 0}, {1, 0}, 25, {75, 0, 25, 50}},
        {{0.5f, 0}, {1, 0}, 50, {25, 0, 50, 50}},
        // Upwards from the bottom; both ways at once.
        {{0, 0}, {0, 1}, 20, {0, 0, 100, 10}},
        {{0.5f, 0.5f}, {1, 1}, 50, {25, 12.5f, 50, 25}},
    };
    // On each axis, rate 1 scales the length by the percentage and rate 0 keeps it whole; the
    // origin is the midpoint times the length left over. With midpoint x 1 at 25 %, the width is
    // 25, 75 is left over and x becomes 75.
    ProgressTimer* timer = makeTimer();
    timer->setType(ProgressTimer::Type::Bar);
    for (const auto& c : cases) {
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percent);
        EXPECT_EQ(timer->getBarRect(), c.visible) << c.midpoint.x << "," << c.midpoint.y << " " << c.percent;
    }
    // A filled point is one inside the visible part.
    timer->setMidpoint(Point(0, 0));
    timer->setBarChangeRate(Point(1, 0));
    timer->setPercentage(40);
    EXPECT_TRUE(timer->isPointFilled(Point(39, 25)));
    EXPECT_FALSE(timer->isPointFilled(Point(41, 25)));
    timer->setPercentage(0);
    // At 0 % the rectangle has no width but still starts at x = 0, so a point on that edge must
    // not count as filled.
    EXPECT_FALSE(timer->isPointFilled(Point(0, 25)));
}

TEST_F(ProgressTimerTest, RadialSweepsFromTwelveOClockEitherWay) {
    ProgressTimer* timer = makeTimer();
    // Points round the middle (50, 25): right, below, left, upper left.
    const Point right(90, 25), below(50, 2), left(10, 25), upperLeft(20, 45);
    // Clockwise, right, below and left are reached at 25, 50 and 75 %, and upperLeft, 30 left of
    // and 20 above the middle, at about 84 %. Anticlockwise they come at 75, 50, 25 and about 16
    // %, so 20 % fills upperLeft alone.
    const struct {
        bool reversed;
        float percent;
        bool right, below, left, upperLeft;
    } cases[] = {
        {false, 0, false, false, false, false},
        {false, 30, true, false, false, false},
        {false, 60, true, true, false, false},
        {false, 80, true, true, true, false},
        {false, 100, true, true, true, true},
        // Anticlockwise: the upper left quarter goes first.
        {true, 20, false, false, false, true},
        {true, 30, false, false, true, true},
        {true, 60, false, true, true, true},
    };
    for (const auto& c : cases) {
        timer->setReverseDirection(c.reversed);
        timer->setPercentage(c.percent);
        SCOPED_TRACE(::testing::Message() << (c.reversed ? "reversed " : "") << c.percent);
        EXPECT_EQ(timer->isPointFilled(right), c.right);
        EXPECT_EQ(timer->isPointFilled(below), c.below);
        EXPECT_EQ(timer->isPointFilled(left), c.left);
        EXPECT_EQ(timer->isPointFilled(upperLeft), c.upperLeft);
        EXPECT_FLOAT_EQ(timer->getSweepAngle(), (c.reversed ? -3.6f : 3.6f) * c.percent);
    }
    EXPECT_FALSE(timer->isPointFilled(Point(150, 25))) << "outside the picture";
}

TEST_F(ProgressTimerTest, ProgressToRunsFromTheCurrentValueOnTheVirtualClock) {
    engine::Scene* scene = runEmptyScene();
    ProgressTimer* timer = makeTimer();
    scene->addChild(timer);
    timer->setPercentage(100);
    // An HP bar falling to 80 % over 0.5 s starts from where it is.
    timer->runAction(engine::ProgressTo::create(0.5f, 80));
    // The first frame only starts the action and its 0.1 s does not count. The next 0.25 s are
    // half of the 0.5 s, so the value is halfway from 100 to 80, at 90.
    runFrames(1, 0.1);  // start
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
    runFrames(1, 0.25);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 90);
    runFrames(1, 0.25);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 80);
    EXPECT_EQ(timer->numberOfRunningActions(), 0u);

    // From-to and its reverse, one after the other: 0 -> 50 -> 0.
    auto* up = engine::ProgressFromTo::create(1.0f, 0, 50);
    timer->runAction(engine::Sequence::create(up, up->reverse(), nullptr));
    runFrames(1, 0.1);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0);
    runFrames(2, 0.5);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 50);
    runFrames(2, 0.5);
    // Near zero EXPECT_FLOAT_EQ allows almost no rounding error, so a fixed tolerance is used.
    EXPECT_NEAR(timer->getPercentage(), 0, 1e-4);
}

TEST_F(ProgressTimerTest, ProgressActionsOnOtherNodesOnlyLog) {
    engine::Scene* scene = runEmptyScene();
    engine::Sprite* sprite = engine::Sprite::create("bar.png");
    scene->addChild(sprite);
    testsupport::LogCapture capture;
    sprite->runAction(engine::ProgressTo::create(0.2f, 50));
    // One starting frame plus two of 0.1 s cover the whole 0.2 s of the action.
    runFrames(3, 0.1);
    EXPECT_TRUE(capture.contains("ProgressTo: the target is not a progress timer"));
}

}  // namespace
