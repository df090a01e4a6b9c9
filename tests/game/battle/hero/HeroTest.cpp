/*
 * Tests one hero on a small tile map without a running battle: how it is made, whom it engages and
 * strikes, and how it walks. A test places the hero and standing enemies, calls a decision
 * directly or lets frames run, and reads the hero and the model's path. The path, the hero
 * pointer, the last move order and the time scale are shared state. The fixture resets the orders
 * and the time scale between tests, while loops inside a test clear up after each case themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/AnimationCache.h"
#include "tests/game/battle/hero/HeroFixture.h"
#include "tests/support/LogCapture.h"

namespace herotest {
namespace {

// Tile (5, 10) of the hero map.
const Point kHeroSpot(176.0f, 304.0f);

// The hero is placed without activation first, so the values checked are those its making leaves:
// finished state, facing down, not active. Activation is tested at the end.
TEST_F(HeroTest, IsMadeFromTheLeadersRecord) {
    HeroTD* hero = placeHero(kHeroSpot, false);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getID(), 7469);
    EXPECT_EQ(hero->getHeroNmae(), "hero");
    EXPECT_EQ(hero->getFightRange(), 80);
    EXPECT_EQ(hero->getWarnRange(), 250);
    EXPECT_FLOAT_EQ(hero->getSpeed(), 128.0f);
    EXPECT_FLOAT_EQ(hero->getActSpeed(), 1.2f);
    EXPECT_FLOAT_EQ(hero->getBaseAtcSpeed(), 1.2f);
    EXPECT_EQ(hero->getDamageMin(), 30);
    EXPECT_EQ(hero->getHeroState(), kHeroFinished);
    EXPECT_EQ(hero->getFacing(), kDirectionDown);
    EXPECT_FALSE(hero->isActive());
    EXPECT_EQ(hero->getAnchorPoint(), Point(0.5f, 0.0f));
    EXPECT_EQ(hero->getBody()->getAnchorPoint(), Point(0.5f, 0.2f));
    EXPECT_EQ(hero->getBody()->getDisplayFrameName(), "hero_Run_Down_1.png");
    EXPECT_EQ(hero->getGround()->getDisplayFrameName(), "circle_blue_1.png");
    EXPECT_FLOAT_EQ(hero->getGround()->getScale(), 1.1f);
    EXPECT_FALSE(hero->ridesBoat());
    engine::Animation* attack = engine::AnimationCache::getInstance()->animationByName("hero_AttackLeft");
    ASSERT_NE(attack, nullptr);
    // Four frames of 0.05 s make a blow of 0.2 s, the part that the strike interval test adds to
    // the 1.2 s of attack speed.
    EXPECT_EQ(attack->getFrames().size(), 4u);
    EXPECT_FLOAT_EQ(attack->getDelayPerUnit(), 0.05f);

    hero->Activation(true);
    EXPECT_TRUE(hero->isActive());
    EXPECT_TRUE(hero->isVisible());
    runFrames(15);  // an idle tick plays the stop animation
    EXPECT_EQ(hero->getHeroState(), kHeroIdle);
    // Unlike the change to idle, which is read after 15 frames, switching off is expected to hide
    // the hero and finish its state at once.
    hero->Activation(false);
    EXPECT_FALSE(hero->isVisible());
    EXPECT_EQ(hero->getHeroState(), kHeroFinished);
}

// A texture name with a path in it, or an empty one, still yields a hero, but one without a body
// frame. Only the ring's animation \"cieclrAnim\" is left in its list.
TEST_F(HeroTest, ATextureNameThatIsNoPlainNameLoadsNothing) {
    testsupport::LogCapture logs;
    for (const char* name : {"../hero", "/tmp/hero", "sub/hero", ""}) {
        gk_data::_class_hero from = record();
        from.texture = name;
        HeroTD* hero = placeHero(from, kHeroSpot, false);
        ASSERT_NE(hero, nullptr) << name;
        EXPECT_EQ(hero->getBody()->getDisplayFrameName(), "") << name;
        EXPECT_EQ(hero->getAnimationNames(), std::vector<std::string>{"cieclrAnim"}) << name;
    }
    EXPECT_TRUE(logs.contains("is no plain name"));
}

// Pins both limits: the fight range of 80 includes its end, the warning range of 250 does not. At
// 80.5 the boss is a target but is not struck, and at 250 it is no target at all.
TEST_F(HeroTest, EngagesAndStrikesByDistance) {
    struct Case {
        float distance;
        bool target;
        bool strikes;
    };
    const Case cases[] = {
        {0.0f, true, true},    {79.0f, true, true},    {80.0f, true, true},    {80.5f, true, false},
        {249.0f, true, false}, {250.0f, false, false}, {251.0f, false, false},
    };
    for (const Case& c : cases) {
        HeroTD* hero = placeHero(kHeroSpot, false);
        Enemy* enemy = standing(kBoss, kHeroSpot + Point(c.distance, 0.0f));
        ASSERT_NE(enemy, nullptr);
        // The hero is not activated, so this direct call is what makes the decision, and its
        // result can be read without running a frame.
        hero->fight();
        EXPECT_EQ(hero->getClosestEnemy() == enemy, c.target) << c.distance;
        EXPECT_EQ(hero->isAttacking(), c.strikes) << c.distance;
        EXPECT_EQ(hero->getHeroState() == kHeroFighting, c.strikes) << c.distance;
        // The boss of one case must be gone before the next. Left at distance 0, it would be the
        // nearer target in the later cases and hide their result.
        enemy->removeFromParentAndCleanup(true);
        enemies().clear();
        hero->removeFromParentAndCleanup(true);
        HeroTD::resetMoveOrders();
    }
}

TEST_F(HeroTest, ALockedTargetBeatsANearerOneAndIsDroppedWhileOutOfRange) {
    HeroTD* hero = placeHero(kHeroSpot, false);
    Enemy* near = standing(kBoss, kHeroSpot + Point(40.0f, 0.0f));
    Enemy* far = standing(kBoss, kHeroSpot + Point(200.0f, 0.0f));
    // A touch on an enemy does three things that the next lines check: it locks the enemy, shows
    // its marker and puts the hero into the fighting state.
    EXPECT_TRUE(hero->containsTouchLocation(far->getPosition()));
    EXPECT_TRUE(far->getStateLocking());
    EXPECT_TRUE(far->getTargetMarker()->isVisible());
    EXPECT_EQ(hero->getHeroState(), kHeroFighting);
    EXPECT_EQ(hero->getClosestTarget(), far);
    hero->fight();
    EXPECT_EQ(hero->getClosestEnemy(), far);
    // The locked boss at 200 is inside the warning range of 250 but beyond the fight range of 80,
    // so no blow starts, although the other boss at 40 could be struck.
    EXPECT_FALSE(hero->isAttacking());

    // A tap elsewhere unlocks it; the nearer one is taken again.
    EXPECT_FALSE(hero->containsTouchLocation(Point(900.0f, 20.0f)));
    EXPECT_FALSE(far->getStateLocking());
    EXPECT_FALSE(far->getTargetMarker()->isVisible());
    EXPECT_EQ(hero->getClosestTarget(), near);

    // Locked but beyond the warning range: dropped at each engage.
    far->setPosition(kHeroSpot + Point(400.0f, 0.0f));
    hero->containsTouchLocation(far->getPosition());
    hero->fight();
    // The engage that drops the locked target does not pick the nearer boss in its place, so the
    // hero ends this call with no enemy.
    EXPECT_EQ(hero->getClosestEnemy(), nullptr);

    // Walking on the player's order the hero takes no target.
    hero->setHeroState(kHeroWalking);
    EXPECT_EQ(hero->getClosestTarget(), nullptr);
}

// The longer axis decides the facing: an offset of (30, 10) gives right. An even diagonal such as
// (20, 20) gives down, although the enemy stands above, and no offset at all gives a value of its
// own.
TEST_F(HeroTest, FacesTheTargetItStrikes) {
    struct Case {
        Point offset;
        int facing;
    };
    const Case cases[] = {
        {{30.0f, 0.0f}, kDirectionRight},  {{-30.0f, 0.0f}, kDirectionLeft}, {{0.0f, 30.0f}, kDirectionUp},
        {{0.0f, -30.0f}, kDirectionDown},  {{20.0f, 20.0f}, kDirectionDown}, {{0.0f, 0.0f}, HeroTD::kFacingOnSpot},
        {{30.0f, 10.0f}, kDirectionRight},
    };
    for (const Case& c : cases) {
        HeroTD* hero = placeHero(kHeroSpot, false);
        Enemy* enemy = standing(kBoss, kHeroSpot + c.offset);
        hero->fight();
        EXPECT_EQ(hero->getFacing(), c.facing) << c.offset.x << "," << c.offset.y;
        ASSERT_NE(hero->getAttackSpeedControl(), nullptr);
        enemy->removeFromParentAndCleanup(true);
        enemies().clear();
        hero->removeFromParentAndCleanup(true);
    }
}

// Strike ends (clock seconds) of a hero beside a boss, over `seconds`.
std::vector<double> strikeEnds(HeroTest& test, Enemy* enemy, double seconds) {
    std::vector<double> ends;
    int hp = enemy->getCurHp();
    const double until = engine::Clock::now() + seconds;
    while (engine::Clock::now() < until) {
        testsupport::frame();
        // A change of health counts as one strike, so two blows in the same frame would be read as
        // one. The time is taken after the frame and can be late by up to that frame.
        if (enemy->getCurHp() != hp) {
            hp = enemy->getCurHp();
            ends.push_back(engine::Clock::now());
        }
    }
    return ends;
}

TEST_F(HeroTest, StrikesOncePerAttackIntervalAtEachTimeScale) {
    // 1.2 s between a strike's end and the next start; the blow takes
    // 4 frames of 0.05 s. The fast-forward halves both in real time.
    for (const float scale : {1.0f, 2.0f}) {
        engine::Director::getInstance()->getScheduler()->setTimeScale(scale);
        HeroTD* hero = placeHero(kHeroSpot);
        Enemy* enemy = standing(kBoss, kHeroSpot + Point(40.0f, 0.0f));
        const std::vector<double> ends = strikeEnds(*this, enemy, 6.0);
        // Three strike ends give two gaps to measure. With fewer than two ends the loop below
        // would compare nothing and pass.
        ASSERT_GE(ends.size(), 3u) << scale;
        // A strike takes exactly the record's attack of 30 from the boss's 900, so five strikes
        // leave 750.
        EXPECT_EQ(enemy->getCurHp(), 900 - 30 * static_cast<int>(ends.size()));
        // Starts at 1 because the first strike has no earlier one to measure from. The clock is
        // not scaled, so at scale 2 the expected gap is 0.7 s. The tolerance of 2.5 frames is
        // about 0.04 s.
        for (size_t i = 1; i < ends.size(); ++i)
            EXPECT_NEAR(ends[i] - ends[i - 1], 1.4 / scale, 2.5 / 60.0) << scale << " strike " << i;
        enemy->removeFromParentAndCleanup(true);
        enemies().clear();
        hero->removeFromParentAndCleanup(true);
    }
}

TEST_F(HeroTest, WalksTheRoadToATappedTile) {
    HeroTD* hero = placeHero(kHeroSpot);
    const Point target = tileCentre(15, 4);
    ASSERT_TRUE(hero->orderByTap(target));
    EXPECT_EQ(hero->getHeroState(), kHeroWalking);
    // Along row 10 to column 15 (no corner cutting), then up column 15.
    std::vector<Point> expected;
    // The hero's own tile, column 5, is not part of the path. The list has 10 points along the row
    // and 6 up the column.
    for (int column = 6; column <= 15; ++column) expected.push_back(tileCentre(column, 10));
    for (int row = 9; row >= 4; --row) expected.push_back(tileCentre(15, row));
    EXPECT_EQ(DataModel::getModel()->heroPath, expected);
    EXPECT_TRUE(hero->isWalking());

    // 320 + 192 pixels at 128 a second.
    run(3.0);
    // The way is 512 pixels, 4 s at this speed, so the hero is still on the road after 3 s and has
    // arrived after 4.5 s.
    EXPECT_NE(hero->getPosition(), target);
    run(1.5);
    // Compared exactly: the walk has to end on the tile's centre itself, not within a step of it.
    EXPECT_EQ(hero->getPosition(), target);
    EXPECT_EQ(hero->getFacing(), kDirectionUp);
    EXPECT_TRUE(DataModel::getModel()->heroPath.empty());
    EXPECT_FALSE(hero->isWalking());
    EXPECT_NE(hero->getHeroState(), kHeroWalking);
}

TEST_F(HeroTest, TapsOffTheRoadDoNotMoveIt) {
    HeroTD* hero = placeHero(kHeroSpot);
    const Point taps[] = {
        tileCentre(5, 5),               // grass
        kHeroSpot + Point(6.0f, 6.0f),  // its own tile (and its body)
        Point(-1.0f, 300.0f),           // outside the window
        Point(960.0f, 300.0f),
        Point(300.0f, 640.5f),
    };
    for (const Point& tap : taps) {
        EXPECT_FALSE(hero->canMoveOnTilePosition(tap)) << tap.x << "," << tap.y;
        EXPECT_FALSE(hero->orderByTap(tap));
    }
    // Running on for a second shows that a refused tap leaves no order behind that would act
    // later.
    run(1.0);
    EXPECT_EQ(hero->getPosition(), kHeroSpot);
    EXPECT_TRUE(DataModel::getModel()->heroPath.empty());
    // The top edge of the window reads the map's top row.
    EXPECT_FALSE(hero->canMoveOnTilePosition(Point(496.0f, 640.0f)));
    EXPECT_TRUE(hero->canMoveOnTilePosition(tileCentre(29, 10)));
}

TEST_F(HeroTest, WalkableTestsOnAMapSmallerThanTheWindowStayOnTheMap) {
    // 12 x 8 tiles of 16 pixels: the window reaches far past its top and right.
    loadMap("battle_map.tmx");
    // With 32 pixels to a tile on the layer this map covers 384 x 256, and points beyond it are
    // read from the nearest edge tile. x 900 becomes column 11, y 600 row 0, y 40 row 6 and y 10
    // row 7.
    HeroTD* hero = placeHero(Point(20.0f, 20.0f), false);
    // Past the top right: the corner tile (column 11, row 0), a road.
    EXPECT_TRUE(hero->canMoveOnTilePosition(Point(900.0f, 600.0f)));
    // Past the right edge on row 6 (grass), and the bottom right road tile.
    EXPECT_FALSE(hero->canMoveOnTilePosition(Point(900.0f, 40.0f)));
    EXPECT_TRUE(hero->canMoveOnTilePosition(Point(900.0f, 10.0f)));
    // Past the top above column 1 (grass on row 0).
    EXPECT_FALSE(hero->canMoveOnTilePosition(Point(40.0f, 639.0f)));
}

TEST_F(HeroTest, DropsMoveOrdersFasterThanOneTileCrossing) {
    HeroTD* hero = placeHero(kHeroSpot);
    hero->move(tileCentre(12, 10));
    ASSERT_FALSE(DataModel::getModel()->heroPath.empty());
    EXPECT_EQ(DataModel::getModel()->heroPath.back(), tileCentre(12, 10));
    // 64 / 128 = 0.5 s.
    run(0.3);
    // Only 0.3 s of the 0.5 s have passed, so this order is dropped and the path keeps its old
    // end.
    hero->move(tileCentre(20, 10));
    EXPECT_EQ(DataModel::getModel()->heroPath.back(), tileCentre(12, 10));
    run(0.25);
    // Now 0.55 s after the first order, but only 0.25 s after the dropped one. That it is taken
    // shows that a dropped order does not restart the wait.
    hero->move(tileCentre(20, 10));
    EXPECT_EQ(DataModel::getModel()->heroPath.back(), tileCentre(20, 10));
}

TEST_F(HeroTest, AHeroWithoutSpeedStandsStill) {
    gk_data::_class_hero from = record();
    from.MoveSPD = 0.0;
    HeroTD* hero = placeHero(from, kHeroSpot);
    // The tile test asks only about the ground and ignores the speed; it is move() that refuses.
    // The wait of 64 / speed has no value at speed 0.
    EXPECT_TRUE(hero->canMoveOnTilePosition(tileCentre(12, 10)));
    hero->move(tileCentre(12, 10));
    EXPECT_TRUE(DataModel::getModel()->heroPath.empty());
    // The refused order is not recorded either, so the time of the last order stays at its reset
    // value.
    EXPECT_EQ(HeroTD::lastMoveOrder(), 0.0);
    // It still strikes what comes near.
    Enemy* enemy = standing(kBoss, kHeroSpot + Point(40.0f, 0.0f));
    run(1.0);
    EXPECT_LT(enemy->getCurHp(), 900);
    EXPECT_EQ(hero->getPosition(), kHeroSpot);
}

TEST_F(HeroTest, RidesABoatInCityTen) {
    // The city has to be set before the hero is placed, because its ground sprite is already the
    // boat when placeHero returns.
    BaseAttributes::sharedBaseAttributes()->getLevelRecord()->city = HeroTD::kBoatCity;
    HeroTD* hero = placeHero(kHeroSpot);
    EXPECT_TRUE(hero->ridesBoat());
    EXPECT_EQ(hero->getGround()->getDisplayFrameName(), "HeroBoat_Down_0.png");
    EXPECT_EQ(hero->getGround()->getAnchorPoint(), Point(0.5f, 0.7f));
    hero->move(tileCentre(12, 10));
    runFrames(3);
    EXPECT_EQ(hero->getFacing(), kDirectionRight);
    // rfind with position 0 tests for a prefix. The frame number at the end is left open, since
    // the boat's animation may be at any of its pictures.
    EXPECT_EQ(hero->getGround()->getDisplayFrameName().rfind("HeroBoat_Right_", 0), 0u)
        << hero->getGround()->getDisplayFrameName();
}

TEST_F(HeroTest, AStruckEnemyThatGoesIsLetGo) {
    HeroTD* hero = placeHero(kHeroSpot);
    Enemy* enemy = standing(kPlain, kHeroSpot + Point(40.0f, 0.0f));
    // Two frames are enough to start the blow but far from its end at 0.2 s, so the enemy dies in
    // the middle of it.
    runFrames(2);
    ASSERT_EQ(hero->getClosestEnemy(), enemy);
    ASSERT_TRUE(hero->isAttacking());
    enemy->takeDamage(1000.0f, enemy, 0);  // dies while the blow is under way
    run(1.0);
    // The second that has run covers the rest of the blow. By its end the hero must hold neither
    // the dead enemy nor the attacking state.
    EXPECT_EQ(hero->getClosestEnemy(), nullptr);
    EXPECT_FALSE(hero->isAttacking());
}

}  // namespace
}  // namespace herotest
