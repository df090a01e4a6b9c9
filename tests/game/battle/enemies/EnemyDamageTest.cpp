/*
 * Puts enemies on the fixture's lanes and checks what hits, slows, poison, auras, timed skills,
 * death, summons and splits do to them. Each test places its enemies with standing() or walking(),
 * acts on them directly, then moves time on with run() or runFrames() and compares health, flags
 * and nodes with numbers worked out by hand. A placed enemy also enters the list behind enemies(),
 * so the tests that count or index that list rely on the order of creation. The waiting times are
 * cut to fall just before or just after a timer, so changing one of them can move a check to the
 * wrong side of its event.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Speed.h"
#include "engine/base/Random.h"
#include "tests/game/battle/towers/BattleUnitsFixture.h"

namespace unitstest {
namespace {

// Adds nothing to the fixture; its own name makes these tests a separate suite.
class EnemyDamageTest : public BattleUnitsTest {};

// Who hits (hero 1, skill or poison tick 0, tower kinds 2-5) against what the enemy has.
TEST_F(EnemyDamageTest, DamageByKindAgainstCutDodgeAndUntouchable) {
    struct Row {
        const char* name;
        long long id;
        int kind;  // -1: the hit of a skill through the short form (kind 0)
        bool tower;
        bool untouchable;
        // What one hit of 100 should cost in health; the two numbers after it say how many prompts
        // of each picture the hit should add.
        int lost;
        int diKang;
        int shanBi;
    };
    const Row rows[] = {
        {"plain, arrow", kPlain, 2, true, false, 100, 0, 0},
        {"plain, trebuchet", kPlain, 4, true, false, 100, 0, 0},
        {"cut, arrow", kCut, 2, true, false, 50, 1, 0},
        {"cut, hero", kCut, 1, false, false, 50, 1, 0},
        {"cut, skill or poison tick", kCut, 0, false, false, 100, 0, 0},
        {"dodge, arrow", kDodger, 2, true, false, 0, 0, 1},
        {"dodge, hero", kDodger, 1, false, false, 0, 0, 1},
        {"dodge, skill", kDodger, 0, false, false, 100, 0, 0},
        {"untouchable, arrow", kPlain, 2, true, true, 0, 0, 0},
        {"untouchable, skill", kPlain, 0, false, true, 0, 0, 0},
    };
    float x = 100.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Earlier rows leave their enemies and perhaps their prompts on the layer, so the prompts
        // are compared as a difference and not as a total.
        const int diKangBefore = prompts("DiKang.png");
        const int shanBiBefore = prompts("ShanBi.png");
        Enemy* enemy = standing(row.id, Point(x, 300.0f));
        x += 40.0f;
        ASSERT_NE(enemy, nullptr);
        enemy->setUntouchable(row.untouchable);
        if (row.tower) {
            enemy->takeDamage(100.0f, enemy, row.kind, 1, 0.5f, 2.0f);
        } else {
            enemy->takeDamage(100.0f, enemy, row.kind);
        }
        EXPECT_EQ(kHp - enemy->getCurHp(), row.lost);
        // A dodged hit costs no health yet still counts as a hit; an untouchable enemy does not
        // even count it.
        EXPECT_EQ(enemy->getHitCount(), row.untouchable ? 0 : 1);
        EXPECT_EQ(prompts("DiKang.png") - diKangBefore, row.diKang);
        EXPECT_EQ(prompts("ShanBi.png") - shanBiBefore, row.shanBi);
        // The cast keeps the division in floats; between ints, any lost health would make the
        // expected scale 0.
        EXPECT_FLOAT_EQ(enemy->getHealthBar()->getScaleX(), static_cast<float>(enemy->getCurHp()) / kHp);
    }
}

TEST_F(EnemyDamageTest, DodgeDrawsFromTheSeededSourceAfterItsPrompt) {
    Enemy* enemy = standing(kPlain, Point(300, 300));
    ASSERT_NE(enemy, nullptr);
    enemy->setDodge(0.5f);
    // Far more health than 200 hits of 1 can take, so the enemy cannot die half way and stop
    // drawing.
    enemy->setTotalHp(1000000);
    enemy->setCurHp(1000000);
    // Seeded after creation, so that numbers drawn while the enemy was made do not shift the
    // sequence.
    engine::Random::seed(77);
    int dodged = 0;
    for (int i = 0; i < 200; ++i) {
        const int before = enemy->getCurHp();
        enemy->takeDamage(1.0f, enemy, 2, 1, 0.0f, 0.0f);
        // Each hit takes 1 when it lands, so unchanged health means a dodge.
        if (enemy->getCurHp() == before) ++dodged;
    }
    // The same draws by hand: the prompt's side, then the dodge.
    engine::Random::seed(77);
    int expected = 0;
    for (int i = 0; i < 200; ++i) {
        // The first number of each pair is thrown away here. If takeDamage drew more or fewer
        // numbers per hit, or drew them in another order, the two counts would drift apart.
        engine::Random::next();
        // The remainders 0 to 50 count, which is 51 in 100, so even draws at a dodge of 0.5 give
        // about 102 dodges in 200 hits.
        if (engine::Random::next() % 100 <= 50) ++expected;
    }
    EXPECT_EQ(dodged, expected);
    // The wide bounds catch what equality alone would miss, such as both counts being 0.
    EXPECT_GT(dodged, 70);
    EXPECT_LT(dodged, 130);
}

TEST_F(EnemyDamageTest, HammerSlowsStunsFromLevelFourAndIsResistedByDizzy) {
    struct Row {
        long long id;
        int level;
        float retard;
        // The share of speed left, 1 - retard and not below 0: 0.5 leaves 0.5 and 1.5 leaves 0,
        // not -0.5. The kind that resists keeps 1.
        float factor;
        bool stars;
        bool badge;
    };
    const Row rows[] = {
        {kPlain, 3, 0.5f, 0.5f, false, false},
        {kPlain, 4, 0.5f, 0.5f, true, false},
        {kResists, 4, 0.5f, 1.0f, false, true},
        // A slow stronger than the speed stops the enemy, never walks it back.
        {kPlain, 1, 1.5f, 0.0f, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.id) + " at level " + std::to_string(row.level));
        Enemy* enemy = walking(row.id, 2);
        ASSERT_NE(enemy, nullptr);
        // The first leg is not wrapped in a Speed action, so a hit during it would leave the cast
        // below with null.
        runFrames(70);  // on its second, speed-wrapped leg
        ASSERT_NE(enemy->getActionByTag(Enemy::kWalkActionTag), nullptr);
        enemy->takeDamage(20.0f, enemy, 5, row.level, row.retard, 2.0f);
        EXPECT_EQ(enemy->getCurHp(), kHp - 20);
        EXPECT_FLOAT_EQ(enemy->getSpeedFactor(), row.factor);
        // A resisted hammer still deals its 20 but leaves the state at 0, as no slow has begun.
        EXPECT_EQ(enemy->getEnemyDamageState(), row.badge ? 0 : 1);
        auto* walk = dynamic_cast<engine::Speed*>(enemy->getActionByTag(Enemy::kWalkActionTag));
        ASSERT_NE(walk, nullptr);
        EXPECT_FLOAT_EQ(walk->getSpeed(), row.factor);
        EXPECT_EQ(enemy->getStunNode()->isVisible(), row.stars);
        EXPECT_EQ(enemy->getResistBadge()->isVisible(), row.badge);
        // With no slow there is nothing to renew or to recover from.
        if (row.badge) continue;
        // A second hammer while slowed only deals damage.
        enemy->takeDamage(20.0f, enemy, 5, 4, 0.9f, 5.0f);
        EXPECT_EQ(enemy->getCurHp(), kHp - 40);
        // Neither the 0.9 nor the higher level of the second hammer changes the slow that is
        // running.
        EXPECT_FLOAT_EQ(enemy->getSpeedFactor(), row.factor);
        // Past the 2 s of the first hammer but well short of the 5 s of the second, so a recovery
        // here shows that the second did not prolong it.
        run(2.1);
        EXPECT_FLOAT_EQ(enemy->getSpeedFactor(), 1.0f);
        EXPECT_EQ(enemy->getEnemyDamageState(), 0);
        EXPECT_FALSE(enemy->getStunNode()->isVisible());
        enemy->removeFromParentAndCleanup(true);
        enemies().clear();
    }
}

TEST_F(EnemyDamageTest, ARenewedSlowOrPoisonKeepsItsElapsedTimeAndTakesTheNewValue) {
    Enemy* slowed = standing(kPlain, Point(100, 100));
    Enemy* poisoned = standing(kPlain, Point(300, 100));
    ASSERT_TRUE(slowed && poisoned);
    slowed->reduceSpeed(0.5f, 2.0f);
    // The hit itself takes nothing, so all the health lost below comes from poison ticks of 10.
    poisoned->takeDamage(0.0f, poisoned, 3, 1, 10.0f, 2.0f);
    ASSERT_TRUE(poisoned->isPoisoned());
    EXPECT_TRUE(poisoned->getPoisonNode()->isVisible());
    run(1.0);
    const int afterFirstSecond = poisoned->getCurHp();
    EXPECT_EQ(afterFirstSecond, kHp - 20);  // ticks at 0.4 and 0.8 s
    // Renewed at 1 s: a new strength, a new interval, counted from the first.
    slowed->reduceSpeed(0.3f, 2.0f);
    poisoned->takeDamage(0.0f, poisoned, 3, 1, 20.0f, 3.0f);
    EXPECT_FLOAT_EQ(slowed->getSpeedFactor(), 0.3f);
    EXPECT_FLOAT_EQ(poisoned->getPoisonDamage(), 20.0f);
    // Now 1.9 s after the first slow, just inside its 2 s.
    run(0.9);
    EXPECT_FLOAT_EQ(slowed->getSpeedFactor(), 0.3f);
    run(0.2);  // 2.1 s since the first slow: over, not at 3 s
    EXPECT_FLOAT_EQ(slowed->getSpeedFactor(), 1.0f);
    run(0.8);  // 2.9 s
    EXPECT_TRUE(poisoned->isPoisoned());
    run(0.2);  // 3.1 s
    EXPECT_FALSE(poisoned->isPoisoned());
    EXPECT_FALSE(poisoned->getPoisonNode()->isVisible());
    const int ended = poisoned->getCurHp();
    // From 1 s on each tick takes 20. Ticks at 1.2, 1.6, 2.0, 2.4 and 2.8 s make 100; the checks
    // ask for whole ticks and at least four, which leaves room for one at the edge.
    EXPECT_EQ((afterFirstSecond - ended) % 20, 0);
    EXPECT_GE(afterFirstSecond - ended, 80);
    // Long enough for two more ticks, had the poison gone on.
    run(1.0);
    EXPECT_EQ(poisoned->getCurHp(), ended);
}

TEST_F(EnemyDamageTest, ANegativeDurationIsWaitedAsNothing) {
    Enemy* slowed = standing(kPlain, Point(100, 100));
    Enemy* poisoned = standing(kPlain, Point(300, 100));
    ASSERT_TRUE(slowed && poisoned);
    slowed->reduceSpeed(0.5f, -3.0f);
    poisoned->takeDamage(0.0f, poisoned, 3, 1, 10.0f, -1.0f);
    EXPECT_TRUE(poisoned->isPoisoned());
    // The effects take hold at once and a timer lifts them, so frames have to pass. Two frames are
    // far shorter than the 0.4 s to a first tick, hence the full health below.
    runFrames(2);
    EXPECT_FLOAT_EQ(slowed->getSpeedFactor(), 1.0f);
    EXPECT_FALSE(poisoned->isPoisoned());
    EXPECT_EQ(poisoned->getCurHp(), kHp);
}

TEST_F(EnemyDamageTest, PoisonDoesNotTakeHoldOfAnImmuneKind) {
    Enemy* immune = standing(kImmune, Point(100, 100));
    ASSERT_NE(immune, nullptr);
    EXPECT_TRUE(immune->getSkillFlags().poisonImmune);
    immune->takeDamage(5.0f, immune, 3, 1, 50.0f, 2.0f);
    EXPECT_FALSE(immune->isPoisoned());
    // The refusal is shown by an icon in place of the poison.
    EXPECT_TRUE(immune->getPoisonIcon()->isVisible());
    EXPECT_EQ(immune->getPoisonIcon()->getDisplayFrameName(), "DuKang.png");
    // Longer than the 2 s the poison would have lasted; only the 5 of the hit itself may be
    // missing.
    run(2.5);
    EXPECT_EQ(immune->getCurHp(), kHp - 5);
}

TEST_F(EnemyDamageTest, TheProtectionAuraNeverTurnsAHitIntoAHeal) {
    Enemy* caster = standing(kProtectionAura, Point(200, 200));
    // 60 pixels from the caster and inside its aura; the next one, at 200, is outside.
    Enemy* near = standing(kPlain, Point(260, 200));
    Enemy* far = standing(kPlain, Point(400, 200));
    ASSERT_TRUE(caster && near && far);
    run(0.35);  // one run: the caster doubles its own, the one after it gets base + twice the caster's base
    // Twice a base of 0.6. Taken as it is, a cut of 1.2 would turn 100 damage into 100 * (1 - 1.2)
    // = -20, that is, 20 health gained.
    EXPECT_FLOAT_EQ(caster->getCutDamage(), 1.2f);
    EXPECT_FLOAT_EQ(near->getCutDamage(), 1.2f);
    EXPECT_FLOAT_EQ(far->getCutDamage(), 0.0f);
    EXPECT_TRUE(near->getSkillFlags().auraFlag);
    EXPECT_FALSE(far->getSkillFlags().auraFlag);
    // One tower hit and one hero hit each, as the cut applies to both; a hit of kind 0 would pass
    // it by.
    for (Enemy* enemy : {caster, near}) {
        enemy->takeDamage(100.0f, enemy, 2, 1, 0.0f, 0.0f);
        enemy->takeDamage(100.0f, enemy, 1);
        EXPECT_EQ(enemy->getCurHp(), kHp);
    }
    far->takeDamage(100.0f, far, 2, 1, 0.0f, 0.0f);
    EXPECT_EQ(far->getCurHp(), kHp - 100);
}

TEST_F(EnemyDamageTest, TheSpeedAuraQuickensEveryoneInItsSquareFromTheNextRun) {
    Enemy* caster = standing(kSpeedAura, Point(200, 200));
    Enemy* near = standing(kPlain, Point(300, 250));
    Enemy* far = standing(kPlain, Point(400, 200));
    ASSERT_TRUE(caster && near && far);
    // Still the plain speed: the aura works on its timer and not at creation.
    EXPECT_FLOAT_EQ(caster->getMoveSpeed(), 64.0f);
    run(0.35);
    // 64 * 1.1; the caster quickens itself too.
    EXPECT_FLOAT_EQ(caster->getMoveSpeed(), 70.4f);
    EXPECT_FLOAT_EQ(near->getMoveSpeed(), 70.4f);
    EXPECT_FLOAT_EQ(far->getMoveSpeed(), 64.0f);
    ASSERT_NE(near->getAuraIcon(), nullptr);
    EXPECT_TRUE(near->getAuraIcon()->isVisible());
    // Far outside the square, so the next run of the aura has to take back both the speed and the
    // icon.
    near->setPosition(Point(500, 500));
    run(0.3);
    EXPECT_FLOAT_EQ(near->getMoveSpeed(), 64.0f);
    EXPECT_FALSE(near->getAuraIcon()->isVisible());
}

TEST_F(EnemyDamageTest, AbilitiesStartOnTheirTimersAndHealingStopsAtFullHealth) {
    Enemy* healer = standing(kHealer, Point(100, 100));
    Enemy* noHeal = standing(kNoHeal, Point(200, 100));
    // Only 20 pixels from the enemy without a heal timer, so it would be the first to gain if that
    // one healed after all.
    Enemy* plain = standing(kPlain, Point(220, 100));
    ASSERT_TRUE(healer && noHeal && plain);
    // The first wait differs from enemy to enemy within these bounds, so the test reads it below
    // instead of assuming one.
    EXPECT_GE(healer->getSkillLogicInterval(), 1.0f);
    EXPECT_LE(healer->getSkillLogicInterval(), 6.0f);
    // Id 1016 heals others on paper but has no timer for it.
    EXPECT_TRUE(noHeal->getSkillFlags().healOthers);
    EXPECT_FLOAT_EQ(noHeal->getSkillLogicInterval(), 0.0f);
    EXPECT_FLOAT_EQ(plain->getSkillLogicInterval(), 0.0f);
    // Kind 0 keeps cut and dodge out of it, so exactly 50 is missing.
    healer->takeDamage(50.0f, healer, 0);
    plain->takeDamage(50.0f, plain, 0);
    run(healer->getSkillLogicInterval() + 0.1);
    EXPECT_EQ(healer->getCurHp(), kHp - 50 + 20);     // 10 % of its health
    EXPECT_FLOAT_EQ(healer->getSpeedFactor(), 0.0f);  // it stops to heal
    run(3.7);                                         // CD 3 + 0.6 later
    EXPECT_EQ(healer->getCurHp(), kHp - 50 + 40);
    // Two more heals. The first finds 10 missing and would overshoot by 10 with its 20; the second
    // finds nothing to do.
    run(3.7 * 2);
    EXPECT_EQ(healer->getCurHp(), kHp);
    EXPECT_EQ(plain->getCurHp(), kHp - 50);
}

TEST_F(EnemyDamageTest, StealthHidesForFourTilesAndShowsForTenSeconds) {
    Enemy* enemy = standing(kStealth, Point(100, 100));
    ASSERT_NE(enemy, nullptr);
    const float first = enemy->getSkillLogicInterval();
    // The small extra steps over the timer without using up much of the 4 s that follow.
    run(first + 0.05);
    EXPECT_TRUE(enemy->isUntouchable());
    enemy->takeDamage(100.0f, enemy, 2, 1, 0.0f, 0.0f);
    EXPECT_EQ(enemy->getCurHp(), kHp);
    // At most 3.95 s into the stealth, so it still holds.
    run(3.9);
    EXPECT_TRUE(enemy->isUntouchable());
    run(0.2);  // 4 s at 64 pixels a second
    EXPECT_FALSE(enemy->isUntouchable());
    // At most 9.95 s after the stealth ended; the 0.3 s below carry it past 10.
    run(9.8);
    EXPECT_FALSE(enemy->isUntouchable());
    run(0.3);
    EXPECT_TRUE(enemy->isUntouchable());
}

TEST_F(EnemyDamageTest, ADyingEnemyStopsItsTimersIsHitNoMoreAndIsNotRevivedByItsStealth) {
    Enemy* enemy = standing(kStealth, Point(100, 100));
    ASSERT_NE(enemy, nullptr);
    // Poison and slow both last 10 s, so their timers are still pending when the fatal hit lands.
    enemy->takeDamage(0.0f, enemy, 3, 1, 5.0f, 10.0f);
    enemy->reduceSpeed(0.5f, 10.0f);
    ASSERT_TRUE(enemy->isScheduled(schedule_selector(Enemy::poisonDebuffBegin)));
    enemy->takeDamage(500.0f, enemy, 2, 1, 0.0f, 0.0f);
    // 500 is more than it has; health stops at 0 and does not go negative.
    EXPECT_EQ(enemy->getCurHp(), 0);
    EXPECT_TRUE(enemy->isDying());
    // Untouchable for as long as the smoke plays, which is what keeps the later hits from
    // counting.
    EXPECT_TRUE(enemy->isUntouchable());
    EXPECT_FALSE(enemy->getBody()->isVisible());
    EXPECT_FALSE(enemy->getHealthBar()->isVisible());
    EXPECT_TRUE(enemy->getSmokeNode()->isVisible());
    for (auto selector : {schedule_selector(Enemy::poisonDebuffBegin), schedule_selector(Enemy::poisonDebuffEnd),
                          schedule_selector(Enemy::speedRecovery), schedule_selector(Enemy::skillLogic)})
        EXPECT_FALSE(enemy->isScheduled(selector));
    const int hits = enemy->getHitCount();
    enemy->takeDamage(10.0f, enemy, 2, 1, 0.0f, 0.0f);
    enemy->takeDamage(10.0f, enemy, 1);
    EXPECT_EQ(enemy->getHitCount(), hits);
    // The end of a stealth that came too late does not make it touchable.
    enemy->doneSkill(0.0f);
    EXPECT_TRUE(enemy->isUntouchable());
    // Healing must not bring back an enemy that is already dying.
    enemy->restoredHp(100.0f);
    EXPECT_EQ(enemy->getCurHp(), 0);
    // It stays in the list until the smoke is over; only then do the list and the layer let it go.
    EXPECT_EQ(enemies().size(), 1u);
    run(0.7);  // the smoke
    EXPECT_EQ(enemy->getEnemyState(), kEnemyDead);
    EXPECT_TRUE(enemies().empty());
    EXPECT_EQ(enemy->getParent(), nullptr);
    // Dying a second time must find nothing left to remove.
    enemy->die(nullptr, Enemy::kKilled);
    EXPECT_TRUE(enemies().empty());
}

TEST_F(EnemyDamageTest, ASummonerOfEntranceTwoCallsItsHelpOntoTheThreeLanes) {
    Enemy* summoner = standing(kSummoner, Point(640, 500), 5);
    ASSERT_NE(summoner, nullptr);
    summoner->setEntranceGroup(2);
    summoner->setCurWaypoint(10);
    summoner->skillZhaoHuan(0.0f);
    // The summoner itself and four helpers.
    ASSERT_EQ(enemies().size(), 5u);
    // Lane and waypoint of each helper, in order of creation: two on the summoner's lane 5 and one
    // on the lane to either side, at 0, -1, -1 and +2 from its waypoint 10.
    const std::pair<int, int> expected[] = {{5, 10}, {4, 9}, {6, 9}, {5, 12}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Entry 0 is the summoner. The second helper, for example, stands at (64 * 9, 100 * 4) =
        // (576, 400) and heads for waypoint 10.
        Enemy* made = enemies()[i + 1];
        EXPECT_EQ(made->getEnemyID(), kPlain);
        EXPECT_EQ(made->getWaypointID(), expected[i].first);
        // It stands on the point of its waypoint and walks on to the next.
        EXPECT_EQ(made->getPosition(), Point(64.0f * expected[i].second, 100.0f * expected[i].first));
        EXPECT_EQ(made->getCurWaypoint(), expected[i].second + 1);
        EXPECT_EQ(made->getEntranceGroup(), 0);
        EXPECT_EQ(made->getParent(), layer);
    }
    // It stands still while it summons, with its next step already on the timer.
    EXPECT_FLOAT_EQ(summoner->getSpeedFactor(), 0.0f);
    EXPECT_TRUE(summoner->isScheduled(schedule_selector(Enemy::skillZhaoHuan)));
}

TEST_F(EnemyDamageTest, ASummonCountFromTheServerIsBoundedAndWithoutAnEntranceItStaysOnItsLane) {
    auto& table = DataModel::getModel()->enemyTable.enemy;
    const auto record =
        std::find_if(table.begin(), table.end(), [](const auto& entry) { return entry.id == kSummoner; });
    ASSERT_NE(record, table.end());
    // Changed before the enemy is made, because the bound is checked on the count it holds right
    // after creation.
    record->skillBase.produceCount = 1000000;
    Enemy* summoner = standing(kSummoner, Point(640, 200), 2);
    ASSERT_NE(summoner, nullptr);
    EXPECT_EQ(summoner->getProduceCount(), Enemy::kMaxProduceCount);
    ASSERT_EQ(summoner->getEntranceGroup(), 0);  // made by a split or a summon
    summoner->setCurWaypoint(6);
    summoner->skillZhaoHuan(0.0f);
    ASSERT_EQ(enemies().size(), static_cast<size_t>(Enemy::kMaxProduceCount) + 1);
    for (size_t i = 1; i < enemies().size(); ++i) {
        EXPECT_EQ(enemies()[i]->getWaypointID(), 2);
        // The current waypoint is the one being walked to, so with 6 set the helpers start from
        // point 5, at (320, 200).
        EXPECT_EQ(enemies()[i]->getPosition(), Point(64.0f * 5, 200.0f));
    }
}

TEST_F(EnemyDamageTest, ASplitLeavesItsKindOnItsLaneWhereItDied) {
    Enemy* enemy = standing(kSplits, Point(0, 0), 3);
    ASSERT_NE(enemy, nullptr);
    enemy->setCurWaypoint(5);
    enemy->setPosition(Point(300, 300));
    enemy->takeDamage(1000.0f, enemy, 0);
    // Waits out the smoke, after which the dead enemy has left the list and only the two new ones
    // remain.
    run(0.7);
    ASSERT_EQ(enemies().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        Enemy* made = enemies()[i];
        EXPECT_EQ(made->getEnemyID(), kPlain);
        EXPECT_EQ(made->getWaypointID(), 3);
        // The two are one waypoint apart: the first heads for 6, the second for 5, where the dead
        // one was going.
        EXPECT_EQ(made->getCurWaypoint(), 6 - static_cast<int>(i));
    }
}

}  // namespace
}  // namespace unitstest
