/*
 * Exercises the animation catalogue of cAnimationStall: how it builds, stores, refuses and drops
 * animations and the sheets behind them. Each test begins without a catalogue, because the fixture
 * releases it during set-up, so hasAnimation and getLoadedSheets report just what the test itself
 * requested. A request goes through createAnimate, or through the enemy and tower builders, and is
 * then judged by frame names, delay and recorded sheets. Getting the same pointer back is the sign
 * that an animation was stored rather than rebuilt. The expectations depend on the small fixture
 * sheets, so changing those sheets changes the frame lists here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/battle/anim/cAnimationStall.h"
#include "tests/game/battle/anim/BattleSheetFixture.h"
#include "tests/support/LogCapture.h"

using engine::Animation;
using engine::SpriteFrameCache;
using Names = std::vector<std::string>;

namespace {

class AnimationStallTest : public battleanim::BattleSheetFixture {
protected:
    // Asks for the instance on every call instead of keeping a pointer, since Release deletes the
    // catalogue and a kept pointer would dangle.
    static cAnimationStall* stall() { return cAnimationStall::instance(); }
};

TEST_F(AnimationStallTest, SameObjectEveryTimeAndTheSheetLoadedOnce) {
    Animation* smog = stall()->createAnimate("smogAnim");
    ASSERT_NE(smog, nullptr);
    // Frames 1 to 6: the sheet's frame 8 lies past the gap at 7.
    EXPECT_EQ(frameNames(smog),
              (Names{"smog_1.png", "smog_2.png", "smog_3.png", "smog_4.png", "smog_5.png", "smog_6.png"}));
    EXPECT_FLOAT_EQ(smog->getDelayPerUnit(), 0.081f);
    // Sheets are recorded without the extension: "smog" here, while the frame cache knows the same
    // sheet as "smog.plist".
    EXPECT_EQ(stall()->getLoadedSheets(), (Names{"smog"}));

    // With the sheet gone from the frame cache, a second request neither
    // rebuilds nor loads it again.
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("smog.plist");
    EXPECT_EQ(stall()->createAnimate("smogAnim"), smog);
    EXPECT_FALSE(SpriteFrameCache::getInstance()->isSheetLoaded("smog.plist"));
    // The animation holds on to its six frames even though the cache no longer has them by name.
    EXPECT_EQ(smog->getFrames().size(), 6u);

    // The catalogue's own reference keeps it past the frame's pool.
    engine::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(stall()->createAnimate("smogAnim"), smog);
    // One reference is left once the pool is drained, so the raw pointers held by these tests stay
    // valid only while the catalogue, or something playing the animation, keeps it.
    EXPECT_EQ(smog->getReferenceCount(), 1u);
}

TEST_F(AnimationStallTest, FrameSequencesStartAtOneAndStopAtTheFirstMissingFrame) {
    struct Case {
        const char* name;
        Names frames;
        float delay;
    };
    // The order of the rows matters, because the sheet list checked after the loop is in order of
    // first request. The twelve rows give eleven sheet names: PoisionAnim1 records "Poision" and
    // PoisonEffect4 then adds nothing. Rows whose sheet cannot be found are recorded too.
    const std::vector<Case> cases = {
        {"poisonAnim", {}, 0.1f},  // the sheet lacks frame 1
        {"SpreadAnim", {"T_1.png", "T_2.png", "T_3.png"}, 1.0f / 12.0f},
        {"PoisionAnim1", {"PoisonAnim1_1.png", "PoisonAnim1_2.png"}, 1.0f / 12.0f},
        {"PoisonEffect4", {"PoisonEffect4_1.png", "PoisonEffect4_2.png", "PoisonEffect4_3.png"}, 1.0f / 12.0f},
        {"ZhaoHuan", {"ZhaoHuan_1.png", "ZhaoHuan_2.png", "ZhaoHuan_3.png", "ZhaoHuan_4.png"}, 1.0f / 12.0f},
        {"ArrowEffect4", {"ArrowEffect4_1.png", "ArrowEffect4_2.png", "ArrowEffect4_3.png"}, 1.0f / 12.0f},
        // Sheets that are not there: an animation without frames, kept all the same.
        {"BloodAnim", {}, 1.0f / 30.0f},
        {"giddyAnim", {}, 0.1f},
        {"Trebuchet_Level4_Fire", {}, 7.0f / 60.0f},
        {"GiantHammer_Level3_Wave", {}, 1.0f / 6.0f},
        {"TrebuchetEffect1", {}, 1.0f / 15.0f},
        {"Shell2Anim", {}, 0.05f},
    };
    for (const Case& c : cases) {
        Animation* animation = stall()->createAnimate(c.name);
        ASSERT_NE(animation, nullptr) << c.name;
        EXPECT_EQ(frameNames(animation), c.frames) << c.name;
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), c.delay) << c.name;
        EXPECT_TRUE(stall()->hasAnimation(c.name)) << c.name;
    }
    // Three entries share "Poision"; it is recorded once.
    EXPECT_EQ(stall()->getLoadedSheets(),
              (Names{"poisonAnim", "SpreadAnim", "Poision", "ZhaoHuan", "ArrowEffect4", "BloodAnim", "XuanYun",
                     "Trebuchet_Level4_Fire", "GiantHammer_Level3_Wave", "Trebuchet", "explode"}));

    // The builders themselves hand out a fresh animation that is not stored.
    Animation* loose = stall()->createAnimationByName("smog", 0.5f, "whatever");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->getFrames().size(), 6u);
    EXPECT_FLOAT_EQ(loose->getDelayPerUnit(), 0.5f);
    // The name passed as third argument does not enter the animation into the catalogue.
    EXPECT_FALSE(stall()->hasAnimation("whatever"));
    // initAnimation builds a new object, while createAnimate returns the one stored by the loop
    // above, so the pointers must differ.
    EXPECT_NE(stall()->initAnimation("SpreadAnim"), stall()->createAnimate("SpreadAnim"));
}

TEST_F(AnimationStallTest, UnknownNamesGiveNull) {
    // Near misses of valid names: "smog" is a sheet and not an animation, "smoganim" differs from
    // "smogAnim" only in case, and "bandit_RunDown" exists only after createAnimationByEnemy has
    // been called for "bandit".
    for (const char* name : {"notAnAnimation", "", "smog", "anim_Trebuchet_Level9", "bandit_RunDown", "smoganim"}) {
        EXPECT_EQ(stall()->createAnimate(name), nullptr) << name;
        EXPECT_EQ(stall()->initAnimation(name), nullptr) << name;
        EXPECT_FALSE(stall()->hasAnimation(name)) << name;
    }
    EXPECT_EQ(stall()->createAnimate(nullptr), nullptr);
    // A failed lookup must not load or record a sheet on the way.
    EXPECT_TRUE(stall()->getLoadedSheets().empty());
}

TEST_F(AnimationStallTest, EnemyWalksCountFromZero) {
    // The walks are stored under the enemy's name plus "_RunDown", "_RunLeft", "_RunRight" and
    // "_RunUp", so the test fetches them by those keys through createAnimate.
    stall()->createAnimationByEnemy("bandit", 0.15f);
    Animation* down = stall()->createAnimate("bandit_RunDown");
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(frameNames(down), (Names{"bandit_Run_Down_0.png", "bandit_Run_Down_1.png", "bandit_Run_Down_2.png"}));
    EXPECT_FLOAT_EQ(down->getDelayPerUnit(), 0.15f);
    EXPECT_EQ(frameNames(stall()->createAnimate("bandit_RunLeft")),
              (Names{"bandit_Run_Left_0.png", "bandit_Run_Left_1.png"}));
    EXPECT_EQ(stall()->createAnimate("bandit_RunRight")->getFrames().size(), 4u);
    // No frame 0 for Up: a walk without frames.
    ASSERT_NE(stall()->createAnimate("bandit_RunUp"), nullptr);
    EXPECT_TRUE(stall()->createAnimate("bandit_RunUp")->getFrames().empty());

    // A second enemy of the same kind reuses the walks.
    stall()->createAnimationByEnemy("bandit", 0.3f);
    EXPECT_EQ(stall()->createAnimate("bandit_RunDown"), down);
    // The first delay wins: the second call asked for 0.3 but the stored walk stays at 0.15.
    EXPECT_FLOAT_EQ(down->getDelayPerUnit(), 0.15f);
    EXPECT_EQ(stall()->getLoadedSheets(), (Names{"bandit"}));
}

TEST_F(AnimationStallTest, TowerAttacksCountFromOneAtATenthOfASecond) {
    testsupport::LogCapture log;
    // Neither number passed here shapes the result: 0.5 does not become the delay, which is 0.1,
    // and 3 does not limit the frames, of which there are four.
    Animation* attack = stall()->createAnimationByTower("Trebuchet_Level1", 0.5f, 3);
    ASSERT_NE(attack, nullptr);
    EXPECT_TRUE(log.contains("animName :: [anim_Trebuchet_Level1]"));
    EXPECT_EQ(frameNames(attack), (Names{"Trebuchet_Level1_Attack_1.png", "Trebuchet_Level1_Attack_2.png",
                                         "Trebuchet_Level1_Attack_3.png", "Trebuchet_Level1_Attack_4.png"}));
    EXPECT_FLOAT_EQ(attack->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(stall()->createAnimate("anim_Trebuchet_Level1"), attack);
    // Other arguments for a tower already stored still return the first animation, under the key
    // "anim_" plus the tower's name.
    EXPECT_EQ(stall()->createAnimationByTower("Trebuchet_Level1", 0.1f, 1), attack);
}

TEST_F(AnimationStallTest, NamesThatWouldLeaveTheAssetFolderAreRefused) {
    struct Case {
        // A std::string, not a char pointer, so that a name can contain a NUL byte. The row built
        // with length 8 keeps all of "nul", the NUL and "byte"; without the length it would end at
        // "nul" and count as plain.
        std::string name;
        bool plain;
    };
    // A single dot inside a name is accepted, but a leading dot, two dots in a row, a slash, a
    // control character or an empty name is not.
    const std::vector<Case> cases = {
        {"bandit", true},
        {"Enemy_01", true},
        {"bandit.v2", true},
        {"\xe5\x85\xb5", true},  // UTF-8 text is fine
        {"", false},
        {"../bandit", false},
        {"sheets/bandit", false},
        {"/etc/passwd", false},
        {"a..b", false},
        {".hidden", false},
        {"bad\nname", false},
        {std::string("nul\0byte", 8), false},
        {"tab\tname", false},
        {"del\x7f", false},
    };
    for (const Case& c : cases) EXPECT_EQ(cAnimationStall::isPlainAssetName(c.name), c.plain) << c.name;

    testsupport::LogCapture log;
    stall()->createAnimationByEnemy("../bandit", 0.15f);
    EXPECT_TRUE(log.contains("cAnimationStall: refused sheet name \"../bandit\""));
    EXPECT_FALSE(stall()->hasAnimation("../bandit_RunDown"));
    stall()->createAnimationByEnemy("bad\nname", 0.15f);
    // The newline is logged as "?", so a refused name cannot split its log message over two lines.
    EXPECT_TRUE(log.contains("cAnimationStall: refused sheet name \"bad?name\""));
    EXPECT_FALSE(stall()->hasAnimation("bad\nname_RunDown"));
    EXPECT_EQ(stall()->createAnimationByTower("../Trebuchet_Level1", 0.1f, 1), nullptr);
    EXPECT_FALSE(stall()->hasAnimation("anim_../Trebuchet_Level1"));
    EXPECT_EQ(stall()->createAnimationByName(".smog", 0.1f, ""), nullptr);
    EXPECT_EQ(stall()->createAnimationByName123("a/b", 0.1f, "", "T_"), nullptr);
    // Refusal comes before any loading, so neither the sheet list nor the frame cache has gained
    // an entry.
    EXPECT_TRUE(stall()->getLoadedSheets().empty());
    EXPECT_EQ(SpriteFrameCache::getInstance()->count(), 0u);
}

TEST_F(AnimationStallTest, EmptyingKeepsAnimationsThatArePlaying) {
    Animation* smog = stall()->createAnimate("smogAnim");
    ASSERT_NE(smog, nullptr);
    stall()->createAnimationByEnemy("bandit", 0.15f);
    // Confirms that the texture is cached now, which gives the null check after the emptying its
    // meaning.
    ASSERT_NE(engine::TextureCache::getInstance()->textureForKey("smog.png"), nullptr);

    // A sprite is still playing it when the catalogue empties.
    engine::Scene* scene = runEmptyScene();
    engine::Sprite* sprite = engine::Sprite::create();
    scene->addChild(sprite);
    // This reference keeps the action alive after the sprite has finished with it, so isDone can
    // still be asked at the end.
    engine::RefPtr<engine::Animate> playing = engine::Animate::create(smog);
    sprite->runAction(playing.get());
    runFrames(2);

    testsupport::LogCapture log;
    stall()->removeAnimCashe();
    EXPECT_TRUE(log.contains("[]["));
    EXPECT_FALSE(stall()->hasAnimation("smogAnim"));
    EXPECT_FALSE(stall()->hasAnimation("bandit_RunDown"));
    EXPECT_TRUE(stall()->getLoadedSheets().empty());
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("smog_1.png"), nullptr);
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("bandit_Run_Down_0.png"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey("smog.png"), nullptr);

    // The action still holds its animation and plays to the end.
    EXPECT_EQ(playing->getAnimation(), smog);
    EXPECT_EQ(smog->getFrames().size(), 6u);
    // Six frames of 0.081 s last 0.486 s, and the steps run here have to cover what is left of
    // that.
    runFrames(40);
    EXPECT_TRUE(playing->isDone());

    // Asked again, the animation is built anew from a reloaded sheet.
    Animation* again = stall()->createAnimate("smogAnim");
    ASSERT_NE(again, nullptr);
    // The comparison is sound because the action still holds the old animation, so the new one
    // cannot have been given its address.
    EXPECT_NE(again, smog);
    EXPECT_EQ(again->getFrames().size(), 6u);

    // Release deletes the catalogue; the next use makes a new, empty one.
    cAnimationStall::Release();
    // Calling stall() after Release is what creates the new catalogue.
    EXPECT_FALSE(stall()->hasAnimation("smogAnim"));
    stall()->addCacheSkill();
    EXPECT_TRUE(stall()->getLoadedSheets().empty());
}

}  // namespace
