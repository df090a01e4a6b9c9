/*
 * Casts battle skills 1 to 10 on a fixture battle and compares enemies, towers, hero, money,
 * sounds and the skill's own state with worked-out numbers. A table of cases gives each skill its
 * record, cast points, moments in seconds and check steps. Four tests walk that table: a plain
 * run, a second cast, a removal of the skill and an exit from the battle. The steps of a case
 * share one Placed, filled before the cast and read by the later checks. Each pass ends with
 * TearDown and SetUp, so the next case gets its own battle. The remaining tests build their own
 * scenes for edge cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Speed.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/skills/skill_01.h"
#include "game/battle/skills/skill_02.h"
#include "game/battle/skills/skill_04.h"
#include "game/battle/skills/skill_05.h"
#include "game/battle/skills/skill_06.h"
#include "game/battle/skills/skill_07.h"
#include "game/battle/skills/skill_8.h"
#include "game/battle/skills/skill_9.h"
#include "game/battle/towers/Tower.h"
#include "tests/game/battle/skills/SkillBattleFixture.h"

namespace battletest {
namespace {

using engine::Point;

// The steps are lambdas written in a static member function, so they have no `this` and get the
// running test as their first argument. Being written inside the class, they may still use its
// protected members.
class SkillsOneToTenTest : public SkillBattleTest {
protected:
    // What a case placed on the battle before the cast.
    struct Placed {
        // Plain pointers that own nothing. The steps pick targets by index, so the order in which
        // a case's place step fills these lists is part of that case.
        std::vector<Enemy*> enemies;
        std::vector<Tower*> towers;
        int money = 0;
        // The skill left before its end (re-cast or taken off); such runs
        // skip the case's atCast step.
        bool cutShort = false;
    };
    using Step = std::function<void(SkillsOneToTenTest&, Placed&)>;

    // One skill: its record, cast point and what it does, looked at right
    // after the cast, `during` seconds after it and `over` seconds after it
    // (its end and closing animation done).
    struct Case {
        const char* name;
        gk_data::_class_Skill record;
        Point at;
        // Runs on the open battle before the cast. It has to leave the targets standing or walking
        // where the numbers in the later steps expect them.
        Step place;
        // Runs only in the plain test. What it changes, such as a tower built or an enemy killed,
        // is absent from cut runs, so `again` and afterEnd must not rely on it.
        Step atCast;
        // This and `over` are both counted from the last cast. The tests wait `over - during` for
        // the second stretch, so `over` may not be the smaller one: 2.0 and 2.8 leave 0.8 s
        // between the two looks.
        double during;
        Step whileOn;
        double over;
        // Shared by the plain, re-cast and removal tests. Results that need the effect to run its
        // full time belong behind a check of cutShort.
        Step afterEnd;  // what the end restored (also after a removal)
        // Where the skill node stands after a plain run: a park spot for some skills, the cast
        // point for those that stay where they struck. The other tests do not look at it, since a
        // second cast may have moved the node elsewhere.
        Point rest;
        // A second cast `recastAfter` seconds into the first, at `recastAt`;
        // `again` is looked at `during` seconds after it.
        double recastAfter;
        Point recastAt;
        Step again;
    };

    // Counts over the whole call log, so an expected number holds only if the log has no earlier
    // plays of the same file.
    static int plays(const std::string& file) {
        int count = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->getCallLog())
            if (call.kind == engine::AudioEngine::CallKind::PlayEffect && call.file == file) ++count;
        return count;
    }
    // Pads the id to two digits: 1 gives SKL10001.mp3 and 10 gives SKL10010.mp3.
    static std::string soundOf(int id) {
        char file[32];
        std::snprintf(file, sizeof file, "SKL100%02d.mp3", id);
        return file;
    }

    // Compares the class name exactly, case included ("Fire" but "knife"), and keeps the layer's
    // child order. The position and tag lists of the trap cases depend on that order.
    std::vector<engine::Node*> childrenOfClass(const std::string& name) const {
        std::vector<engine::Node*> found;
        for (engine::Node* child : layer->getChildren())
            if (child->getClassName() == name) found.push_back(child);
        return found;
    }
    std::vector<Point> positionsOfClass(const std::string& name) const {
        std::vector<Point> at;
        for (engine::Node* child : childrenOfClass(name)) at.push_back(child->getPosition());
        return at;
    }

    // The 7 is the bonus in the tower case's record, so the two must change together. Exactly one
    // running action also catches a second cast that stacks another animation on the sprite.
    static bool buffed(const Tower* tower) {
        return tower->getSkill8Flag() == 1 && tower->getDamageRandom() == 7 && tower->getBuffSprite()->isVisible() &&
               tower->getBuffSprite()->numberOfRunningActions() == 1;
    }
    // The opposite of buffed in each of the four values, not merely its negation: a tower left
    // half restored is neither buffed nor plain.
    static bool plain(const Tower* tower) {
        return tower->getSkill8Flag() == 0 && tower->getDamageRandom() == 0 && !tower->getBuffSprite()->isVisible() &&
               tower->getBuffSprite()->numberOfRunningActions() == 0;
    }

    static std::vector<Case> cases();

    // Opens the battle with the case's skill and places what it needs.
    Placed open(const Case& c) {
        // Starts empty and goes back that way if the battle does not open. The callers notice this
        // by asserting that `skill` is set before they use any index.
        Placed placed;
        if (!openWithSkill(c.record)) return placed;
        c.place(*this, placed);
        // Read after the place step, so whatever placing did to the money is already in it and the
        // later checks see only what the cast and its kills brought in.
        placed.money = layer->getBattleData().money;
        return placed;
    }
};

// Builds the table anew on each call. The `during` and `over` moments sit close to both sides of a
// change where the time matters, so a different frame delay or record time in a skill means moving
// them too.
std::vector<SkillsOneToTenTest::Case> SkillsOneToTenTest::cases() {
    using T = SkillsOneToTenTest;
    // Stands in for a step a case does not need. The tests call the steps unconditionally, and
    // calling an empty std::function would throw.
    const Step nothing = [](T&, Placed&) {};
    std::vector<Case> all;

    // 1: sent back seven waypoints at 60 % speed: the enemy walking to
    // point 11 (440) ends that leg, then walks back towards point 4; its
    // first leg was stopped, so no walk forward runs beside it. The end
    // changes no enemy.
    const Step sentBack = [](T& t, Placed& p) {
        // Its end handler is the one the loop scheduled.
        EXPECT_TRUE(t.skill->isScheduled(schedule_selector(skill_01::onExit123)));
        Enemy* inside = p.enemies[0];
        EXPECT_TRUE(inside->isSentBack());
        // The walk back covers seven points from the one the enemy was heading for: 11 - 7 = 4.
        // This step also runs after a second cast, where 4 must still hold, so an enemy already
        // walking back may not be sent seven more points from where it is now.
        EXPECT_EQ(inside->getTurnBackTarget(), 4);
        EXPECT_FLOAT_EQ(inside->getSpeedFactor(), 0.6f);
        // The first leg runs under its own tag. Left running, it would pull the enemy towards
        // point 11 while the walk back pulls it the other way.
        EXPECT_EQ(inside->getActionByTag(Enemy::kFirstLegActionTag), nullptr);
        EXPECT_NE(inside->getActionByTag(Enemy::kWalkActionTag), nullptr);
        // Walking on would have brought it to 440 by now. A position below 420 together with a
        // waypoint of at most 10 shows real movement backwards, not just the flag.
        EXPECT_LT(inside->getPositionX(), 420.0f);
        EXPECT_LE(inside->getCurWaypoint(), 10);
        EXPECT_TRUE(inside->getStunNode()->isVisible());
        Enemy* outside = p.enemies[1];
        EXPECT_FALSE(outside->isSentBack());
        EXPECT_FLOAT_EQ(outside->getSpeedFactor(), 1.0f);
    };
    all.push_back({"send back", record(1, 0, 2, 2), Point(400.0f, 430.0f),
                   [](T& t, Placed& p) {
                       // The points of this lane lie 40 pixels apart, which puts point 10 at 400
                       // and point 11 at 440. The lane has to be laid before walkingFrom, which
                       // starts the enemies on its points.
                       straightLane(2, 420.0f);
                       // The first enemy starts at x = 400, right at the cast point. The second
                       // starts at point 16, x = 640, well outside the area, and must keep its
                       // full speed.
                       p.enemies = {t.walkingFrom(1, 2, 10), t.walkingFrom(1, 2, 16)};
                   },
                   nothing, 2.0, sentBack, 2.8,
                   [](T& t, Placed& p) {
                       // Both the loop and its end handler have to be unscheduled. One left behind
                       // would go on acting on a skill that is parked or taken off the layer.
                       EXPECT_FALSE(t.skill->isScheduled(schedule_selector(skill_01::Logic)));
                       EXPECT_FALSE(t.skill->isScheduled(schedule_selector(skill_01::onExit123)));
                       EXPECT_EQ(static_cast<skill_01*>(t.skill)->getEffectSprite()->numberOfRunningActions(), 0u);
                       EXPECT_FALSE(p.enemies[1]->isSentBack());
                   },
                   skill_01::parkSpot(), 0.5, Point(400.0f, 430.0f), sentBack});

    // 2: the first enemy of the area (upper right corner at the cast point)
    // is thrown at 0.6 s, the next one at 1.2 s, never one in the air; the boss lands on its waypoint and walks on with
    // 35 % less health, the other dies.
    const Step inTheAir = [](T&, Placed& p) {
        // At 1.3 s the runs of 0.6 s and 1.2 s have both passed, so both targets are in the air at
        // once. The boss keeps its health bar on show while it flies, the soldier's bar and its
        // background are hidden.
        Enemy* boss = p.enemies[0];
        Enemy* soldier = p.enemies[1];
        EXPECT_TRUE(boss->isFlung());
        EXPECT_TRUE(soldier->isFlung());
        EXPECT_FALSE(walking(boss));
        EXPECT_TRUE(boss->getHealthBar()->isVisible());
        EXPECT_FALSE(soldier->getHealthBar()->isVisible());
        EXPECT_FALSE(soldier->getHealthBack()->isVisible());
        // This one was only flagged as flung and given no action. Any movement or action on it
        // would mean that a run took an enemy already in the air.
        EXPECT_EQ(p.enemies[2]->getPosition(), Point(480.0f, 400.0f));
        EXPECT_EQ(p.enemies[2]->numberOfRunningActions(), 0u);
    };
    all.push_back({"whirlpool", record(2, 0, 2, 2), Point(500.0f, 480.0f),
                   [](T& t, Placed& p) {
                       // One already in the air, first in the list: no run takes it.
                       Enemy* flying = t.standing(2, Point(480.0f, 400.0f));
                       flying->setFlung(true);
                       // The boss walks its first leg, from point 2 towards point 3 (600, 420).
                       p.enemies = {t.walkingFrom(1000, 2, 2), t.standing(1, Point(450.0f, 420.0f)), flying};
                   },
                   nothing, 1.3, inTheAir, 5.5,
                   [](T& t, Placed& p) {
                       Enemy* boss = p.enemies[0];
                       EXPECT_FALSE(boss->isFlung());
                       EXPECT_EQ(boss->getEnemyState(), kEnemyAlive);
                       // 35 % of 900 is 315, which leaves 585. The loss is taken once even when a
                       // second cast comes while the boss is in the air.
                       EXPECT_EQ(boss->getCurHp(), 900 - 315);
                       EXPECT_FLOAT_EQ(boss->getRotation(), 0.0f);
                       EXPECT_TRUE(walking(boss));
                       // The landing puts the boss back on the lane's height at point 3 (600,
                       // 420), and an x beyond 600 shows that it has since gone on towards the
                       // next point.
                       EXPECT_FLOAT_EQ(boss->getPositionY(), 420.0f);
                       EXPECT_GT(boss->getPositionX(), 600.0f);
                       Enemy* soldier = p.enemies[1];
                       EXPECT_FALSE(soldier->isFlung());
                       // Taken off at 0.7 s, the skill never reaches the soldier's run at 1.2 s,
                       // so its death and the 5 coins for it are due only in a full run. That it
                       // is not left flung holds in each case.
                       if (!p.cutShort) {
                           EXPECT_EQ(soldier->getEnemyState(), kEnemyDead);
                           EXPECT_EQ(t.layer->getBattleData().money, p.money + 5);
                       }
                   },
                   skill_02::parkSpot(), 0.7, Point(500.0f, 480.0f), inTheAir});

    // 3: the hero's damage +30 % from the cast until 2 s after the 1.5 s opening.
    const Step boosted = [](T& t, Placed&) {
        // 39 is a base of 30 raised by 30 %. The same step runs after a second cast, so the bonus
        // must replace the first one: stacked, it would give about 50.
        EXPECT_EQ(t.hero->getDamageMin(), 39);
        EXPECT_TRUE(t.hero->getEffectSprite()->isVisible());
    };
    // The opening has 10 frames of 0.15 s, 1.5 s in all, and the record adds 2 s, which makes 3.5
    // s. The looks at 3.3 and 3.6 lie on either side of that moment.
    all.push_back({"hero damage", record(3, 0, 2, 2), Point(300.0f, 300.0f), nothing, boosted, 3.3, boosted, 3.6,
                   [](T& t, Placed&) {
                       EXPECT_EQ(t.hero->getDamageMin(), kHeroDamage);
                       engine::Sprite* effect = t.hero->getEffectSprite();
                       EXPECT_FALSE(effect->isVisible());
                       // The effect sprite belongs to the hero and outlives the skill, so a scale,
                       // an action or visibility left on it would show up in the next effect that
                       // uses it.
                       EXPECT_FLOAT_EQ(effect->getScale(), 1.0f);
                       EXPECT_EQ(effect->numberOfRunningActions(), 0u);
                   },
                   Point(300.0f, 300.0f), 1.0, Point(300.0f, 300.0f), boosted});

    // 4: half the total health, once, 0.1 s after the cast, for the enemies
    // whose boxes reach the 128-pixel square; parked after 2.7 s of
    // animation, the marks gone 0.1 s later.
    const Step unmarked = [](T&, Placed& p) {
        // Dead enemies are passed over, because the second cast kills the two in the area and only
        // a living enemy has to lose its mark.
        for (Enemy* enemy : p.enemies)
            if (enemy->getEnemyState() != kEnemyDead) {
                EXPECT_EQ(enemy->getEnemyDamageState(), 0);
            }
    };
    // The three animations last 6 x 0.15, 12 x 0.1 and 6 x 0.1 s, together 2.7 s. The 9 in the
    // record does not stretch this: the skill has to be over by 3.0 s.
    all.push_back({"half health", record(4, 0, 9, 2), Point(600.0f, 300.0f),
                   [](T& t, Placed& p) {
                       // The square reaches from 536 to 664. The boss at 660 has its centre
                       // inside, and the soldier at 680 is close to the edge but its box does not
                       // reach it.
                       p.enemies = {t.standing(1, Point(600.0f, 300.0f)), t.standing(1000, Point(660.0f, 300.0f)),
                                    t.standing(1, Point(680.0f, 300.0f))};
                   },
                   nothing, 2.5,
                   [](T&, Placed& p) {
                       // Half of the total: 60 becomes 30 and 900 becomes 450. Looking as late as
                       // 2.5 s also shows that the blow is not repeated while the animations run.
                       EXPECT_EQ(p.enemies[0]->getCurHp(), 30);
                       EXPECT_EQ(p.enemies[1]->getCurHp(), 450);
                       EXPECT_EQ(p.enemies[2]->getCurHp(), 60);
                       EXPECT_EQ(p.enemies[0]->getEnemyDamageState(), skill_04::kStruckState);
                       EXPECT_EQ(p.enemies[1]->getEnemyDamageState(), skill_04::kStruckState);
                       EXPECT_EQ(p.enemies[2]->getEnemyDamageState(), 0);
                   },
                   3.0, unmarked, skill_04::parkSpot(), 1.0, Point(600.0f, 300.0f),
                   [](T&, Placed& p) {
                       // The second cast strikes its area anew: half the total health again.
                       EXPECT_EQ(p.enemies[0]->getEnemyState(), kEnemyDead);
                       // The half is taken from the total, not from what is left: 900 - 450 - 450
                       // = 0. Half of the remainder would leave 225 and the boss alive.
                       EXPECT_EQ(p.enemies[1]->getEnemyState(), kEnemyDead);
                       EXPECT_EQ(p.enemies[2]->getCurHp(), 60);
                   }});

    // 5: the fireball flies 0.5 s from half a window right and a window up,
    // its smoke trail beside it, and strikes the centred boxes that reach the
    // square of twice its range around the drop point.
    all.push_back({"fireball", record(5, 25, 0, 2), Point(300.0f, 300.0f),
                   [](T& t, Placed& p) {
                       // Two soldiers only 7 pixels apart pin down the edge of the blast: the box
                       // at 430 still reaches it, the one at 437 does not.
                       p.enemies = {t.standing(1, Point(430.0f, 300.0f)), t.standing(1, Point(437.0f, 300.0f))};
                   },
                   [](T& t, Placed&) {
                       // The window is 960 x 640, so the start is 300 + 480 = 780 across and 300 +
                       // 640 = 940 up. The trail starts 13 pixels further right.
                       EXPECT_EQ(t.skill->getPosition(), Point(780.0f, 940.0f));
                       engine::Node* trail = t.layer->getChildByTag(skill_05::kTrailTag);
                       // A failed ASSERT in a lambda leaves only the lambda, which spares the two
                       // lines below a null trail. The test itself goes on with the case.
                       ASSERT_NE(trail, nullptr);
                       EXPECT_EQ(trail->getPosition(), Point(793.0f, 940.0f));
                       EXPECT_EQ(trail->getZOrder(), 320);
                   },
                   1.0,
                   [](T& t, Placed& p) {
                       // One blow of 25 from the record: 60 - 25 = 35. The look at 1.0 s falls
                       // into the explosion, which runs from 0.5 s for 18 x 0.1 s and so ends at
                       // about 2.3 s.
                       EXPECT_EQ(p.enemies[0]->getCurHp(), 35);
                       EXPECT_EQ(p.enemies[1]->getCurHp(), 60);
                       EXPECT_EQ(t.layer->getChildByTag(skill_05::kTrailTag), nullptr);
                       auto* fireball = static_cast<skill_05*>(t.skill);
                       EXPECT_TRUE(fireball->getExplosionSprite()->isVisible());
                       EXPECT_FALSE(fireball->getFlightSprite()->isVisible());
                   },
                   2.5,
                   [](T& t, Placed&) {
                       EXPECT_EQ(t.layer->getChildByTag(skill_05::kTrailTag), nullptr);
                       auto* fireball = static_cast<skill_05*>(t.skill);
                       EXPECT_FALSE(fireball->getExplosionSprite()->isVisible());
                       // The two sprites are back in their starting state, flight shown and
                       // explosion hidden, ready for another throw. This holds as well when the
                       // skill is taken off in mid-flight at 0.25 s.
                       EXPECT_TRUE(fireball->getFlightSprite()->isVisible());
                   },
                   skill_05::parkSpot(), 0.25, Point(300.0f, 300.0f),
                   [](T& t, Placed& p) {
                       // One fireball, one trail, one blow.
                       EXPECT_EQ(p.enemies[0]->getCurHp(), 35);
                       EXPECT_EQ(t.layer->getChildByTag(skill_05::kTrailTag), nullptr);
                   }});

    // 6: three fires at the points j - 2, j, j + 2 of the nearest road's
    // middle lane (j = 0 here: 0, 0 and 2), 2 a frame (120 / 60) in the area.
    all.push_back(
        {"fires", record(6, 120, 1, 2), Point(10.0f, 420.0f),
         [](T& t, Placed& p) {
             p.enemies = {t.standing(1000, Point(10.0f, 420.0f)), t.standing(1, Point(100.0f, 420.0f))};
         },
         [](T& t, Placed&) {
             // The index j - 2 = -2 is held at 0, so two fires share the first point. The lane's
             // points lie 200 pixels apart, which puts point 2 at x = 400.
             EXPECT_EQ(t.positionsOfClass("Fire"), (std::vector<Point>{Point(0, 420), Point(0, 420), Point(400, 420)}));
             std::vector<int> tags;
             for (engine::Node* fire : t.childrenOfClass("Fire")) {
                 tags.push_back(fire->getTag());
                 EXPECT_FLOAT_EQ(fire->getScale(), 1.3f);
                 EXPECT_EQ(fire->getZOrder(), 0);
             }
             // The tags follow the order of laying and differ from those of the knives, so traps
             // of the two skills can lie on one layer and still be told apart.
             EXPECT_EQ(tags, (std::vector<int>{26, 27, 28}));
             EXPECT_EQ(static_cast<skill_06*>(t.skill)->getLaidCount(), 3);
         },
         0.5,
         [](T&, Placed& p) {
             // Half a second is 30 frames at 2 each, 60 in all. Two fires on the same point do not
             // double it, as the damage goes by the skill's area and not by the number of fires.
             EXPECT_EQ(p.enemies[0]->getCurHp(), 900 - 2 * 30);
             EXPECT_EQ(p.enemies[1]->getCurHp(), 60);
         },
         1.2,
         [](T& t, Placed& p) {
             EXPECT_TRUE(t.childrenOfClass("Fire").empty());
             EXPECT_EQ(static_cast<skill_06*>(t.skill)->getLaidCount(), 0);
             EXPECT_FALSE(t.skill->isScheduled(schedule_selector(skill_06::Logic)));
             // The record's 1 s gives 60 frames, so 120 in a full run. A cut run stops earlier
             // with a smaller loss, which is why the number is checked only here.
             if (!p.cutShort) {
                 EXPECT_EQ(p.enemies[0]->getCurHp(), 900 - 2 * 60);
             }
         },
         Point(10.0f, 420.0f), 0.5, Point(800.0f, 420.0f),
         [](T& t, Placed& p) {
             // The first fires are gone; the new ones stand at the end of the lane.
             EXPECT_EQ(t.positionsOfClass("Fire"),
                       (std::vector<Point>{Point(400, 420), Point(800, 420), Point(800, 420)}));
             // The boss took 30 frames of the first cast and nothing after it. A first strike
             // still running beside the second would go on lowering this number.
             EXPECT_EQ(p.enemies[0]->getCurHp(), 900 - 2 * 30);
         }});

    // 7: three knives at j - 3, j, j + 3 of the nearest road's middle lane,
    // here road 2 (lane 5) at its last point, each set 4 pixels up and right.
    all.push_back({"knives", record(7, 60, 1, 2), Point(800.0f, 330.0f),
                   [](T& t, Placed& p) { p.enemies = {t.standing(1000, Point(800.0f, 320.0f), 5)}; },
                   [](T& t, Placed&) {
                       // The last point is 4, so the knives go to points 1, 4 and 7, and 7 is held
                       // at 4. Without the 4 pixel shift these are (420, 640) and twice (800,
                       // 320).
                       EXPECT_EQ(t.positionsOfClass("knife"),
                                 (std::vector<Point>{Point(424, 644), Point(804, 324), Point(804, 324)}));
                       std::vector<int> tags;
                       for (engine::Node* trap : t.childrenOfClass("knife")) {
                           tags.push_back(trap->getTag());
                           EXPECT_FLOAT_EQ(trap->getScale(), 1.0f);
                       }
                       EXPECT_EQ(tags, (std::vector<int>{10, 11, 12}));
                   },
                   0.5, [](T&, Placed& p) { EXPECT_EQ(p.enemies[0]->getCurHp(), 900 - 30); }, 1.2,
                   [](T& t, Placed& p) {
                       EXPECT_TRUE(t.childrenOfClass("knife").empty());
                       EXPECT_EQ(static_cast<skill_07*>(t.skill)->getLaidCount(), 0);
                       if (!p.cutShort) {
                           EXPECT_EQ(p.enemies[0]->getCurHp(), 900 - 60);
                       }
                   },
                   Point(800.0f, 330.0f), 0.5, Point(10.0f, 420.0f),
                   [](T& t, Placed&) {
                       // Here j is 0: -3 is held at 0 and 3 is the point at x = 600. Only three
                       // positions in the list also means that the first cast's knives are gone.
                       EXPECT_EQ(t.positionsOfClass("knife"),
                                 (std::vector<Point>{Point(4, 424), Point(4, 424), Point(604, 424)}));
                   }});

    // 8: the towers whose boxes reach the square deal 7 more per hit until
    // the end; a tower built after the cast gets nothing.
    all.push_back({"tower bonus", record(8, 7, 2, 2), Point(600.0f, 300.0f),
                   [](T& t, Placed& p) {
                       p.towers = {placeTower(t.layer, kTowerArrow, Point(600.0f, 300.0f)),
                                   placeTower(t.layer, kTowerArrow, Point(800.0f, 300.0f))};
                   },
                   [](T& t, Placed& p) {
                       EXPECT_TRUE(buffed(p.towers[0]));
                       EXPECT_FLOAT_EQ(p.towers[0]->getBuffSprite()->getScale(), 2.0f);
                       EXPECT_TRUE(plain(p.towers[1]));
                       // It stands only 10 pixels from the cast point, well inside the square, so
                       // nothing but its late building keeps it from the bonus. Cut runs have just
                       // the first two towers.
                       p.towers.push_back(placeTower(t.layer, kTowerArrow, Point(610.0f, 300.0f)));
                   },
                   1.0,
                   [](T& t, Placed& p) {
                       EXPECT_TRUE(buffed(p.towers[0]));
                       EXPECT_TRUE(plain(p.towers[1]));
                       EXPECT_TRUE(plain(p.towers[2]));
                       // Its picture played once.
                       EXPECT_FALSE(static_cast<skill_8*>(t.skill)->getEffectSprite()->isVisible());
                   },
                   2.1,
                   [](T&, Placed& p) {
                       // Loops over the list because its length differs: three towers in a plain
                       // run, two in a cut one.
                       for (Tower* tower : p.towers) EXPECT_TRUE(plain(tower));
                   },
                   Point(600.0f, 300.0f), 1.0, Point(800.0f, 300.0f),
                   [](T&, Placed& p) {
                       // The second cast is aimed at the other tower. The first must lose its
                       // bonus at that moment and not wait for the time of the first cast to pass.
                       EXPECT_TRUE(plain(p.towers[0]));
                       EXPECT_TRUE(buffed(p.towers[1]));
                   }});

    // 9: double money for the enemies in the area, from the cast until 1 s
    // after the 1.5 s opening; a kill inside pays twice its price.
    all.push_back({"double money", record(9, 0, 1, 2), Point(300.0f, 300.0f),
                   [](T& t, Placed& p) {
                       p.enemies = {t.standing(1, Point(300.0f, 300.0f)), t.standing(1, Point(320.0f, 300.0f)),
                                    t.standing(1, Point(500.0f, 300.0f))};
                   },
                   [](T&, Placed& p) {
                       EXPECT_TRUE(p.enemies[0]->getDoubleMoney());
                       EXPECT_FLOAT_EQ(p.enemies[0]->getMoneyFactor(), 2.0f);
                       EXPECT_TRUE(p.enemies[1]->getDoubleMoney());
                       EXPECT_FALSE(p.enemies[2]->getDoubleMoney());
                       // Far more than the soldier's 60 health, so it dies at once while the
                       // double price is on. The enemy is named as its own source of the damage.
                       p.enemies[0]->takeDamage(1000.0f, p.enemies[0], 0);
                   },
                   2.4,
                   [](T& t, Placed& p) {
                       EXPECT_EQ(p.enemies[0]->getEnemyState(), kEnemyDead);
                       // The price of a soldier is 5 and it is paid twice, so 10 above the money
                       // noted before the cast.
                       EXPECT_EQ(t.layer->getBattleData().money, p.money + 2 * 5);
                       EXPECT_TRUE(p.enemies[1]->getDoubleMoney());
                       EXPECT_FALSE(p.enemies[2]->getDoubleMoney());
                   },
                   3.5,
                   [](T&, Placed& p) {
                       // Goes through the battle's own enemy list, not the three of this case. The
                       // doubling ends at 1.5 + 1 = 2.5 s, and the closing animation of 6 x 0.15 s
                       // runs on to 3.4 s, just before this look at 3.5 s.
                       for (Enemy* enemy : enemies()) EXPECT_FALSE(enemy->getDoubleMoney());
                   },
                   skill_9::parkSpot(), 0.5, Point(500.0f, 300.0f),
                   [](T&, Placed& p) {
                       EXPECT_FALSE(p.enemies[1]->getDoubleMoney());
                       EXPECT_TRUE(p.enemies[2]->getDoubleMoney());
                   }});

    // 10: the hero's attack interval 30 % shorter for 2 s, the strike under
    // way played at 0.7.
    const Step quicker = [](T& t, Placed&) {
        // Stays 0.7 after a second cast too. Applied on top of the first it would be 0.49.
        EXPECT_FLOAT_EQ(t.hero->getActSpeed(), 0.7f);
        EXPECT_FLOAT_EQ(t.hero->getAttackSpeedControl()->getSpeed(), 0.7f);
        EXPECT_TRUE(t.hero->getEffectSprite()->isVisible());
    };
    // Gives the hero an attack under way before the cast. It repeats forever, so the tagged Speed
    // action is still there at each later look and can show both the change to 0.7 and the return
    // to 1.0.
    const Step striking = [](T& t, Placed&) {
        engine::Speed* strike =
            engine::Speed::create(engine::RepeatForever::create(engine::DelayTime::create(0.5f)), 1.0f);
        strike->setTag(HeroTD::kAttackAnimationTag);
        t.hero->getBody()->runAction(strike);
    };
    all.push_back({"hero speed", record(10, 0, 2, 2), Point(300.0f, 300.0f), striking, quicker, 1.9, quicker, 2.1,
                   [](T& t, Placed&) {
                       EXPECT_FLOAT_EQ(t.hero->getActSpeed(), 1.0f);
                       EXPECT_FLOAT_EQ(t.hero->getAttackSpeedControl()->getSpeed(), 1.0f);
                       engine::Sprite* effect = t.hero->getEffectSprite();
                       EXPECT_FALSE(effect->isVisible());
                       EXPECT_EQ(effect->numberOfRunningActions(), 0u);
                   },
                   Point(300.0f, 300.0f), 1.0, Point(300.0f, 300.0f), quicker});
    // The cases stand in the order of their ids, but the tests take the id from the record and do
    // not depend on that order.
    return all;
}

// The plain run of the table: cast, look, wait until `during`, look, wait until `over`, look. A
// failed ASSERT in the loop ends the whole test, and the cases behind it are not run.
TEST_F(SkillsOneToTenTest, EachSkillStrikesItsTargetsForItsTimeAndItsEndRestoresThem) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Placed placed = open(c);
        ASSERT_NE(skill, nullptr);
        const int id = static_cast<int>(c.record.ID);
        ASSERT_EQ(skill->getSkillId(), id);
        cast(c.at);
        // Asked right after the cast, before any frame has run, so the sound has to start within
        // the cast itself.
        EXPECT_EQ(plays(soundOf(id)), 1);
        c.atCast(*this, placed);
        seconds(c.during);
        c.whileOn(*this, placed);
        seconds(c.over - c.during);
        c.afterEnd(*this, placed);
        EXPECT_FALSE(skill->isEffectRunning());
        EXPECT_EQ(skill->getPosition(), c.rest);
        // Closes this case's battle and opens a new one by hand. The last SetUp of the loop is
        // paired with the TearDown that the framework calls after the test body.
        TearDown();
        SetUp();
    }
}

// Leaves atCast out, waits into the effect and casts again at recastAt. From there `during` and
// `over` count from the second cast, so an end still scheduled by the first one would come too
// early and fail `again`.
TEST_F(SkillsOneToTenTest, ASecondCastDuringTheEffectReplacesTheFirst) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Placed placed = open(c);
        ASSERT_NE(skill, nullptr);
        cast(c.at);
        seconds(c.recastAfter);
        cast(c.recastAt);
        // Two plays, one for each cast: a second cast during the effect is a full one with its own
        // sound.
        EXPECT_EQ(plays(soundOf(static_cast<int>(c.record.ID))), 2);
        placed.cutShort = true;
        seconds(c.during);
        c.again(*this, placed);
        seconds(c.over - c.during);
        c.afterEnd(*this, placed);
        EXPECT_FALSE(skill->isEffectRunning());
        TearDown();
        SetUp();
    }
}

// Takes the skill out of the battle in mid-effect. What it changed on enemies, towers and hero has
// to be undone by the removal, because its own end will no longer come.
TEST_F(SkillsOneToTenTest, ASkillTakenOffTheBattleDuringItsEffectRestoresWhatItChanged) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Placed placed = open(c);
        ASSERT_NE(skill, nullptr);
        cast(c.at);
        // recastAfter serves here as the moment of removal, and in the next test as the moment of
        // leaving. It must therefore fall inside the effect for those tests as well.
        seconds(c.recastAfter);
        // As a restart of the battle takes its skills away.
        engine::RefPtr<Skill> kept(skill);
        std::vector<Skill*>& skills = DataModel::getModel()->skills;
        // The model's list holds plain pointers, so the entry has to go before the skill can be
        // destroyed. Otherwise it would point to a deleted object.
        skills.erase(std::remove(skills.begin(), skills.end(), skill), skills.end());
        layer->removeChild(skill, true);
        // Checked before any further frame runs, so the removal has to stop the effect itself and
        // not leave that to a later update.
        EXPECT_FALSE(skill->isEffectRunning());
        EXPECT_EQ(skill->numberOfRunningActions(), 0u);
        placed.cutShort = true;
        seconds(c.over);
        // The steps still read t.skill, for instance its sprites. That is possible because `kept`
        // holds a reference after the layer has dropped its own.
        c.afterEnd(*this, placed);
        kept = nullptr;
        // Cleared along with the reference, as the object may now be gone. The frames that follow
        // would bring out a scheduled call or an action that still leads to it.
        skill = nullptr;
        seconds(0.5);
        TearDown();
        SetUp();
    }
}

// Leaves the battle while an effect is on. No afterEnd step runs, since the model no longer has a
// battle, skills or hero to look at.
TEST_F(SkillsOneToTenTest, TheBattleGoingDuringAnEffectLeavesNothingBehind) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Placed placed = open(c);
        ASSERT_NE(skill, nullptr);
        cast(c.at);
        seconds(c.recastAfter);
        leaveBattle();
        EXPECT_EQ(DataModel::getModel()->getBattle(), nullptr);
        EXPECT_TRUE(DataModel::getModel()->skills.empty());
        EXPECT_EQ(DataModel::getModel()->heroTD, nullptr);
        // Frames go on over what the battle left: the enemies the test holds.
        seconds(c.over);
        // The test's references keep these enemies alive beyond their layer, so the effect's
        // leftovers could still reach them. None of them may be running.
        for (const auto& enemy : held) EXPECT_FALSE(enemy->isRunning());
        TearDown();
        SetUp();
    }
}

// Covers both sides of the rule in one battle: first an enemy too near the start to be sent back,
// then the same enemy further along the lane.
TEST_F(SkillsOneToTenTest, SkillOneMarksOnlyAnEnemyThatWalksBackAndSendsItBackAgainOnceItWalksOn) {
    ASSERT_NE(openWithSkill(record(1, 0, 1, 2)), nullptr);
    straightLane(2, 420.0f);
    // On its first leg, from point 0: a walk back to point 1 would end at once.
    Enemy* enemy = walkingFrom(1, 2, 0);
    cast(Point(20.0f, 420.0f));
    seconds(10.0);
    // It was heading for point 1, and seven points back from there lies before the lane's start.
    // Neither the mark nor the 0.6 speed may stay on an enemy that does not walk back.
    EXPECT_FALSE(enemy->isSentBack());
    EXPECT_FLOAT_EQ(enemy->getSpeedFactor(), 1.0f);
    EXPECT_TRUE(walking(enemy));
    const int waypoint = enemy->getCurWaypoint();
    // Makes sure that seven points back is again a real point of the lane: from 9 it is 2.
    ASSERT_GT(waypoint, 8);

    cast(enemy->getPosition());
    // Long enough for the opening of 10 frames at 1/60 s, about 0.17 s, and for the loop that then
    // sends the enemy back.
    seconds(0.3);
    EXPECT_TRUE(enemy->isSentBack());
    // Seven points back from the one it walked to when the loop began.
    EXPECT_GE(enemy->getTurnBackTarget(), waypoint - Enemy::kTurnBackPoints);
    // The enemy may reach one more point during the opening, so two targets are right: with
    // waypoint 9 noted above, 2 or 3.
    EXPECT_LE(enemy->getTurnBackTarget(), waypoint + 1 - Enemy::kTurnBackPoints);
}

TEST_F(SkillsOneToTenTest, TheWhirlpoolThrowsOnlyOnASuccessfulDraw) {
    // The fifth argument of 0 makes each draw fail. Spot and cast point are those of the soldier
    // in the table's whirlpool case, who does get thrown.
    ASSERT_NE(openWithSkill(record(2, 0, 3, 2, 0)), nullptr);
    Enemy* enemy = standing(1, Point(450.0f, 420.0f));
    cast(Point(500.0f, 480.0f));
    // Covers the 3 s of the record, and with it several of the runs that come every 0.6 s.
    seconds(3.5);
    EXPECT_FALSE(enemy->isFlung());
    EXPECT_EQ(enemy->getPosition(), Point(450.0f, 420.0f));
    EXPECT_EQ(skill->getPosition(), skill_02::parkSpot());
}

// The hero is missing only during the cast and is back before the first frame, so the skill's end
// does find one. Undoing a bonus that was never given would leave the interval or the damage
// wrong.
TEST_F(SkillsOneToTenTest, SkillTenCastWithoutAHeroLeavesTheHerosIntervalAlone) {
    // Skill 3 likewise leaves the hero's damage alone.
    for (long long id : {10LL, 3LL}) {
        SCOPED_TRACE(id);
        ASSERT_NE(openWithSkill(record(id, 0, 1, 2)), nullptr);
        DataModel::getModel()->heroTD = nullptr;
        cast(Point(300.0f, 300.0f));
        DataModel::getModel()->heroTD = hero;
        seconds(3.5);
        EXPECT_FLOAT_EQ(hero->getActSpeed(), 1.0f);
        EXPECT_EQ(hero->getDamageMin(), kHeroDamage);
        EXPECT_FALSE(hero->getEffectSprite()->isVisible());
        TearDown();
        SetUp();
    }
}

// The damage comes from the skill's area and not from the laid nodes, so a cast without a road to
// lay them on must still hurt the boss and end on time.
TEST_F(SkillsOneToTenTest, TrapsOnABattleWithoutLanesLayNothingAndStillStrike) {
    for (long long id : {6LL, 7LL}) {
        SCOPED_TRACE(id);
        ASSERT_NE(openWithSkill(record(id, 120, 1, 2)), nullptr);
        Enemy* enemy = standing(1000, Point(300.0f, 300.0f));
        ASSERT_NE(enemy, nullptr);
        // Emptied after the enemy is placed and before the cast, so the cast is the first to meet
        // a battle without lanes.
        DataModel::getModel()->lanes.clear();
        cast(Point(300.0f, 300.0f));
        EXPECT_TRUE(childrenOfClass("Fire").empty());
        EXPECT_TRUE(childrenOfClass("knife").empty());
        seconds(0.5);
        // 2 a frame: 120 a second.
        EXPECT_EQ(enemy->getCurHp(), 900 - 30 * 2);
        seconds(1.0);
        EXPECT_FALSE(skill->isEffectRunning());
        TearDown();
        SetUp();
    }
}

// Each row makes a skill of its own, looks its animation up in the cache and then destroys the
// skill.
TEST_F(SkillsOneToTenTest, EachSkillRegistersItsAnimationsAndTakesThemAwayWhenDestroyed) {
    // The sheets hold a frame beyond some highest frames (knife11) and a
    // gap in the fires (no GeAnGuanHuo_5).
    struct Row {
        long long id;
        const char* name;
        // The exact number of frames. Skill 9 shows how the rows fit together: one numbered series
        // is split into 1 to 10, 11 to 24 and 25 to 30, so 10, 14 and 6 frames.
        size_t frames;
        // Seconds each frame stays. Multiplied by the count it gives the times the table of cases
        // relies on, such as 10 x 0.15 = 1.5 s for the opening of skill 3.
        float delay;
        const char* first;
    };
    const Row rows[] = {
        {1, "mantianguohai_s", 10, 1.0f / 60.0f, "ManTianGuoHai_s_001.png"},
        {1, "mantianguohai_r", 18, 0.15f, "ManTianGuoHai_r_001.png"},
        {1, "mantianguohai_e", 10, 1.0f / 30.0f, "ManTianGuoHai_e_001.png"},
        {2, "XuanWo", 5, 0.15f, "XuanWo_1.png"},
        {3, "jiedaosharen_s", 10, 0.15f, "JieDaoShaRen_s_001.png"},
        {3, "jiedaosharen_r", 11, 0.15f, "JieDaoShaRen_r_001.png"},
        {4, "yiyidailao_s", 6, 0.15f, "YiYiDaiLao_s_001.png"},
        {4, "yiyidailao_r", 12, 0.1f, "YiYiDaiLao_r_001.png"},
        {4, "yiyidailao_e", 6, 0.1f, "YiYiDaiLao_e_001.png"},
        {5, "Flight", 4, 0.15f, "ChenHuoDaJie_s_001.png"},
        {5, "Explode", 18, 0.1f, "ChenHuoDaJie_r_001.png"},
        {6, "Fire_s", 4, 0.15f, "GeAnGuanHuo_1.png"},
        {7, "knife_s", 10, 0.15f, "knife1.png"},
        {8, "lidaitaojiang_s", 11, 1.0f / 30.0f, "LiDaiTaoJiang_s_001.png"},
        {8, "lidaitaojiang_r", 12, 0.15f, "LiDaiTaoJiang_r_001.png"},
        {9, "shenShouQianYang_s", 10, 0.15f, "shenShouQianYang_1.png"},
        {9, "shenShouQianYang_ing", 14, 0.15f, "shenShouQianYang_11.png"},
        {9, "shenShouQianYang_e", 6, 0.15f, "shenShouQianYang_25.png"},
        {10, "jieshihuanhun_s", 12, 0.15f, "JieShiHuanHun_r_001.png"},
    };
    ASSERT_NE(openWithSkill(record(1, 0, 1, 2)), nullptr);
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the name first, so that the entry found below was put there by the skill made in
        // this row and not by the skill of the open battle or an earlier row.
        cache->removeAnimationByName(row.name);
        engine::RefPtr<Skill> made(Skill::SkillWithSkillType(record(row.id, 0, 1, 2)));
        ASSERT_NE(made.get(), nullptr);
        const engine::Animation* animation = cache->animationByName(row.name);
        ASSERT_NE(animation, nullptr);
        ASSERT_EQ(animation->getFrames().size(), row.frames);
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), row.delay);
        // Compares the frame objects, not names: the animation has to use the very frame the
        // sprite frame cache holds.
        EXPECT_EQ(animation->getFrames().front().get(), frames->getSpriteFrameByName(row.first));
        made = nullptr;
        // One more frame goes by before the cache is asked, since the reference dropped above need
        // not have been the last one.
        frame();
        EXPECT_EQ(cache->animationByName(row.name), nullptr);
    }
}

// The effect sprites of skills 4 and 9 are scaled to 128 divided by the picture's width. A sprite
// without a picture has no width to divide by, so its scale must stay at 1.
TEST_F(SkillsOneToTenTest, SkillsWithoutTheirPicturesScaleNothingAndStillEnd) {
    ASSERT_NE(openWithSkill(record(1, 0, 1, 2)), nullptr);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<std::string> paths = files->getSearchPaths();
    // Only the two creations below run with this path, under which their pictures are not found.
    // The old paths are put back before anything is asserted, so a failure cannot leave them
    // changed.
    files->setSearchPaths({"maps/"});
    Skill* halves = Skill::SkillWithSkillType(record(4, 0, 1, 2));
    Skill* doubles = Skill::SkillWithSkillType(record(9, 0, 1, 2));
    files->setSearchPaths(paths);
    ASSERT_NE(halves, nullptr);
    ASSERT_NE(doubles, nullptr);
    const engine::Sprite* halvesSprite = static_cast<skill_04*>(halves)->getEffectSprite();
    const engine::Sprite* doublesSprite = static_cast<skill_9*>(doubles)->getEffectSprite();
    EXPECT_FLOAT_EQ(halvesSprite->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(doublesSprite->getScale(), 1.0f);

    // Their animations have no frames: each cast runs through to its end at once.
    Enemy* enemy = standing(1, Point(300.0f, 300.0f));
    layer->addChild(halves, 1, GameLayer::kSkillTag);
    layer->addChild(doubles, 1, GameLayer::kSkillTag);
    halves->fireSkillTo(Point(300.0f, 300.0f));
    doubles->fireSkillTo(Point(300.0f, 300.0f));
    // Past the blow of skill 4, which comes 0.1 s after the cast. Skill 9 is in its 1 s of double
    // money by now, since an opening without frames takes no time.
    seconds(0.15);
    EXPECT_EQ(enemy->getCurHp(), 30);
    EXPECT_TRUE(enemy->getDoubleMoney());
    seconds(1.5);
    EXPECT_EQ(halves->getPosition(), skill_04::parkSpot());
    EXPECT_EQ(doubles->getPosition(), skill_9::parkSpot());
    EXPECT_FALSE(enemy->getDoubleMoney());
    EXPECT_EQ(enemy->getEnemyDamageState(), 0);
}

// With a content scale factor of 0.5, each scale has to be half of its usual value: 1.3 for a fire
// becomes 0.65 and 2.0 for a tower's bonus sprite becomes 1.0.
TEST_F(SkillsOneToTenTest, OnTheSmallWindowEveryScaleASkillSetsIsHalved) {
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(480.0f, 320.0f));
    director->setDesignResolutionSize(960.0f, 640.0f, engine::ResolutionPolicy::ExactFit);
    // Set before the battle opens and before any skill is made, because the skills' sprites get
    // their scales when they are created.
    director->setContentScaleFactor(0.5f);
    ASSERT_NE(openWithSkill(record(3, 0, 1, 2)), nullptr);
    // Puts each new skill on the layer, which then holds it, so the plain pointers below stay
    // usable as long as the battle is open.
    auto made = [this](long long id) {
        Skill* made = Skill::SkillWithSkillType(record(id, 120, 1, 2));
        layer->addChild(made, 1, GameLayer::kSkillTag);
        return made;
    };
    auto* sendBack = static_cast<skill_01*>(made(1));
    auto* whirlpool = static_cast<skill_02*>(made(2));
    auto* halves = static_cast<skill_04*>(made(4));
    auto* fireball = static_cast<skill_05*>(made(5));
    auto* doubles = static_cast<skill_9*>(made(9));
    EXPECT_FLOAT_EQ(sendBack->getEffectSprite()->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(whirlpool->getEffectSprite()->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(fireball->getFlightSprite()->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(fireball->getExplosionSprite()->getScale(), 1.5f);
    const float width = halves->getEffectSprite()->getContentSize().width;
    // Guards the division below. Without a picture the expected scale would be infinite and the
    // comparison would say nothing.
    ASSERT_GT(width, 0.0f);
    EXPECT_FLOAT_EQ(halves->getEffectSprite()->getScale(), 0.5f * 128.0f / width);
    EXPECT_FLOAT_EQ(doubles->getEffectSprite()->getScale(), 0.5f * 128.0f / width);

    made(6)->fireSkillTo(Point(10.0f, 420.0f));
    made(7)->fireSkillTo(Point(10.0f, 420.0f));
    for (engine::Node* fire : childrenOfClass("Fire")) EXPECT_FLOAT_EQ(fire->getScale(), 0.65f);
    for (engine::Node* trap : childrenOfClass("knife")) EXPECT_FLOAT_EQ(trap->getScale(), 0.5f);
    // Three of each. The two loops above would pass without a single check if nothing had been
    // laid, and this count rules that out.
    EXPECT_EQ(childrenOfClass("Fire").size() + childrenOfClass("knife").size(), 6u);

    Tower* tower = placeTower(layer, kTowerArrow, Point(600.0f, 300.0f));
    made(8)->fireSkillTo(Point(600.0f, 300.0f));
    EXPECT_FLOAT_EQ(tower->getBuffSprite()->getScale(), 1.0f);
    cast(Point(300.0f, 300.0f));
    // While the effect is on, the hero's sprite has a scale of its own. At the end, 1.5 + 1 = 2.5
    // s after the cast, it goes back to the plain scale, which is 0.5 on this window and 1.0 in
    // the table's case.
    EXPECT_FLOAT_EQ(hero->getEffectSprite()->getScale(), 0.6f);
    seconds(3.0);
    EXPECT_FLOAT_EQ(hero->getEffectSprite()->getScale(), 0.5f);
}

}  // namespace
}  // namespace battletest
