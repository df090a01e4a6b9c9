/*
 * Checks how projectiles fly, lead their target, hit, burst and leave the layer. A test silences a
 * tower, raises it to a level, launches a shot from it at an enemy and steps frames until the shot
 * lands or is gone. Expected damage comes from the fixture's tower tables, and expected victims
 * from the order of the enemy list. Shots leave the layer by themselves, so they are held by
 * reference while they are watched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "game/battle/towers/TrebuchetTower.h"
#include "tests/game/battle/towers/BattleUnitsFixture.h"

namespace unitstest {
namespace {

// Projectiles launched by hand from towers whose own timers are stopped.
class ProjectileTest : public BattleUnitsTest {
protected:
    // Levels 4 and 5 are alternatives that both follow level 3, so level 5 is reached by upgrades
    // to 2, 3 and 5, never through 4. The upgrade results are not checked here; a test that
    // depends on the level can assert it.
    Tower* quietTower(_TowerType kind, const Point& at, int level = 1) {
        Tower* built = tower(kind, at);
        if (!built) return nullptr;
        built->unscheduleAllSelectors();
        if (level >= 2) built->upgrade(kTowerLevel2);
        if (level >= 3) built->upgrade(kTowerLevel3);
        if (level >= 4) built->upgrade(static_cast<_TowerLevel>(level));
        return built;
    }
    // Registers the shot on the layer and in the projectile list, as the battle code expects to
    // find it. If creation gives null, neither is touched. Order 2000 draws it above the towers
    // and enemies.
    Projectile* launch(Tower* from, Enemy* at, const Point& aim = Point()) {
        Projectile* shot = Projectile::ProjectileWithProjectileType(from, at, from->getTowerLevel(), 0, aim);
        if (!shot) return nullptr;
        shot->setPosition(from->getPosition());
        layer->addChild(shot, 2000);
        projectiles().push_back(shot);
        return shot;
    }
    // Frames until the projectile is off the layer (at most `most`).
    int flyOut(Projectile* shot, int most = 300) {
        // The frame that removes the shot may drop its last other reference, and getParent is read
        // right after it. The result counts from 1, so a test can ask for more than 0 to rule out
        // the -1 of a timeout.
        engine::RefPtr<Projectile> hold(shot);
        for (int i = 1; i <= most; ++i) {
            frame();
            if (!shot->getParent()) return i;
        }
        return -1;
    }
};

TEST_F(ProjectileTest, TheParabolaEndsOnTheTargetPointAtItsLastStep) {
    Enemy* enemy = standing(kStill, Point(640, 100));
    ASSERT_NE(enemy, nullptr);
    // Point 10 of lane 1 is where the enemy stands, so aiming by path index and aiming by position
    // agree.
    enemy->setCurWaypoint(10);
    Tower* arrow = quietTower(kTowerArrow, Point(500, 300));
    Projectile* shot = launch(arrow, enemy);
    ASSERT_NE(shot, nullptr);
    const Point start = shot->getStartPoint();
    const Point target = shot->getTargetPoint();
    EXPECT_EQ(target, Point(640, 100));  // a still enemy: no lead
    EXPECT_NEAR(shot->getVx(), (target.x - start.x) / 28.0, 1e-9);
    // The extra 14 per step lifts the shot 14 x 28 = 392 in all, which is just what the fall, half
    // of 28 squared, takes back by step 28. Without it the shot would end 392 too low.
    EXPECT_NEAR(shot->getVy(), (target.y - start.y) / 28.0 + 14.0, 1e-9);
    EXPECT_EQ(shot->positionAt(28.0), target);
    const Point beforeLast = shot->positionAt(27.0);
    EXPECT_NEAR(beforeLast.x, start.x + 27.0 * shot->getVx(), 1e-3);
    EXPECT_EQ(shot->getStepCount(), 1);
    engine::RefPtr<Projectile> hold(shot);
    // Nobody stands at the landing point: it lands there and fades.
    enemy->setPosition(Point(0, 600));
    for (int i = 0; i < 200 && !shot->hasLanded(); ++i) frame();
    ASSERT_TRUE(shot->hasLanded());
    EXPECT_FALSE(shot->hasHit());
    EXPECT_EQ(shot->getPosition(), target);
    EXPECT_EQ(shot->getCurrentStep(), 28.0);
    // 0.3 s and 0.4 s make 42 frames at 60 a second; the bounds leave a little room on both sides.
    const int gone = flyOut(shot);
    EXPECT_GE(gone, 40);  // 0.3 s, then a 0.4-s fade
    EXPECT_LE(gone, 46);
    EXPECT_EQ(enemy->getCurHp(), kHp);
}

TEST_F(ProjectileTest, TheLeadPointIsOnTheTargetsPathAndDividesByNothingThatCanBeZero) {
    Enemy* enemy = walking(kPlain, 1);
    ASSERT_NE(enemy, nullptr);
    // Lets the enemy get under way, so that the waypoint read next belongs to a walk in progress.
    runFrames(70);
    const int waypoint = enemy->getCurWaypoint();
    Tower* arrow = quietTower(kTowerArrow, Point(300, 300));
    struct Row {
        const char* name;
        double spacing;
        float scale;
        float factor;
        int lead;
    };
    // 28 / 90 s of flight at 64 px/s over 64-px spacing: 0.31 points, rounded to 0; at 4x speed 1.
    const Row rows[] = {
        {"normal", 64.0, 1.0f, 1.0f, 0},    {"fast forward 4", 64.0, 4.0f, 1.0f, 1}, {"slow time", 64.0, 0.5f, 1.0f, 0},
        {"no spacing", 0.0, 1.0f, 1.0f, 0}, {"stopped", 64.0, 1.0f, 0.0f, 0},        {"tight", 8.0, 1.0f, 1.0f, 2},
    };
    // In the tight row, 28 / 90 s at 64 px/s is about 19.9 px, which is 2.49 points of 8 px and
    // rounds to 2. The rows with no spacing and with speed factor 0 must both give no lead instead
    // of a division by zero.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DataModel::getModel()->waypointSpacing = row.spacing;
        engine::Director::getInstance()->getScheduler()->setTimeScale(row.scale);
        enemy->setSpeedFactor(row.factor);
        // Created directly and put on no layer, because the aim is fixed at creation. No frames
        // run between rows, so the enemy's waypoint stays the one read above.
        Projectile* shot = Projectile::ProjectileWithProjectileType(arrow, enemy, 1, 0, Point());
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->getPathIndex(), waypoint + row.lead);
        EXPECT_EQ(shot->getTargetPoint(), DataModel::getModel()->lanes[1][static_cast<size_t>(waypoint + row.lead)]);
    }
    // The scheduler is shared, so a scale left over from the last row would speed up or slow down
    // whatever runs next.
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
}

TEST_F(ProjectileTest, TheFirstOverlappingLiveEnemyIsHitOnceWhetherOrNotItIsTheTarget) {
    Enemy* target = standing(kStill, Point(640, 100));
    Enemy* dead = standing(kStill, Point(640, 100));
    Enemy* first = standing(kStill, Point(642, 100));
    Enemy* second = standing(kStill, Point(640, 102));
    ASSERT_TRUE(target && dead && first && second);
    target->setCurWaypoint(10);  // (640, 100) on lane 1
    // The target is first in the list but dead; the next one that overlaps takes the arrow.
    dead->setEnemyState(kEnemyDead);
    std::vector<Enemy*>& list = enemies();
    // Moves the live target from the front of the list to its end. The arrow must pass over the
    // dead enemy and take the next in the list, although its own target stands on the landing
    // point too.
    std::rotate(list.begin(), list.begin() + 1, list.end());  // dead, first, second, target
    Tower* arrow = quietTower(kTowerArrow, Point(500, 300));
    Projectile* shot = launch(arrow, target);
    ASSERT_NE(shot, nullptr);
    engine::RefPtr<Projectile> hold(shot);
    EXPECT_GT(flyOut(shot), 0);
    EXPECT_TRUE(shot->hasHit());
    EXPECT_EQ(shot->getHitList(), std::vector<Enemy*>{first});
    // A level-1 arrow does 10. The second enemy overlaps as well and keeps its full health, since
    // the arrow is spent on one.
    EXPECT_EQ(first->getCurHp(), kHp - 10);
    EXPECT_EQ(second->getCurHp(), kHp);
    EXPECT_EQ(target->getCurHp(), kHp);
    EXPECT_TRUE(projectiles().empty());
}

TEST_F(ProjectileTest, TheSeededOneHitBlowOfLevelFourArrowsNeverFallsOnABoss) {
    Tower* arrow = quietTower(kTowerArrow, Point(500, 300), 4);
    ASSERT_EQ(arrow->getTowerLevel(), kTowerLevel4);
    int blows = 0;
    for (long long id : {kBoss, kPlain}) {
        for (int i = 0; i < 30; ++i) {
            Enemy* enemy = standing(id, Point(640, 100));
            ASSERT_NE(enemy, nullptr);
            enemy->setCurWaypoint(10);
            Projectile* shot = launch(arrow, enemy);
            ASSERT_NE(shot, nullptr);
            flyOut(shot);
            // Level 4 does 40, so a normal hit costs 40. Any other loss on a plain enemy must be
            // the one-hit blow, which leaves it at 0.
            const int lost = (id == kBoss ? 900 : kHp) - enemy->getCurHp();
            if (id == kBoss) {
                EXPECT_EQ(lost, 40);
            } else if (lost != 40) {
                EXPECT_EQ(enemy->getCurHp(), 0);
                ++blows;
            }
            // Clears the field, so the next shot cannot strike an enemy left over from this round.
            enemy->removeFromParentAndCleanup(true);
            enemies().clear();
        }
    }
    // Of 30 shots at plain enemies, 1 to 19 may be blows. A range instead of an exact count
    // tolerates a change in how many random numbers are drawn.
    EXPECT_GT(blows, 0);
    EXPECT_LT(blows, 20);
}

TEST_F(ProjectileTest, APoisonCloudTicksTheFirstEnemyInItsSquareEveryHalfSecondForWholeSeconds) {
    // The fraction tells truncation from rounding: 3.7 must last 3 s, not 4.
    DataModel::getModel()->towerTables.PoisonTower[4].retardTime = 3.7;
    Enemy* target = standing(kStill, Point(640, 100));
    Enemy* near = standing(kStill, Point(660, 100));
    Enemy* other = standing(kStill, Point(620, 110));
    ASSERT_TRUE(target && near && other);
    target->setCurWaypoint(10);
    Tower* poison = quietTower(kTowerPoison, Point(500, 300), 5);
    ASSERT_EQ(poison->getTowerLevel(), kTowerLevel5);
    Projectile* shot = launch(poison, target);
    ASSERT_NE(shot, nullptr);
    engine::RefPtr<Projectile> hold(shot);
    for (int i = 0; i < 100 && !shot->isArea(); ++i) frame();
    ASSERT_TRUE(shot->isArea());
    EXPECT_TRUE(target->isPoisoned());  // by the arrow itself
    // Several ticks fall in these two seconds, yet they all go to the target, the first in the
    // list, while its two neighbours in the square stay unpoisoned.
    run(2.0);
    EXPECT_FALSE(near->isPoisoned());
    EXPECT_FALSE(other->isPoisoned());
    // The first leaves: the next in the list is ticked.
    target->setPosition(Point(0, 600));
    // Just over the half-second period, so at least one tick falls after the target has moved
    // away.
    run(0.55);
    EXPECT_TRUE(near->isPoisoned());
    EXPECT_FALSE(other->isPoisoned());
    const int gone = flyOut(shot);
    // int(3.7) = 3 s from the hit.
    EXPECT_GT(gone, 0);
    // About 2.55 s have passed, so a 3-s cloud has some 27 frames left. One lasting the full 3.7 s
    // would need about 69 and fail here.
    EXPECT_LE(gone, 35);
}

TEST_F(ProjectileTest, AShellStrikesEveryGroundEnemyInItsSquareButNoFlyer) {
    Enemy* target = standing(kStill, Point(640, 100));
    Enemy* near = standing(kPlain, Point(670, 120));
    Enemy* flyer = standing(kFlyer, Point(650, 100));
    Enemy* far = standing(kPlain, Point(760, 100));
    ASSERT_TRUE(target && near && flyer && far);
    Tower* trebuchet = quietTower(kTowerTrebuchet, Point(500, 300));
    Projectile* shell = launch(trebuchet, target);
    ASSERT_NE(shell, nullptr);
    shell->setSplashSide(80);
    // The target's waypoint was not set, so the shell aims at the first point, (0, 200), far from
    // where the enemies stand.
    EXPECT_EQ(shell->getTargetPoint(), DataModel::getModel()->lanes[2][0]);  // the middle lane of road 1
    EXPECT_GT(flyOut(shell), 0);
    EXPECT_EQ(target->getCurHp(), kHp);  // the middle lane's point is far from them
    target->setEntranceGroup(1);
    // Moves the aimed point under the target, so the second shell lands among the enemies. The
    // near one is off by 30 and 20 pixels and is struck; the far one is 120 off, more than the
    // whole side of 80.
    DataModel::getModel()->lanes[2][0] = Point(640, 100);
    Projectile* aimed = launch(trebuchet, target);
    ASSERT_NE(aimed, nullptr);
    aimed->setSplashSide(80);
    EXPECT_GT(flyOut(aimed), 0);
    EXPECT_EQ(target->getCurHp(), kHp - 10);
    EXPECT_EQ(near->getCurHp(), kHp - 10);
    EXPECT_EQ(flyer->getCurHp(), kHp);
    EXPECT_EQ(far->getCurHp(), kHp);
}

TEST_F(ProjectileTest, ASpecialShellBurstsIntoSevenSubShellsAroundItsTargetPoint) {
    // Must come before the launch, because the shell takes its target point from this lane when it
    // is created.
    DataModel::getModel()->lanes[2][0] = Point(640, 100);
    Enemy* target = standing(kStill, Point(640, 100));
    ASSERT_NE(target, nullptr);
    Tower* trebuchet = quietTower(kTowerTrebuchet, Point(500, 300), 5);
    Projectile* shell = launch(trebuchet, target);
    ASSERT_NE(shell, nullptr);
    shell->setSplashSide(60);
    shell->setSpecial(true);
    const Point aimAt = shell->getTargetPoint();
    engine::RefPtr<Projectile> hold(shell);
    std::vector<engine::RefPtr<Projectile>> subs;
    for (int i = 0; i < 60 && subs.empty(); ++i) {
        frame();
        // Sub-shells are recognised by their level value. The loop stops at the first frame that
        // shows any, so all seven have to appear in the same frame.
        for (Projectile* p : projectiles())
            if (p->getLevel() == Projectile::kSubShellLevel) subs.emplace_back(p);
    }
    ASSERT_EQ(subs.size(), 7u);
    // Fewer than 28 steps means the shell burst in the air, before reaching its target point.
    EXPECT_TRUE(shell->getStepCount() < 28);
    std::map<std::pair<int, int>, int> landings;
    for (const auto& sub : subs) {
        const Point offset = sub->getTargetPoint() - aimAt;
        ++landings[{static_cast<int>(offset.x), static_cast<int>(offset.y)}];
        EXPECT_EQ(sub->getKind(), kTowerTrebuchet);
        EXPECT_EQ(sub->getSplashSide(), 60);
        // 50 is the damage of the level-5 tower. The sub-shells carry the parent's damage and
        // splash side although their own level is a special value.
        EXPECT_EQ(sub->getDamage(), 50);
    }
    // With a side of 60 the offsets are half or whole sides, such as -30 and 60. Some points
    // receive two sub-shells and others none; a key that was not counted reads as 0.
    EXPECT_EQ((landings[{-30, -30}]), 2);
    EXPECT_EQ((landings[{60, 0}]), 2);
    EXPECT_EQ((landings[{30, -30}]), 0);
    EXPECT_EQ((landings[{0, -60}]), 1);
    run(0.4);
    EXPECT_EQ(subs[3]->getPosition(), aimAt);
    EXPECT_LT(target->getCurHp(), kHp);
    run(2.0);
    for (const auto& sub : subs) EXPECT_EQ(sub->getParent(), nullptr);
    EXPECT_TRUE(projectiles().empty());
}

TEST_F(ProjectileTest, ATargetThatDiesInFlightLetsTheProjectileGoOnToItsPoint) {
    Enemy* target = standing(kStill, Point(640, 100));
    ASSERT_NE(target, nullptr);
    Tower* arrow = quietTower(kTowerArrow, Point(500, 300));
    Projectile* shot = launch(arrow, target);
    Projectile* other = launch(arrow, target);
    ASSERT_TRUE(shot && other);
    EXPECT_EQ(target->getListeners().size(), 2u);
    engine::RefPtr<Projectile> hold(shot);
    other->removeProjec();
    // Objects let go by the removal can still wait in the pool. Draining it lets the removed shot
    // disappear from the target's listeners before they are counted.
    engine::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(target->getListeners().size(), 1u);
    target->takeDamage(1000.0f, target, 0);
    run(0.6);
    // The shot must not keep a pointer to an enemy that is gone; it flies on by the target point
    // stored at launch.
    EXPECT_EQ(shot->getSource(), nullptr);
    EXPECT_GT(flyOut(shot), 0);
    EXPECT_TRUE(shot->hasLanded());
}

}  // namespace
}  // namespace unitstest
