/*
 * Checks the training screen's card draw: pay, watch the cards being dealt and turned, pick a
 * back, and receive the bonus that the server names. Reshuffle() starts the draw and moves the
 * state from idle to dealing; simulated time carries it on to picking, and a touch on a back
 * returns it to idle and requests the result. Two replies feed this, 30 with the cards on show and
 * 31 with the prize, and the prize need not match the card touched. The remaining tests cover
 * draws that cannot be paid for and the picture names accepted for item cards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "game/castle/heroes/CBonusCard.h"
#include "game/castle/heroes/CHero.h"
#include "game/castle/heroes/CHero_Training.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/model/ItemString.h"
#include "game/items/model/widgets/CGem.h"
#include "game/items/model/widgets/CItem.h"
#include "tests/game/castle/heroes/HeroesFixture.h"

namespace heroestest {
namespace {

using engine::Point;

// The keys are the slots and ID is the kind of card: 1 attack, 8 knife coins, 11 a gem with its
// Type, 13 an item with its item string, 12 an amulet. The two raw strings join into one JSON
// object.
constexpr const char* kFiveCards =
    R"({"1":{"ID":"1"},"2":{"ID":"8"},"3":{"ID":"11","Type":"16"},)"
    R"("4":{"ID":"13","Item":"8101,12,玄铁剑,1,13,好剑,0,3,120,150,30,16,1,0,0,0,0"},"5":{"ID":"12"}})";

class CHero_TrainingTest : public HeroesTest {
protected:
    CHero_Training* open() {
        // The hero fields on this screen hold the bonuses, not the base values: the first hero's
        // m_iAttack is the 5 after the 60, not the 100.
        reply(29, heroList({"501,7474,12,谋士,100,200,3000,50,60,5,6,7,8,9,400",
                            "502,7470,20,猛将,150,100,1000,10,20,0,0,0,0,0,800"}));
        CHero_Training* screen = show(CHero_Training::create());
        EXPECT_TRUE(flush());
        EXPECT_TRUE(screen->hasList());
        sent();
        return screen;
    }
    // Draws with the ticked currency and runs the deal until the backs wait for a pick.
    void dealAndWait(CHero_Training* screen, const char* cards = kFiveCards) {
        reply(30, cards);
        screen->Reshuffle();
        ASSERT_TRUE(flush());
        // Turning, gathering and going back are over after about 3.5 s; a shorter run would leave
        // the state at dealing and the touch on a back would come too early.
        run(3.6);
        ASSERT_EQ(screen->getDrawState(), CHero_Training::kPicking);
    }
    static std::string text(engine::LabelTTF* label) { return label ? label->getString() : "<none>"; }
};

TEST_F(CHero_TrainingTest, TheDrawRunsToThePickAndTheBonusIsAddedToTheShownHero) {
    // Exactly the price of one draw, so nothing is left after it.
    g_iShengWang = 20;
    CHero_Training* screen = open();
    EXPECT_EQ(text(screen->getNameLabel()), "蔺相如");
    EXPECT_EQ(text(screen->getBonusLabel(CHero_Training::kAttack)), "+ 5");
    EXPECT_EQ(text(screen->getBonusLabel(CHero_Training::kDefence)), "+ 6");
    EXPECT_EQ(text(screen->getBonusLabel(CHero_Training::kCritical)), "+ 0");
    EXPECT_EQ(text(screen->getBonusLabel(CHero_Training::kDodge)), "+ 9");

    reply(30, kFiveCards);
    screen->Reshuffle();
    EXPECT_EQ(sent(), (std::vector<std::string>{"/?ct=info&ac=intensify_hero&usersn=10001&id=501&type=1"}));
    EXPECT_EQ(screen->getDrawState(), CHero_Training::kDealing);
    EXPECT_EQ(g_iShengWang, 0);
    EXPECT_EQ(text(screen->getPrestigeLabel()), "0威望");
    ASSERT_EQ(screen->cards().size(), 5u);
    const float xs[5] = {334, 468, 602, 736, 870};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(screen->cards()[static_cast<size_t>(i)]->m_pFace->getPosition(), Point(xs[i], 296)) << i;
        EXPECT_FALSE(screen->backs()[static_cast<size_t>(i)]->isVisible());
    }
    EXPECT_EQ(text(screen->cards()[0]->m_pCaption), "攻击");
    EXPECT_EQ(screen->cards()[2]->m_pGem->m_name, "1级攻击宝石");
    EXPECT_EQ(screen->cards()[3]->m_pItem->m_name, "玄铁剑");

    // The cards turn over in 0.15 s, gather at the middle slot and go back.
    const float faceScale = screen->cards()[0]->m_pFace->getScaleX();
    run(1.55);
    EXPECT_FALSE(screen->cards()[0]->m_pCaption->isVisible());
    EXPECT_LT(std::abs(screen->cards()[0]->m_pFace->getScaleX()), faceScale) << "half-way through the turn";
    run(1.0);
    EXPECT_FLOAT_EQ(screen->cards()[0]->m_pFace->getScaleX(), -faceScale) << "turned over";
    EXPECT_NEAR(screen->cards()[0]->m_pFace->getPositionX(), 602, 0.5);
    EXPECT_NEAR(screen->cards()[4]->m_pFace->getPositionX(), 602, 0.5);
    EXPECT_EQ(screen->getDrawState(), CHero_Training::kDealing);
    // Pressed again while the cards are still moving. It must neither send a request nor restart
    // the deal, which the later checks confirm.
    screen->Reshuffle();
    run(1.0);
    EXPECT_EQ(screen->getDrawState(), CHero_Training::kPicking);
    for (engine::Sprite* back : screen->backs()) EXPECT_TRUE(back->isVisible());
    EXPECT_FALSE(screen->cards()[0]->m_pFace->isVisible());
    EXPECT_TRUE(sent().empty()) << "the draw button waits while a card is to be picked";

    // The second back is picked; the second hero is shown before the result arrives.
    reply(31, R"({"ID":"1"})");
    // x = 468 is the second of the five slots, so the chosen index, counted from 0, is 1.
    touchDown(0, Point(468, 296));
    touchUp(0, Point(468, 296));
    EXPECT_EQ(screen->getChosen(), 1);
    EXPECT_EQ(screen->getDrawState(), CHero_Training::kIdle);
    const Point second = screen->list().icon(1)->getPosition();
    touchDown(0, second);
    touchUp(0, second);
    EXPECT_EQ(sent(), (std::vector<std::string>{"/?ct=info&ac=intensify_ok&usersn=10001&id=501"}));
    // The bonus goes to the hero the draw was made for: 5 + 20 = 25 on the first, although the
    // second is now on show and stays at 0.
    EXPECT_EQ(screen->heroes()[0]->m_iAttack, 25);
    EXPECT_EQ(screen->heroes()[1]->m_iAttack, 0);
    ASSERT_NE(screen->getResultCard(), nullptr);
    EXPECT_EQ(screen->getResultCard()->m_pFace->getPosition(), Point(468, 296));
    run(0.3);
    EXPECT_EQ(text(screen->getMessageLabel()), "增加20攻击");
    EXPECT_GT(screen->getMessageLabel()->getOpacity(), 200);
}

TEST_F(CHero_TrainingTest, ResultKinds) {
    struct Case {
        const char* result;
        const char* message;  // "" for none
        int critical, knife, prestige;
        const char* prestigeLabel;
        const char* attackLabel;  // the shown hero's attack bonus
    };
    const Case cases[] = {
        {R"({"ID":"1"})", "增加20攻击", 0, 0, 0, "0威望", "+ 25"},
        {R"({"ID":"4"})", "增加20暴击", 20, 0, 0, "0威望", "+ 5"},
        {R"({"ID":"6"})", "增加命中20", 0, 0, 0, "0威望", "+ 5"},
        {R"({"ID":"8"})", "获得1000刀币", 0, 1000, 0, "0威望", "+ 5"},
        {R"({"ID":"10"})", "获得10点声望", 0, 0, 10, "10", "+ 5"},
        {R"({"ID":"11","Type":"31"})", "获得一块宝石", 0, 0, 0, "0威望", "+ 5"},
        {R"({"ID":"12"})", "获得一个护符", 0, 0, 0, "0威望", "+ 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // The draw uses up all 20, so the prestige checked afterwards is only what the prize gave:
        // 10 for ID 10, otherwise 0.
        g_iShengWang = 20;
        g_iDaoBi = 0;
        // A new screen for each case brings the attack bonus back to 5, so the prizes do not add
        // up from case to case.
        CHero_Training* screen = open();
        dealAndWait(screen);
        reply(31, c.result);
        // The first slot was dealt an attack card, yet what is applied is the ID in reply 31.
        touchDown(0, Point(334, 296));
        touchUp(0, Point(334, 296));
        ASSERT_TRUE(flush());
        run(0.3);
        EXPECT_EQ(text(screen->getMessageLabel()), c.message);
        EXPECT_EQ(screen->heroes()[0]->m_iCritical, c.critical);
        EXPECT_EQ(text(screen->getBonusLabel(CHero_Training::kCritical)), "+ 0");
        EXPECT_EQ(text(screen->getBonusLabel(CHero_Training::kAttack)), c.attackLabel);
        EXPECT_EQ(g_iDaoBi, c.knife);
        EXPECT_EQ(g_iShengWang, c.prestige);
        EXPECT_EQ(text(screen->getPrestigeLabel()), c.prestigeLabel);
        sent();
    }
    // An item with no item dealt shows no card and no message.
    g_iShengWang = 20;
    CHero_Training* screen = open();
    // Only cards 1 and 2 are dealt, so there is no dealt item for the prize with ID 13 to show.
    dealAndWait(screen, R"({"1":{"ID":"1"},"2":{"ID":"2"}})");
    reply(31, R"({"ID":"13","Item":"1,2,x,1,1,t,0,0,0,0,0,0,0,0,0,0,0"})");
    touchDown(0, Point(334, 296));
    touchUp(0, Point(334, 296));
    ASSERT_TRUE(flush());
    EXPECT_EQ(screen->getResultCard(), nullptr);
    EXPECT_EQ(text(screen->getMessageLabel()), "");
}

TEST_F(CHero_TrainingTest, ShortPrestigeOrIngotsSendNothing) {
    // One short of the 20 that a draw costs.
    g_iShengWang = 19;
    g_iYuanBao = 5;
    CHero_Training* screen = open();
    screen->Reshuffle();
    run(0.2);
    // Too little prestige fades in a hint on the screen itself, while too few ingots bring up a
    // toast. That is why exactly one toast is expected below.
    EXPECT_GT(screen->getPrestigeHint()->getOpacity(), 200);
    screen->SelectGold(screen->getToggle(CHero_Training::kTagIngots));
    EXPECT_EQ(screen->getCurrency(), CHero_Training::kIngots);
    EXPECT_EQ(screen->getToggle(CHero_Training::kTagPrestige)->getSelectedIndex(), 0u);
    EXPECT_EQ(screen->getToggle(CHero_Training::kTagIngots)->getSelectedIndex(), 1u);
    screen->Reshuffle();
    // Covers both refused draws, since the log has not been read after either of them.
    EXPECT_TRUE(sent().empty());
    ASSERT_EQ(toastsOn(screen).size(), 1u);
    EXPECT_EQ(toastsOn(screen)[0], "元宝不足，请充值");
    screen->action(DDWarningProp::kButtonOK);
    // The change to the shop takes effect on the next frame.
    frame();
    EXPECT_EQ(runningScreen(), "GoldShop");
}

TEST_F(CHero_TrainingTest, AnItemPictureIsUsedOnlyForAPlainName) {
    struct Case {
        const char* icon;
        bool used;
    };
    for (const Case c : {Case{"12", true}, Case{"../../etc/x", false}, Case{"a\\b", false}}) {
        SCOPED_TRACE(c.icon);
        // Emptied for each case, so that a picture name left by an earlier one cannot be found.
        RubbishBin::getInstance()->clearBin();
        ItemFields fields;
        // The second field is the picture name. One with a slash or backslash is refused, but the
        // item itself is still made, with an empty m_icon.
        ItemString::parse(std::string("8101,") + c.icon + ",剑,1,13,t,0,3,120,150,30,16,1,0,0,0,0",
                          ItemString::Form::Bag, fields);
        CBonusCard card;
        card.Create(CBonusCard::kItem, fields);
        ASSERT_NE(card.m_pItem, nullptr);
        const std::vector<std::string>& names = RubbishBin::getInstance()->getTextureNames();
        const bool registered = std::find(names.begin(), names.end(), fields.picture) != names.end();
        EXPECT_EQ(registered, c.used);
        EXPECT_EQ(card.m_pItem->m_icon.empty(), !c.used);
    }
}

}  // namespace
}  // namespace heroestest
