/*
 * Tests the base behaviour that skills share: the factory, the values taken from a record, the
 * cooldown gate, the timed effect and the area checks. A cast goes through fireSkillTo(), which
 * does nothing while the skill is on cooldown and otherwise leads to castTo(). EndingSkill
 * overrides castTo() and endSkill() to count how often an effect ends and whether that happened in
 * a teardown. The tests let its delay run out, remove the skill midway or replace the scene, and
 * expect exactly one end in each case.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/RefPtr.h"
#include "game/battle/skills/Skill.h"
#include "game/battle/stage/BaseAttributes.h"
#include "tests/game/battle/towers/BattleUnitsFixture.h"

namespace unitstest {
namespace {

using engine::Point;
using engine::Rect;

// The defaults give an attack of 100 and a range of 3, which is a square 192 pixels wide. The
// cooldown of 12 and the delay of 4 are in seconds.
gk_data::_class_Skill skillRecord(long long id, long long atk = 100, long long range = 3) {
    gk_data::_class_Skill record;
    record.ID = id;
    record.ATK = atk;
    record.CD = 12;
    record.addHP = 5;
    record.delay = 4;
    record.range = range;
    record.ratio = 35;
    return record;
}

class SkillTest : public BattleUnitsTest {
protected:
    // The level record is shared by the whole process, so TearDown() puts a default one back and
    // the level does not leak into other tests.
    void SetUp() override {
        BattleUnitsTest::SetUp();
        *BaseAttributes::sharedBaseAttributes()->getLevelRecord() = LevelRecord{1, 12, 1, 1};
    }
    void TearDown() override {
        *BaseAttributes::sharedBaseAttributes()->getLevelRecord() = LevelRecord{};
        BattleUnitsTest::TearDown();
    }

    // Counts from the audio engine's call log, so a test can tell a cast that was carried out from
    // one that was ignored.
    static int plays(const std::string& file) {
        int count = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->getCallLog())
            if (call.kind == engine::AudioEngine::CallKind::PlayEffect && call.file == file) ++count;
        return count;
    }
};

// A skill with a timed effect that tries to lay a marker and move away when it ends.
class EndingSkill : public Skill {
public:
    // The new skill is handed to the autorelease pool. A caller that needs it beyond its time on
    // the layer has to hold it in a RefPtr, as the tests here do.
    static EndingSkill* make(const gk_data::_class_Skill& record) {
        EndingSkill* skill = new EndingSkill();
        skill->initWithRecord(record, "ending");
        skill->autorelease();
        return skill;
    }

    int ends = 0;
    bool endedInTeardown = false;
    engine::Sprite* laid = nullptr;
    engine::Node* effect = nullptr;

protected:
    EndingSkill() = default;

    // The empty child node lets a test check that children stop together with the skill.
    // scheduleEnd() is what later leads to endSkill().
    void castTo(const Point& point) override {
        setPosition(point);
        effect = engine::Node::create();
        addChild(effect);
        scheduleEnd(getDelay());
    }
    // The marker is tried in a teardown too, because the tests expect addMarker() to return null
    // then. Parking is for the normal end, when the skill stays on the layer for its next cast.
    void endSkill() override {
        ++ends;
        endedInTeardown = isTearingDown();
        laid = addMarker(getPosition(), 0, 4242);
        if (!isTearingDown()) park(Point(1500.0f, 960.0f));
    }
};

TEST_F(SkillTest, TheFactoryMakesTheClassOfEachId) {
    // Entry id - 1 belongs to id. The class names are matched as they stand, with a leading zero
    // up to skill_07 and none in skill_8 and skill_9.
    const char* const classes[] = {"skill_01", "skill_02", "skill_03", "skill_04", "skill_05", "skill_06", "skill_07",
                                   "skill_8",  "skill_9",  "skill_10", "skill_11", "skill_12", "skill_13", "skill_14",
                                   "skill_15", "skill_16", "skill_17", "skill_18", "skill_19", "skill_20"};
    const char* const assets[] = {
        "ManTianGuoHai", "skill_02",       "JieDaoShaRen",  "YiYiDaiLao",       "ChenHuoDaJie",
        "GeAnGuanHuo",   "knife",          "LiDaiTaoJiang", "shenShouQianYang", "JieShiHuanHun",
        "DiaoHuLiShan",  "QinZeiQinWang",  "diLei",         "waterSkill",       "GuanMenZhuoZei",
        "ShangWuChouTi", "ShuShangKaiHua", "FanKeWeiZhu",   "KongChengJi",      "FanJianJi"};
    for (int id = 1; id <= 20; ++id) {
        engine::RefPtr<Skill> skill(Skill::SkillWithSkillType(skillRecord(id)));
        ASSERT_NE(skill.get(), nullptr) << id;
        EXPECT_EQ(skill->getClassName(), classes[id - 1]);
        EXPECT_EQ(skill->getAssetName(), assets[id - 1]);
        EXPECT_EQ(skill->getSkillId(), id);
        EXPECT_EQ(skill->getPosition(), Skill::parkingSpot());
        EXPECT_FALSE(skill->getIsCD());
    }
    // Ids outside 1 to 20 have to give null, up to both ends of the 64-bit range.
    for (long long id : {0LL, -1LL, 21LL, 640LL, LLONG_MAX, LLONG_MIN})
        EXPECT_EQ(Skill::SkillWithSkillType(skillRecord(id)), nullptr) << id;
}

TEST_F(SkillTest, ValuesComeFromTheRecord) {
    // Range turns into pixels at 64 a unit, so 3 gives 192. Skills 5, 6, 7, 13 and 17 multiply the
    // attack by the level, as in 100 * 12 = 1200, while 1 and 4 take it as it is. In the last row
    // both products would pass the 64-bit limit and have to stop there instead of wrapping round.
    struct Case {
        long long id;
        long long atk;
        long long range;
        float damage;
        float rangePixels;
    };
    // Level number 12.
    const Case cases[] = {
        {5, 100, 3, 1200.0f, 192.0f},
        {14, 100, 3, 1600.0f, 192.0f},
        {4, 100, 3, 100.0f, 192.0f},
        {6, 10, 1, 120.0f, 64.0f},
        {7, 10, 0, 120.0f, 0.0f},
        {13, 10, 2, 120.0f, 128.0f},
        {17, 10, 2, 120.0f, 128.0f},
        {1, 10, 2, 10.0f, 128.0f},
        {5, LLONG_MAX, LLONG_MAX, 9.223372e18f, 9.223372e18f},
    };
    for (const Case& c : cases) {
        engine::RefPtr<Skill> skill(Skill::SkillWithSkillType(skillRecord(c.id, c.atk, c.range)));
        ASSERT_NE(skill.get(), nullptr);
        EXPECT_FLOAT_EQ(skill->getDamage(), c.damage) << c.id;
        EXPECT_FLOAT_EQ(skill->getRange(), c.rangePixels) << c.id;
        EXPECT_FLOAT_EQ(skill->getSkillDC(), 12.0f);
        EXPECT_FLOAT_EQ(skill->getDelay(), 4.0f);
        EXPECT_FLOAT_EQ(skill->getRatio(), 35.0f);
        EXPECT_EQ(skill->getAddHp(), 5);
        EXPECT_EQ(skill->getSkillPrice(), 0);
        EXPECT_FLOAT_EQ(skill->getDecelerate(), 0.0f);
    }
}

TEST_F(SkillTest, OneCastUntilTheCooldownEnds) {
    Skill* skill = Skill::SkillWithSkillType(skillRecord(4));
    layer->addChild(skill, 1, 640);
    skill->fireSkillTo(Point(300.0f, 200.0f));
    EXPECT_EQ(skill->getPosition(), Point(300.0f, 200.0f));
    EXPECT_TRUE(skill->getIsCD());
    EXPECT_EQ(plays("SKL10004.mp3"), 1);

    // The skill is still on cooldown, so this cast must neither move it nor play the sound again.
    skill->fireSkillTo(Point(500.0f, 100.0f));
    EXPECT_EQ(skill->getPosition(), Point(300.0f, 200.0f));
    EXPECT_EQ(plays("SKL10004.mp3"), 1);

    skill->setIsCD(false);  // the HUD's cooldown has run
    skill->fireSkillTo(Point(500.0f, 100.0f));
    EXPECT_EQ(skill->getPosition(), Point(500.0f, 100.0f));
    EXPECT_EQ(plays("SKL10004.mp3"), 2);
}

TEST_F(SkillTest, AnEffectEndsOnceAfterItsDelay) {
    engine::RefPtr<EndingSkill> skill(EndingSkill::make(skillRecord(9)));
    layer->addChild(skill.get(), 1, 640);
    skill->fireSkillTo(Point(300.0f, 200.0f));
    EXPECT_TRUE(skill->isEffectRunning());
    // The delay is 4 s: nothing has ended at 3.9 s, and at 4.1 s the effect has ended once.
    run(3.9);
    EXPECT_EQ(skill->ends, 0);
    run(0.2);
    EXPECT_EQ(skill->ends, 1);
    EXPECT_FALSE(skill->endedInTeardown);
    EXPECT_NE(skill->laid, nullptr);
    EXPECT_EQ(skill->getPosition(), Point(1500.0f, 960.0f));
    // Neither more time nor the later removal may end an effect that is already over.
    run(5.0);
    layer->removeChild(skill.get(), true);
    EXPECT_EQ(skill->ends, 1);
}

TEST_F(SkillTest, ASkillRemovedDuringItsEffectEndsItAndLeavesNothing) {
    engine::RefPtr<EndingSkill> skill(EndingSkill::make(skillRecord(9)));
    layer->addChild(skill.get(), 1, 640);
    skill->fireSkillTo(Point(300.0f, 200.0f));
    run(1.0);
    ASSERT_TRUE(skill->effect->isRunning());
    // The removal comes 1 s into a 4 s effect, so the skill's exit has to end it. The RefPtr keeps
    // the object alive for the checks that follow.
    layer->removeChild(skill.get(), true);

    EXPECT_EQ(skill->ends, 1);
    EXPECT_TRUE(skill->endedInTeardown);
    EXPECT_EQ(skill->laid, nullptr);
    EXPECT_EQ(layer->getChildByTag(4242), nullptr);
    EXPECT_FALSE(skill->isEffectRunning());
    // The node's own exit ran: it and its children have stopped.
    EXPECT_FALSE(skill->isRunning());
    EXPECT_FALSE(skill->effect->isRunning());
    EXPECT_EQ(skill->numberOfRunningActions(), 0u);
    // This runs past the moment when the effect would have ended by itself. A timer left behind
    // would raise the count to 2.
    run(5.0);
    EXPECT_EQ(skill->ends, 1);
    // The last reference goes here, and the short run after it would reach a callback still bound
    // to the destroyed skill.
    skill = nullptr;  // destroyed here
    run(0.1);
}

TEST_F(SkillTest, ABattleEndingUnderACastEndsItOnce) {
    engine::RefPtr<EndingSkill> skill(EndingSkill::make(skillRecord(9)));
    layer->addChild(skill.get(), 1, 640);
    skill->fireSkillTo(Point(300.0f, 200.0f));
    run(0.5);
    // The scene is replaced: the layer and the skill leave with it.
    runEmptyScene();
    run(0.1);
    EXPECT_EQ(skill->ends, 1);
    EXPECT_TRUE(skill->endedInTeardown);
    EXPECT_FALSE(skill->isRunning());
}

TEST_F(SkillTest, AreasCountTouchingBoxes) {
    // Edges and corners that meet count as overlapping, so a gap has to be larger than zero to
    // keep two boxes apart.
    EXPECT_TRUE(Skill::overlaps(Rect(0, 0, 10, 10), Rect(10, 0, 5, 5)));
    EXPECT_TRUE(Skill::overlaps(Rect(0, 0, 10, 10), Rect(10, 10, 5, 5)));
    EXPECT_FALSE(Skill::overlaps(Rect(0, 0, 10, 10), Rect(10.5f, 0, 5, 5)));
    EXPECT_FALSE(Skill::overlaps(Rect(0, 0, 10, 10), Rect(0, -6, 5, 5)));
    EXPECT_TRUE(Skill::contains(Rect(0, 0, 10, 10), Point(10, 10)));
    EXPECT_FALSE(Skill::contains(Rect(0, 0, 10, 10), Point(10.01f, 5)));

    Skill* skill = Skill::SkillWithSkillType(skillRecord(4, 100, 3));  // a square of 192
    layer->addChild(skill, 1, 640);
    skill->fireSkillTo(Point(400.0f, 400.0f));
    // The square is centred on the cast point: 400 - 96 = 304, and it ends at 496 on both axes.
    EXPECT_EQ(skill->skillSquare(), Rect(304.0f, 304.0f, 192.0f, 192.0f));
    // Bodies of 16 x 16 standing on their anchor (0.5, 0): the first touches
    // the square's right edge, the second is just past it.
    Enemy* touching = standing(kPlain, Point(504.0f, 400.0f));
    // A body reaches 8 pixels to the left of its position. 504 - 8 = 496 meets the square's edge,
    // and 504.5 - 8 = 496.5 misses it.
    Enemy* outside = standing(kPlain, Point(504.5f, 400.0f));
    Enemy* above = standing(kPlain, Point(400.0f, 496.0f));
    EXPECT_EQ(Skill::enemyBox(touching), Rect(496.0f, 400.0f, 16.0f, 16.0f));
    // The centred box lies half a body lower than the plain one: 400 - 8 = 392.
    EXPECT_EQ(Skill::centredEnemyBox(touching), Rect(496.0f, 392.0f, 16.0f, 16.0f));
    const std::vector<Enemy*> hit = Skill::enemiesIn(skill->skillSquare());
    EXPECT_EQ(hit, (std::vector<Enemy*>{touching, above}));
    (void)outside;
}

}  // namespace
}  // namespace unitstest
