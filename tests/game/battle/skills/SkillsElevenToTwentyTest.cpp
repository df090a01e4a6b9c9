/*
 * Tests skills 11 to 20 in a loaded battle, mostly by comparing a line of text that describes the
 * battle at chosen seconds after a cast. play() runs a Row: it adds the skill, places enemies,
 * casts, and at each Step advances the time, acts if asked and compares state() with the expected
 * text. Further tests cast again during an effect, replace the scene in the middle of one, or kill
 * enemies while a skill works on them. The rows share one battle, so each loop clears skills and
 * enemies before the next row. enemiesHeld keeps the enemies alive for checks after they have left
 * the battle, and its order is the order of the values in the text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "game/battle/hero/HeroTD.h"
#include "game/battle/skills/SkillActions.h"
#include "game/battle/skills/skill_11.h"
#include "game/battle/skills/skill_12.h"
#include "game/battle/skills/skill_13.h"
#include "game/battle/skills/skill_16.h"
#include "game/battle/skills/skill_17.h"
#include "game/battle/skills/skill_18.h"
#include "game/battle/skills/skill_20.h"
#include "tests/game/battle/skills/StratagemBattleFixture.h"

namespace skillstest {
namespace {

// What a step of a timeline looks at.
enum Field : unsigned {
    // Each value is a bit of its own, so a step can combine the fields it wants with |.
    kHp = 1,
    kHeld = 2,
    kWalk = 4,
    kSpeed = 8,
    kX = 16,
    kCastle = 32,
    kMarkers = 64,
    kHearts = 128,
    kSkill = 256,
};

class StratagemSkillsTest : public StratagemBattleTest {
protected:
    // Steps have to be listed in rising time. One with an empty text acts without a look, such as
    // the step that sends in a second walker at 0.5 s.
    struct Step {
        double at;  // seconds after the cast
        unsigned fields;
        std::string expect;
        std::function<void()> act = nullptr;  // run at `at`, before the look
    };
    // place may be null, as for skills 18 and 19, whose rows need no enemies at the start.
    struct Row {
        const char* name;
        gk_data::_class_Skill record;
        Point castAt;
        std::function<void()> place;
        std::vector<Step> steps;
    };

    // The enemies put on the battle so far, in order, and the battle around them.
    std::string state(const Skill* skill, unsigned fields) const {
        // The parts come out in the fixed order of the checks below, however the flags were
        // combined. kX | kWalk still gives "walk 0 0 | x 600 600".
        std::string out;
        auto part = [&out](const std::string& text) { out += (out.empty() ? "" : " | ") + text; };
        auto each = [this](const char* name, const std::function<std::string(const Enemy*)>& value) {
            std::string text = name;
            // An enemy placed halfway through a row is appended, so its value comes last, as in
            // "hp 45 45 60 45".
            for (const auto& enemy : enemiesHeld) text += " " + value(enemy.get());
            return text;
        };
        char buffer[64];
        if (fields & kHp) part(each("hp", [](const Enemy* e) { return std::to_string(e->getCurHp()); }));
        if (fields & kHeld) part(each("held", [](const Enemy* e) { return std::to_string(e->isHeld()); }));
        if (fields & kWalk) part(each("walk", [](const Enemy* e) { return std::to_string(walks(e)); }));
        if (fields & kSpeed)
            part(each("speed", [&buffer](const Enemy* e) {
                // %g drops trailing zeros, so a full speed reads "1" and a slowed one "0.4".
                std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(e->getSpeedFactor()));
                return std::string(buffer);
            }));
        // Positions are rounded to tens, so a shift of a frame or two rarely changes the text:
        // 83.2 reads as 80.
        if (fields & kX)
            part(each("x", [](const Enemy* e) { return std::to_string(10 * std::lround(e->getPositionX() / 10.0f)); }));
        // Health is given as the change since the cast, so the text does not depend on the
        // castle's starting health.
        if (fields & kCastle)
            part("castle " + std::to_string(battle->getBattleData().health - startHealth) + " safe " +
                 std::to_string(battle->getIsVisibleCastle()));
        // The markers of skills 11, 16 and 20 are added up, since a row casts just one skill.
        // Skill 12's smoke has its own tag and is not counted here.
        if (fields & kMarkers)
            part("markers " + std::to_string(markers(skill_11::kMarkerTag) + markers(skill_16::kMarkerTag) +
                                             markers(skill_20::kMarkerTag)));
        if (fields & kHearts) part("hearts " + std::to_string(pictures("xin.png")));
        if (fields & kSkill)
            part("skill " + std::to_string(std::lround(skill->getPositionX())) + "," +
                 std::to_string(std::lround(skill->getPositionY())) + (skill->isEffectRunning() ? " on" : " off"));
        return out;
    }

    // Step times count from the cast, so only the difference is run: looks at 0.1 and 0.4 run 0.1
    // s and then 0.3 s.
    void play(const Row& row) {
        SCOPED_TRACE(row.name);
        Skill* skill = addSkill(row.record);
        ASSERT_NE(skill, nullptr);
        if (row.place) row.place();
        // Read before the cast, because state() reports the castle's health relative to it.
        startHealth = battle->getBattleData().health;
        skill->fireSkillTo(row.castAt);
        double now = 0.0;
        for (const Step& step : row.steps) {
            runFor(step.at - now);
            now = step.at;
            if (step.act) step.act();
            if (step.expect.empty()) continue;
            EXPECT_EQ(state(skill, step.fields), step.expect) << "at " << step.at << " s";
        }
    }

    // The battle as every skill leaves it once its effect is over.
    void expectNothingLeft() {
        // Covers what an effect may leave on the layer and on the units: markers, smoke, hearts,
        // the castle's protection, and holds and slows on enemies.
        EXPECT_EQ(markers(skill_11::kMarkerTag) + markers(skill_16::kMarkerTag) + markers(skill_20::kMarkerTag), 0);
        EXPECT_EQ(markers(skill_12::kSmokeTag), 0);
        EXPECT_EQ(pictures("xin.png"), 0);
        EXPECT_FALSE(battle->getIsVisibleCastle());
        for (const auto& enemy : enemiesHeld) {
            EXPECT_FALSE(enemy->isHeld());
            // A dead enemy may keep the speed it died with, so its factor is not checked.
            if (enemy->getEnemyState() == kEnemyDead) continue;
            EXPECT_FLOAT_EQ(enemy->getSpeedFactor(), 1.0f);
        }
    }

    int startHealth = 0;

    // Range 3 (a square of 192), one second, 20 % or 20 attack, two hearts.
    static gk_data::_class_Skill castRecord(long long id) { return record(id, 20, 3, 1, 20, 2); }

    // Lets an enemy arrive at the castle without the walk. standing() has put it last in
    // enemiesHeld, and pop_back() takes it out again so that it does not show up in later texts.
    void reachCastle() {
        Enemy* enemy = standing(kSoldier, SkillActions::castleSpot());
        ASSERT_NE(enemy, nullptr);
        enemy->die(nullptr, Enemy::kReachedCastle);
        enemiesHeld.pop_back();
    }
};

TEST_F(StratagemSkillsTest, EachSkillHitsForItsTimeAndRestoresAtItsEnd) {
    const unsigned hpSkill = kHp | kSkill;
    const std::vector<Row> rows = {
        {"11 puts the enemies in the square back at their path's point 1 while it lasts",
         record(11, 0, 2, 2),
         Point(600, 460),
         [this] {
             // Range 2 spans y 396 to 524 around the cast point, so this soldier is inside. Back
             // on its path it walks 64 pixels a second: the 1.7 s between the last two looks add
             // about 109, from 210 to 320 after rounding.
             standing(kSoldier, Point(600, 440));
             standing(kSoldier, Point(600, 540));  // above the square
         },
         {{0.1, kX | kWalk | kMarkers | kSkill, "walk 0 0 | x 600 600 | markers 2 | skill 600,460 on"},
          {0.4, kX | kWalk | kMarkers | kSkill, "walk 1 0 | x 210 600 | markers 2 | skill 600,460 on"},
          {2.1, kX | kWalk | kMarkers | kSkill, "walk 1 0 | x 320 600 | markers 0 | skill 1500,960 off"}}},
        {"12 strikes once the enemies whose box holds the point, by 33 % of their health",
         record(12, 0, 1, 0, 33),
         Point(600, 445),
         [this] {
             // A third of the health is cut to a whole number: 33 % of 60 is 19.8, so 19 goes and
             // 41 stays. The boss loses 297 of 900. The second soldier's box does not reach x 600.
             standing(kSoldier, Point(600, 440));
             standing(kSoldier, Point(620, 440));  // beside the point
             standing(kBoss, Point(601, 435));
         },
         {{0.05, kHp, "hp 60 60 900"},
          {0.2, hpSkill, "hp 41 60 603 | skill 600,445 off"},
          {4.2, hpSkill, "hp 41 60 603 | skill 1000,700 off"}}},
        {"13 explodes on the square when an enemy comes within 57.6 pixels",
         record(13, 20, 3, 0),
         Point(300, 440),
         [this] {
             // At 64 pixels a second from x 0 the walker is 57.6 away at x 242.4, after about 3.8
             // s, which lies between the first two looks. The blast then covers the whole square,
             // y 344 to 536, and so takes the soldier at 530 too.
             walking(kSoldier, 1);
             standing(kSoldier, Point(300, 530));  // in the square, 90 away
             standing(kSoldier, Point(300, 640));
         },
         {{3.7, hpSkill, "hp 60 60 60 | skill 300,440 off"},
          {3.9, hpSkill, "hp 40 40 60 | skill 300,440 off"},
          {4.9, hpSkill, "hp 40 40 60 | skill 1500,960 off"}}},
        {"14 strikes the square for 450 every 0.5 s while its 3.3 s play",
         record(14, 50, 2, 0),
         Point(600, 460),
         [this] {
             // Six strikes take 2700, more than a boss's 900, so its health is raised to keep it
             // alive through the row. 10000 - 450 = 9550 shows the first strike and 10000 - 6 *
             // 450 = 7300 the last.
             Enemy* big = standing(kBoss, Point(600, 460));
             big->setTotalHp(10000);
             big->setCurHp(10000);
             standing(kSoldier, Point(700, 460));
         },
         {{0.4, kHp, "hp 10000 60"},
          {0.6, hpSkill, "hp 9550 60 | skill 600,460 off"},
          {3.2, hpSkill, "hp 7300 60 | skill 600,460 off"},
          {4.0, hpSkill, "hp 7300 60 | skill 1500,960 off"}}},
        {"15 holds walkers on their first leg, one caught while it closes, and lets all go together",
         record(15, 0, 2, 1),
         Point(150, 390),
         [this] { walking(kSoldier, 1); },
         {{0.5, 0, "", [this] { walking(kSoldier, 2); }},
          {1.3, kHeld | kWalk | kX | kSkill, "held 0 0 | walk 1 1 | x 80 50 | skill 150,390 on"},
          {1.9, kHeld | kWalk | kX | kSkill, "held 1 1 | walk 0 0 | x 90 80 | skill 150,390 on"},
          {2.3, kHeld | kWalk | kX | kSkill, "held 0 0 | walk 1 1 | x 110 110 | skill 1500,960 off"}}},
        {"16 slows every enemy to 40 % while it lasts; the last slow runs out after it",
         record(16, 0, 1, 1, 40),
         Point(500, 500),
         [this] {
             // Neither enemy stands near the cast point, and with range 1 the square would reach
             // just 32 pixels to each side. The slow has to find both all the same.
             walking(kSoldier, 1);
             standing(kSoldier, Point(600, 460));
         },
         {{0.2, kSpeed | kMarkers | kSkill, "speed 1 1 | markers 1 | skill 500,500 on"},
          {0.5, kSpeed | kMarkers | kSkill, "speed 0.4 0.4 | markers 1 | skill 500,500 on"},
          {1.2, kSpeed | kMarkers | kSkill, "speed 0.4 0.4 | markers 0 | skill 500,500 off"},
          {1.5, kSpeed | kMarkers | kSkill, "speed 1 1 | markers 0 | skill 500,500 off"}}},
        {"17 strikes each enemy in the square once, a late one too",
         record(17, 15, 2, 1),
         Point(600, 460),
         [this] {
             // Each strike takes the attack of 15, so 60 becomes 45 and stays there. The soldier
             // added at 0.5 s is struck before the look at 0.9 s.
             standing(kSoldier, Point(600, 440));
             standing(kSoldier, Point(620, 470));
             standing(kSoldier, Point(800, 460));  // outside
         },
         {{0.3, hpSkill, "hp 45 45 60 | skill 600,460 on"},
          {0.5, 0, "", [this] { standing(kSoldier, Point(590, 480)); }},
          {0.9, hpSkill, "hp 45 45 60 45 | skill 600,460 on"},
          {1.1, hpSkill, "hp 45 45 60 45 | skill 1500,960 off"}}},
        {"18 sends 5 hearts from the castle when its animation ends; each adds one health",
         record(18, 0, 0, 0, 0, 5),
         Point(300, 300),
         nullptr,
         {{0.1, kCastle | kHearts | kSkill, "castle 0 safe 0 | hearts 0 | skill 880,320 on"},
          {3.0, kCastle | kHearts | kSkill, "castle 0 safe 0 | hearts 5 | skill 880,320 off"},
          {7.0, kCastle | kHearts | kSkill, "castle 5 safe 0 | hearts 0 | skill 880,320 off"}}},
        {"19 keeps the castle from harm while it lasts",
         record(19, 0, 0, 2),
         Point(300, 300),
         nullptr,
         {{0.1, kCastle | kSkill, "castle 0 safe 1 | skill 880,320 on"},
          {1.0, kCastle | kSkill, "castle 0 safe 1 | skill 880,320 on", [this] { reachCastle(); }},
          {2.1, kCastle | kSkill, "castle 0 safe 0 | skill 2000,1500 off"},
          {2.2, kCastle | kSkill, "castle -1 safe 0 | skill 2000,1500 off", [this] { reachCastle(); }}}},
        {"20 takes 10 % of every enemy's health once after 0.35 s; its markers go after 5 s",
         record(20, 0, 0, 0, 10),
         Point(500, 500),
         [this] {
             // Three different totals show that the loss is a share and not a fixed amount: 6 of
             // 60, 90 of 900 and 4 of 40.
             standing(kSoldier, Point(600, 440));
             standing(kBoss, Point(650, 460));
             standing(kRider, Point(700, 480));
         },
         {{0.3, kHp | kMarkers | kSkill, "hp 60 900 40 | markers 1 | skill 500,500 on"},
          {0.4, kHp | kMarkers | kSkill, "hp 54 810 36 | markers 1 | skill 500,500 on"},
          {4.9, kHp | kMarkers | kSkill, "hp 54 810 36 | markers 1 | skill 500,500 on"},
          {5.1, kHp | kMarkers | kSkill, "hp 54 810 36 | markers 0 | skill 500,500 off"}}},
    };
    for (const Row& row : rows) {
        play(row);
        expectNothingLeft();
        // The next row starts on a clear battle.
        for (Skill* skill : DataModel::getModel()->skills) skill->removeFromParentAndCleanup(true);
        // The model's list is emptied by hand together with the removal, so the next row starts
        // without this skill in it.
        DataModel::getModel()->skills.clear();
        for (const auto& enemy : enemiesHeld) {
            // Holds are lifted before the enemies are killed, and the dead are skipped so that
            // none dies twice.
            enemy->setHeld(false);
            if (enemy->getEnemyState() != kEnemyDead) enemy->die(nullptr, Enemy::kKilled);
        }
        enemiesHeld.clear();
        frame();
    }
}

// Parking spot of each skill once its effect is over; the cast point for the
// skills that stay where they were cast, the castle for skill 18.
struct Over {
    long long id;
    Point at;
};
// Parking spots have positive coordinates, so a negative x can stand for "stays at the cast
// point". The y beside it is not read.
constexpr float kCastPoint = -1.0f;
const Over kOver[] = {
    {11, Point(1500, 960)},  {12, Point(1000, 700)},     {13, Point(kCastPoint, 0)}, {14, Point(1500, 960)},
    {15, Point(1500, 960)},  {16, Point(kCastPoint, 0)}, {17, Point(1500, 960)},     {18, Point(880, 320)},
    {19, Point(2000, 1500)}, {20, Point(kCastPoint, 0)},
};

TEST_F(StratagemSkillsTest, ACastDuringTheEffectEndsTheFirstAndLeavesTheBattleAsMeant) {
    const Point first(600, 460);
    const Point second(250, 620);
    for (const Over& over : kOver) {
        SCOPED_TRACE(over.id);
        Skill* skill = addSkill(castRecord(over.id));
        ASSERT_NE(skill, nullptr);
        Enemy* walker = walking(kSoldier, 1);
        // Inside both squares, out of the mine's reach.
        Enemy* nearFirst = standing(kBoss, first + Point(0, 70));
        // 70 pixels lies between the mine's reach of 57.6 and the square's half width of 96.
        Enemy* nearSecond = standing(kBoss, second + Point(0, 70));
        // Each cast of skill 18 sends two hearts, so both casts together add 4 health. The other
        // skills add none.
        const int health = battle->getBattleData().health;

        skill->fireSkillTo(first);
        runFor(0.5);
        // Without this the second cast would be ignored. The first effect lasts 1 s and is half
        // over at this point.
        skill->setIsCD(false);  // the HUD's cooldown has run
        skill->fireSkillTo(second);
        runFor(7.5);

        expectNothingLeft();
        EXPECT_FALSE(skill->isEffectRunning());
        EXPECT_EQ(skill->getPosition(), over.at.x == kCastPoint ? second : over.at);
        EXPECT_EQ(walker->getEnemyState(), kEnemyAlive);
        EXPECT_TRUE(walks(walker));
        // Hearts of both casts arrived.
        EXPECT_EQ(battle->getBattleData().health - health, over.id == 18 ? 4 : 0);
        // Each boss stands in just one of the two squares and is struck once for 20. The first is
        // struck within the half second before the new cast.
        if (over.id == 17) {
            EXPECT_EQ(nearFirst->getCurHp(), 900 - 20);
            EXPECT_EQ(nearSecond->getCurHp(), 900 - 20);
        }
        // Both casts take the share from the total health, not from what is left: 900 - 180 - 180
        // = 540, where a share of the rest would leave 576.
        if (over.id == 20) {
            EXPECT_EQ(nearFirst->getCurHp(), 900 - 2 * 180);
            EXPECT_EQ(walker->getCurHp(), 60 - 2 * 12);
        }
        // No enemy came within the mine's reach, so it still waits at its second spot when the
        // time is up.
        if (over.id == 13) {
            EXPECT_TRUE(static_cast<skill_13*>(skill)->isArmed());
        }

        skill->removeFromParentAndCleanup(true);
        DataModel::getModel()->skills.clear();
        for (const auto& enemy : enemiesHeld)
            if (enemy->getEnemyState() != kEnemyDead) enemy->die(nullptr, Enemy::kKilled);
        enemiesHeld.clear();
        frame();
    }
}

TEST_F(StratagemSkillsTest, ABattleEndingDuringTheEffectLeavesEveryUnitAsMeant) {
    // Read once for all rows, so each newly opened battle has to start with the same health.
    const int health = battle->getBattleData().health;
    for (const Over& over : kOver) {
        SCOPED_TRACE(over.id);
        // These references keep the layer, the skill and the hero alive after the scene has let
        // them go, so their state can still be read.
        engine::RefPtr<GameLayer> layer(battle);
        engine::RefPtr<Skill> skill(addSkill(castRecord(over.id)));
        ASSERT_NE(skill.get(), nullptr);
        Enemy* walker = walking(kSoldier, 1);
        standing(kBoss, Point(600, 530));
        engine::RefPtr<HeroTD> hero(battle->getHero());
        skill->fireSkillTo(Point(600, 460));
        // Skill 18's hearts are in flight after 3 s; the others are in the middle of their effect.
        runFor(over.id == 18 ? 3.0 : 0.5);
        // Read before the scene goes, so that the later check can tell that skill 19 did protect
        // the castle and that its end lifted the protection.
        const bool castleWasSafe = battle->getIsVisibleCastle();
        // Skills 12, 13, 14 and 18 report no running effect at this moment. Skill 18's ended with
        // its animation, while its hearts still fly.
        const bool timed = over.id == 11 || (over.id >= 15 && over.id <= 17) || over.id == 19 || over.id == 20;
        EXPECT_EQ(skill->isEffectRunning(), timed);
        if (over.id == 18) {
            EXPECT_GT(pictures("xin.png"), 0);
        }

        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        frames(3);
        EXPECT_FALSE(skill->isRunning());
        EXPECT_FALSE(skill->isEffectRunning());
        EXPECT_FALSE(battle->getIsVisibleCastle());
        EXPECT_EQ(castleWasSafe, over.id == 19);
        // Hearts still in flight when the battle goes must not add their health any more.
        EXPECT_EQ(battle->getBattleData().health, health);
        EXPECT_EQ(markers(skill_11::kMarkerTag) + markers(skill_16::kMarkerTag) + markers(skill_20::kMarkerTag), 0);
        for (const auto& enemy : enemiesHeld) {
            EXPECT_FALSE(enemy->isHeld());
            EXPECT_FALSE(enemy->isRunning());
            // An action still attached could go on working on a unit whose battle is gone.
            EXPECT_EQ(enemy->numberOfRunningActions(), 0u);
        }
        EXPECT_FALSE(walks(walker));
        if (hero) {
            EXPECT_EQ(hero->numberOfRunningActions(), 0u);
        }

        // The battle, its skill, enemies and hero go; then a new battle for the next row.
        hero = nullptr;
        skill = nullptr;
        enemiesHeld.clear();
        // The old layer is dropped from both variables and given two frames to go before the next
        // battle opens, so the two do not overlap.
        battle = nullptr;
        layer = nullptr;
        frames(2);
        battle = openLoadedBattle();
        ASSERT_NE(battle, nullptr);
    }
}

TEST_F(StratagemSkillsTest, TheFlowerFieldStrikesAnEnemyOnceAndANewEnemyAlways) {
    Skill* skill = addSkill(record(17, 15, 2, 2));
    Enemy* first = standing(kSoldier, Point(600, 440));
    skill->fireSkillTo(Point(600, 460));
    runFor(0.3);
    ASSERT_EQ(first->getCurHp(), 45);
    // The factory makes a skill_17 for id 17, which is what makes this cast valid.
    auto* flowers = static_cast<skill_17*>(skill);
    EXPECT_TRUE(flowers->hasStruck(first));

    // It dies and goes; a new enemy may take its memory, never its place in the list.
    first->die(nullptr, Enemy::kKilled);
    ASSERT_EQ(DataModel::getModel()->enemies.size(), 0u);
    enemiesHeld.clear();
    Enemy* second = standing(kSoldier, Point(600, 440));
    // The newcomer stands on the same spot and may have the same address, so a memory of bare
    // pointers could take it for the one already struck.
    EXPECT_FALSE(flowers->hasStruck(second));
    runFor(0.3);
    EXPECT_EQ(second->getCurHp(), 45);

    // A second cast on the same crowd strikes only the newcomers.
    runFor(1.5);
    // 0.3 + 0.3 + 1.5 = 2.1 s have passed, just over the effect's 2 s.
    ASSERT_FALSE(skill->isEffectRunning());
    Enemy* third = standing(kSoldier, Point(610, 450));
    skill->setIsCD(false);
    skill->fireSkillTo(Point(600, 460));
    runFor(0.5);
    // The memory of struck enemies outlives the cast: the second enemy keeps its 45, while the
    // third, new to the field, goes from 60 to 45.
    EXPECT_EQ(second->getCurHp(), 45);
    EXPECT_EQ(third->getCurHp(), 45);
}

TEST_F(StratagemSkillsTest, HeartsNeverWaitLessThanNothing) {
    struct Case {
        int i, n;
        float wait;
    };
    // The waits fit 0.8 s less (n - i) / n, held at zero. Heart 3 of 10 waits 0.8 - 0.7 = 0.1 s.
    // Heart 1 of 10 would come to -0.1 s and so waits 0.
    const Case cases[] = {{1, 5, 0.0f},  {2, 5, 0.2f},  {5, 5, 0.8f},   {1, 10, 0.0f},
                          {2, 10, 0.0f}, {3, 10, 0.1f}, {10, 10, 0.8f}, {1, 1, 0.8f}};
    for (const Case& c : cases) EXPECT_NEAR(skill_18::heartWait(c.i, c.n), c.wait, 1e-6f) << c.i << "/" << c.n;

    // Ten hearts: the first two leave together as the animation ends; all arrive.
    Skill* skill = addSkill(record(18, 0, 0, 0, 0, 10));
    const int health = battle->getBattleData().health;
    skill->fireSkillTo(Point(300, 300));
    // A heart that still waits stands exactly on the castle spot, so a different position means
    // that it has set off.
    auto moved = [this] {
        int count = 0;
        for (engine::Node* child : battle->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getTexture() && sprite->getTexture()->getKey() == "xin.png" &&
                sprite->getPosition() != SkillActions::castleSpot())
                ++count;
        }
        return count;
    };
    // No heart may leave in the first 120 frames, which are 2 s, since the animation plays first.
    ASSERT_GT(framesUntil([&moved] { return moved() > 0; }, 200), 120);
    EXPECT_EQ(moved(), 2);
    runFor(0.05);
    EXPECT_EQ(moved(), 2);
    // 0.15 s have now passed. The third heart left at 0.1 s and the fourth is not due before 0.2
    // s.
    runFor(0.1);
    EXPECT_EQ(moved(), 3);
    runFor(5.0);
    EXPECT_EQ(battle->getBattleData().health - health, 10);
    EXPECT_EQ(pictures("xin.png"), 0);
}

TEST_F(StratagemSkillsTest, ASkillWithoutItsPictureDividesNothing) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The frames have to go before the skills are made, since the effect sprites are set up along
    // with them.
    frames->removeSpriteFrameByName("DiaoHuLiShan_s_001.png");
    frames->removeSpriteFrameByName("ShuShangKaiHua_r_1.png");
    auto* back = static_cast<skill_11*>(addSkill(record(11, 0, 2, 1)));
    auto* flowers = static_cast<skill_17*>(addSkill(record(17, 15, 2, 1)));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(flowers, nullptr);
    // Without a picture there is no width to divide the square by, and the scale has to stay 1.
    EXPECT_FLOAT_EQ(back->getEffectSprite()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(flowers->getEffectSprite()->getScale(), 1.0f);
    // With its picture (16 pixels wide) the sprite spans the square of 128.
    addFrames("DiaoHuLiShan_s_%03d.png", 1, 1);
    auto* withPicture = static_cast<skill_11*>(addSkill(record(11, 0, 2, 1)));
    // 128 / 16 = 8.
    EXPECT_FLOAT_EQ(withPicture->getEffectSprite()->getScale(), 8.0f);
    // Without it the cast still works.
    Enemy* enemy = standing(kSoldier, Point(600, 440));
    back->fireSkillTo(Point(600, 460));
    runFor(0.3);
    // The first send-back comes at about 0.25 s. The enemy has then walked some 0.05 s at 64
    // pixels a second, about 3 pixels past point 1, and the tolerance of 2 allows for a frame or
    // so.
    EXPECT_NEAR(enemy->getPositionX(), enemy->getPath()[1].x + 0.05f * 64.0f, 2.0f);
}

TEST_F(StratagemSkillsTest, ADyingEnemyIsNeitherSentBackNorLetGoIntoAWalk) {
    Skill* back = addSkill(record(11, 0, 2, 2));
    Skill* gate = addSkill(record(15, 0, 2, 1));
    Enemy* sent = standing(kSoldier, Point(600, 440));
    Enemy* heldThere = standing(kSoldier, Point(150, 440));
    back->fireSkillTo(Point(600, 460));
    gate->fireSkillTo(Point(150, 390));
    // Killed just before the first send-back; its smoke still plays at the next ones.
    runFor(0.2);
    // Far more than the soldier's 60 health. It is now dying but still on the field, inside the
    // square that sends enemies back.
    sent->takeDamage(1000.0f, sent, 0);
    runFor(0.35);
    // By 0.55 s the first send-back is over, and the dying enemy must not have moved.
    EXPECT_EQ(sent->getPosition(), Point(600, 440));
    EXPECT_FALSE(walks(sent));
    ASSERT_TRUE(heldThere->isHeld());
    // Killed while held, just before the gate opens (at about 2.05 s).
    runFor(1.4);
    // 0.2 + 0.35 + 1.4 = 1.95 s have passed, so the soldier dies about 0.1 s before the gate
    // opens.
    heldThere->takeDamage(1000.0f, heldThere, 0);
    runFor(0.3);
    // The opening still has to lift the hold, but without starting the walk that a living enemy
    // would take up again.
    EXPECT_FALSE(heldThere->isHeld());
    EXPECT_EQ(heldThere->getPosition(), Point(150, 440));
    EXPECT_FALSE(walks(heldThere));
    // The dying enemies leave the model's list once their smoke is over, so the wait is for an
    // empty list. enemiesHeld keeps both objects valid for the state checks.
    EXPECT_GT(framesUntil([] { return DataModel::getModel()->enemies.empty(); }, 120), 0);
    EXPECT_EQ(sent->getEnemyState(), kEnemyDead);
    EXPECT_EQ(heldThere->getEnemyState(), kEnemyDead);
}

TEST_F(StratagemSkillsTest, AStrikeFromAboveTakesOnlyItsOwnSmokeAway) {
    // Another skill's smoke under the same tag.
    engine::Node* otherSmoke = engine::Node::create();
    // A search by tag alone could find this node first, so the skill has to remember which smoke
    // is its own.
    battle->addChild(otherSmoke, 320, skill_12::kSmokeTag);
    Skill* skill = addSkill(record(12, 0, 1, 0, 50));
    Enemy* enemy = standing(kSoldier, Point(600, 440));
    skill->fireSkillTo(Point(300, 445));
    frames(2);
    EXPECT_EQ(markers(skill_12::kSmokeTag), 2);
    // A new drop before the first lands: one smoke, one strike, on the new point.
    skill->setIsCD(false);
    skill->fireSkillTo(Point(600, 445));
    // Still two: the new cast took its own old smoke away before it laid another. Three would mean
    // that the first drop was still falling.
    EXPECT_EQ(markers(skill_12::kSmokeTag), 2);
    runFor(0.3);
    EXPECT_EQ(markers(skill_12::kSmokeTag), 1);
    EXPECT_EQ(battle->getChildByTag(skill_12::kSmokeTag), otherSmoke);
    // One strike of 50 % takes 30 of 60, so the dropped first cast added nothing.
    EXPECT_EQ(enemy->getCurHp(), 30);
    runFor(4.0);
    EXPECT_EQ(skill->getPosition(), skill_12::parkedAt());
    // Four more seconds show that no late strike follows.
    EXPECT_EQ(enemy->getCurHp(), 30);
}

TEST(StratagemShares, AShareOfHealthStaysAWholeNumberWithinRange) {
    struct Case {
        int totalHp;
        float ratio;
        float share;
    };
    // The share is cut to a whole number, so 60 * 33 / 100 = 19.8 gives 19. Results beyond int
    // stop at its limits, because converting such a float to int is undefined in C++. A ratio that
    // is not a number or is infinite gives 0, not a limit.
    const Case cases[] = {
        {60, 33.0f, 19.0f},
        {900, 10.0f, 90.0f},
        {40, 10.0f, 4.0f},
        {60, 1e12f, static_cast<float>(INT_MAX)},
        {60, -1e12f, static_cast<float>(INT_MIN)},
        {60, std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {60, std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SkillActions::shareOfHealth(c.totalHp, c.ratio), c.share) << c.totalHp << " " << c.ratio;
}

}  // namespace
}  // namespace skillstest
