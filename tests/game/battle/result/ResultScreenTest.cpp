/*
 * Checks the result screen on its own, without a battle: the layout it builds for an outcome, the
 * one request it sends, how it takes in the reply, and where its buttons lead. Most tests open the
 * layer with given castle health, which sends the report, and then feed a hand-written reply
 * through the client's routing or straight into the layer. Rewards show both on the layer and in
 * the global g_iDaoBi, so tests that look at coins set that global first. Time-dependent parts are
 * stepped with run() and frame(), and a change of scene takes effect only after a frame.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/director/Scheduler.h"
#include "engine/nodes/Menu.h"
#include "tests/game/battle/result/ResultFixture.h"

using engine::Point;

namespace resulttest {
namespace {

// Positions are compared to a point.
void expectAt(const engine::Node* node, float x, float y) {
    // A failed ASSERT leaves only this helper, which is enough to keep the next lines from using a
    // null node; the calling test goes on.
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(node->getPositionX(), x, 0.01f);
    EXPECT_NEAR(node->getPositionY(), y, 0.01f);
}

// Stars depend on the share of health lost: 20 -> 18 loses 10 % and keeps three, 20 -> 17 loses 15
// % and 20 -> 15 loses 25 % for two, and 20 -> 14 loses 30 % for one. The result sent is a code
// and not the star count: three stars send 3, two send 5, one sends 4 and a defeat sends 1.
TEST_F(ResultTest, StarsAndTheResultSentFollowTheCastleHealthKept) {
    struct Case {
        bool won;
        int start;
        int end;
        int stars;
        long long result;
    };
    const Case cases[] = {
        {true, 20, 18, 3, 3},                        // lost 10 %
        {true, 20, 17, 2, 5}, {true, 20, 15, 2, 5},  // lost 25 %
        {true, 20, 14, 1, 4}, {true, 20, 20, 3, 3},  {true, 10, 1, 1, 4},
        {false, 20, 0, 0, 1}, {false, 20, 19, 0, 1},  // a defeat is a defeat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.won ? "won " : "lost ") << c.start << " -> " << c.end);
        // Forgets the request of the case before, so that sent() can be compared with exactly one
        // path.
        transport->clear();
        COverScene* layer = openBattleEnd(c.won, c.start, c.end);
        ASSERT_NE(layer, nullptr);
        // starsFor is given only the two health values and can't tell a defeat from a win, so a
        // defeat at 20 -> 19 is checked through getStars alone, which must be 0.
        if (c.won) {
            EXPECT_EQ(COverScene::starsFor(c.start, c.end), c.stars);
        }
        EXPECT_EQ(layer->getStars(), c.stars);
        EXPECT_EQ(layer->getResult(), c.result);
        EXPECT_EQ(layer->isWon(), c.won);
        ASSERT_TRUE(settle());
        // The level 1 comes from the level record set by the fixture, and the kills are 0 because
        // no battle is running.
        EXPECT_EQ(sent(), std::vector<std::string>{resultPath(1, 0, c.result, 0)});

        const std::vector<engine::Sprite*> stars = picturesOn(layer, "LittleStar.png");
        ASSERT_EQ(stars.size(), static_cast<size_t>(c.stars));
        // The stars start stacked on one point and are told apart by tag; they move away only
        // later.
        for (int i = 0; i < c.stars; ++i) {
            EXPECT_EQ(stars[i]->getTag(), COverScene::kFirstStarTag + i);
            EXPECT_EQ(stars[i]->getZOrder(), 4);
            expectAt(stars[i], 406.0f, 440.0f);
        }
        EXPECT_EQ(picturesOn(layer, "TD_ShengLi.png").size(), c.won ? 1u : 0u);
        EXPECT_EQ(picturesOn(layer, "TD_ShiBai.png").size(), c.won ? 0u : 1u);
        // The note exists only after a defeat. It takes up room, which is why the buttons,
        // portrait and action points have other heights in the two branches below.
        EXPECT_EQ(layer->getDefeatNote() != nullptr, !c.won);
        if (c.won) {
            expectAt(layer->getContinueButton(), 680.0f, 192.0f);
            expectAt(layer->getBackButton(), 680.0f, 120.0f);
            expectAt(layer->getPortrait(), 676.0f, 322.0f);
            expectAt(layer->getActionPointLabel(), 714.0f, 242.0f);
        } else {
            expectAt(layer->getContinueButton(), 680.0f, 240.0f);
            expectAt(layer->getBackButton(), 680.0f, 168.0f);
            expectAt(layer->getPortrait(), 676.0f, 364.0f);
            expectAt(layer->getActionPointLabel(), 714.0f, 288.0f);
            expectAt(layer->getDefeatNote(), 360.0f, 340.0f);
        }
        EXPECT_TRUE(layer->getActionPointLabel()->isVisible());
        // The layer has to go before the next case opens its own on the same scene, and the frame
        // lets the removal settle.
        layer->removeFromParentAndCleanup(true);
        frame();
    }
}

TEST_F(ResultTest, TheResultIsSentOnceAndTheScreenIsTheRoutedOne) {
    COverScene* layer = openBattleEnd(true, 20, 20);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(DataModel::getModel()->getOverScene(), layer);
    EXPECT_EQ(DataModel::getModel()->getSceneId(), DataModel::kSceneResult);
    // Neither a second outcome nor a sweep may replace the first one. If the defeat got through,
    // isWon would turn false and a second request would be sent.
    layer->gameOverAward(false, GAME_STATE_STRUCT());
    layer->showVipAward(6);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_TRUE(layer->isWon());
    EXPECT_EQ(layer->getResult(), COverScene::kResultThreeStars);
}

TEST_F(ResultTest, StarsSpreadOneSecondLaterAtFortyPointsASecond) {
    COverScene* layer = openBattleEnd(true, 20, 19);
    ASSERT_NE(layer, nullptr);
    // Just before the one second delay ends, the three stars still lie on top of each other.
    run(0.95);
    for (int i = 0; i < 3; ++i) expectAt(layer->getStar(i), 406.0f, 440.0f);
    // Star 1 has 74 points to go (1.85 s), star 2 148 (3.7 s).
    run(1.9);  // 2.85 s
    // After the delay both stars have moved for 1.85 s at 40 points a second, which is 74 points:
    // 406 + 74 = 480. The tolerance is wider because one frame of 1/60 s already moves a star by
    // about 0.67 points.
    EXPECT_NEAR(layer->getStar(1)->getPositionX(), 480.0f, 1.5f);
    EXPECT_NEAR(layer->getStar(2)->getPositionX(), 480.0f, 1.5f);
    // Star 2 arrives after 1 + 3.7 = 4.7 s, so at 4.75 s the row is complete, 74 points apart.
    run(1.9);  // 4.75 s
    expectAt(layer->getStar(0), 406.0f, 440.0f);
    expectAt(layer->getStar(1), 480.0f, 440.0f);
    expectAt(layer->getStar(2), 554.0f, 440.0f);
}

TEST_F(ResultTest, PortraitOfTheLordBySex) {
    g_sex = 0;
    // open() tells the layer no outcome, so the portrait must be chosen when the layer is created,
    // and g_sex has to be set before that.
    COverScene* woman = open();
    EXPECT_EQ(textureOf(woman->getPortrait()), "ZhuCheng_ZhuGong_women.png");
    EXPECT_EQ(woman->getPortrait()->getZOrder(), 4);
    g_sex = 1;
    COverScene* man = open();
    EXPECT_EQ(textureOf(man->getPortrait()), "ZhuCheng_ZhuGong_men.png");
}

TEST_F(ResultTest, SmallWindowHalvesPortraitButtonsStarsNoteAndHeroIcon) {
    useFrame(480.0f, 320.0f);
    engine::Director::getInstance()->setContentScaleFactor(0.5f);  // the half-size art, as at launch
    // The scene is built again after the window size has changed, and it goes into m_scene because
    // open() adds the layer there.
    m_scene = scene();
    COverScene* won = openBattleEnd(true, 20, 20);
    ASSERT_NE(won, nullptr);
    EXPECT_FLOAT_EQ(won->getPortrait()->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(won->getContinueButton()->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(won->getBackButton()->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(won->getStar(0)->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(won->getHeroIcon()->getScale(), 0.5f);
    // The title and the backdrop keep their full scale; only the pictures named in the test are
    // halved.
    EXPECT_FLOAT_EQ(picturesOn(won, "TD_ShengLi.png").at(0)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(picturesOn(won, "TD_ShengFu_heidi.png").at(0)->getScale(), 1.0f);
    COverScene* lost = openBattleEnd(false, 20, 0);
    ASSERT_NE(lost, nullptr);
    EXPECT_FLOAT_EQ(lost->getDefeatNote()->getScale(), 0.5f);
}

// A win's reply, as the client routes it.
class ResultReplyTest : public ResultTest {
protected:
    // Sets the coins to 1000 before the win is opened, so that the tests can state the total after
    // a reply as a plain number.
    COverScene* openWin() {
        g_iDaoBi = 1000;
        COverScene* layer = openBattleEnd(true, 20, 20);
        EXPECT_NE(layer, nullptr);
        return layer;
    }
};

TEST_F(ResultReplyTest, ItemIconsByTypeInARowFromTheLeftAndEntriesWithoutAnIdLeaveTheirPlace) {
    COverScene* layer = openWin();
    reply(32, R"({"isItem": 1, "item": [
        {"ID": 16, "type": 10, "color": 17, "level": 2, "name": "玄晶", "quality": 12},
        {"ID": 0, "type": 1, "name": "无"},
        {"ID": 7653, "type": 15, "name": "银宝箱", "quality": 11},
        {"ID": 7101, "type": 1, "name": "青龙刀", "quality": 13},
        {"ID": 7102, "type": "10", "color": 1, "level": 1, "name": "铁甲"}]})");
    // Entries with ID 0 get no icon, so five entries give four icons. The gem picture, for type
    // 10, joins colour and level (17 and 2 give 172), while the other pictures are named by the
    // item's ID.
    const std::vector<COverScene::RewardIcon>& icons = layer->getRewardIcons();
    ASSERT_EQ(icons.size(), 4u);
    const struct {
        int slot;
        const char* picture;
    } expected[] = {
        {0, "icon_gem_172.png"},
        {2, "icon_consumalbe_7653.png"},
        {3, "icon_item7101.png"},
        {4, "icon_item7102.png"},  // a type that is no number is no gem
    };
    for (size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(expected[i].picture);
        // The place follows the position in the reply, not in the icon list: the chest is icons[1]
        // but was entry 2, so it stands at 280 + 200 = 480 and leaves a gap at 380.
        const float x = 280.0f + 100.0f * static_cast<float>(expected[i].slot);
        EXPECT_EQ(textureOf(icons[i].icon), expected[i].picture);
        EXPECT_EQ(icons[i].icon->getTag(), expected[i].slot);
        EXPECT_EQ(icons[i].icon->getZOrder(), 5);
        expectAt(icons[i].icon, x, 335.0f);
        EXPECT_EQ(textureOf(icons[i].frame), "kuang.png");
        EXPECT_EQ(icons[i].frame->getZOrder(), 4);
        expectAt(icons[i].frame, x, 335.0f);
        EXPECT_EQ(icons[i].count->getString(), "X 1");
        // The count is drawn above the icon at 5 and the frame at 4, and sits 15 points to the
        // right of and below their centre.
        EXPECT_EQ(icons[i].count->getZOrder(), 7);
        expectAt(icons[i].count, x + 15.0f, 320.0f);
    }
}

TEST_F(ResultReplyTest, NoItemsNoHeroAndNoMarksWhenTheReplyGrantsNone) {
    // The first reply has its lists switched off by their flags, the second has an empty list, a
    // hero without an ID and flags other than 1, and the third has a missing list and values of
    // the wrong type. A flag written as the string "1" doesn't count as 1.
    const char* const replies[] = {
        R"({"isItem": 0, "item": [{"ID": 7101, "type": 1}], "isHero": 0, "hero": {"ID": 7471}})",
        R"({"isItem": 1, "item": [], "isHero": 1, "hero": {"ID": 0, "name": "无"}, "first": 2, "upgrade": 0})",
        R"({"isItem": 1, "isHero": 1, "hero": "7471", "first": "1", "upgrade": "1"})",
    };
    for (const char* data : replies) {
        SCOPED_TRACE(data);
        COverScene* layer = openWin();
        reply(32, data);
        EXPECT_TRUE(layer->getRewardIcons().empty());
        EXPECT_FALSE(layer->getHeroIcon()->isVisible());
        EXPECT_EQ(layer->getHeroNameLabel()->getString(), "");
        EXPECT_EQ(layer->getFirstClearMark(), nullptr);
        EXPECT_EQ(layer->getLevelUpMark(), nullptr);
        EXPECT_EQ(g_iDaoBi, 1000);
        // A reply without "money" still writes "0" into the label, which is empty until a reply
        // with rewards arrives.
        EXPECT_EQ(layer->getKnifeLabel()->getString(), "0");
        layer->removeFromParentAndCleanup(true);
        frame();
    }
}

TEST_F(ResultReplyTest, MarksGrowIntoPlaceAndTheFirstClearShakesTheLayer) {
    COverScene* layer = openWin();
    // Marks are granted under id 50 as well as under 32.
    reply(50, R"({"first": 1, "upgrade": 1})");
    engine::Sprite* first = layer->getFirstClearMark();
    engine::Sprite* levelUp = layer->getLevelUpMark();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ(textureOf(first), "ShouSha_logo.png");
    EXPECT_EQ(textureOf(levelUp), "ZhuGongShengJi_logo.png");
    expectAt(first, 240.0f, 440.0f);
    expectAt(levelUp, 610.0f, 358.0f);
    EXPECT_EQ(first->getZOrder(), 1);
    // Both marks start at four times their size and shrink to 1, which is done by 0.32 s.
    EXPECT_FLOAT_EQ(first->getScale(), 4.0f);
    EXPECT_FLOAT_EQ(levelUp->getScale(), 4.0f);
    run(0.32);  // frames of 1/60 s
    EXPECT_FLOAT_EQ(first->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(levelUp->getScale(), 1.0f);
    run(0.08);  // 0.4 s
    // The shake scales the whole layer and not the mark, so it is read from the layer: close to
    // 0.95 at 0.4 s and back to exactly 1 at 0.52 s. A layer left at another scale would shift
    // everything on it.
    EXPECT_NEAR(layer->getScale(), 0.95f, 0.015f);
    run(0.12);  // 0.52 s
    EXPECT_FLOAT_EQ(layer->getScale(), 1.0f);
}

TEST_F(ResultReplyTest, SixtyFourBitValuesArePrintedWholeAndTheKnifeCoinsSaturate) {
    COverScene* layer = openWin();
    // The numbers lie outside 32 bits on purpose: 4294967297 is 2^32 + 1 and 8589934593 is 2^33 +
    // 1, so either would show as 1 if it were cut to 32 bits.
    reply(10001, R"({"money": 5000000000, "exp": 4294967297, "UserExp": -9000000000, "blood": 8589934593})");
    EXPECT_EQ(layer->getKnifeLabel()->getString(), "5000000000");
    EXPECT_EQ(layer->getHeroExpLabel()->getString(), "4294967297");
    EXPECT_EQ(layer->getLordExpLabel()->getString(), "-9000000000");
    EXPECT_EQ(layer->getActionPointLabel()->getString(), "8589934593");
    // 1000 + 5000000000 doesn't fit an int, so the total stops at INT_MAX instead of wrapping
    // round to a wrong balance.
    EXPECT_EQ(g_iDaoBi, INT_MAX);
}

TEST_F(ResultReplyTest, EachReplyGrantsOnlyItsOwnRewards) {
    COverScene* layer = openWin();
    reply(32, R"({"money": 100, "isItem": 1, "item": [{"ID": 7101, "type": 1}, {"ID": 7102, "type": 1}]})");
    EXPECT_EQ(g_iDaoBi, 1100);
    ASSERT_EQ(layer->getRewardIcons().size(), 2u);
    // A second reply without "money" grants no knife coins, and its items
    // take the place of the first reply's.
    reply(32, R"({"blood": 3, "isItem": 1, "item": [{"ID": 7103, "type": 1}]})");
    EXPECT_EQ(g_iDaoBi, 1100);
    EXPECT_EQ(layer->getKnifeLabel()->getString(), "0");
    ASSERT_EQ(layer->getRewardIcons().size(), 1u);
    EXPECT_EQ(textureOf(layer->getRewardIcons()[0].icon), "icon_item7103.png");
    // The frame pictures of the first reply must go together with its icons; otherwise three would
    // be counted here.
    EXPECT_EQ(picturesOn(layer, "kuang.png").size(), 1u);
}

TEST_F(ResultReplyTest, AnotherIdOnlyShowsTheActionPointsAndTextThatIsNoReplyIsIgnored) {
    COverScene* layer = openWin();
    // The text goes straight into the layer, past the client's routing, so it is the layer's own
    // check of the id that is tested.
    layer->showRevc(envelope(33, R"({"blood": 7, "money": 100, "first": 1, "isAttain": 1,
                                     "attain": [{"name": "x"}]})")
                        .c_str());
    EXPECT_EQ(layer->getActionPointLabel()->getString(), "7");
    EXPECT_EQ(g_iDaoBi, 1000);
    // Still empty rather than "0", which shows that the reward part wasn't entered at all.
    EXPECT_EQ(layer->getKnifeLabel()->getString(), "");
    EXPECT_EQ(layer->getFirstClearMark(), nullptr);
    EXPECT_TRUE(layer->getAchievementPopUps().empty());

    // Empty text, text that isn't JSON, JSON that isn't an object, a reply without an id and one
    // with an error code. The last two carry "blood" 1, which would replace the 7 if they were
    // accepted.
    for (const char* text : {"", "not json", "[1, 2]", R"({"code":"200","data":{"blood":1}})",
                             R"({"code":"500","id":"32","data":{"blood":1,"money":9}})"}) {
        SCOPED_TRACE(text);
        layer->showRevc(text);
        EXPECT_EQ(layer->getActionPointLabel()->getString(), "7");
        EXPECT_EQ(g_iDaoBi, 1000);
    }
    // A null pointer has to be taken like empty text, without a crash.
    layer->showRevc(nullptr);
    EXPECT_EQ(layer->getActionPointLabel()->getString(), "7");
}

TEST_F(ResultReplyTest, ADefeatIsGrantedNothingButShowsItsAchievementsAndActionPoints) {
    g_iDaoBi = 1000;
    COverScene* layer = openBattleEnd(false, 20, 0);
    // The reply offers what a win would get, so it is the outcome held by the layer, not the
    // content of the reply, that keeps the rewards back.
    reply(32, R"({"blood": 4, "money": 100, "first": 1, "upgrade": 1, "isItem": 1, "item": [{"ID": 7101}],
                  "isAttain": 1, "attain": [{"name": "虽败犹荣"}]})");
    EXPECT_EQ(g_iDaoBi, 1000);
    EXPECT_EQ(layer->getActionPointLabel()->getString(), "4");
    EXPECT_TRUE(layer->getRewardIcons().empty());
    EXPECT_EQ(layer->getFirstClearMark(), nullptr);
    EXPECT_EQ(layer->getLevelUpMark(), nullptr);
    ASSERT_EQ(layer->getAchievementPopUps().size(), 1u);
    EXPECT_EQ(layer->getAchievementPopUps()[0]->getLabel()->getString(), "虽败犹荣");
}

// The number of banners is the smaller of "isAttain" and the length of the list: a count of 9 with
// two names gives two, and a count of 1 with two names gives one. A negative count gives none, and
// neither does an "attain" that is an object instead of an array.
TEST_F(ResultReplyTest, AsManyBannersAsBothTheCountAndTheListAllow) {
    const struct {
        const char* data;
        size_t banners;
    } cases[] = {
        {R"({"isAttain": 2, "attain": [{"name": "初战告捷"}, {"name": "固若金汤"}]})", 2},
        {R"({"isAttain": 1, "attain": [{"name": "初战告捷"}, {"name": "固若金汤"}]})", 1},
        {R"({"isAttain": 9, "attain": [{"name": "初战告捷"}, {"name": "固若金汤"}]})", 2},
        {R"({"isAttain": -1, "attain": [{"name": "初战告捷"}]})", 0},
        {R"({"isAttain": 4294967298, "attain": [{"name": "初战告捷"}]})", 1},
        {R"({"isAttain": 0, "attain": [{"name": "初战告捷"}]})", 0},
        {R"({"isAttain": 1, "attain": {"0": {"name": "初战告捷"}}})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        COverScene* layer = openWin();
        reply(32, c.data);
        ASSERT_EQ(layer->getAchievementPopUps().size(), c.banners);
        for (size_t k = 0; k < c.banners; ++k) {
            const CAchievementPopUp* banner = layer->getAchievementPopUps()[k].get();
            EXPECT_EQ(banner->getBackground()->getParent(), layer);
            EXPECT_EQ(banner->getLabel()->getParent(), layer);
            // Background and label are separate children of the layer, placed well above the
            // reward icons and their counts, with the text just over its background.
            EXPECT_EQ(banner->getBackground()->getZOrder(), 51);
            EXPECT_EQ(banner->getLabel()->getZOrder(), 52);
            // Each further banner stands 60 points lower, so the second is at 600 - 60 = 540.
            expectAt(banner->getBackground(), 480.0f, 600.0f - 60.0f * static_cast<float>(k));
            expectAt(banner->getLabel(), 480.0f, 600.0f - 60.0f * static_cast<float>(k));
        }
        layer->removeFromParentAndCleanup(true);
        frame();
    }
}

TEST_F(ResultReplyTest, BannersPopUpAtOnceAndFadeAwayAfterSevenSeconds) {
    COverScene* layer = openWin();
    reply(32, R"({"isAttain": 2, "attain": [{"name": "初战告捷"}, {"name": "固若金汤"}]})");
    const auto& banners = layer->getAchievementPopUps();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0]->getLabel()->getString(), "初战告捷");
    EXPECT_EQ(banners[1]->getLabel()->getString(), "固若金汤");
    // Collects background and label of both banners, four values in all, so a banner whose parts
    // fade at different times is noticed too.
    auto opacities = [&] {
        std::vector<int> values;
        for (const auto& banner : banners) {
            values.push_back(banner->getBackground()->getOpacity());
            values.push_back(banner->getLabel()->getOpacity());
        }
        return values;
    };
    run(1.73);  // frames of 1/60 s
    EXPECT_EQ(opacities(), std::vector<int>(4, 0));
    // run() takes the time to add, so the differences keep the absolute moments readable: this one
    // ends at 1.92 s.
    run(1.92 - 1.73);
    EXPECT_EQ(opacities(), std::vector<int>(4, 255));
    run(6.88 - 1.92);
    EXPECT_EQ(opacities(), std::vector<int>(4, 255));
    run(7.02 - 6.88);  // fading out
    // The fade is under way here, and its exact value depends on the frame steps, so only a drop
    // below 255 is required.
    for (int value : opacities()) EXPECT_LT(value, 255);
    run(7.17 - 7.02);
    EXPECT_EQ(opacities(), std::vector<int>(4, 0));
    // Fading out changes only the opacity; the nodes stay on the layer.
    EXPECT_EQ(banners[0]->getBackground()->getParent(), layer);
}

TEST_F(ResultReplyTest, TouchOnAnIconShowsItsNameInTheColourOfItsQualityAndSwallowsTheTouch) {
    int pressedBelow = 0;
    engine::MenuItemImage* below =
        engine::MenuItemImage::create("below.png", "below.png", [&](engine::Ref*) { ++pressedBelow; });
    // The button lies exactly where the second icon will be, at 280 + 100 = 380, so a touch on
    // that icon would press it if the layer let touches through.
    below->setPosition(Point(380.0f, 335.0f));
    m_scene->addChild(engine::Menu::create(below, nullptr), 1);
    frame();

    COverScene* layer = openWin();
    reply(32, R"({"isItem": 1, "item": [
        {"ID": 7101, "type": 1, "name": "青龙刀", "quality": 11},
        {"ID": 7102, "type": 1, "name": "铁甲", "quality": 12},
        {"ID": 7103, "type": 1, "name": "赤兔", "quality": 13},
        {"ID": 7104, "type": 1, "name": "兵书", "quality": 14}]})");
    frame();
    engine::LabelTTF* name = layer->getItemNameLabel();
    EXPECT_FALSE(name->isVisible());
    EXPECT_EQ(name->getZOrder(), 5);
    // Qualities 11, 12 and 13 have colours of their own, and 14 is shown in white.
    const engine::Color3B colours[] = {{0, 255, 0}, {0, 255, 255}, {215, 65, 255}, {255, 255, 255}};
    const char* const names[] = {"青龙刀", "铁甲", "赤兔", "兵书"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const engine::Rect box = layer->getRewardIcons()[i].icon->boundingBox();
        touchDown(1, Point(box.getMidX(), box.getMidY()));
        EXPECT_TRUE(name->isVisible());
        EXPECT_EQ(name->getString(), names[i]);
        EXPECT_EQ(name->getColor(), colours[i]);
        // The label is placed by the icon's left edge, 50 points above its top, so it moves along
        // with the icon that is touched.
        expectAt(name, box.origin.x, box.getMaxY() + 50.0f);
        touchUp(1, Point(box.getMidX(), box.getMidY()));
        // The name shows only while the finger is down.
        EXPECT_FALSE(name->isVisible());
    }
    // Away from the icons nothing shows; nothing below the layer is pressed.
    tap(Point(100.0f, 600.0f));
    EXPECT_FALSE(name->isVisible());
    EXPECT_EQ(pressedBelow, 0);
}

// The way back, by outcome, level and button.
TEST_F(ResultTest, TheWayBackToTheCampaign) {
    enum Next { kStages, kCities };
    // Back leads to the city map after a win or a defeat and leaves the city as it was. Continue
    // leads to the stage menu, except after a win at difficulty 3, which goes to the city map.
    // Only a win of stage 2 at difficulty 1 moves on to the next city, 3 -> 4, and city 12 is the
    // last.
    const struct {
        bool won;
        int city, stage, difficulty;
        bool back;
        Next next;
        int cityAfter;
    } cases[] = {
        {true, 5, 1, 3, false, kCities, 5},   {true, 5, 2, 3, false, kCities, 5},
        {true, 3, 2, 1, false, kStages, 4},    // the next city
        {true, 12, 2, 1, false, kStages, 12},  // there is no city 13
        {true, 3, 1, 1, false, kStages, 3},   {true, 3, 2, 2, false, kStages, 3},
        {false, 3, 2, 1, false, kStages, 3},  {false, 3, 1, 3, false, kStages, 3},
        {true, 3, 2, 1, true, kCities, 3},    {false, 3, 1, 1, true, kCities, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.won ? "won" : "lost") << " city " << c.city << " stage " << c.stage
                                        << " difficulty " << c.difficulty << (c.back ? " back" : " continue"));
        // The case before has replaced the running scene, so each one starts from a new scene.
        runScene();
        *BaseAttributes::sharedBaseAttributes()->getLevelRecord() = LevelRecord{c.city, 1, c.stage, c.difficulty};
        engine::AudioEngine::getInstance()->reset();
        COverScene* layer = openBattleEnd(c.won, 20, c.won ? 20 : 0);
        ASSERT_NE(layer, nullptr);
        frame();
        engine::Director* director = engine::Director::getInstance();
        // Double speed and a paused director are set on purpose: the button has to work in that
        // state and put both back to normal, or the next scene would run too fast or stand still.
        director->getScheduler()->setTimeScale(2.0f);
        director->pause();
        tapAt((c.back ? layer->getBackButton() : layer->getContinueButton())->getPosition());
        EXPECT_EQ(playedEffects(), std::vector<std::string>{"MEU10004.mp3"});
        EXPECT_FLOAT_EQ(director->getScheduler()->getTimeScale(), 1.0f);
        EXPECT_FALSE(director->isPaused());
        frame();
        if (c.next == kStages) {
            EXPECT_NE(running<StageMenu>(), nullptr);
            EXPECT_EQ(DataModel::getModel()->getSceneId(), DataModel::kSceneStageMenu);
        } else {
            EXPECT_NE(running<SysMenu>(), nullptr);
            EXPECT_EQ(DataModel::getModel()->getSceneId(), DataModel::kSceneCityMap);
        }
        EXPECT_EQ(running<COverScene>(), nullptr);
        EXPECT_EQ(DataModel::getModel()->getOverScene(), nullptr);
        // The city is changed in the shared level record, which the next scene can read.
        EXPECT_EQ(BaseAttributes::sharedBaseAttributes()->getLevelRecord()->city, c.cityAfter);
    }
}

TEST_F(ResultTest, APressWhileLeavingGoesNowhereElse) {
    *BaseAttributes::sharedBaseAttributes()->getLevelRecord() = LevelRecord{3, 13, 2, 1};
    COverScene* layer = openBattleEnd(true, 20, 20);
    layer->continueGame(nullptr);
    // The layer is still there until the next frame, so more presses can reach it. Since the
    // record already says city 4, a second continue that was obeyed would move it on to 5, and
    // back would lead to the city map.
    layer->continueGame(nullptr);
    layer->backMainMenu(nullptr);
    frame();
    EXPECT_NE(running<StageMenu>(), nullptr);
    EXPECT_EQ(BaseAttributes::sharedBaseAttributes()->getLevelRecord()->city, 4);
    // Ignored presses make no sound either.
    EXPECT_EQ(playedEffects().size(), 1u);
}

TEST_F(ResultTest, AReplyAfterTheScreenWasLeftReachesNothing) {
    g_iDaoBi = 1000;
    COverScene* layer = openBattleEnd(true, 20, 20);
    // The scene is replaced only with the next frame, so the first reply arrives while the old
    // layer may still exist and the second after the change. Neither may add its 100 coins.
    layer->continueGame(nullptr);
    reply(32, R"({"money": 100, "blood": 3})");  // the stage menu is registered already
    frame();
    reply(32, R"({"money": 100, "blood": 3})");
    EXPECT_EQ(g_iDaoBi, 1000);
    EXPECT_EQ(DataModel::getModel()->getOverScene(), nullptr);
}

// Sweeps and quick passes over the stage menu.
TEST_F(ResultTest, SweepAndQuickPassReportResultZeroAndContinueBackToTheStageMenu) {
    const struct {
        bool quick;
        int sweep;
        // The two kinds differ in the sweep flag they send and in the id of the reply they wait
        // for: 1 with 10001 and 2 with 10002.
        int reply;
    } cases[] = {{false, 1, 10001}, {true, 2, 10002}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sweep);
        transport->clear();
        g_iDaoBi = 1000;
        engine::Director::getInstance()->replaceScene(StageMenu::scene());
        frame();
        StageMenu* stages = running<StageMenu>();
        ASSERT_NE(stages, nullptr);
        // The stage menu's own request for its record is not the result's.
        ASSERT_TRUE(settle());
        transport->clear();
        COverScene* layer = COverScene::create();
        // The screen hangs on the stage menu itself instead of on the scene, so closing it
        // uncovers the same menu again.
        stages->addChild(layer, COverScene::kLayerZ, COverScene::kLayerTag);
        if (c.quick) {
            layer->showQuickAward(6);
        } else {
            layer->showVipAward(6);
        }
        ASSERT_TRUE(settle());
        // The level is the 6 passed in, not the 1 of the level record, and both result and kills
        // are 0 since nothing was fought.
        EXPECT_EQ(sent(), std::vector<std::string>{resultPath(6, c.sweep, 0, 0)});
        EXPECT_TRUE(layer->isSweepMode());
        // A sweep counts as won though it has no stars; a defeat would be refused the rewards of
        // the reply below.
        EXPECT_TRUE(layer->isWon());
        EXPECT_EQ(layer->getStars(), 0);
        EXPECT_EQ(layer->getKills(), 0);
        EXPECT_TRUE(picturesOn(layer, "LittleStar.png").empty());
        // There is only one way out of a sweep, so the back button is hidden and continue stands
        // at a height of its own.
        EXPECT_FALSE(layer->getBackButton()->isVisible());
        expectAt(layer->getContinueButton(), 680.0f, 152.0f);
        expectAt(layer->getPortrait(), 676.0f, 322.0f);
        expectAt(layer->getActionPointLabel(), 714.0f, 242.0f);

        reply(c.reply, R"({"money": 200, "exp": 40, "UserExp": 30, "blood": 16})");
        EXPECT_EQ(g_iDaoBi, 1200);
        EXPECT_EQ(layer->getKnifeLabel()->getString(), "200");
        EXPECT_EQ(layer->getActionPointLabel()->getString(), "16");

        // Called directly, because a hidden button can't be tapped. In sweep mode it must do
        // nothing: the same menu is running and the screen is still on it.
        layer->backMainMenu(nullptr);
        frame();
        EXPECT_EQ(running<StageMenu>(), stages);
        EXPECT_EQ(stages->getChildByTag(COverScene::kLayerTag), layer);

        tapAt(layer->getContinueButton()->getPosition());
        // The layer is gone as soon as the button is pressed, with no scene change, and the frame
        // after it must leave the same stage menu object running.
        EXPECT_EQ(stages->getChildByTag(COverScene::kLayerTag), nullptr);
        frame();
        EXPECT_EQ(running<StageMenu>(), stages);
        EXPECT_EQ(DataModel::getModel()->getOverScene(), nullptr);
        // The reply of a sweep left behind finds no screen.
        reply(c.reply, R"({"money": 200, "blood": 15})");
        // Still 1000 + 200 from the first reply; the late one adds nothing.
        EXPECT_EQ(g_iDaoBi, 1200);
    }
}

}  // namespace
}  // namespace resulttest
