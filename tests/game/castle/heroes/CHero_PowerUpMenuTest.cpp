/*
 * Checks the screen that spends ingots on a proposal of new values for a hero, which the player
 * then saves or drops. open() loads two heroes and clears the request log; propose() goes on from
 * there to the point where the save and cancel buttons are out. From that point confirm() asks the
 * server to store the values and cancle() drops them, and both bring the wash button back. Replies
 * are queued before the call that uses them, and the slides need simulated time to finish before
 * the buttons are checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "game/castle/heroes/CHero.h"
#include "game/castle/heroes/CHero_PowerUpMenu.h"
#include "tests/game/castle/heroes/HeroesFixture.h"

namespace heroestest {
namespace {

using engine::Point;
using Row = CHero_PowerUpMenu::Row;

class CHero_PowerUpMenuTest : public HeroesTest {
protected:
    // Two heroes; the first has attack 100, defence 200, health 3000, hit 50,
    // dodge 60 and grade value 104.5.
    CHero_PowerUpMenu* open() {
        reply(29, heroList({"501,7474,12,谋士,100,200,3000,50,60,5,104.5,7,8,9,400",
                            "502,7470,20,猛将,150,100,1000,10,20,0,99.9,0,0,0,800"}));
        CHero_PowerUpMenu* screen = show(CHero_PowerUpMenu::create());
        EXPECT_TRUE(flush());
        EXPECT_TRUE(screen->isReady());
        // Drops the list request from the log, so that later checks see only what the buttons
        // send.
        sent();
        return screen;
    }
    // A proposal for the first hero, slid out.
    void propose(CHero_PowerUpMenu* screen) {
        // The order is attack, defence, health, hit, dodge, grade value. Against 100, 200, 3000,
        // 50 and 60 this gives two falls, one unchanged value and two rises.
        reply(27, "\"88,200,3005,40,70,109.5\"");
        screen->powerUp();
        ASSERT_TRUE(flush());
        // 0.3 s is enough for the buttons to slide, after which the screen takes input again.
        run(0.3);
        ASSERT_TRUE(screen->isReady());
    }
    static std::string text(engine::LabelTTF* label) { return label ? label->getString() : "<none>"; }
};

TEST_F(CHero_PowerUpMenuTest, GradeOfAGradeValue) {
    struct Case {
        float value;
        const char* grade;
    };
    // The steps lie at 100, 105 and 110, and each belongs to the higher grade: 99.9 is still the
    // lowest, while 100 is already the second.
    for (const Case c : {Case{0, "平庸"}, Case{99.9f, "平庸"}, Case{100, "优秀"}, Case{104, "优秀"}, Case{105, "卓越"},
                         Case{109.5f, "卓越"}, Case{110, "完美"}, Case{250, "完美"}})
        EXPECT_STREQ(CHero_PowerUpMenu::gradeText(c.value), c.grade) << c.value;
}

TEST_F(CHero_PowerUpMenuTest, AWashNeedsTwoHundredFiftyIngots) {
    // One ingot short of the price; 250 exactly is enough further down.
    g_iYuanBao = 249;
    CHero_PowerUpMenu* screen = open();
    EXPECT_EQ(text(screen->getGradeLabel()), "优秀");
    EXPECT_EQ(text(screen->getLevelLabel()), "12级");
    screen->powerUp();
    EXPECT_TRUE(sent().empty());
    ASSERT_EQ(toastsOn(screen).size(), 1u);
    EXPECT_EQ(toastsOn(screen)[0], "元宝不足，请充值");
    EXPECT_TRUE(screen->isReady()) << "the screen stays usable behind the warning";
    g_iYuanBao = 250;
    reply(27, "\"88,200,3005,40,70,109.5\"");
    screen->powerUp();
    EXPECT_EQ(sent(), (std::vector<std::string>{"/?ct=edit&ac=wash&usersn=10001&id=501&type=2"}));
}

TEST_F(CHero_PowerUpMenuTest, TheProposalShowsItsDifferencesAndIsSavedOrKept) {
    g_iYuanBao = 1000;
    CHero_PowerUpMenu* screen = open();
    propose(screen);
    EXPECT_FALSE(screen->getWashMenu()->isVisible());
    EXPECT_TRUE(screen->getSaveMenu()->isVisible());
    EXPECT_EQ(screen->getSaveItem()->getPosition(), Point(466, 147));
    EXPECT_EQ(screen->getCancelItem()->getPosition(), Point(746, 147));
    struct Case {
        Row row;
        const char* proposed;
        const char* difference;
        engine::Color3B colour;
    };
    // An unchanged value counts as a rise: defence 200 against 200 shows "+0" in this colour.
    const engine::Color3B rise(20, 240, 20);
    const engine::Color3B fall(240, 20, 20);
    const Case cases[] = {
        {CHero_PowerUpMenu::kAttack, "88", "-12", fall},  {CHero_PowerUpMenu::kDefence, "200", "+0", rise},
        {CHero_PowerUpMenu::kHealth, "3005", "+5", rise}, {CHero_PowerUpMenu::kHit, "40", "-10", fall},
        {CHero_PowerUpMenu::kDodge, "70", "+10", rise},   {CHero_PowerUpMenu::kCritical, "0", "", rise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(text(screen->getProposedLabel(c.row)), c.proposed);
        EXPECT_EQ(text(screen->getDifferenceLabel(c.row)), c.difference);
        // Critical is not part of the proposal, so its difference is empty and its colour is not
        // checked.
        if (*c.difference) {
            EXPECT_EQ(screen->getDifferenceLabel(c.row)->getColor(), c.colour);
        }
    }

    // Kept: the values stay, the buttons slide home.
    screen->cancle();
    run(0.3);
    EXPECT_TRUE(screen->getWashMenu()->isVisible());
    EXPECT_FALSE(screen->getSaveMenu()->isVisible());
    EXPECT_EQ(screen->heroes()[0]->m_iAttack, 100);
    EXPECT_EQ(text(screen->getProposedLabel(CHero_PowerUpMenu::kAttack)), "");
    // The newest request is still the wash, so keeping the old values sends nothing. The "&" keeps
    // ac=wash_new from matching.
    EXPECT_TRUE(sent().back().find("ac=wash&") != std::string::npos);

    // Saved, with the second hero shown meanwhile: the first hero takes the values.
    propose(screen);
    // Showing another hero must not redirect the save: the request still carries id 501, and the
    // second hero keeps its attack of 150.
    const Point second = screen->list().icon(1)->getPosition();
    touchDown(0, second);
    touchUp(0, second);
    reply(28, "\"\"");
    screen->confirm();
    EXPECT_EQ(sent().back(), "/?ct=edit&ac=wash_new&usersn=10001&id=501");
    run(0.3);
    const CHero& first = *screen->heroes()[0];
    EXPECT_EQ(first.m_iAttack, 88);
    EXPECT_EQ(first.m_iHealth, 3005);
    EXPECT_EQ(first.m_iDodge, 70);
    EXPECT_FLOAT_EQ(first.m_fFactor, 109.5f);
    EXPECT_EQ(screen->heroes()[1]->m_iAttack, 150);
    EXPECT_EQ(text(screen->getDifferenceLabel(CHero_PowerUpMenu::kAttack)), "");
    EXPECT_TRUE(screen->isDeciding());
    EXPECT_TRUE(screen->getWashMenu()->isVisible());
}

TEST_F(CHero_PowerUpMenuTest, LostRepliesLeaveTheButtonsUsable) {
    g_iYuanBao = 1000;
    CHero_PowerUpMenu* screen = open();
    noReply();
    screen->powerUp();
    ASSERT_TRUE(flush());
    EXPECT_TRUE(screen->isReady());
    propose(screen);
    noReply();
    screen->confirm();
    ASSERT_TRUE(flush());
    EXPECT_TRUE(screen->isDeciding()) << "save or keep can be pressed again";
    // Without an answer the proposed 88 must not be taken over, since the server may not have
    // stored it.
    EXPECT_EQ(screen->heroes()[0]->m_iAttack, 100);
    // Ends the open proposal, so that the next wash starts from the normal buttons.
    screen->cancle();
    run(0.3);

    // A short proposal is not offered.
    reply(27, "\"88,200\"");
    screen->powerUp();
    ASSERT_TRUE(flush());
    EXPECT_TRUE(screen->isReady());
    EXPECT_TRUE(screen->getWashMenu()->isVisible());
    EXPECT_FALSE(screen->getSaveMenu()->isVisible());
    EXPECT_EQ(text(screen->getProposedLabel(CHero_PowerUpMenu::kAttack)), "");
}

}  // namespace
}  // namespace heroestest
