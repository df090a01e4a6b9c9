/*
 * Builds enemies from hand-made records and follows them along short lanes: creation, straight
 * walks, turns, the way back after a send-back, slowed legs, odd lanes and speeds, and their
 * listeners. SetUp fills the shared DataModel and points the file lookup at the fixture sheets,
 * and TearDown undoes both. Most tests get their enemy from walking(), then step frame by frame,
 * 60 to the second, and allow positions about a frame's walk of error. An enemy leaves the layer
 * at the end of its lane, so tests that read it afterwards hold a reference of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Speed.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/battle/anim/cAnimationStall.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/enemies/TdListener.h"
#include "game/core/app/DataModel.h"
#include "tests/support/EngineTestFixture.h"

namespace {

using engine::Point;

// Enemies on hand-made lanes of a bare layer, with the walks of the fixture
// sheets ("soldier" has all four directions).
class EnemyTest : public testsupport::EngineTestFixture {
protected:
    void SetUp() override {
        EngineTestFixture::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // The file lookup is one object for the whole process, so its settings are kept here and
        // put back in TearDown.
        m_savedRoot = files->getResourceRoot();
        m_savedPaths = files->getSearchPaths();
        files->setResourceRoot(std::string(AT_FIXTURES_DIR) + "/battle/sheets/");
        files->setSearchPaths({});
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("TDChangYong.plist");
        DataModel* model = DataModel::getModel();
        // Clears what an earlier test may have left in the shared model before the records go in.
        model->reset();
        enemy_data::_class_enemy walker;
        walker.id = 1;
        walker.hp = 50;
        walker.moveSpeed = 1.0;  // 64 pixels a second
        walker.damage = 2;
        walker.texture = "soldier";
        enemy_data::_class_enemy standing = walker;
        standing.id = 3;
        // Stands still; without care its leg times would be divided by zero.
        standing.moveSpeed = 0.0;
        enemy_data::_class_enemy odd = walker;
        odd.id = 4;
        // A name with a path step in it, to show that no sheet is loaded from outside the folder.
        odd.texture = "../soldier";
        model->enemyTable.enemy = {walker, standing, odd};
        // Legs of 128 pixels, so two seconds or 120 frames each at 64 pixels a second.
        model->lanes[1] = {Point(0, 0), Point(128, 0), Point(256, 0)};                     // straight
        model->lanes[2] = {Point(0, 0), Point(0, -128), Point(128, -128), Point(128, 0)};  // down, right, up
        // Eight points 64 pixels apart, one second a leg, long enough to be sent back several
        // points.
        model->lanes[3] = {Point(0, 0),   Point(64, 0),  Point(128, 0), Point(192, 0),
                           Point(256, 0), Point(320, 0), Point(384, 0), Point(448, 0)};
        // A single point, so that start and end are the same.
        model->lanes[4] = {Point(50, 50)};
        // No points at all; no enemy can be made for it.
        model->lanes[5] = {};
        layer = engine::Layer::create();
        runEmptyScene()->addChild(layer);
    }

    // The engine fixture is torn down first, then the shared data and caches are emptied and the
    // file settings restored, so that the next test starts without these records and sheets.
    void TearDown() override {
        EngineTestFixture::TearDown();
        DataModel::getModel()->reset();
        cAnimationStall::Release();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
        engine::AutoreleasePool::getInstance()->drain();
        engine::FileUtils::getInstance()->setResourceRoot(m_savedRoot);
        engine::FileUtils::getInstance()->setSearchPaths(m_savedPaths);
    }

    // An enemy of `id` at the start of `lane`, walking, on the layer.
    Enemy* walking(long long id, int lane) {
        // Null for an unknown id, an empty lane or a lane that does not exist; callers check
        // before they go on.
        Enemy* enemy = Enemy::EnemyWithEnemyType(id, lane);
        if (!enemy) return nullptr;
        enemy->setPosition(enemy->getStPoint());
        enemy->FollowPathMove();
        layer->addChild(enemy, 2);
        // Entered by hand, so that the test can see the enemy leave the list when it reaches the
        // castle.
        DataModel::getModel()->enemies.push_back(enemy);
        return enemy;
    }

    // The walking animation on the body.
    static std::string bodyAnimation(Enemy* enemy) {
        // Unwraps Speed, then RepeatForever, then Animate. A missing layer gives an empty string,
        // and an animation outside the four names gives "?", so a failed check shows which of the
        // two it was.
        auto* speed = dynamic_cast<engine::Speed*>(enemy->getBody()->getActionByTag(Enemy::kBodyAnimationTag));
        if (!speed) return "";
        auto* repeat = dynamic_cast<engine::RepeatForever*>(speed->getInnerAction());
        auto* animate = repeat ? dynamic_cast<engine::Animate*>(repeat->getInnerAction()) : nullptr;
        if (!animate) return "";
        // Compares pointers, which works only while the cache hands out the same animation object
        // for the same name.
        for (const char* name : {"soldier_RunDown", "soldier_RunLeft", "soldier_RunRight", "soldier_RunUp"})
            if (cAnimationStall::instance()->createAnimate(name) == animate->getAnimation()) return name;
        return "?";
    }

    engine::Layer* layer = nullptr;
    std::string m_savedRoot;
    std::vector<std::string> m_savedPaths;
};

TEST_F(EnemyTest, CreationTakesTheRecordAndBuildsItsNodes) {
    Enemy* enemy = Enemy::EnemyWithEnemyType(1, 2);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->getEnemyID(), 1);
    EXPECT_EQ(enemy->getCurHp(), 50);
    EXPECT_EQ(enemy->getTotalHp(), 50);
    // The record's speed of 1.0 times 64 pixels.
    EXPECT_FLOAT_EQ(enemy->getMoveSpeed(), 64.0f);
    EXPECT_FLOAT_EQ(enemy->getBaseMoveSpeed(), 64.0f);
    EXPECT_EQ(enemy->getDamage(), 2);
    EXPECT_EQ(enemy->getWaypointID(), 2);
    EXPECT_EQ(enemy->getStPoint(), Point(0, 0));
    // Lane 2 sets out downwards, yet the enemy faces right: the direction follows the lane only
    // once it walks.
    EXPECT_EQ(enemy->getDirection(), kDirectionRight);
    EXPECT_EQ(enemy->getEnemyState(), kEnemyAlive);
    // The position is the middle of the bottom edge, so the enemy stands on the lane's points.
    EXPECT_EQ(enemy->getAnchorPoint(), Point(0.5f, 0.0f));
    ASSERT_NE(enemy->getBody(), nullptr);
    EXPECT_EQ(enemy->getBody()->getAnchorPoint(), Point(0.5f, 0.2f));
    ASSERT_NE(enemy->getHealthBar(), nullptr);
    EXPECT_EQ(enemy->getHealthBar()->getTag(), 3);
    EXPECT_FLOAT_EQ(enemy->getHealthBar()->getScaleX(), 1.0f);
    ASSERT_NE(enemy->getTargetMarker(), nullptr);
    EXPECT_FALSE(enemy->getTargetMarker()->isVisible());
    enemy->lockToHero();
    EXPECT_TRUE(enemy->getTargetMarker()->isVisible());
    enemy->unlockToHero();
    EXPECT_FALSE(enemy->getTargetMarker()->isVisible());
    // Making the enemy has already loaded its walk animations.
    EXPECT_TRUE(cAnimationStall::instance()->hasAnimation("soldier_RunDown"));
}

TEST_F(EnemyTest, WhatCannotBeMadeIsNotMade) {
    EXPECT_EQ(Enemy::create(77), nullptr);                // no record
    EXPECT_EQ(Enemy::EnemyWithEnemyType(1, 5), nullptr);  // an empty lane
    EXPECT_EQ(Enemy::EnemyWithEnemyType(1, 9), nullptr);  // no such lane
    // A texture that is no plain name loads no sheet.
    Enemy* odd = Enemy::create(4);
    // The enemy is still made; only its sheet is refused.
    ASSERT_NE(odd, nullptr);
    for (const std::string& sheet : cAnimationStall::instance()->getLoadedSheets())
        EXPECT_EQ(sheet.find(".."), std::string::npos) << sheet;
}

TEST_F(EnemyTest, WalksAStraightLaneAtItsSpeedAndReachesTheCastle) {
    Enemy* enemy = walking(1, 1);
    ASSERT_NE(enemy, nullptr);
    // Keeps the enemy alive for the checks after it has left both the layer and the list.
    engine::RefPtr<Enemy> hold(enemy);
    // The waypoint is the point being walked to, so it begins at 1 and not at 0.
    EXPECT_EQ(enemy->getCurWaypoint(), 1);
    EXPECT_EQ(bodyAnimation(enemy), "soldier_RunRight");
    // 64 pixels a second, within a frame's walk.
    for (int n : {30, 60, 90}) {
        SCOPED_TRACE(n);
        runFrames(30);
        // After 30 frames, for example, 32 pixels, give or take the 1.07 it walks in one frame.
        EXPECT_NEAR(enemy->getPositionX(), 64.0f * n / 60.0f, 64.0f / 60.0f + 0.01f);
        EXPECT_FLOAT_EQ(enemy->getPositionY(), 0.0f);
    }
    // Completes the 120 frames of the first leg; three more let the second one begin.
    runFrames(30);
    runFrames(3);
    EXPECT_EQ(enemy->getCurWaypoint(), 2);
    EXPECT_EQ(enemy->getDirection(), kDirectionRight);
    EXPECT_TRUE(enemy->getActionByTag(Enemy::kWalkActionTag));
    // The 120 frames of the last leg and a few to spare.
    runFrames(125);
    EXPECT_EQ(enemy->getPosition(), Point(256, 0));
    EXPECT_EQ(enemy->getEnemyState(), kEnemyDead);
    EXPECT_EQ(enemy->getParent(), nullptr);
    EXPECT_TRUE(DataModel::getModel()->enemies.empty());
}

TEST_F(EnemyTest, TurnsWithItsLaneAndShowsTheWalkOfEachDirection) {
    Enemy* enemy = walking(1, 2);
    ASSERT_NE(enemy, nullptr);
    engine::RefPtr<Enemy> hold(enemy);
    struct Leg {
        Direction direction;
        const char* animation;
        Point end;
    };
    const Leg legs[] = {{kDirectionDown, "soldier_RunDown", Point(0, -128)},
                        {kDirectionRight, "soldier_RunRight", Point(128, -128)},
                        {kDirectionUp, "soldier_RunUp", Point(128, 0)}};
    Point start(0, 0);
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.animation);
        EXPECT_EQ(enemy->getDirection(), leg.direction);
        EXPECT_EQ(bodyAnimation(enemy), leg.animation);
        runFrames(60);  // half way along the 128-pixel leg, give or take the frame it starts in
        // For the first leg, (0, 0) to (0, -128), this is (0, -64).
        const Point half = start + (leg.end - start) * 0.5f;
        EXPECT_NEAR(enemy->getPositionX(), half.x, 2.2f);
        EXPECT_NEAR(enemy->getPositionY(), half.y, 2.2f);
        int rest = 0;
        // A leg ends when the direction changes. The last one has no turn after it and ends when
        // the enemy leaves the layer, and the cap of 70 stops the loop if neither happens.
        while (enemy->getParent() && enemy->getDirection() == leg.direction && rest < 70) {
            runFrames(1);
            ++rest;
        }
        // The other half takes about 60 frames, with a little room for the frame in which one leg
        // hands over to the next.
        EXPECT_GE(rest, 59);
        EXPECT_LE(rest, 62);
        start = leg.end;
    }
    EXPECT_EQ(enemy->getParent(), nullptr);
    EXPECT_EQ(enemy->getPosition(), Point(128, 0));
}

TEST_F(EnemyTest, SentBackItWalksBackToPointOneThenForwardAgain) {
    Enemy* enemy = walking(1, 3);
    ASSERT_NE(enemy, nullptr);
    engine::RefPtr<Enemy> hold(enemy);
    // 64 pixels a leg, one second each: on its way to point 5.
    runFrames(4 * 61 + 30);
    // Four legs of 60 frames, each with one frame for the hand-over, and half of the fifth.
    ASSERT_EQ(enemy->getCurWaypoint(), 5);
    // The send-back skill.
    enemy->setTurnBackToWaypoint(enemy->getCurWaypoint() - Enemy::kTurnBackPoints);
    enemy->setSentBack(true);
    // The forward walk has to go before the way back starts, or two moves would pull at the same
    // position.
    enemy->stopActionByTag(Enemy::kWalkActionTag);
    enemy->FollowPathToTurnBack();
    EXPECT_EQ(enemy->getTurnBackTarget(), 1);

    std::vector<int> waypoints;
    float lowest = enemy->getPositionX();
    // Only an upper bound; the loop leaves as soon as the enemy is no longer sent back.
    for (int i = 0; i < 8 * 62; ++i) {
        runFrames(1);
        lowest = std::min(lowest, enemy->getPositionX());
        // Notes a waypoint only when it changes, so the list reads as the route.
        if (waypoints.empty() || waypoints.back() != enemy->getCurWaypoint())
            waypoints.push_back(enemy->getCurWaypoint());
        if (enemy->getCurWaypoint() == 1) {
            EXPECT_EQ(enemy->getDirection(), kDirectionLeft);
            EXPECT_EQ(bodyAnimation(enemy), "soldier_RunLeft");
        }
        if (!enemy->isSentBack()) break;
    }
    // Back from 5 to 1, then 2 as the first point of the new way forward.
    EXPECT_EQ(waypoints, (std::vector<int>{5, 4, 3, 2, 1, 2}));
    EXPECT_FLOAT_EQ(lowest, 64.0f);  // point 1, not point 0
    EXPECT_FALSE(enemy->isSentBack());
    EXPECT_EQ(enemy->getDirection(), kDirectionRight);
    EXPECT_EQ(bodyAnimation(enemy), "soldier_RunRight");
    runFrames(60);
    EXPECT_GT(enemy->getPositionX(), 64.0f);
}

TEST_F(EnemyTest, SpeedFactorSlowsEveryLegAfterTheFirst) {
    Enemy* enemy = walking(1, 1);
    ASSERT_NE(enemy, nullptr);
    // Set while the first leg is already under way, which it leaves untouched.
    enemy->setSpeedFactor(0.5f);
    runFrames(60);
    EXPECT_NEAR(enemy->getPositionX(), 64.0f, 1.2f);  // the first leg walks at full speed
    // Stops on the very frame the second leg begins, so that the distance below is measured from
    // its start.
    for (int i = 0; i < 64 && enemy->getCurWaypoint() != 2; ++i) runFrames(1);
    ASSERT_EQ(enemy->getCurWaypoint(), 2);
    auto* walk = dynamic_cast<engine::Speed*>(enemy->getActionByTag(Enemy::kWalkActionTag));
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->getSpeed(), 0.5f);
    const float start = enemy->getPositionX();
    runFrames(60);
    // One second at half speed: 64 * 0.5 = 32 pixels.
    EXPECT_NEAR(enemy->getPositionX() - start, 32.0f, 1.2f);
}

TEST_F(EnemyTest, WaypointsStayOnThePath) {
    Enemy* enemy = Enemy::EnemyWithEnemyType(1, 3);  // 8 points
    ASSERT_NE(enemy, nullptr);
    enemy->setCurWaypoint(-3);
    EXPECT_EQ(enemy->getCurWaypoint(), 0);
    enemy->setCurWaypoint(99);
    // The number may go one past the last index, which is 7, to mean that the path is used up.
    EXPECT_EQ(enemy->getCurWaypoint(), 8);
    // Past the end, each of these reads answers with the last point instead of reaching outside
    // the path.
    EXPECT_EQ(enemy->getNextWaypoint()->getPosition(), Point(448, 0));
    EXPECT_EQ(enemy->getPrevWaypoint()->getPosition(), Point(448, 0));
    EXPECT_EQ(enemy->getCurrentWaypoint()->getPosition(), Point(448, 0));
    // The reads above have brought the number back from 8 to the last valid index.
    EXPECT_EQ(enemy->getCurWaypoint(), 7);
    enemy->setCurWaypoint(1);
    // From waypoint 1 the previous point is point 1 itself and not point 0, which fits the way
    // back that ends there.
    EXPECT_EQ(enemy->getPrevWaypoint()->getPosition(), Point(64, 0));
    EXPECT_EQ(enemy->getLastWaypoint()->getPosition(), Point(448, 0));

    // Legs straight up or down, and diagonals, which count as left or right.
    struct Case {
        Point to;
        Direction direction;
    };
    for (const Case& c : {Case{Point(0, 5), kDirectionUp}, Case{Point(0, -5), kDirectionDown},
                          Case{Point(5, 5), kDirectionRight}, Case{Point(-5, 5), kDirectionLeft}}) {
        // The call also turns the enemy towards the target, so the direction has to be read before
        // the next case. For (5, 5) the time is 7.07 / 64, about 0.11 s.
        EXPECT_FLOAT_EQ(enemy->getmoveDuration(Point(0, 0), c.to), std::hypot(c.to.x, c.to.y) / 64.0f);
        EXPECT_EQ(enemy->getDirection(), c.direction);
    }
}

TEST_F(EnemyTest, OnePointPathReachesTheCastleAfterItsFirstLeg) {
    Enemy* enemy = walking(1, 4);
    ASSERT_NE(enemy, nullptr);
    engine::RefPtr<Enemy> hold(enemy);
    runFrames(3);
    // The leg has no length, so a few frames are enough to arrive.
    EXPECT_EQ(enemy->getEnemyState(), kEnemyDead);
    EXPECT_EQ(enemy->getParent(), nullptr);
}

TEST_F(EnemyTest, SpeedZeroStandsWithoutDividingByIt) {
    Enemy* enemy = walking(3, 1);
    ASSERT_NE(enemy, nullptr);
    EXPECT_FLOAT_EQ(enemy->getmoveDuration(Point(0, 0), Point(10, 0)), 0.0f);
    // Two seconds in which it neither moves nor counts as arrived, although its leg time is 0.
    runFrames(120);
    EXPECT_EQ(enemy->getPosition(), Point(0, 0));
    EXPECT_EQ(enemy->getEnemyState(), kEnemyAlive);
}

// Counts the calls and nothing more, so a listener told twice shows as a 2.
struct CountingListener : TdListener {
    int attached = 0;
    int detached = 0;
    void Attach(TdListenSrc*) override { ++attached; }
    void DeAttach() override { ++detached; }
};

TEST_F(EnemyTest, ListenersAreToldOnceWhenTheyAreLetGoOrTheEnemyGoes) {
    // Declared outside the inner block, because the enemy calls its listeners when it goes and
    // they have to outlive it.
    CountingListener first;
    CountingListener second;
    CountingListener third;
    {
        engine::RefPtr<Enemy> enemy(Enemy::create(1));
        ASSERT_TRUE(enemy);
        enemy->AddListener(&first);
        enemy->AddListener(&second);
        enemy->AddListener(&third);
        EXPECT_EQ(first.attached + second.attached + third.attached, 3);
        enemy->DelListener(&third);
        EXPECT_EQ(third.detached, 1);
        // It is no longer on the list, so a second removal must not tell it again.
        enemy->DelListener(&third);
        EXPECT_EQ(third.detached, 1);
        // Drops the pool's reference, which leaves the RefPtr as the last owner. Without this the
        // enemy would outlive the block and the two counts below would still be 0.
        engine::AutoreleasePool::getInstance()->drain();
    }
    EXPECT_EQ(first.detached, 1);
    EXPECT_EQ(second.detached, 1);
    // Let go earlier, so the end of the enemy does not reach it again.
    EXPECT_EQ(third.detached, 1);
}

}  // namespace
