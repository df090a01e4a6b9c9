/*
 * Drives the hero lineup screen, where owned heroes are moved between a list, a leader place and
 * four slots and then saved. The starting lineup comes from the model's stage record and the list
 * from reply 21, so SetUp fills the record before a scene is opened. The reply alone does not draw
 * the screen: openLineup pumps one more frame for the background before it hands the scene to a
 * test. Touches then change the lineup, the back button sends it, and reply 22 leads on to the
 * stage menu. Opening the scene also quarters the leader's attack in the shared record, which many
 * expected numbers depend on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/nodes/MenuItemImage.h"
#include "tests/game/battle/campaign/StageMenuFixture.h"
#include "tests/support/LogCapture.h"

using engine::Point;

namespace stagemenutest {

// The lineup of city 2: a leader (attack 10), heroes in slots 1 and 3 and
// one whose Type has no slot; five owned heroes.
class HeroLineupTest : public StageMenuTest {
protected:
    void SetUp() override {
        // The base fixture goes first, so that the record and city set below are not overwritten
        // by its own preparation.
        StageMenuTest::SetUp();
        Json::Value data;
        // The parser takes the first character and the one past the last, hence the strlen. ASSERT
        // stops SetUp if the text is broken, before an empty record is decoded.
        ASSERT_TRUE(JsonField::parse(kLineup, kLineup + std::strlen(kLineup), data));
        DataModel::getModel()->stageRecord.decode(data);
        BaseAttributes::sharedBaseAttributes()->getLevelRecord()->city = 2;
    }

    // Type 1 is the leader and Types 2 and 4 go to slots 1 and 3, one below their number. Fields
    // are left out on purpose: 7473 has no HP, DEF, EVA or Hit, so its defence and hit show the
    // value that zero gives.
    static constexpr const char* kLineup =
        R"({"hero":[)"
        R"({"ID":7470,"Type":1,"name":"廉颇","level":12,"atk":10,"elseStr1":"勇将","s_ID_1":1,"s_ID_2":2},)"
        R"({"ID":7471,"Type":2,"name":"王翦","level":9,"atk":100,"HP":31000,"DEF":360,"EVA":8000,"Hit":1000},)"
        R"({"ID":7473,"Type":4,"name":"李牧","level":8,"atk":50},)"
        R"({"ID":7474,"Type":9,"name":"蔺相如"}]})";

    // Wraps a hero array in a successful reply with id 21, the one that delivers the owned heroes.
    // The argument must be a complete JSON array, "[]" for none.
    static std::string ownedReply(const std::string& heroes) {
        return R"({"code":"200","id":"21","data":{"hero":)" + heroes + "}}";
    }

    // The order of this array is the order of the cards in the list, and the tests address cards
    // by that index: 7475 is 0 and 7469 is 4.
    static std::string fiveOwned() {
        return R"([{"ID":7475,"name":"田单","level":15,"atk":120,"HP":15680,"s_ID_1":5,"s_ID_2":9},)"
               R"({"ID":7476,"name":"赵奢","level":12,"atk":30,"s_ID_1":2,"s_ID_2":14},)"
               R"({"ID":7477,"name":"白起","level":20,"atk":200,"HP":3136,"EVA":1800},)"
               R"({"ID":7478,"name":"吴起","level":3,"atk":5},)"
               R"({"ID":7469,"name":"庞涓","level":7,"atk":70}])";
    }

    // The lineup opened by the stage menu, with the owned heroes delivered
    // and the background loaded.
    CHeroSetingScene* openLineup(const std::string& owned = fiveOwned()) {
        engine::Director::getInstance()->replaceScene(CHeroSetingScene::scene());
        frame();
        CHeroSetingScene* lineup = DataModel::getModel()->getHeroSeting();
        // EXPECT is used with an explicit return because ASSERT needs a void function. Callers get
        // null on failure and must assert on it themselves.
        EXPECT_NE(lineup, nullptr);
        if (!lineup) return nullptr;
        // The reply is handled at once, but drawing waits for the background, which the following
        // frame brings in. Without that frame there would be no cards to tap.
        lineup->showRecv(ownedReply(owned).c_str());
        frame();
        EXPECT_TRUE(lineup->isDrawn());
        return lineup;
    }

    static std::vector<int> listIds(CHeroSetingScene* lineup) {
        std::vector<int> ids;
        for (heroAvatar* card : lineup->getListCards()) ids.push_back(card->getId());
        return ids;
    }

    // Position 1 is the leader and positions 2 to 5 are slots 1 to 4, so a hero in slot 3 appears
    // as the fourth number. An empty place reads 0.
    static std::vector<int> lineupIds(CHeroSetingScene* lineup) {
        std::vector<int> ids;
        for (int n = 1; n <= 5; ++n) ids.push_back(lineup->getLineupId(n));
        return ids;
    }

    static std::string textOf(engine::LabelTTF* label) { return label ? label->getString() : "<none>"; }

    // ASSERT leaves only this helper, not the calling test, which goes on with its next check.
    static void expectLabel(engine::LabelTTF* label, const std::string& text, const engine::Color3B& colour) {
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), text);
        EXPECT_EQ(label->getColor(), colour) << text;
    }

    // White is for plain values and for no difference, green for a selected hero who is better
    // than the one in place, red for one who is worse.
    const engine::Color3B white{255, 255, 255};
    const engine::Color3B green{10, 240, 10};
    const engine::Color3B red{240, 10, 10};
};

TEST_F(HeroLineupTest, DrawnFromTheStageRecordAndTheOwnedHeroes) {
    engine::Director::getInstance()->replaceScene(CHeroSetingScene::scene());
    frame();
    CHeroSetingScene* lineup = DataModel::getModel()->getHeroSeting();
    ASSERT_NE(lineup, nullptr);
    EXPECT_EQ(DataModel::getModel()->getSceneId(), DataModel::kSceneHeroLineup);
    EXPECT_TRUE(sent("/?ct=tower&ac=huro&usersn=10001&city=2"));
    ASSERT_NE(lineup->getLoading(), nullptr);
    EXPECT_EQ(lineup->getLoading()->getZOrder(), 320);
    run(0.5);
    EXPECT_GT(lineup->getLoading()->getRotation(), 0.0f);
    EXPECT_FALSE(lineup->isDrawn());

    // The capture starts before the reply, because the message about the hero without a slot is
    // logged while the lineup is built.
    testsupport::LogCapture log;
    lineup->showRecv(ownedReply(fiveOwned()).c_str());
    EXPECT_FALSE(lineup->isDrawn());  // the background loads first
    frame();
    ASSERT_TRUE(lineup->isDrawn());
    EXPECT_FALSE(lineup->getLoading()->isVisible());
    EXPECT_TRUE(lineup->isTouchEnabled());
    EXPECT_TRUE(log.contains("CHeroSetingScene: hero 7474 has no slot (Type 9)"));

    // The leader at a quarter of his attack, in the stage record too.
    heroAvatar* leader = lineup->getLeaderCard();
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->getPosition(), Point(356, 428));
    EXPECT_EQ(leader->getZOrder(), 7);
    EXPECT_FALSE(leader->getFrame()->isVisible());
    EXPECT_FALSE(leader->getHighlight()->isVisible());
    EXPECT_EQ(textureOf(leader->getIcon()), "icon_hero_7470.png");
    // A quarter of 10 in whole numbers is 2. The record in the model is changed, not only the
    // card's copy, so the value stays changed until the save reply is handled.
    EXPECT_EQ(DataModel::getModel()->stageRecord.hero[0].atk, 2);
    EXPECT_EQ(leader->getRecord().atk, 2);
    EXPECT_EQ(textOf(lineup->getLeaderName()), "廉颇");
    EXPECT_EQ(textOf(lineup->getLeaderLevel()), "12");
    EXPECT_EQ(textOf(lineup->getLeaderText()), "勇将");
    EXPECT_EQ(textOf(lineup->getLeaderAttack()), "2");
    EXPECT_EQ(lineup->getLeaderAttack()->getPosition(), Point(500, 384));
    EXPECT_EQ(textOf(lineup->getLeaderSkillName(1)), "火攻");
    EXPECT_EQ(textOf(lineup->getLeaderSkillName(2)), "空城计");
    // The icon's tag is 500 plus the skill's ID, so a touch on the icon can be traced to its
    // skill. The leader's skills are 1 and 2.
    EXPECT_EQ(lineup->getLeaderSkillIcon(1)->getTag(), 501);
    EXPECT_EQ(lineup->getLeaderSkillIcon(2)->getTag(), 502);
    EXPECT_EQ(textureOf(lineup->getLeaderSkillIcon(2)), "icon_skill_2.png");

    // Slots 1 and 3 from Type 2 and 4; (HP + DEF) 31360 and (EVA + Hit) 9000.
    EXPECT_EQ(lineupIds(lineup), (std::vector<int>{7470, 7471, 0, 7473, 0}));
    ASSERT_NE(lineup->getSlotCard(1), nullptr);
    EXPECT_EQ(lineup->getSlotCard(1)->getPosition(), Point(350, 200));
    // Slot centres are 170 apart from x = 350, so slot 2 is at 520. Its touch area is a square of
    // 64 around that centre.
    EXPECT_EQ(lineup->getSlotRect(2), engine::Rect(520 - 32, 200 - 32, 64, 64));
    EXPECT_EQ(textOf(lineup->getSlotLabel(1, CHeroSetingScene::kSlotName)), "王翦");
    // Attack is shown at 0.8 of the record: 100 gives 80.00. Defence is (HP + DEF) / 313.6 + 24,
    // so 31360 gives 124.0, and hit is (EVA + Hit) / 180 + 10, so 9000 gives 60.0.
    EXPECT_EQ(textOf(lineup->getSlotLabel(1, CHeroSetingScene::kSlotAttack)), "80.00");
    EXPECT_EQ(textOf(lineup->getSlotLabel(1, CHeroSetingScene::kSlotDefence)), "124.0%");
    EXPECT_EQ(textOf(lineup->getSlotLabel(1, CHeroSetingScene::kSlotHit)), "60.0%");
    EXPECT_EQ(lineup->getSlotLabel(1, CHeroSetingScene::kSlotName)->getPosition(), Point(350 - 36, 140));
    EXPECT_EQ(lineup->getSlotLabel(1, CHeroSetingScene::kSlotHit)->getPosition(), Point(350 - 18, 48));
    // With no HP and no DEF only the constant 24 is left.
    EXPECT_EQ(textOf(lineup->getSlotLabel(3, CHeroSetingScene::kSlotDefence)), "24.0%");
    // An empty slot keeps its labels with empty text, so a later difference has a label to be
    // shown in.
    EXPECT_EQ(textOf(lineup->getSlotLabel(2, CHeroSetingScene::kSlotAttack)), "");
    EXPECT_EQ(lineup->getSlotCard(4), nullptr);

    // Five owned heroes in two columns from (88, 488).
    const Point at[5] = {{88, 488}, {176, 488}, {88, 400}, {176, 400}, {88, 312}};
    ASSERT_EQ(lineup->getListCards().size(), 5u);
    // Two columns 88 apart, filled row by row and going down 88 each row. Index 4 is the first
    // column of the third row: x = 88, y = 488 - 2 * 88 = 312.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lineup->getListCards()[i]->getPosition(), at[i]);
        EXPECT_EQ(lineup->getListCards()[i]->getTag(), 100 + i);
        EXPECT_EQ(lineup->getListCards()[i]->getParent(), lineup->getListLayer());
        EXPECT_TRUE(lineup->getListCards()[i]->getFrame()->isVisible());
    }
    EXPECT_EQ(listIds(lineup), (std::vector<int>{7475, 7476, 7477, 7478, 7469}));

    // The panel, hidden, with the leader's first contents.
    ASSERT_NE(lineup->getDetailPanel(), nullptr);
    EXPECT_FALSE(lineup->getDetailPanel()->isVisible());
    EXPECT_EQ(lineup->getDetailPanel()->getPosition(), Point(10, 340));
    EXPECT_EQ(textOf(lineup->getPanelName()), "廉颇");
    // Before any hero is selected the panel holds placeholders for the skills, even though the
    // leader's name is already filled in.
    EXPECT_EQ(textOf(lineup->getPanelSkillName(1)), "XXX");
    EXPECT_EQ(textOf(lineup->getPanelCooldown(2)), "CD 10 秒");
    EXPECT_EQ(lineup->getPanelLevel()->getColor(), engine::Color3B(255, 255, 0));
}

TEST_F(HeroLineupTest, ASelectedHeroShowsHowItDiffersAndASecondTapTakesItBack) {
    CHeroSetingScene* lineup = openLineup();
    ASSERT_NE(lineup, nullptr);
    heroAvatar* first = lineup->getListCards()[0];
    // A single tap on a list card selects it: the highlight replaces the frame, the panel opens,
    // and the leader and slot labels switch from values to differences.
    tapAt(CHeroSetingScene::listPosition(0));
    EXPECT_EQ(lineup->getHighlightedIndex(), 0);
    EXPECT_TRUE(lineup->isSelecting());
    EXPECT_TRUE(first->getHighlight()->isVisible());
    EXPECT_FALSE(first->getFrame()->isVisible());
    EXPECT_TRUE(lineup->getDetailPanel()->isVisible());
    EXPECT_EQ(textOf(lineup->getPanelName()), "田单");
    EXPECT_EQ(textOf(lineup->getPanelLevel()), "15");
    EXPECT_EQ(textOf(lineup->getPanelSkillName(1)), "万箭齐发");
    EXPECT_EQ(textOf(lineup->getPanelCooldown(1)), "CD 20 秒");
    EXPECT_EQ(textOf(lineup->getPanelCooldown(2)), "CD 60 秒");
    EXPECT_EQ(textureOf(lineup->getPanelSkillIcon(2)), "icon_skill_9.png");

    // Against the leader (level 12, quartered attack 2) and each slot.
    expectLabel(lineup->getLeaderLevel(), "+3", green);
    // The leader's attack is compared unscaled, as the record holds it: 120 - 2 = 118. Slots
    // compare the scaled values instead.
    expectLabel(lineup->getLeaderAttack(), "+118", green);
    // Hero 7475 has attack 120 * 0.8 = 96, defence 15680 / 313.6 + 24 = 74 and hit 10. Against
    // slot 1 with 80, 124 and 60 this gives +16, -50 and -50.
    expectLabel(lineup->getSlotLabel(1, CHeroSetingScene::kSlotAttack), "+16.00", green);
    expectLabel(lineup->getSlotLabel(1, CHeroSetingScene::kSlotDefence), "-50.0%", red);
    expectLabel(lineup->getSlotLabel(1, CHeroSetingScene::kSlotHit), "-50.0%", red);
    // An empty slot shows the hero's own values.
    expectLabel(lineup->getSlotLabel(2, CHeroSetingScene::kSlotAttack), "+96.00", green);
    expectLabel(lineup->getSlotLabel(2, CHeroSetingScene::kSlotDefence), "+74.0%", green);
    expectLabel(lineup->getSlotLabel(2, CHeroSetingScene::kSlotHit), "+10.0%", green);

    // Another card moves the highlight; a weaker hero shows red.
    tapAt(CHeroSetingScene::listPosition(3));
    EXPECT_EQ(lineup->getHighlightedIndex(), 3);
    EXPECT_FALSE(first->getHighlight()->isVisible());
    // Hero 7478 has level 3 against 12 and attack 5 against 2, so one label turns red and the
    // other green for the same hero.
    expectLabel(lineup->getLeaderLevel(), "-9", red);
    expectLabel(lineup->getLeaderAttack(), "+3", green);
    // Both heroes have no HP or DEF and so a defence of 24; the difference is zero, shown as "0%"
    // in white and without a sign.
    expectLabel(lineup->getSlotLabel(3, CHeroSetingScene::kSlotDefence), "0%", white);

    // The same card again: no highlight, no panel, every label white.
    tapAt(CHeroSetingScene::listPosition(3));
    EXPECT_EQ(lineup->getHighlightedIndex(), -1);
    EXPECT_FALSE(lineup->isSelecting());
    EXPECT_FALSE(lineup->getListCards()[3]->getHighlight()->isVisible());
    EXPECT_FALSE(lineup->getDetailPanel()->isVisible());
    // The labels return to the values of the heroes in place, and slot 2, which is empty, goes
    // back to empty text.
    expectLabel(lineup->getLeaderLevel(), "12", white);
    expectLabel(lineup->getLeaderAttack(), "2", white);
    expectLabel(lineup->getSlotLabel(1, CHeroSetingScene::kSlotAttack), "80.00", white);
    expectLabel(lineup->getSlotLabel(1, CHeroSetingScene::kSlotDefence), "124.0%", white);
    expectLabel(lineup->getSlotLabel(2, CHeroSetingScene::kSlotAttack), "", white);
}

TEST_F(HeroLineupTest, DifferencesWithinATenthShowZero) {
    struct Case {
        float value;
        bool percent;
        const char* text;
    };
    // Anything from -0.1 to 0.1, both ends included, gives "0%", even when the value is not a
    // percentage. Beyond that a sign is always shown, with two decimals for plain values and one
    // for percentages: 0.11 gives "+0.11" and 2.5 gives "+2.5%".
    const Case cases[] = {
        {0.05f, false, "0%"},     {-0.05f, false, "0%"}, {0.1f, false, "0%"},    {0.11f, false, "+0.11"},
        {-0.11f, false, "-0.11"}, {2.5f, true, "+2.5%"}, {-3.0f, true, "-3.0%"}, {-0.1f, true, "0%"},
    };
    for (const Case& c : cases) EXPECT_EQ(CHeroSetingScene::differenceText(c.value, c.percent), c.text) << c.value;
}

TEST_F(HeroLineupTest, HeroesMoveBetweenTheListTheLeaderAndTheSlotsAndTheSaveSendsThem) {
    CHeroSetingScene* lineup = openLineup();
    ASSERT_NE(lineup, nullptr);
    // Sounds played before are counted so that the check below sees only those of this exchange.
    const size_t soundsBefore = playedEffects().size();

    // A tap on a list card and a tap on the leader: the old leader goes to
    // the end of the list, the list closes up.
    tapAt(CHeroSetingScene::listPosition(1));
    tapAt(CHeroSetingScene::leaderPosition());
    EXPECT_EQ(lineup->getLineupId(1), 7476);
    ASSERT_NE(lineup->getLeaderCard(), nullptr);
    // The hero is known both by the number in the lineup and by the card on screen, and the two
    // must agree after every move.
    EXPECT_EQ(lineup->getLeaderCard()->getId(), 7476);
    EXPECT_EQ(lineup->getLeaderCard()->getPosition(), Point(356, 428));
    // A card placed by touch has z-order 250, unlike the 7 of a leader drawn from the record.
    EXPECT_EQ(lineup->getLeaderCard()->getZOrder(), 250);
    EXPECT_FALSE(lineup->getLeaderCard()->getFrame()->isVisible());
    // Hero 7476 leaves index 1, those behind him move up one place, and the old leader 7470 joins
    // at the end. He takes his reduced attack of 2 with him.
    EXPECT_EQ(listIds(lineup), (std::vector<int>{7475, 7477, 7478, 7469, 7470}));
    EXPECT_EQ(lineup->getListCards()[4]->getPosition(), Point(88, 312));
    EXPECT_EQ(lineup->getListCards()[4]->getRecord().atk, 2);
    EXPECT_EQ(textOf(lineup->getLeaderName()), "赵奢");
    // The new leader keeps his full 30: the quartering belongs to drawing the screen, not to
    // taking the leader's place.
    expectLabel(lineup->getLeaderAttack(), "30", white);
    EXPECT_EQ(textOf(lineup->getLeaderSkillName(2)), "");  // skill 14 has no row
    EXPECT_EQ(lineup->getLeaderSkillIcon(2)->getTag(), 514);
    EXPECT_EQ(textureOf(lineup->getLeaderSkillIcon(2)), "icon_skill_14.png");
    EXPECT_FALSE(lineup->isSelecting());
    EXPECT_EQ(lineup->getHighlightedIndex(), -1);
    EXPECT_FALSE(lineup->getDetailPanel()->isVisible());
    // Selecting and placing together add one sound, not one for each tap.
    EXPECT_EQ(playedEffects().size(), soundsBefore + 1);

    // One touch from a list card to the leader.
    touchDown(0, CHeroSetingScene::listPosition(0));
    touchMove(0, Point(200, 430));
    touchUp(0, CHeroSetingScene::leaderPosition());
    EXPECT_EQ(lineup->getLineupId(1), 7475);
    EXPECT_EQ(listIds(lineup), (std::vector<int>{7477, 7478, 7469, 7470, 7476}));

    // A touch that only ends in a slot places nobody.
    touchDown(0, CHeroSetingScene::listPosition(0));
    touchUp(0, CHeroSetingScene::slotCentre(2));
    EXPECT_EQ(lineup->getSlotCard(2), nullptr);
    EXPECT_TRUE(lineup->isSelecting());
    // A tap on the occupied slot 1 then takes the selected hero there and
    // sends its hero to the end of the list.
    tapAt(CHeroSetingScene::slotCentre(1));
    ASSERT_NE(lineup->getSlotCard(1), nullptr);
    EXPECT_EQ(lineup->getSlotCard(1)->getId(), 7477);
    EXPECT_EQ(lineup->getSlotCard(1)->getZOrder(), 250);
    EXPECT_EQ(textOf(lineup->getSlotLabel(1, CHeroSetingScene::kSlotName)), "白起");
    // Hero 7477 has HP 3136, which gives 10 + 24 = 34.
    expectLabel(lineup->getSlotLabel(1, CHeroSetingScene::kSlotDefence), "34.0%", white);
    EXPECT_EQ(listIds(lineup), (std::vector<int>{7478, 7469, 7470, 7476, 7471}));
    const Point at[5] = {{88, 488}, {176, 488}, {88, 400}, {176, 400}, {88, 312}};
    // The list closed up after the removal and took one hero at the end, so five cards stand on
    // the same five places as at the start.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lineup->getListCards()[i]->getPosition(), at[i]) << i;

    // With nobody selected, a tap on an occupied slot empties it.
    tapAt(CHeroSetingScene::slotCentre(3));
    // Emptying a slot removes its card, clears its texts and sends the hero to the end of the
    // list, here to index 5 in the second column of the third row.
    EXPECT_EQ(lineup->getSlotCard(3), nullptr);
    EXPECT_EQ(textOf(lineup->getSlotLabel(3, CHeroSetingScene::kSlotName)), "");
    EXPECT_EQ(textOf(lineup->getSlotLabel(3, CHeroSetingScene::kSlotAttack)), "");
    EXPECT_EQ(listIds(lineup), (std::vector<int>{7478, 7469, 7470, 7476, 7471, 7473}));
    EXPECT_EQ(lineup->getListCards()[5]->getPosition(), Point(176, 312));
    // An empty slot tapped with nobody selected changes nothing.
    tapAt(CHeroSetingScene::slotCentre(4));
    EXPECT_EQ(lineup->getListCards().size(), 6u);

    // The X button saves exactly this lineup and the screen stays.
    EXPECT_EQ(lineupIds(lineup), (std::vector<int>{7475, 7477, 0, 0, 0}));
    tapAt(lineup->getBackButton()->getPosition());
    EXPECT_TRUE(sent("/?ct=tower&ac=huro_config&usersn=10001&city=2&h1=7475&h2=7477&h3=0&h4=0&h5=0"));
    // Sending alone does not leave the screen; that waits for the save reply.
    EXPECT_EQ(running<CHeroSetingScene>(), lineup);
}

TEST_F(HeroLineupTest, OnASmallWindowTheCardsAreHalvedAndStillTakeTheirTaps) {
    // The window and the scale factor are set before the lineup opens, because the cards take
    // their scale when they are created.
    engine::Director::getInstance()->setFrameSize(engine::Size(480, 320));
    engine::Director::getInstance()->setContentScaleFactor(0.5f);
    CHeroSetingScene* lineup = openLineup();
    ASSERT_NE(lineup, nullptr);
    EXPECT_EQ(lineup->getLeaderCard()->getScale(), 0.5f);
    EXPECT_EQ(lineup->getSlotCard(1)->getScale(), 0.5f);
    EXPECT_EQ(lineup->getListCards()[0]->getScale(), 0.5f);
    EXPECT_EQ(lineup->getLeaderSkillIcon(1)->getScale(), 0.5f);
    // The panel's skill icons are the exception, at 0.4 instead of 0.5.
    EXPECT_EQ(lineup->getPanelSkillIcon(1)->getScale(), 0.4f);
    EXPECT_EQ(lineup->getBackButton()->getScale(), 0.5f);
    // The taps use the same design positions as on the large window, so halving the scale must not
    // shift or lose the touch areas.
    tapAt(CHeroSetingScene::listPosition(0));
    tapAt(CHeroSetingScene::slotCentre(2));
    ASSERT_NE(lineup->getSlotCard(2), nullptr);
    // A card moved by touch must get the small scale too, not just those drawn at the start.
    EXPECT_EQ(lineup->getSlotCard(2)->getScale(), 0.5f);
    // Slot 2 is number 3 in the lineup, because the leader is number 1.
    EXPECT_EQ(lineup->getLineupId(3), 7475);
}

TEST_F(HeroLineupTest, TheLeaderSkillIconsShowTheTooltip) {
    CHeroSetingScene* lineup = openLineup();
    ASSERT_NE(lineup, nullptr);
    skillInfoView* tooltip = lineup->getSkillTooltip();
    ASSERT_NE(tooltip, nullptr);
    // The tooltip opens when the finger goes down, so it is checked before the touch ends.
    touchDown(0, Point(738, 448));
    EXPECT_TRUE(tooltip->isVisible());
    EXPECT_EQ(tooltip->getPosition(), Point(738, 270));
    EXPECT_EQ(tooltip->getNameLabel()->getString(), "火攻");
    EXPECT_EQ(tooltip->getCooldownLabel()->getString(), "技能CD 30");
    EXPECT_EQ(tooltip->getDescriptionLabel()->getString(), "点燃一片敌军。");
    touchUp(0, Point(738, 448));
    touchDown(0, Point(860, 448));
    // Over the second icon the tooltip is moved 36 to the left, to x = 824, while over the first
    // it stands at the icon's own x.
    EXPECT_EQ(tooltip->getPosition(), Point(860 - 36, 270));
    EXPECT_EQ(tooltip->getNameLabel()->getString(), "空城计");
    touchUp(0, Point(860, 448));
    // A touch away from both icons closes the tooltip.
    touchDown(0, Point(600, 300));
    EXPECT_FALSE(tooltip->isVisible());
    touchUp(0, Point(600, 300));
}

TEST_F(HeroLineupTest, TheSaveReplyRestoresTheAttackAndOpensTheStageMenu) {
    // The same reply with code and id as text and as numbers, the second also without data; both
    // must be accepted.
    const char* replies[] = {R"({"code":"200","id":"22","data":{}})", R"({"code":200,"id":22})"};
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        // Each pass starts from 10, since the one before leaves another value in the shared
        // record.
        DataModel::getModel()->stageRecord.hero[0].atk = 10;
        CHeroSetingScene* lineup = openLineup();
        ASSERT_NE(lineup, nullptr);
        EXPECT_EQ(DataModel::getModel()->stageRecord.hero[0].atk, 2);
        // Other replies and bad text change nothing.
        testsupport::LogCapture log;
        // A successful reply with an id this screen does not handle is logged and dropped, while
        // broken text and null are ignored. The lineup must still be running to take the real
        // reply.
        lineup->showRecv(R"({"code":"200","id":"20","data":{}})");
        lineup->showRecv("not json");
        lineup->showRecv(nullptr);
        EXPECT_TRUE(log.contains("http unexpected id: 20"));
        EXPECT_EQ(running<CHeroSetingScene>(), lineup);

        lineup->showRecv(reply);
        // The attack is multiplied by four again, but the remainder was lost on the way in: 10
        // became 2, and 2 * 4 = 8.
        EXPECT_EQ(DataModel::getModel()->stageRecord.hero[0].atk, 8);
        frame();
        EXPECT_NE(running<StageMenu>(), nullptr);
        EXPECT_EQ(DataModel::getModel()->getSceneId(), DataModel::kSceneStageMenu);
        EXPECT_EQ(DataModel::getModel()->getHeroSeting(), nullptr);
        EXPECT_TRUE(sent("/?ct=tower&ac=barrier&usersn=10001&city=2"));
    }
}

TEST_F(HeroLineupTest, AnEmptyLineupAndAnEmptyListLeaveNothingToIndex) {
    // Replaces the record that SetUp decoded with an empty one, so there is neither a leader nor a
    // hero in any slot.
    DataModel::getModel()->stageRecord = gk_data();
    testsupport::LogCapture log;
    CHeroSetingScene* lineup = openLineup("[]");
    ASSERT_NE(lineup, nullptr);
    EXPECT_TRUE(log.contains("CHeroSetingScene: the stage record has no leader"));
    EXPECT_EQ(lineup->getLeaderCard(), nullptr);
    EXPECT_TRUE(lineup->getListCards().empty());
    for (const Point& p : {CHeroSetingScene::leaderPosition(), CHeroSetingScene::slotCentre(1),
                           CHeroSetingScene::listPosition(0), Point(738, 448)})
        tapAt(p);
    EXPECT_EQ(lineupIds(lineup), (std::vector<int>{0, 0, 0, 0, 0}));
    tapAt(lineup->getBackButton()->getPosition());
    // An empty lineup is still sent, with a 0 for every place.
    EXPECT_TRUE(sent("/?ct=tower&ac=huro_config&usersn=10001&city=2&h1=0&h2=0&h3=0&h4=0&h5=0"));
    // Reply 22 with no leader to restore.
    lineup->showRecv(R"({"code":"200","id":"22"})");
    frame();
    EXPECT_NE(running<StageMenu>(), nullptr);
}

TEST_F(HeroLineupTest, AHeroCardKeepsItsOwnCopyAndValues) {
    // Values chosen so that each result is whole: 250 * 0.8 = 200, (40000 + 7040) / 313.6 + 24 =
    // 174 and (27000 + 9000) / 180 + 10 = 210.
    hero_data::_class_hero record;
    record.ID = 7477;
    record.atk = 250;
    record.HP = 40000;
    record.DEF = 7040;
    record.EVA = 27000;
    record.Hit = 9000;
    record.level = 30;
    record.elseStr1 = "名将";
    record.ATKRange = 96.5;
    record.texture = "baiqi";
    heroAvatar* card = heroAvatar::create(7477, record);
    ASSERT_NE(card, nullptr);
    // The card has to hold every field of the record, also those it does not show.
    EXPECT_EQ(card->getRecord(), record);
    EXPECT_FLOAT_EQ(card->getValues().attack, 200.0f);
    EXPECT_FLOAT_EQ(card->getValues().defence, 174.0f);
    EXPECT_FLOAT_EQ(card->getValues().hit, 210.0f);
    EXPECT_EQ(card->getLevel(), 30);
    // getAttack gives the record's 250, while getValues().attack is the scaled 200; the two must
    // not be mixed up.
    EXPECT_EQ(card->getAttack(), 250);
    EXPECT_EQ(card->getElseStr1(), "名将");
    ASSERT_EQ(card->getChildren().size(), 3u);
    EXPECT_EQ(card->getChildren()[0], card->getFrame());
    EXPECT_EQ(card->getChildren()[1], card->getHighlight());
    EXPECT_EQ(textureOf(card->getIcon()), "icon_hero_7477.png");
    EXPECT_FALSE(card->getHighlight()->isVisible());
    // Frame and highlight are exclusive in a list card: selecting swaps one for the other, and
    // deselecting swaps them back.
    card->onSelect(true);
    EXPECT_TRUE(card->getHighlight()->isVisible());
    EXPECT_FALSE(card->getFrame()->isVisible());
    card->onSelect(false);
    EXPECT_FALSE(card->getHighlight()->isVisible());
    EXPECT_TRUE(card->getFrame()->isVisible());
}

}  // namespace stagemenutest

namespace stagemenutest {

TEST_F(HeroLineupTest, TheFirstLineupMarksItsTutorialStepDone) {
    // One level at which the dialog is asked for and one above it; the step must be marked done at
    // both.
    for (int level : {2, 5}) {
        SCOPED_TRACE(level);
        g_iPlayerLevel = level;
        // Set back to pending in each pass, as the first pass leaves it done and the second would
        // then prove nothing.
        DDGameTutorial::getIntance()->m_mapTutorial[DDGameTutorial::kFirstHeroSeting] = DDGameTutorial::kFlagPending;
        // A new capture for each level, so the message logged at level 2 can't be found again at
        // level 5.
        testsupport::LogCapture log;
        CHeroSetingScene* lineup = openLineup();
        ASSERT_NE(lineup, nullptr);
        EXPECT_EQ(DDGameTutorial::getIntance()->m_mapTutorial[DDGameTutorial::kFirstHeroSeting],
                  DDGameTutorial::kFlagDone);
        // Dialog 14 is asked for only up to lord level 2 (this guide script has none).
        EXPECT_EQ(log.contains("guide entry missing: G14"), level <= 2);
    }
}

}  // namespace stagemenutest
