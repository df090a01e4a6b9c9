/*
 * Drives the hero upgrade screen with scripted server replies and checks its labels, bar, tabs and
 * sent URLs. Replies are queued before the step that asks for them, because the screen requests
 * the hero list first and the experience pool after it, and flush() lets an answer be handled.
 * From there upgrade() either sends a level-up request or stops at a local decision, and isReady()
 * tells whether the button can be used again. sent() also empties the record of URLs, so some
 * tests call it just to start a clean count. The lord level is a global that has to be set before
 * the step that reads it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/ProgressTimer.h"
#include "game/castle/heroes/CHero.h"
#include "game/castle/heroes/CPK_HeroUpgrade.h"
#include "game/castle/heroes/CSkill.h"
#include "game/castle/heroes/CSkillInformation.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "game/ui/widgets/HeroTabRow.h"
#include "tests/game/castle/heroes/HeroesFixture.h"

namespace heroestest {
namespace {

using engine::Point;
using Decision = CPK_HeroUpgrade::Decision;

class CPK_HeroUpgradeTest : public HeroesTest {
protected:
    // The screen with two heroes and a pool of 500 of 1000.
    CPK_HeroUpgrade* open(const std::string& pool = R"({"exp":500,"max_exp":1000})") {
        // The record holds id, kind, level, type, attack, defence, health, hit, dodge, five
        // trained values and the experience the next level needs. The first hero is therefore
        // level 12 with 5000 health and needs 300, while the second needs 800, more than the
        // default pool holds.
        reply(29, heroList({"501,7474,12,谋士,100,2840,5000,900,900,0,0,0,0,0,300",
                            "502,7470,20,猛将,150,100,1000,10,20,0,0,0,0,0,800"}));
        reply(25, pool);
        CPK_HeroUpgrade* screen = show(CPK_HeroUpgrade::create());
        // One flush is for the hero list and one for the pool that is asked for after it. EXPECT
        // stands here because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(flush());
        EXPECT_TRUE(flush());
        return screen;
    }
    static std::string text(engine::LabelTTF* label) { return label ? label->getString() : "<none>"; }
    // Looks at direct children and stops at the first guide found. The 0 for no guide is what the
    // tutorial table uses for "none".
    static int guideOn(engine::Node* node) {
        for (engine::Node* child : node->getChildren())
            if (auto* guide = dynamic_cast<DDGameGuide*>(child)) return guide->getEntryNumber();
        return 0;
    }
};

// The three bonuses follow from the hero's plain values. Strength is 0.8 per attack point, so 333
// gives 266.40. Range starts at 24% and rises with health plus defence: 7840 adds 25 points and
// 1568, a fifth of it, adds 5. Frequency starts at 10% and gains a point for each 180 of hit plus
// dodge, so 45 + 45 adds 0.5.
TEST_F(CPK_HeroUpgradeTest, DerivedBattleValues) {
    struct Case {
        int attack, health, defence, hit, dodge;
        const char* strength;
        const char* range;
        const char* frequency;
    };
    const Case cases[] = {
        {100, 5000, 2840, 900, 900, "+80.00", "+49.0%", "+20.0%"},
        {0, 0, 0, 0, 0, "+0.00", "+24.0%", "+10.0%"},
        {333, 1000, 568, 45, 45, "+266.40", "+29.0%", "+10.5%"},
        // Sums past the int range.
        {0, 2147483647, 2147483647, 2147483647, 2147483647, "+0.00", "+13695709.0%", "+23860940.0%"},
    };
    reply(25, R"({"exp":0,"max_exp":0})");
    CPK_HeroUpgrade* screen = show(CPK_HeroUpgrade::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attack);
        // The same screen serves all rows, so replies left in the script have to go first, or they
        // would answer this row's requests.
        replies->clear();
        // The record wants defence before health, the other way round from the fields of Case.
        // Swapping them here would go unnoticed by the range text, which depends on their sum.
        std::vector<std::string> info = {"1,7469,5,t," + std::to_string(c.attack) + "," + std::to_string(c.defence) +
                                         "," + std::to_string(c.health) + "," + std::to_string(c.hit) + "," +
                                         std::to_string(c.dodge) + ",0,0,0,0,0,10"};
        reply(29, heroList(info));
        reply(25, R"({"exp":0,"max_exp":0})");
        // Asks for the list and the pool again without making a new screen, so the labels must be
        // rewritten from the new record.
        screen->GetData(0);
        ASSERT_TRUE(flush());
        ASSERT_TRUE(flush());
        EXPECT_EQ(text(screen->getDerivedLabel(0)), c.strength);
        EXPECT_EQ(text(screen->getDerivedLabel(1)), c.range);
        EXPECT_EQ(text(screen->getDerivedLabel(2)), c.frequency);
    }
}

// decide() is static and works on plain numbers, so the rules are tested without requests. A hero
// may not level up once its level reaches three times the lord level, except at lord level 1,
// where the request goes out anyway.
TEST_F(CPK_HeroUpgradeTest, UpgradeDecision) {
    struct Case {
        float pool, needed;
        int heroLevel, lordLevel;
        Decision decision;
    };
    // The rows sit on the borders of each rule. At lord level 5 the cap is 15, so 14 sends and 15
    // does not. The pool has to be more than the need: 300 of 300 does nothing and 299 is short.
    // The row with 0 and 0 counts as equal, not as short. In the last row, three times the lord
    // level would not fit in an int.
    const Case cases[] = {
        {500, 300, 50, 1, Decision::Send},      // lord level 1: the server decides
        {500, 300, 15, 5, Decision::LordCap},   // 15 = 3 * 5
        {500, 300, 14, 5, Decision::Send},      //
        {500, 300, 98, 40, Decision::Send},     // the last level-up
        {500, 300, 99, 40, Decision::Nothing},  // level 99
        {300, 300, 10, 40, Decision::Nothing},  // the pool just equal
        {299, 300, 10, 40, Decision::PoolShort}, {0, 300, 10, 40, Decision::PoolShort},       // an empty pool
        {0, 0, 10, 40, Decision::Nothing},       {500, 300, 50, 2147483647, Decision::Send},  // no overflow of the cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pool << " " << c.needed << " " << c.heroLevel << " " << c.lordLevel);
        EXPECT_EQ(CPK_HeroUpgrade::decide(c.pool, c.needed, c.heroLevel, c.lordLevel), c.decision);
    }
}

TEST_F(CPK_HeroUpgradeTest, ShowsTheFirstHeroAndLevelsUpFromThePool) {
    CPK_HeroUpgrade* screen = open();
    // The pool is asked for second, which is why the replies are queued in that order.
    EXPECT_EQ(sent(), (std::vector<std::string>{"/?ct=info&ac=intensify&usersn=10001",
                                                "/?ct=info&ac=experience&usersn=10001"}));
    ASSERT_EQ(screen->heroes().size(), 2u);
    EXPECT_TRUE(screen->isReady());
    EXPECT_EQ(screen->getSelected(), 0);
    EXPECT_EQ(text(screen->getNameLabel()), "蔺相如");
    EXPECT_EQ(text(screen->getLevelLabel()), "12");
    EXPECT_EQ(text(screen->getValueLabel(CPK_HeroUpgrade::kHealth)), "5000");
    EXPECT_EQ(text(screen->getValueLabel(CPK_HeroUpgrade::kCritical)), "0");
    EXPECT_EQ(text(screen->getNeedLabel()), "300");
    EXPECT_EQ(text(screen->getPoolLabel()), "500");
    EXPECT_EQ(text(screen->getMaxLabel()), "/ 1000");
    // 500 of 1000 in the pool fills half the bar.
    EXPECT_FLOAT_EQ(screen->getBar()->getPercentage(), 50.0f);
    // The second hero stands in the right column of the top row.
    EXPECT_EQ(screen->list().icon(1)->getPosition(), Point(174, 512));
    const HeroGrade_Structrue& first = *screen->heroes()[0];
    EXPECT_EQ(first.m_pSkill1->m_sName, "火烧连营");
    EXPECT_EQ(first.m_pSkill2->m_iCooldown, 30);
    EXPECT_EQ(screen->getSkillIcon(0)->getTexture(), first.m_pSkill1->m_pIcon);

    // The tooltip of the second skill opens left of its icon.
    touchDown(0, Point(804, 494));
    touchUp(0, Point(804, 494));
    EXPECT_TRUE(screen->getTooltip()->isShown());
    EXPECT_EQ(text(screen->getTooltip()->getCooldownLabel()), "冷却时间 30秒");
    EXPECT_EQ(screen->getTooltip()->getPosition(), Point(804 - 252, 494 - 272));

    // The level-up reply is a quoted list of seven numbers: the new level comes first, attack
    // second, dodge sixth and the next need last.
    reply(26, "\"13,110,2900,5100,905,910,450\"");
    screen->upgrade();
    EXPECT_FALSE(screen->isReady());
    EXPECT_EQ(sent(), (std::vector<std::string>{"/?ct=edit&ac=upgrade&usersn=10001&id=501"}));
    EXPECT_EQ(text(screen->getLevelLabel()), "13");
    EXPECT_EQ(text(screen->getValueLabel(CPK_HeroUpgrade::kAttack)), "110");
    EXPECT_EQ(text(screen->getValueLabel(CPK_HeroUpgrade::kDodge)), "910");
    EXPECT_EQ(text(screen->getNeedLabel()), "450");
    // The pool reply is not asked for again; the screen takes the 300 this level cost from the 500
    // it had.
    EXPECT_EQ(text(screen->getPoolLabel()), "200");
    EXPECT_FALSE(screen->isReady()) << "busy while the effect plays";
    // The bar moves and the effect fades over time, so the end values are checked after a little
    // more than a second: 200 of 1000 is 20%.
    run(1.05);
    EXPECT_NEAR(screen->getBar()->getPercentage(), 20.0f, 0.01f);
    EXPECT_TRUE(screen->isReady());
    EXPECT_EQ(screen->getEffect()->getOpacity(), 0);
}

TEST_F(CPK_HeroUpgradeTest, AHeroWithOneSkillShowsNoSecondSkillOfTheHeroBefore) {
    // The JSON is written out because the two heroes must differ in their number of skills.
    reply(29, R"({"1":{"info":"501,7474,12,t,1,1,1,1,1,0,0,0,0,0,300","skill":"1,2"},)"
              R"("2":{"info":"502,7470,20,t,1,1,1,1,1,0,0,0,0,0,800","skill":"1"}})");
    reply(25, R"({"exp":500,"max_exp":1000})");
    CPK_HeroUpgrade* screen = show(CPK_HeroUpgrade::create());
    ASSERT_TRUE(flush());
    ASSERT_TRUE(flush());
    // Makes sure the second icon had a picture before the switch; without it the null check at the
    // end would prove nothing.
    ASSERT_NE(screen->getSkillIcon(1)->getTexture(), nullptr);
    const Point second = screen->list().icon(1)->getPosition();
    // Pressing and releasing at the same point is a tap, which selects the hero.
    touchDown(0, second);
    touchUp(0, second);
    ASSERT_EQ(screen->getSelected(), 1);
    EXPECT_EQ(screen->getSkillIcon(0)->getTexture(), screen->heroes()[1]->m_pSkill1->m_pIcon);
    EXPECT_EQ(screen->getSkillIcon(1)->getTexture(), nullptr);
}

// The reply carries no hero id, so the screen has to remember which hero the request was for.
// Using the selected one instead would raise the second hero from 20 to 13 and charge its 800.
TEST_F(CPK_HeroUpgradeTest, ALevelUpReplyGoesToTheHeroItWasSentFor) {
    CPK_HeroUpgrade* screen = open();
    sent();
    reply(26, "\"13,110,2900,5100,905,910,450\"");
    screen->upgrade();
    // The second hero is selected before the reply is handled.
    const Point second = screen->list().icon(1)->getPosition();
    touchDown(0, second);
    touchUp(0, second);
    EXPECT_EQ(screen->getSelected(), 1);
    ASSERT_TRUE(flush());
    EXPECT_EQ(screen->heroes()[0]->m_pHero->m_iLevel, 13);
    EXPECT_EQ(screen->heroes()[1]->m_pHero->m_iLevel, 20);
    // The panel keeps showing the selected hero although the other one has changed.
    EXPECT_EQ(text(screen->getLevelLabel()), "20");
    // 500 less the first hero's 300 leaves 200.
    EXPECT_EQ(screen->getPool(), 200.0f) << "the first hero's needed experience was spent";
}

TEST_F(CPK_HeroUpgradeTest, CapRefusalLostAndFailedRepliesLeaveTheButtonUsable) {
    CPK_HeroUpgrade* screen = open();
    sent();
    // Code 447 is the server's own refusal at the level cap and opens the same dialog as the local
    // check.
    reply(R"({"code":"447","id":"26"})");
    screen->upgrade();
    ASSERT_TRUE(flush());
    EXPECT_TRUE(messageShown(CPK_HeroUpgrade::kCapText));
    EXPECT_TRUE(screen->isReady());
    // The dialog is taken down so that it does not stay over the following steps.
    myPopUpMenu::getInstance()->removeCover();

    noReply();
    screen->upgrade();
    ASSERT_TRUE(flush());
    EXPECT_TRUE(screen->isReady()) << "a lost level-up reply";
    reply(R"({"code":"500","id":"26"})");
    screen->upgrade();
    ASSERT_TRUE(flush());
    EXPECT_TRUE(screen->isReady()) << "a server error";
    // Two numbers instead of seven. The reply must be dropped whole: a level of 13 or an attack of
    // 110 below would mean it was applied in part.
    reply(26, "\"13,110\"");
    screen->upgrade();
    ASSERT_TRUE(flush());
    EXPECT_TRUE(screen->isReady()) << "a short reply";
    EXPECT_EQ(screen->heroes()[0]->m_pHero->m_iLevel, 12);
    EXPECT_EQ(screen->heroes()[0]->m_pHero->m_iAttack, 100);
    EXPECT_EQ(screen->getPool(), 500.0f);
    // One request each for the refusal, the lost reply, the server error and the short reply.
    EXPECT_EQ(sent().size(), 4u);

    // Lord level 4, hero level 12: the dialog opens without a request.
    g_iPlayerLevel = 4;
    // Clears an open box first, so that the text found below comes from this press.
    myPopUpMenu::getInstance()->removeCover();
    screen->upgrade();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(messageShown(CPK_HeroUpgrade::kCapText));
    EXPECT_TRUE(screen->isReady());
}

TEST_F(CPK_HeroUpgradeTest, AShortPoolShowsTheHintAndAnEmptyMaximumDividesNothing) {
    // The first hero needs 300, so a pool of 100 is short, and the maximum of 0 would be the
    // divisor of the bar's percentage.
    CPK_HeroUpgrade* screen = open(R"({"exp":100,"max_exp":0})");
    sent();
    EXPECT_FLOAT_EQ(screen->getBar()->getPercentage(), 0.0f);
    screen->upgrade();
    EXPECT_TRUE(sent().empty());
    // The hint fades in, so it is given 0.2 seconds before its opacity is read.
    run(0.2);
    EXPECT_GT(screen->getHint()->getOpacity(), 200);
    EXPECT_TRUE(screen->isReady());
}

TEST_F(CPK_HeroUpgradeTest, TheHeroListIsAskedForAgainABoundedNumberOfTimes) {
    for (int i = 0; i <= CPK_HeroUpgrade::kInfoRetries + 1; ++i) noReply();
    CPK_HeroUpgrade* screen = show(CPK_HeroUpgrade::create());
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(flush());
    // One first request and kInfoRetries more. The pool request would raise the count if it went
    // out before a list had arrived.
    EXPECT_EQ(sent().size(), static_cast<size_t>(CPK_HeroUpgrade::kInfoRetries + 1));
    EXPECT_FALSE(screen->isReady());

    // An empty list: nothing selected, the panel stays empty.
    reply(29, "{}");
    reply(25, R"({"exp":10,"max_exp":100})");
    // A fresh call works after the retries have run out.
    screen->GetData(0);
    ASSERT_TRUE(flush());
    ASSERT_TRUE(flush());
    EXPECT_TRUE(screen->isReady());
    EXPECT_EQ(screen->getSelected(), -1);
    EXPECT_EQ(text(screen->getNameLabel()), "");
    // With nothing selected there is no hero to level up, and the press must not leave the screen
    // busy.
    screen->upgrade();
    EXPECT_TRUE(screen->isReady());
}

// The guide depends on the lord level on arrival and on the hero's new level after the reply.
// Levels 2 and 3 leave the step pending with the next hint, and level 4 ends it.
TEST_F(CPK_HeroUpgradeTest, TutorialGuidesOfTheFirstLevelUps) {
    using T = DDGameTutorial;
    struct Case {
        int lord;
        int newLevel;
        int onArrival;  // guide entries, 0 for none
        int afterLevelUp;
        int flag;  // of the step at the end
    };
    const Case cases[] = {
        {2, 2, 8, 29, T::kFlagPending}, {2, 3, 8, 30, T::kFlagPending},
        {2, 4, 8, 39, T::kFlagDone},    {3, 3, 0, 0, T::kFlagDone},  // done on arrival above level 2
        {5, 4, 0, 0, T::kFlagDone},
    };
    writeGuideScript({8, 29, 30, 39});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lord << " " << c.newLevel);
        // Flags and the guide outlive a screen, so each row sets the step back to pending and
        // removes the old guide.
        setTutorialFlags({{T::kHeroUpgrade, T::kFlagPending}});
        DDGameGuide::destroyInstance();
        g_iPlayerLevel = c.lord;
        reply(29, heroList({"501,7469,1,t,1,1,1,1,1,0,0,0,0,0,10"}));
        reply(25, R"({"exp":100,"max_exp":100})");
        CPK_HeroUpgrade* screen = show(CPK_HeroUpgrade::create());
        ASSERT_TRUE(flush());
        ASSERT_TRUE(flush());
        EXPECT_EQ(guideOn(screen), c.onArrival);
        // The arrival guide is removed, so the one found after the level-up must be new.
        DDGameGuide::destroyInstance();
        reply(26, "\"" + std::to_string(c.newLevel) + ",1,1,1,1,1,10\"");
        screen->upgrade();
        ASSERT_TRUE(flush());
        // The guide is looked for only after the level-up effect has had time to end.
        run(0.7);
        EXPECT_TRUE(screen->isReady());
        EXPECT_EQ(guideOn(screen), c.afterLevelUp);
        EXPECT_EQ(T::getIntance()->m_mapTutorial[T::kHeroUpgrade], c.flag);
        DDGameGuide::destroyInstance();
        sent();
    }
}

TEST_F(CPK_HeroUpgradeTest, TabsFollowTheLordLevel) {
    // The tabs are chosen when the screen is created, so the level is set before create(). Showing
    // the screen is not needed for that.
    g_iPlayerLevel = 3;
    CPK_HeroUpgrade* low = CPK_HeroUpgrade::create();
    EXPECT_NE(low->getTabRow()->getButton(HeroTabRow::kEquipment), nullptr);
    EXPECT_EQ(low->getTabRow()->getButton(HeroTabRow::kExperience), nullptr);
    EXPECT_EQ(low->getTabRow()->getButton(HeroTabRow::kTraining), nullptr);
    g_iPlayerLevel = 12;
    CPK_HeroUpgrade* screen = open();
    ASSERT_NE(screen->getTabRow()->getButton(HeroTabRow::kTraining), nullptr);
    screen->getTabRow()->press(HeroTabRow::kTraining);
    // The scene is replaced on the next frame, not inside press().
    frame();
    EXPECT_EQ(runningScreen(), "CHero_Training");
}

}  // namespace
}  // namespace heroestest
