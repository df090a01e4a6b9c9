/*
 * Runs the result screen against a game server on the loopback interface and compares what was
 * sent and what the screen shows afterwards. Every test opens a screen through the fixture and
 * calls settle() before it reads labels, marks or icons, because they depend on the reply. The
 * reply also changes state outside the screen, such as the global g_iDaoBi, so tests that check it
 * give it a known value first. The last test leaves the screen while its reply is still on the
 * way.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/core/records/JsonField.h"
#include "tests/game/battle/result/ResultFixture.h"

namespace resulttest {
namespace {

// The result screen against the loopback game server's "result.json",
// through the real client and the reply routing.
class ResultServerTest : public ResultTest {
protected:
    // The base set-up comes first, so useServer() acts on a fixture that is already prepared; no
    // test has to choose the server itself.
    void SetUp() override {
        ResultTest::SetUp();
        useServer();
    }
};

TEST_F(ResultServerTest, TheResultRequestOfEachOutcome) {
    // Three wins that cost 2, 3 and 6 health, then a defeat. The expected results are 3, 5, 4 and
    // 1, so the rows must stay in the order of the request list below.
    const struct {
        bool won;
        int startHealth;
        int endHealth;
    } battles[] = {{true, 20, 18}, {true, 20, 17}, {true, 20, 14}, {false, 20, 0}};
    for (const auto& battle : battles) {
        COverScene* layer = openBattleEnd(battle.won, battle.startHealth, battle.endHealth);
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(settle());
        // The screen is taken down before the next pass opens another one; the pointer must not be
        // used after this.
        layer->removeFromParentAndCleanup(true);
        frame();
    }
    // This screen stays open while the quick one runs, so both labels can be compared at the end.
    COverScene* sweep = open();
    sweep->showVipAward(6);
    ASSERT_TRUE(settle());
    COverScene* quick = open();
    quick->showQuickAward(6);
    ASSERT_TRUE(settle());

    const std::string path = "/?ct=tower&ac=success&usersn=10001&lv=";
    // The data argument is percent-encoded JSON: the first one reads {"result":3,"enemyNum":0}.
    // The battles report lv=1, while the two award calls report the 6 they were given, with
    // sweep=1 and sweep=2.
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          path + "1&sweep=0&data=%7B%22result%22%3A3%2C%22enemyNum%22%3A0%7D",
                          path + "1&sweep=0&data=%7B%22result%22%3A5%2C%22enemyNum%22%3A0%7D",
                          path + "1&sweep=0&data=%7B%22result%22%3A4%2C%22enemyNum%22%3A0%7D",
                          path + "1&sweep=0&data=%7B%22result%22%3A1%2C%22enemyNum%22%3A0%7D",
                          path + "6&sweep=1&data=%7B%22result%22%3A0%2C%22enemyNum%22%3A0%7D",
                          path + "6&sweep=2&data=%7B%22result%22%3A0%2C%22enemyNum%22%3A0%7D",
                      }));
    for (const auto& request : server().requests()) {
        if (request.path == kSettle) continue;
        EXPECT_EQ(request.arg("ct"), "tower");
        EXPECT_EQ(request.arg("ac"), "success");
        Json::Value data;
        const std::string text = request.arg("data");
        // The parser takes a begin and an end pointer, so the argument is kept in a named string
        // that outlives the call.
        ASSERT_TRUE(JsonField::parse(text.data(), text.data() + text.size(), data));
        EXPECT_TRUE(data.isMember("result") && data.isMember("enemyNum"));
    }
    EXPECT_EQ(quick->getActionPointLabel()->getString(), "15");
    // The earlier screen still shows 16 after the later one got 15, so a reply must change only
    // the screen that asked for it.
    EXPECT_EQ(sweep->getActionPointLabel()->getString(), "16");
}

TEST_F(ResultServerTest, EveryRewardOfTheReplyAndTheMostItemsTheScreenShows) {
    g_iDaoBi = 1000;
    COverScene* layer = openBattleEnd(true, 20, 20);
    ASSERT_TRUE(settle());

    // The gain of 100 is added to the running total, 1000 + 100, while the label shows the gain
    // alone.
    EXPECT_EQ(g_iDaoBi, 1100);
    EXPECT_EQ(layer->getKnifeLabel()->getString(), "100");
    EXPECT_EQ(layer->getHeroExpLabel()->getString(), "20");
    EXPECT_EQ(layer->getLordExpLabel()->getString(), "15");
    EXPECT_EQ(layer->getActionPointLabel()->getString(), "17");
    EXPECT_EQ(layer->getActionPoints(), 17);

    engine::Sprite* hero = layer->getHeroIcon();
    EXPECT_TRUE(hero->isVisible());
    EXPECT_EQ(textureOf(hero), "icon_hero_7471.png");
    EXPECT_EQ(layer->getHeroNameLabel()->getString(), "王翦");
    EXPECT_EQ(layer->getHeroTypeLabel()->getString(), "攻击");

    // Nine items come, eight fit the row from x 280 to 980.
    const std::vector<COverScene::RewardIcon>& icons = layer->getRewardIcons();
    const char* const pictures[] = {"icon_item7101.png", "icon_gem_172.png",        "icon_consumalbe_7653.png",
                                    "icon_item7102.png", "icon_item7103.png",       "icon_item7104.png",
                                    "icon_item7105.png", "icon_consumalbe_7660.png"};
    // Has to stop the test on a mismatch: the loop indexes pictures[] by icon, and a ninth icon
    // would read past its eight entries.
    ASSERT_EQ(icons.size(), 8u);
    for (size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(textureOf(icons[i].icon), pictures[i]);
        // Icon 0 stands at 280 and icon 7 at 980; a ninth would land at 1080.
        EXPECT_FLOAT_EQ(icons[i].icon->getPositionX(), 280.0f + 100.0f * static_cast<float>(i));
    }
    EXPECT_EQ(picturesOn(layer, "kuang.png").size(), 8u);
    EXPECT_NE(layer->getFirstClearMark(), nullptr);
    EXPECT_NE(layer->getLevelUpMark(), nullptr);
    ASSERT_EQ(layer->getAchievementPopUps().size(), 2u);
    EXPECT_EQ(layer->getAchievementPopUps()[0]->getLabel()->getString(), "初战告捷");
    EXPECT_EQ(layer->getAchievementPopUps()[1]->getLabel()->getString(), "固若金汤");
}

TEST_F(ResultServerTest, AReplyThatGrantsNothingShowsNothing) {
    // The level is the only input that differs from the test above, and it must be set before the
    // screen opens and sends its request.
    BaseAttributes::sharedBaseAttributes()->getLevelRecord()->lv = 2;
    g_iDaoBi = 1000;
    COverScene* layer = openBattleEnd(true, 20, 20);
    ASSERT_TRUE(settle());
    // The action points are still taken from a reply without rewards.
    EXPECT_EQ(layer->getActionPointLabel()->getString(), "9");
    EXPECT_EQ(g_iDaoBi, 1000);
    EXPECT_EQ(layer->getKnifeLabel()->getString(), "0");
    EXPECT_TRUE(layer->getRewardIcons().empty());
    EXPECT_FALSE(layer->getHeroIcon()->isVisible());
    EXPECT_EQ(layer->getFirstClearMark(), nullptr);
    EXPECT_EQ(layer->getLevelUpMark(), nullptr);
    EXPECT_TRUE(layer->getAchievementPopUps().empty());
}

TEST_F(ResultServerTest, TheReplyOfAScreenAlreadyLeftReachesNothing) {
    g_iDaoBi = 1000;
    testserver::Scenario::Rule late;
    std::string error;
    Json::Value rule;
    const std::string text = R"({"match": "tower/success", "replies": [{"delay_ms": 300, "envelope":
        {"code": "200", "id": "32", "data": {"money": 100, "blood": 3}}}]})";
    ASSERT_TRUE(JsonField::parse(text.data(), text.data() + text.size(), rule));
    ASSERT_TRUE(testserver::Scenario::ruleFromJson(rule, late, &error)) << error;
    // Placed ahead of the other rules so that this delayed reply answers the request; the rule is
    // moved from and not used again.
    server().addRuleFirst(std::move(late));

    COverScene* layer = openBattleEnd(true, 20, 20);
    // Leaving before the request has reached the server would prove nothing, so the test waits up
    // to five seconds for it.
    ASSERT_TRUE(server().waitForRequests(1, std::chrono::milliseconds(5000)));
    layer->continueGame(nullptr);
    frame();
    EXPECT_EQ(running<COverScene>(), nullptr);
    EXPECT_EQ(DataModel::getModel()->getOverScene(), nullptr);
    // Gives the delayed reply time to arrive; without this the money check would pass simply
    // because nothing had come yet.
    ASSERT_TRUE(settle());
    EXPECT_EQ(g_iDaoBi, 1000);
    EXPECT_NE(running<StageMenu>(), nullptr);
}

}  // namespace
}  // namespace resulttest
