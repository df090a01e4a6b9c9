/*
 * Tests the ingot shop: how it pages its packages, which list it asks for, and how a purchase
 * leaves through a payment channel. The helper openShop() serves a generated package list and
 * returns the shop with that list taken; tests then look at cards and dots, or call
 * purchaseThrough on a card with a chosen set of channel flags. Results are read from the requests
 * the loopback server got, the calls a recording Java bridge took, and the log. A purchase by
 * itself leaves g_iYuanBao alone; the balance report that follows changes it. What a purchase does
 * also depends on g_bTestVersion, so several expectations differ by build.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/channel/Q360SDKController.h"
#include "game/core/server/CConnectServer.h"
#include "game/items/shops/CGoldMerchandise.h"
#include "game/items/shops/GoldShop.h"
#include "tests/game/items/shops/ShopsFixture.h"
#include "tests/platform/RecordingJavaBridge.h"

namespace {

using engine::Point;
using Channel = CGoldMerchandise::Channel;

class GoldShopTest : public shopstest::ShopsTest {
protected:
    // Only the package list of n records answered, "data" keyed "1" to "n";
    // record k costs 6k yuan, gives 60k ingots and k - 1 extra.
    void servePackages(int n, const std::string& more = "") {
        // For k = 2 the record holds cost 12, gain 120 and extra 1. With n = 0 the object stays
        // empty, which stands for a shop without packages.
        std::string data = "{";
        for (int k = 1; k <= n; ++k) {
            if (k > 1) data += ",";
            data += "\"" + std::to_string(k) + "\":{\"id\":\"" + std::to_string(k) + "\",\"typeid\":\"" +
                    std::to_string(60 * k) + "元宝\",\"RMB\":\"￥\",\"cost\":\"" + std::to_string(6 * k) +
                    "\",\"gain\":\"" + std::to_string(60 * k) + "\",\"extra\":" + std::to_string(k - 1) + "}";
        }
        data += "}";
        // The rules in "more" go in front of the package rule and must bring their own trailing
        // comma; left empty, they add nothing.
        const std::string text = "{\"rules\":[" + more + "{\"match\":\"pay/*\",\"reply\":{\"code\":\"200\",\"id\":\"" +
                                 "1101\",\"data\":" + data + "}}]}";
        testserver::Scenario scenario;
        std::string error;
        // A failed ASSERT leaves this helper alone, and the caller runs on with the failure
        // recorded.
        ASSERT_TRUE(testserver::Scenario::parse(text, scenario, &error)) << error;
        server().setScenario(scenario);
    }

    // The rules are set before the shop exists, so its very first list request already meets them.
    // The frame lets the request go out, and settle() waits for the answer.
    GoldShop* openShop(int n, const std::string& more = "") {
        useServer("shops.json");
        servePackages(n, more);
        GoldShop* shop = GoldShop::create();
        m_scene->addChild(shop);
        frame();
        EXPECT_TRUE(settle());
        EXPECT_TRUE(shop->hasData());
        return shop;
    }

    // Looks for the name inside the texture key, so a directory in front does no harm. The plain
    // frame's name with its ".png" is not part of the "_Extra.png" name, which keeps the two
    // frames apart. A missing sprite or texture counts as not shown.
    static bool shows(engine::Sprite* sprite, const std::string& name) {
        return sprite && sprite->getTexture() && sprite->getTexture()->getKey().find(name) != std::string::npos;
    }
};

TEST_F(GoldShopTest, PackagesFillPagesOfFourWithOneDotAPage) {
    struct Case {
        int packages;
        int lastPage;
    };
    // Four packages fill a page, so 8 end on page 1 and 9 on page 2, counted from 0. An empty list
    // still has page 0 and one dot.
    for (const Case c : {Case{0, 0}, Case{4, 0}, Case{5, 1}, Case{8, 1}, Case{9, 2}}) {
        SCOPED_TRACE(c.packages);
        GoldShop* shop = openShop(c.packages);
        ASSERT_EQ(shop->cards().size(), static_cast<size_t>(c.packages));
        EXPECT_EQ(shop->getLastPage(), c.lastPage);
        ASSERT_EQ(shop->dots().size(), static_cast<size_t>(c.lastPage + 1));
        // Dots stand 23 apart from x 466: with 9 packages the third is at 512.
        EXPECT_EQ(shop->dots().back()->getPosition(), Point(466 + 23.0f * c.lastPage, 164));
        if (c.packages >= 5) {
            // A page is 980 wide, while four cards 230 apart take up 920. The fifth card therefore
            // starts at 998 and not at 938.
            EXPECT_EQ(shop->cards()[4]->getPosition(), Point(18 + 980, 193));
        }
        if (c.packages >= 4) {
            EXPECT_EQ(shop->cards()[3]->getPosition(), Point(18 + 690, 193));
        }
        // Takes the shop off the scene before the next case opens another one on it.
        shop->removeFromParentAndCleanup(true);
    }
}

TEST_F(GoldShopTest, TheListComesFromTheChannelOfTheBuild) {
    // The first flag is for the pp list and wins over the app store flag; with neither set, the
    // common list is asked for.
    EXPECT_EQ(GoldShop::listPathFor(true, true), "/?ct=pay&ac=get_pp&usersn=10001");
    EXPECT_EQ(GoldShop::listPathFor(true, false), "/?ct=pay&ac=get_pp&usersn=10001");
    EXPECT_EQ(GoldShop::listPathFor(false, true), "/?ct=pay&ac=get_apple&usersn=10001");
    EXPECT_EQ(GoldShop::listPathFor(false, false), "/?ct=pay&ac=get_common&usersn=10001");

    openShop(2);
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent().front(), GoldShop::listPathFor(g_bPPVersion, g_bAppStore));
    // Any of the three list ids builds the cards; another id builds none.
    for (const char* id : {"1003", "5001", "77"}) {
        SCOPED_TRACE(id);
        testserver::Scenario scenario;
        // The record has a cost and nothing else, so a card must be built even though its other
        // fields are missing. The text is a bare array of rules, which parse() takes as well as
        // the object with "rules" used above.
        ASSERT_TRUE(testserver::Scenario::parse(std::string("[{\"match\":\"pay/*\",\"reply\":{\"code\":\"200\",") +
                                                    "\"id\":\"" + id + "\",\"data\":{\"1\":{\"cost\":6}}}}]",
                                                scenario));
        server().setScenario(scenario);
        GoldShop* shop = GoldShop::create();
        m_scene->addChild(shop);
        frame();
        ASSERT_TRUE(settle());
        EXPECT_EQ(shop->cards().size(), std::string(id) == "77" ? 0u : 1u);
        shop->removeFromParentAndCleanup(true);
    }
    EXPECT_TRUE(logged("http unexpected id: 77"));
}

TEST_F(GoldShopTest, ABonusPackageShowsItsExtraOnTheBonusFrame) {
    GoldShop* shop = openShop(2);
    // Record k has k - 1 extra, so card 0 is record 1 without a bonus and card 1 is record 2 with
    // a bonus of 1.
    CGoldMerchandise* plain = shop->card(0);
    CGoldMerchandise* bonus = shop->card(1);
    ASSERT_TRUE(plain && bonus);
    EXPECT_TRUE(shows(plain->getFrame(), "ShangCheng_ChongZhi_Kuang.png"));
    EXPECT_EQ(plain->getExtraLabel(), nullptr);
    EXPECT_TRUE(shows(bonus->getFrame(), "ShangCheng_ChongZhi_Kuang_Extra.png"));
    ASSERT_NE(bonus->getExtraLabel(), nullptr);
    EXPECT_EQ(bonus->getExtraLabel()->getString(), "1");
    EXPECT_EQ(bonus->m_title, "120元宝");
    EXPECT_EQ(bonus->m_priceText, "￥");
    EXPECT_EQ(bonus->m_cost, 12);
    EXPECT_EQ(bonus->m_gain, 120);
}

// What a purchase reaches, channel by channel.
struct PathCase {
    const char* name;
    Channel channel;
    std::vector<std::vector<std::string>> productInfo;  // setProductInfo arguments
    // The targets this one purchase adds, in order; empty means that nothing may be sent.
    std::vector<std::string> requests;
    const char* logLine;  // "" none
};

TEST_F(GoldShopTest, APurchaseGoesThroughTheChannelOfTheBuildFlags) {
    CConnectServer::sharedConnectServer()->loginRecord().usersn = "10001";
    // Several flags may be set at once, and the cases fix which one wins: pp before the app store,
    // the app store before the fourth flag, and the third flag before the fourth. The 121 ingots
    // in the pp line are the gain of 120 plus the extra 1.
    const std::vector<PathCase> cases = {
        {"pp", {true, false, false, false}, {}, {}, "pp buy: 12 yuan, 121 ingots"},
        {"pp and app store", {true, true, false, true}, {}, {}, "pp buy: 12 yuan, 121 ingots"},
        {"app store", {false, true, false, true}, {}, {}, "app store buy: 12 yuan, 10001, AMBT_12yuan"},
        {"360",
         {false, false, false, true},
         {{"120 元宝", "120", "1200", "100"}},
         {"/p360.php?ac=pay&usersn=10001"},
         ""},
        {"mm", {false, false, true, true}, {}, {}, ""},
        {"none", {false, false, false, false}, {}, {}, ""},
    };
    testsupport::RecordingJavaBridge bridge;
    // Declared after the bridge, so it is destroyed first and the bridge outlives its own
    // installation.
    testsupport::RecordingJavaBridge::Installed installed(&bridge);
    GoldShop* shop = openShop(2);
    CGoldMerchandise* card = shop->card(1);
    ASSERT_NE(card, nullptr);
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        bridge.clear();
        m_log.clear();
        // The server's record of requests grows over the cases, so the requests of this case are
        // the ones past this mark.
        const size_t before = sent().size();
        // The same card buys in each case, and its tap guard lasts two seconds; without this step
        // the later purchases would be refused.
        engine::Clock::advance(3.0);
        card->purchaseThrough(c.channel);
        ASSERT_TRUE(settle());
        const std::vector<std::string> all = sent();
        const std::vector<std::string> requests(all.begin() + static_cast<long>(before), all.end());
        if (g_bTestVersion) {
            // A test build buys through its test request and never reaches a channel.
            EXPECT_EQ(requests, std::vector<std::string>{"/?ct=test&ac=recharge&usersn=10001"});
            EXPECT_TRUE(bridge.calls().empty());
            continue;
        }
        EXPECT_EQ(requests, c.requests);
        std::vector<std::vector<std::string>> info;
        for (const auto& call : bridge.calls()) {
            EXPECT_EQ(call.className, "org.pelrova.ambertide/Ambertide");
            // Other calls may reach the bridge too. They are held to the class name, but just the
            // setProductInfo arguments are compared.
            if (call.method == "setProductInfo") info.push_back(call.args);
        }
        EXPECT_EQ(info, c.productInfo);
        if (*c.logLine) {
            EXPECT_TRUE(logged(c.logLine));
        }
        // The pp line may appear only in the cases whose name begins with "pp"; rfind with
        // position 0 tests for that prefix.
        EXPECT_FALSE(logged("pp buy") && std::string(c.name).rfind("pp", 0) != 0);
    }
    // A player's build never sends a test request.
    if (!g_bTestVersion) {
        for (const std::string& target : sent()) EXPECT_EQ(target.find("ct=test"), std::string::npos) << target;
    }
}

TEST_F(GoldShopTest, TheTapGuardHoldsTwoSecondsAcrossTheClockWrapping) {
    if (g_bTestVersion) GTEST_SKIP() << "a test build pays through its test request";
    // The 32-bit millisecond count of the time of day wraps 0.5 s after this.
    const int64_t wrap = (int64_t{1} << 42);
    // 2^42 is 1024 times 2^32, so the lower 32 bits are all zero at this moment. The first tap
    // falls 500 ms before it and the second 1000 ms after it.
    engine::Clock::reset(wrap - 500);
    testsupport::RecordingJavaBridge bridge;
    testsupport::RecordingJavaBridge::Installed installed(&bridge);
    // The cards belong to no shop: the guard is kept in the card, and the bridge's count tells
    // which taps went through.
    CGoldMerchandise* card = CGoldMerchandise::CreateMerchandise(1, "60元宝", "￥", 6, 60, 0);
    CGoldMerchandise* other = CGoldMerchandise::CreateMerchandise(2, "120元宝", "￥", 12, 120, 0);
    ASSERT_TRUE(card && other);
    const Channel q360{false, false, false, true};

    EXPECT_TRUE(card->purchaseThrough(q360));
    engine::Clock::advance(1.5);  // past the wrap
    // The count has wrapped, but 1.5 s have passed since the first tap, which is short of the two
    // seconds.
    EXPECT_FALSE(card->purchaseThrough(q360));
    EXPECT_TRUE(other->purchaseThrough(q360)) << "each card guards its own taps";
    engine::Clock::advance(0.5);
    // Exactly 2 s after the first accepted tap is enough. The refused tap at 1.5 s did not start
    // the wait again.
    EXPECT_TRUE(card->purchaseThrough(q360));
    engine::Clock::advance(1.999);
    // The wait now runs from the second accepted tap, and 1.999 s is still too soon.
    EXPECT_FALSE(card->purchaseThrough(q360));
    // Two taps of the first card and one of the other went through; the two refused ones never
    // reached the bridge.
    EXPECT_EQ(bridge.count("setProductInfo"), 3u);

    // A card's first tap counts even when the count stands just above 0.
    engine::Clock::reset(wrap + 100);
    // The 32-bit count is 100 here. Measured against a last tap of 0, that would look like 0.1 s
    // after a tap, and a card never tapped before would refuse.
    CGoldMerchandise* fresh = CGoldMerchandise::CreateMerchandise(3, "t", "￥", 6, 60, 0);
    EXPECT_TRUE(fresh->purchaseThrough(q360));
}

TEST_F(GoldShopTest, OnlyTheChannelsReportChangesTheIngots) {
    // The balance report of the Java side (reply 1102), first refused, then given.
    const std::string money =
        "{\"match\":\"info/get_money\",\"replies\":[{\"code\":\"500\",\"id\":\"1102\"},"
        "{\"code\":\"200\",\"id\":\"1102\",\"data\":{\"money_total\":860}}]},";
    // The report rule ends in a comma because openShop() puts it in front of the package rule. The
    // 500 ingots come from the fixture's SetUp.
    GoldShop* shop = openShop(1, money);
    EXPECT_EQ(text(shop->getIngotLabel()), "500");

    // No activity to take the product: no payment is asked for.
    engine::Clock::advance(3.0);
    // The purchase stands on the left of && so that it runs in both builds; turned round, a test
    // build would skip it. The result must be false in a player's build, where no bridge is
    // installed yet.
    EXPECT_FALSE(shop->card(0)->purchaseThrough(Channel{false, false, false, true}) && !g_bTestVersion);
    testsupport::RecordingJavaBridge bridge;
    // The second way to fail: a bridge is installed, but it lacks the method that takes the
    // product. As before, no payment request may follow.
    bridge.missing.insert("setProductInfo");
    testsupport::RecordingJavaBridge::Installed installed(&bridge);
    engine::Clock::advance(3.0);
    shop->card(0)->purchaseThrough(Channel{false, false, false, true});
    ASSERT_TRUE(settle());
    for (const std::string& target : sent()) EXPECT_EQ(target.find("p360.php"), std::string::npos);
    EXPECT_EQ(g_iYuanBao, 500);

    Q360SDKController::getInstance()->setUSerID("q1");
    Q360SDKController::getInstance()->updateMoney();
    ASSERT_TRUE(settle());
    // The label is compared after a further frame, so that it has had the chance to follow
    // g_iYuanBao.
    frame();
    EXPECT_EQ(g_iYuanBao, 500) << "a refused report changes nothing";
    EXPECT_EQ(text(shop->getIngotLabel()), "500");

    // This second report gets the second reply of the rule, which carries the total of 860.
    Q360SDKController::getInstance()->updateMoney();
    ASSERT_TRUE(settle());
    frame();
    EXPECT_EQ(g_iYuanBao, 860);
    EXPECT_EQ(text(shop->getIngotLabel()), "860");
    // The controller is a shared instance that outlives this test, so the user id set above is
    // taken back.
    Q360SDKController::getInstance()->setUSerID("");
}

}  // namespace
