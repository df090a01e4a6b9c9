/*
 * Checks how battle towers take their stats, pick targets, time their shots and let go of enemies.
 * A case edits the tower tables in the shared DataModel where it needs to, builds towers and
 * standing enemies through the fixture, then either advances game time or calls a targeting or
 * firing method directly. Table edits come before the tower is built, because the expected stats
 * are those of the edited record. Results are read from the tower, the projectile list and each
 * enemy's list of towers aiming at it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/battle/towers/ArrowTower.h"
#include "game/battle/towers/GiantHammerTower.h"
#include "game/battle/towers/TrebuchetTower.h"
#include "tests/game/battle/towers/BattleUnitsFixture.h"

namespace unitstest {
namespace {

// Adds just the aim point to the shared battle fixture, so that tests can place a tower at an
// exact distance from what it measures to.
class TowerTest : public BattleUnitsTest {
protected:
    // The point the towers aim at on an enemy.
    static Point aimPoint(Enemy* enemy) {
        // The point lies 40% of the body height above the enemy's position; a body 50 high at y
        // 300 is aimed at y 320.
        return Point(enemy->getPositionX(), enemy->getPositionY() + enemy->getBody()->getContentSize().height * 0.4f);
    }
};

TEST_F(TowerTest, ATowerTakesItsLevelOneRecordAndItsBonusesOnce) {
    DataModel::getModel()->towerTables.ArrowTower[0].atkSpeed = 2.0;
    // The three trailing numbers are the bonuses: 5.5 flat damage, 0.5 as a fraction of attack
    // speed, and 0.5 range in 64-unit tiles.
    Tower* arrow = tower(kTowerArrow, Point(300, 300), 5.5f, 0.5f, 0.5f);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getTowerType(), kTowerArrow);
    EXPECT_EQ(arrow->getTowerLevel(), kTowerLevel1);
    EXPECT_EQ(arrow->getDamageMin(), 15);                // int(10 + 5.5)
    EXPECT_EQ(arrow->getRange(), 160);                   // (2 + 0.5) x 64
    EXPECT_FLOAT_EQ(arrow->getFireRate(), 1.0f / 3.0f);  // 1 / (2 x 1.5)
    EXPECT_EQ(arrow->getPrice(), 100);
    EXPECT_EQ(arrow->getUpgradePrice(), 200);
    EXPECT_FLOAT_EQ(arrow->getScale(), 1.1f);
    ASSERT_NE(arrow->getBody(), nullptr);
    EXPECT_EQ(arrow->getBody()->getTag(), Tower::kBodyTag);
    // Running it again does not invert the interval a second time.
    arrow->addExtraData();
    EXPECT_FLOAT_EQ(arrow->getFireRate(), 1.0f / 3.0f);

    ASSERT_TRUE(arrow->upgrade(kTowerLevel2));
    EXPECT_EQ(arrow->getTowerLevel(), kTowerLevel2);
    EXPECT_EQ(arrow->getDamageMin(), 25);  // 20 + 5.5, not + 11
    EXPECT_EQ(arrow->getRange(), 160);
    // The doubled attack speed was written to the first record alone, so level 2 works from 1
    // attack per second, times 1.5 for the bonus.
    EXPECT_FLOAT_EQ(arrow->getFireRate(), 1.0f / 1.5f);
    EXPECT_EQ(arrow->getPrice(), 200);
    EXPECT_TRUE(arrow->isUpgradeAvailable());
    ASSERT_TRUE(arrow->upgrade(kTowerLevel3));
    ASSERT_TRUE(arrow->upgrade(kTowerLevel5));
    EXPECT_FALSE(arrow->isUpgradeAvailable());
    // A base of 50 plus 5.5, cut to an integer. The bonus is still counted once after three
    // upgrades.
    EXPECT_EQ(arrow->getDamageMin(), 55);
}

TEST_F(TowerTest, LevelsTheServerDidNotSendAreNeitherBuiltNorReached) {
    // Two records remain for this tower, so levels 1 and 2 exist and level 3 does not.
    DataModel::getModel()->towerTables.PoisonTower.resize(2);
    DataModel::getModel()->towerTables.GiantHammerTower.clear();
    EXPECT_EQ(Tower::TowerWithTowerType(kTowerGiantHammer), nullptr);
    EXPECT_EQ(Tower::TowerWithTowerType(static_cast<_TowerType>(7)), nullptr);
    // Levels count from one: with two records, 3 is past the end and 0 is before the start, and
    // both give null.
    EXPECT_EQ(Tower::levelRecord(kTowerPoison, 3), nullptr);
    EXPECT_EQ(Tower::levelRecord(kTowerPoison, 0), nullptr);
    EXPECT_NE(Tower::levelRecord(kTowerPoison, 2), nullptr);
    Tower* poison = tower(kTowerPoison, Point(300, 300));
    ASSERT_NE(poison, nullptr);
    ASSERT_TRUE(poison->upgrade(kTowerLevel2));
    // A refused upgrade returns false and leaves both the level and the stats of level 2 in place.
    EXPECT_FALSE(poison->upgrade(kTowerLevel3));
    EXPECT_EQ(poison->getTowerLevel(), kTowerLevel2);
    EXPECT_EQ(poison->getDamageMin(), 20);
}

TEST_F(TowerTest, ATowerWithoutAttacksPerSecondNeverShoots) {
    // The interval is one divided by this rate, so zero makes it infinite and no elapsed time can
    // reach it.
    DataModel::getModel()->towerTables.ArrowTower[0].atkSpeed = 0.0;
    Enemy* enemy = standing(kStill, Point(300, 300));
    // The enemy stands well within the range of 128, so the silence comes from the interval and
    // not from a lack of targets.
    Tower* arrow = tower(kTowerArrow, Point(300, 340));
    ASSERT_TRUE(enemy && arrow);
    EXPECT_TRUE(std::isinf(arrow->getFireRate()));
    run(2.0);
    EXPECT_EQ(arrow->getLastShotTime(), 0.0);
    EXPECT_TRUE(projectiles().empty());
}

TEST_F(TowerTest, TheNearestEnemyStrictlyInsideTheRangeIsTaken) {
    struct Row {
        float distance;
        bool taken;
    };
    // The edge itself is out: at exactly 128 the enemy is ignored, at 127.9 it is taken.
    for (const Row& row : {Row{128.0f, false}, Row{127.9f, true}, Row{40.0f, true}}) {
        SCOPED_TRACE(row.distance);
        Enemy* enemy = standing(kStill, Point(600, 300));
        ASSERT_NE(enemy, nullptr);
        const Point aim = aimPoint(enemy);
        // Sharing the aim point's height makes the distance purely horizontal, equal to the row's
        // value.
        Tower* arrow = tower(kTowerArrow, Point(aim.x - row.distance, aim.y));
        ASSERT_NE(arrow, nullptr);
        ASSERT_EQ(arrow->getRange(), 128);
        Enemy* taken = arrow->getClosestTarget();
        EXPECT_EQ(taken, row.taken ? enemy : nullptr);
        // Searching has a side effect: the tower enters the aimer list of the enemy it takes, and
        // selling it takes it out again.
        const auto& aimers = enemy->getTowerAimers();
        EXPECT_EQ(std::count(aimers.begin(), aimers.end(), arrow), row.taken ? 1 : 0);
        arrow->sell();
        EXPECT_TRUE(enemy->getTowerAimers().empty());
        enemy->removeFromParentAndCleanup(true);
        // Each row must search among its own enemy alone, so the list is emptied before the next
        // one is spawned.
        enemies().clear();
    }
}

TEST_F(TowerTest, OfTwoAtTheSameDistanceTheFirstSpawnedIsTakenAndAFlungOneNever) {
    Enemy* first = standing(kStill, Point(380, 300));
    Enemy* second = standing(kStill, Point(220, 300));
    ASSERT_TRUE(first && second);
    // This puts the tower at x 300, 80 from both enemies, so spawn order has to settle the tie.
    Tower* arrow = tower(kTowerArrow, aimPoint(first) - Point(80, 0));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getClosestTarget(), first);
    first->setFlung(true);
    EXPECT_EQ(arrow->getClosestTarget(), nullptr);  // the nearest is flung: none
    // A dead enemy drops out of the search altogether, whereas a flung one still counts as nearest
    // and blocks the second.
    first->setEnemyState(kEnemyDead);
    EXPECT_EQ(arrow->getClosestTarget(), second);
}

TEST_F(TowerTest, TheShotIntervalDividesByTheTimeScaleAndAnEmptyTickStillCounts) {
    DataModel::getModel()->towerTables.ArrowTower[0].atkSpeed = 2.0;
    Tower* arrow = tower(kTowerArrow, Point(100, 300), 0.0f, 0.5f);
    ASSERT_NE(arrow, nullptr);
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        // The scale belongs to the shared scheduler, so it is set back to 1 at the end for
        // whatever runs next.
        engine::Director::getInstance()->getScheduler()->setTimeScale(scale);
        std::vector<double> shots;
        double last = arrow->getLastShotTime();
        for (int i = 0; i < 120; ++i) {
            frame();
            // The last shot time changes only when the timer fires, so an unchanged value means no
            // shot in this frame.
            if (arrow->getLastShotTime() == last) continue;
            last = arrow->getLastShotTime();
            shots.push_back(last);
        }
        ASSERT_GE(shots.size(), 3u);
        // Two attacks per second times 1.5 is three, giving 333.3 ms at scale 1 and 166.7 ms at
        // scale 2.
        const double interval = 1000.0 / 3.0 / scale;
        for (size_t i = 1; i < shots.size(); ++i) {
            EXPECT_GE(shots[i] - shots[i - 1], interval - 0.001);
            // Shots happen on frame boundaries, so one may come up to a frame late; the extra
            // millisecond absorbs rounding.
            EXPECT_LT(shots[i] - shots[i - 1], interval + 1000.0 / 60.0 + 1.0);
        }
        EXPECT_TRUE(projectiles().empty());  // nobody in range, yet the timer ran
    }
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
}

TEST_F(TowerTest, ArrowsFlyAtTheTargetAndLevelFiveSendsFourAroundItsNextWaypoint) {
    Enemy* enemy = standing(kStill, Point(320, 100));
    ASSERT_NE(enemy, nullptr);
    enemy->setCurWaypoint(5);
    Tower* arrow = tower(kTowerArrow, Point(320, 180));
    ASSERT_NE(arrow, nullptr);
    frame();
    ASSERT_EQ(projectiles().size(), 1u);
    EXPECT_EQ(projectiles()[0]->getLevel(), 1);
    EXPECT_EQ(projectiles()[0]->getParent(), layer);
    EXPECT_EQ(projectiles()[0]->getZOrder(), 2000);
    ASSERT_TRUE(arrow->upgrade(kTowerLevel3));
    ASSERT_TRUE(arrow->upgrade(kTowerLevel5));
    // The loop walks a copy because removing a projectile changes the live list. Clearing it first
    // leaves just the next volley to count.
    for (Projectile* shot : std::vector<Projectile*>(projectiles())) shot->removeProjec();
    static_cast<ArrowTower*>(arrow)->finishFiring(0.0f);
    ASSERT_EQ(projectiles().size(), 4u);
    // The enemy's current waypoint is 5, so the volley is centred on index 6 of its lane, one
    // arrow per corner 30 units out.
    const Point next = DataModel::getModel()->lanes[1][6];
    const Point corners[] = {Point(-30, -30), Point(30, -30), Point(-30, 30), Point(30, 30)};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(projectiles()[i]->getTargetPoint(), next + corners[i]);
        EXPECT_EQ(projectiles()[i]->getZOrder(), 2001);
        EXPECT_EQ(projectiles()[i]->getLevel(), 5);
    }
}

TEST_F(TowerTest, TheHammerStrikesGroundEnemiesInItsSquareAndWaitsOnAFlyingNearest) {
    Tower* hammer = tower(kTowerGiantHammer, Point(400, 400));
    ASSERT_NE(hammer, nullptr);
    auto* giant = static_cast<GiantHammerTower*>(hammer);
    // The nearest flies and the hammer cannot reach the air: no swing, though ground enemies stand in its square.
    Enemy* flyer = standing(kFlyer, Point(400, 410));
    // At 100 across and 50 up this enemy is inside the square, while the next, 200 across, is
    // beyond it.
    Enemy* ground = standing(kPlain, Point(500, 450));
    Enemy* outside = standing(kPlain, Point(600, 400));
    ASSERT_TRUE(flyer && ground && outside);
    run(1.0);
    EXPECT_EQ(hammer->getClosestEnemy(), flyer);
    EXPECT_EQ(giant->getStrikes(), 0);
    EXPECT_EQ(ground->getCurHp(), kHp);
    // Once the flyer is out of the way the hammer swings and strikes 0.12 s later.
    flyer->setPosition(Point(1000, 1000));
    run(1.3);
    ASSERT_GE(giant->getStrikes(), 1);
    EXPECT_EQ(flyer->getCurHp(), kHp);
    EXPECT_LT(ground->getCurHp(), kHp);
    EXPECT_EQ(outside->getCurHp(), kHp);
    // A hammer hit also slows the enemy to half speed.
    EXPECT_FLOAT_EQ(ground->getSpeedFactor(), 0.5f);
    EXPECT_EQ(giant->getLastAnimation(), "anim_GiantHammerLevel1");
}

TEST_F(TowerTest, ASoldOrResetTowerLeavesEveryEnemysList) {
    Enemy* a = standing(kStill, Point(300, 300));
    Enemy* b = standing(kStill, Point(320, 300));
    ASSERT_TRUE(a && b);
    Tower* kept = tower(kTowerArrow, Point(300, 350));
    Tower* sold = tower(kTowerArrow, Point(310, 350));
    ASSERT_TRUE(kept && sold);
    a->addTowerAimer(sold);
    // The tower is on both lists but has only the first enemy as its closest, so selling must
    // clear more than the current target's list.
    b->addTowerAimer(sold);
    sold->setClosestEnemy(a);
    sold->sell();
    EXPECT_EQ(std::count(a->getTowerAimers().begin(), a->getTowerAimers().end(), sold), 0);
    EXPECT_EQ(std::count(b->getTowerAimers().begin(), b->getTowerAimers().end(), sold), 0);
    EXPECT_EQ(DataModel::getModel()->towers, std::vector<Tower*>{kept});
    // Removed by a reset: the same on its destruction.
    b->addTowerAimer(kept);
    kept->removeFromParentAndCleanup(true);
    // Removal may leave a reference in the autorelease pool; draining it lets the destructor run
    // before the lists are checked.
    engine::AutoreleasePool::getInstance()->drain();
    EXPECT_TRUE(b->getTowerAimers().empty());
    EXPECT_TRUE(DataModel::getModel()->towers.empty());
    // And an enemy that dies lets go of the towers aiming at it.
    Tower* third = tower(kTowerArrow, Point(300, 350));
    ASSERT_EQ(third->getClosestTarget(), a);
    third->setClosestEnemy(a);
    a->takeDamage(1000.0f, a, 0);
    // Gives the death time to play out, since the tower is released as part of it.
    run(0.7);
    EXPECT_EQ(third->getClosestEnemy(), nullptr);
}

TEST_F(TowerTest, ALevelFiveTrebuchetFiresASpecialShellAtMostOnceEveryFiveSeconds) {
    Enemy* enemy = standing(kStill, Point(300, 300));
    ASSERT_NE(enemy, nullptr);
    // Enough health to outlast every shell, so the target stays valid for all the shots.
    enemy->setTotalHp(1000000);
    enemy->setCurHp(1000000);
    Tower* built = tower(kTowerTrebuchet, Point(300, 360));
    ASSERT_NE(built, nullptr);
    built->unscheduleAllSelectors();  // shots by hand only
    auto* trebuchet = static_cast<TrebuchetTower*>(built);
    trebuchet->setClosestEnemy(enemy);
    trebuchet->finishFiring(0.0f);
    ASSERT_FALSE(projectiles().empty());
    EXPECT_FALSE(projectiles().back()->isSpecial());
    EXPECT_EQ(projectiles().back()->getSplashSide(), 80);  // the level-4 record's
    ASSERT_TRUE(built->upgrade(kTowerLevel3));
    ASSERT_TRUE(built->upgrade(kTowerLevel5));
    std::vector<bool> special;
    for (int i = 0; i < 12; ++i) {
        trebuchet->setClosestEnemy(enemy);
        trebuchet->finishFiring(0.0f);
        special.push_back(projectiles().back()->isSpecial());
        EXPECT_EQ(projectiles().back()->getSplashSide(), 90);
        // 61 frames are just over a second, so the fifth shot after a special one comes about 5.08
        // s later and is special again, while the fourth, at about 4.07 s, is not. Sixty frames
        // would land right on the 5 s limit, where rounding could decide.
        runFrames(61);
        engine::AutoreleasePool::getInstance()->drain();
    }
    // The first is special, then one every 5 s of game time.
    EXPECT_EQ(special,
              (std::vector<bool>{true, false, false, false, false, true, false, false, false, false, true, false}));
}

}  // namespace
}  // namespace unitstest
