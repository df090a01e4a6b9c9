/*
 * Tests the shop screens for items, gems, chests, VIP gifts and timed offers: paging, purchases
 * and the tabs between them. ShopsListTest serves generated lists and checks where cards, dots and
 * pages end up, also for odd or failed replies. ShopsBuyTest works on the records of "shops.json"
 * and follows a purchase from the tap or button through the request to the balance, the labels and
 * the cards. Replies are taken in settle(), and labels catch up on later frames, so a frame often
 * stands between a reply and the check of a label. The balances are globals that the fixture's
 * SetUp gives their starting values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Integer.h"
#include "engine/director/NotificationCenter.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "game/castle/info/CHelpMenu.h"
#include "game/core/app/GameGlobals.h"
#include "game/items/popups/CConsumableInformation.h"
#include "game/items/popups/CGemInformation.h"
#include "game/items/shops/CConsumableMerchandise.h"
#include "game/items/shops/CConsumableShop.h"
#include "game/items/shops/CEquipmentMerchandise.h"
#include "game/items/shops/CEquipmentShop.h"
#include "game/items/shops/CGemMerchandise.h"
#include "game/items/shops/CGemShop.h"
#include "game/items/shops/CVIPShop.h"
#include "game/items/shops/TimeLimitedMerchandise.h"
#include "game/items/shops/TimeLimitedShop.h"
#include "game/items/shops/VIPMerchandise.h"
#include "tests/game/items/shops/ShopsFixture.h"

namespace {

using engine::Point;

class ShopsListTest : public shopstest::ShopsTest {
protected:
    // Opens the shop on a list of n records, checks the cards and dots, then
    // drags to the last page and once beyond it.
    template <class Shop>
    void checkList(const char* match, int id, bool array, int n, int perPage, float pageWidth, bool dots,
                   const Point& lastHome) {
        // One helper serves several shops and lengths, so a failure is traced by its list and its
        // number of records.
        SCOPED_TRACE(std::string(match) + " " + std::to_string(n));
        useServer("shops.json");
        serveList(match, id, n, array);
        Shop* shop = open<Shop>();
        ASSERT_EQ(shop->cards().size(), static_cast<size_t>(n));
        // Rounds up to full pages and counts from 0: 9 records at 4 a page end on page 2, and 10
        // at 9 a page on page 1. An empty list gives -1, so the shop is expected to have no dots.
        const int last = (n + perPage - 1) / perPage - 1;
        EXPECT_EQ(shop->getLastPage(), last);
        EXPECT_EQ(shop->dots().size(), dots ? static_cast<size_t>(last + 1) : 0u);
        if (dots && n > 0) {
            EXPECT_EQ(shop->getPageMarker()->getPosition(), shop->dots().front()->getPosition());
        }
        if (n > 0) {
            // This is the place of the last card while page 0 is on show; the check after the
            // drags starts from the same point.
            EXPECT_EQ(shop->cards().back()->getPosition(), lastHome);
        }
        // One drag turns one page. Its 40 points go in five steps of 8, enough both to start a
        // drag and to turn the page in these shops, and half a second lets the page come to rest.
        for (int page = 0; page < last; ++page) {
            drag(600, -40);
            run(0.5);
        }
        // One drag more than there are pages, which must leave the last page where it is.
        drag(600, -40);
        run(0.5);
        EXPECT_EQ(shop->getPage(), last < 0 ? 0 : last) << "no page beyond the last";
        if (n > 0) {
            // Turning pages moves the cards left by whole page widths: a tenth item at 780 ends at
            // 780 - 762 = 18, a ninth chest at 1978 - 2 * 980 = 18.
            EXPECT_EQ(shop->cards().back()->getPosition(), lastHome - Point(pageWidth * static_cast<float>(last), 0));
        }
        if (dots && n > 0) {
            EXPECT_EQ(shop->getPageMarker()->getPosition(), shop->dots().back()->getPosition());
        }
        shop->removeFromParentAndCleanup(true);
        // The server goes together with the shop, so the next call of this helper sets up its own.
        m_server.reset();
    }
};

TEST_F(ShopsListTest, ItemAndGemShopsAtZeroFourFiveNineAndTenRecords) {
    struct Case {
        int n;
        Point last;
    };
    // Three columns 254 apart and three rows 142 apart make a page of nine. The fourth record
    // opens the second row at y 286, and the tenth opens the next page at 18 + 762 = 780.
    const Case cases[] = {
        {0, Point()}, {4, Point(18, 286)}, {5, Point(272, 286)}, {9, Point(526, 144)}, {10, Point(780, 428)}};
    for (const Case& c : cases) {
        checkList<CConsumableShop>("shop/special", 41, false, c.n, 9, 762, false, c.last);
        checkList<CGemShop>("shop/stone", 39, false, c.n, 9, 762, false, c.last);
    }
}

TEST_F(ShopsListTest, ChestAndGiftShopsAtZeroFourFiveNineAndTenRecords) {
    struct Case {
        int n;
        Point last;
    };
    // Four cards 230 apart make a page, and pages are 980 apart: the fifth is at 18 + 980 = 998,
    // the tenth at 18 + 2 * 980 + 230 = 2208.
    const Case cases[] = {
        {0, Point()}, {4, Point(708, 193)}, {5, Point(998, 193)}, {9, Point(1978, 193)}, {10, Point(2208, 193)}};
    for (const Case& c : cases) {
        checkList<CEquipmentShop>("shop/box_list", 48, true, c.n, 4, 980, true, c.last);
        checkList<CVIPShop>("shop/gift_list", 54, true, c.n, 4, 980, true, c.last);
    }
    // The gift list is also taken under id 1003.
    checkList<CVIPShop>("shop/gift_list", 1003, true, 5, 4, 980, true, Point(998, 193));
}

TEST_F(ShopsListTest, DragsBeyondTwentyTurnAndSmallStepsAreTaps) {
    useServer("shops.json");
    // Ten records are the fewest that give this shop of nine cards a page a second page to turn
    // to.
    serveList("shop/special", 41, 10, false);
    CConsumableShop* items = open<CConsumableShop>();
    // These drags run at y 100, below the lowest row of cards at 144. Twenty points in five steps
    // of 4 do start a drag here, but its length does not reach what a page turn needs.
    drag(600, -20, 100);
    run(0.5);
    EXPECT_EQ(items->getPage(), 0) << "exactly 20 snaps back";
    EXPECT_EQ(items->cards()[0]->getPosition(), Point(18, 428));
    drag(600, -21, 100);
    run(0.5);
    EXPECT_EQ(items->getPage(), 1);
    EXPECT_EQ(items->cards()[9]->getPosition(), Point(18, 428)) << "the tenth card alone at the top left";
    drag(600, 30, 100);
    run(0.5);
    EXPECT_EQ(items->getPage(), 0);
    // Steps of 0.1 never start a drag: the touch is a tap beside every card.
    touchDown(0, Point(600, 100));
    // The fifty steps of 0.09 add up to 4.5 points. Still no drag starts, because the single step
    // is measured and not the sum.
    for (int i = 1; i <= 50; ++i) touchMove(0, Point(600 - 0.09f * static_cast<float>(i), 100));
    EXPECT_EQ(items->getState(), 0);
    touchUp(0, Point(595, 100));
    EXPECT_EQ(items->getPage(), 0);
    EXPECT_FALSE(items->getPopUp()->getBackground()->isVisible());
    items->removeFromParentAndCleanup(true);

    // The gift shop is less easily moved than the item shop: there a step of 4 already drags, here
    // a step has to be greater than 5.
    serveList("shop/gift_list", 54, 5, true);
    CVIPShop* gifts = open<CVIPShop>();
    // The 25 points would be long enough to turn a page, so what holds the page here is the size
    // of the steps.
    drag(600, -25);  // steps of 5
    run(0.5);
    EXPECT_EQ(gifts->getPage(), 0) << "steps up to 5 start no drag";
    drag(600, -30);  // steps of 6
    run(0.5);
    EXPECT_EQ(gifts->getPage(), 1);
    EXPECT_EQ(gifts->cards()[4]->getPosition(), Point(18, 193));
}

TEST_F(ShopsListTest, RecordsThatAreMissingOrOddBuildNothingWrong) {
    useServer("shops.json");
    testserver::Scenario scenario;
    std::string error;
    // Three members; "2" is missing, "3" is no object, "4" is never read.
    ASSERT_TRUE(
        testserver::Scenario::parse("{\"rules\":[{\"match\":\"shop/stone\",\"reply\":{\"code\":200,\"id\":39,\"data\":{"
                                    "\"1\":{\"id\":5,\"typeid\":\"99\",\"lv\":\"9\",\"title\":7,\"price\":[1]},"
                                    "\"3\":\"x\",\"4\":{\"id\":6}}}}]}",
                                    scenario, &error))
        << error;
    server().setScenario(scenario);
    CGemShop* shop = open<CGemShop>();
    // The number of members, three, sets how far the keys are read: "1" to "3". Of these just "1"
    // holds a record, which leaves one card.
    ASSERT_EQ(shop->cards().size(), 1u);
    // Numbers are taken for the id, and likewise for the reply's code and id. A price that is an
    // array becomes 0, and a title that is a number becomes empty.
    EXPECT_EQ(shop->card(0)->m_id, 5);
    EXPECT_EQ(shop->card(0)->m_price, 0);
    EXPECT_EQ(shop->card(0)->m_title, "");
    // A kind and quality that no table knows: the pop-up shows no caption.
    tap(shop->cards()[0]->getPosition() + Point(100, 60));
    EXPECT_TRUE(shop->getPopUp()->getBackground()->isVisible());
    EXPECT_EQ(text(shop->getPopUp()->getStatLabel()), "");
}

TEST_F(ShopsListTest, FailedAndUnexpectedListsLeaveTheScreenWithoutCards) {
    useServer("shops.json");
    testserver::Scenario scenario;
    std::string error;
    // The chest list is answered under 41, the id of the item list, and the item list is refused
    // with code 500. Both must end without cards, but by different ways and with different log
    // lines.
    ASSERT_TRUE(testserver::Scenario::parse(
        "{\"rules\":[{\"match\":\"shop/box_list\",\"reply\":{\"code\":\"200\",\"id\":\"41\",\"data\":[{\"id\":1}]}},"
        "{\"match\":\"shop/special\",\"reply\":{\"code\":\"500\",\"id\":\"41\"}}]}",
        scenario, &error))
        << error;
    server().setScenario(scenario);
    CEquipmentShop* chests = CEquipmentShop::create();
    m_scene->addChild(chests);
    // Driven by frame() and settle() here, because open() expects the list to arrive.
    frame();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(chests->cards().empty());
    EXPECT_TRUE(logged("http unexpected id: 41"));
    CConsumableShop* items = CConsumableShop::create();
    m_scene->addChild(items);
    frame();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(items->cards().empty());
    EXPECT_TRUE(logged("err code: 41, 500 in HttpPost::processError")) << "the order of the log line";
    EXPECT_TRUE(items->isReady()) << "the tabs keep working";
}

class ShopsBuyTest : public shopstest::ShopsTest {
protected:
    // The server must be running before a test opens its shop, as the shop asks for its list by
    // itself. Tests that need other records replace the rules afterwards.
    void SetUp() override {
        ShopsTest::SetUp();
        useServer("shops.json");
    }
};

TEST_F(ShopsBuyTest, ItemShopBuysThroughItsPopUp) {
    CConsumableShop* shop = open<CConsumableShop>();
    ASSERT_EQ(shop->cards().size(), 2u);
    // The first request is the shop's list, sent without any press.
    EXPECT_EQ(sent().front(), "/?ct=shop&ac=special");
    EXPECT_EQ(shop->cards()[1]->getPosition(), Point(272, 428));
    tap(shop->cards()[1]->getPosition() + Point(100, 60));
    CConsumableInformation* popUp = shop->getPopUp();
    ASSERT_TRUE(popUp->getBackground()->isVisible());
    EXPECT_EQ(popUp->getItemId(), 7662);
    EXPECT_EQ(popUp->getPrice(), 25);
    EXPECT_EQ(text(popUp->getTitleLabel()), "扫荡令");
    // The pop-up opens 240 to the right of the card: 272 + 240 = 512. Its y is held at 195
    // although the card is at 428.
    EXPECT_EQ(popUp->getPosition(), Point(512, 195)) << "240 to the right, clamped";
    EXPECT_EQ(shop->getHighlight()->getPosition(), Point(272, 428));
    EXPECT_EQ(shop->getHighlighted(), 1);
    popUp->getButton()->activate();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().back(), "/?ct=shop&ac=buy_special&usersn=10001&id=7662");
    // The balance is charged by the reply, and the frame lets the three labels follow it.
    frame();
    // The price of 25 comes off the 500 ingots of the fixture.
    EXPECT_EQ(g_iYuanBao, 475);
    EXPECT_EQ(text(shop->getIngotLabel()), "475");
    EXPECT_EQ(text(shop->getCoinLabel()), "1000");
    EXPECT_EQ(text(shop->getPrestigeLabel()), "7");
    // With nothing chosen the highlight is parked at (0, 960), and its index goes back to -1.
    EXPECT_EQ(shop->getHighlight()->getPosition(), Point(0, 960));
    EXPECT_EQ(shop->getHighlighted(), -1);
    EXPECT_FALSE(popUp->isDone());
    // The tip is seen twice: almost opaque after 0.3 s, and gone again a second later.
    run(0.3);
    EXPECT_GT(shop->getTip()->getOpacity(), 200) << "the tip fades in";
    run(1.0);
    EXPECT_EQ(shop->getTip()->getOpacity(), 0);
}

TEST_F(ShopsBuyTest, AnItemPurchaseIsChargedAtThePriceItWasSentWith) {
    CConsumableShop* shop = open<CConsumableShop>();
    tap(shop->cards()[0]->getPosition() + Point(100, 60));
    shop->getPopUp()->getButton()->activate();
    // Another card is chosen before the answer comes.
    tap(shop->cards()[1]->getPosition() + Point(100, 60));
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().back(), "/?ct=shop&ac=buy_special&usersn=10001&id=7660");
    // The first card costs 10, so 500 becomes 490. Had the price been read from the pop-up when
    // the answer came, the second card's 25 would have left 475.
    EXPECT_EQ(g_iYuanBao, 490);
}

TEST_F(ShopsBuyTest, AnItemTooDearWarnsAndTheRightColumnOpensLeft) {
    serveList("shop/special", 41, 9, false);
    // Record k costs k ingots, so the third card at 3 is just out of reach with 2.
    g_iYuanBao = 2;
    CConsumableShop* shop = open<CConsumableShop>();
    const size_t before = sent().size();
    tap(shop->cards()[2]->getPosition() + Point(100, 60));
    EXPECT_EQ(shop->cards()[2]->getPosition(), Point(526, 428));
    // To the right, the pop-up would be at 766, past the limit of 720, so it opens to the left at
    // 526 - 240 = 286.
    EXPECT_EQ(shop->getPopUp()->getPosition(), Point(286, 195)) << "526 + 240 passes 720";
    shop->getPopUp()->getButton()->activate();
    EXPECT_EQ(warningsOn(m_scene).size(), 1u);
    ASSERT_TRUE(settle());
    // The shop compares price and balance before it sends, so the warning takes the place of the
    // request.
    EXPECT_EQ(sent().size(), before);
    EXPECT_EQ(g_iYuanBao, 2);
    // The warnings are taken away so that the next tap meets the shop itself.
    for (DDWarningMenu* warning : warningsOn(m_scene)) warning->removeFromParentAndCleanup(true);
    // A tap beside every card only hides the pop-up.
    tap(Point(950, 600));
    EXPECT_FALSE(shop->getPopUp()->getBackground()->isVisible());
    EXPECT_EQ(shop->getSelected(), -1);
}

TEST_F(ShopsBuyTest, GemShopBuysThroughItsPopUp) {
    CGemShop* shop = open<CGemShop>();
    ASSERT_EQ(shop->cards().size(), 2u);
    EXPECT_EQ(sent().front(), "/?ct=shop&ac=stone");
    tap(shop->cards()[0]->getPosition() + Point(100, 60));
    CGemInformation* popUp = shop->getPopUp();
    // The id in the pop-up is the one that the purchase request below carries.
    EXPECT_EQ(popUp->getShopId(), 3);
    EXPECT_EQ(text(popUp->getTitleLabel()), "红玉");
    EXPECT_EQ(text(popUp->getValueLabel()), "+10");
    popUp->getButton()->activate();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().back(), "/?ct=shop&ac=buy_stone&usersn=10001&id=3");
    frame();
    // The gem costs 40, charged when the reply is taken.
    EXPECT_EQ(g_iYuanBao, 460);
    EXPECT_EQ(text(shop->getIngotLabel()), "460");
    EXPECT_EQ(shop->getHighlight()->getPosition(), Point(0, 960));
}

TEST_F(ShopsBuyTest, ChestsAreBoughtByTheirOwnButtonsAndStay) {
    CEquipmentShop* shop = open<CEquipmentShop>();
    ASSERT_EQ(shop->cards().size(), 2u);
    EXPECT_EQ(sent().front(), "/?ct=shop&ac=box_list");
    EXPECT_EQ(shop->card(0)->m_description, "用金钥匙打开");
    // Both buttons are pressed before either reply, so two purchases are under way at once and
    // each has to remember its own price.
    shop->card(0)->getBuyButton()->activate();
    shop->card(1)->getBuyButton()->activate();
    ASSERT_TRUE(settle());
    const std::vector<std::string> all = sent();
    // The list request came first, so the last two targets are the purchases.
    std::vector<std::string> buys(all.end() - 2, all.end());
    std::sort(buys.begin(), buys.end());  // two connections: either may arrive first
    EXPECT_EQ(buys, (std::vector<std::string>{"/?ct=shop&ac=buy_special&usersn=10001&id=7652",
                                              "/?ct=shop&ac=buy_special&usersn=10001&id=7655"}));
    // Together the two chests cost 130, which leaves 370 of 500.
    EXPECT_EQ(g_iYuanBao, 370) << "each answer takes its own chest's price";
    EXPECT_TRUE(messageShown("购买成功，请在仓库查收"));
    frame();
    EXPECT_EQ(text(shop->getIngotLabel()), "370");
    EXPECT_EQ(shop->cards().size(), 2u) << "a chest can be bought again";
    // A tap records the card only.
    myPopUpMenu::getInstance()->removeCover();
    // The message's cover is removed first, since this tap has to reach the card below it.
    tap(shop->cards()[1]->getPosition() + Point(100, 300));
    EXPECT_EQ(shop->getSelected(), 1);
    // Too few ingots: the warning and no request.
    g_iYuanBao = 99;
    const size_t before = sent().size();
    // The first chest costs more than 99, so this press ends in a warning.
    shop->card(0)->getBuyButton()->activate();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().size(), before);
    EXPECT_EQ(warningsOn(m_scene).size(), 1u);
}

// Hears "purchaseVIPMerchandise".
class GiftObserver : public engine::Ref {
public:
    // Keeps the ids in the order they are heard. An object that is null or no Integer is passed
    // over, so a missing id shows up as a shorter list.
    void heard(engine::Ref* object) {
        if (auto* id = dynamic_cast<engine::Integer*>(object)) ids.push_back(id->getValue());
    }
    std::vector<int> ids;
};

TEST_F(ShopsBuyTest, AVipGiftIsBoughtAnnouncedAndTakenAway) {
    GiftObserver observer;
    engine::NotificationCenter::getInstance()->addObserver(&observer, callfuncO_selector(GiftObserver::heard),
                                                           VIPMerchandise::kPurchased);
    CVIPShop* shop = open<CVIPShop>();
    EXPECT_EQ(sent().front(), "/?ct=shop&ac=gift_list&usersn=10001");
    ASSERT_EQ(shop->cards().size(), 3u);
    EXPECT_EQ(shop->dots().size(), 1u);
    // Gift 3 needs VIP level 3: no request.
    const size_t before = sent().size();
    // The lord has VIP level 2, so the shop itself stops the purchase with a warning before a
    // request is made.
    shop->card(2)->getBuyButton()->activate();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().size(), before);
    EXPECT_EQ(warningsOn(m_scene).size(), 1u);

    shop->card(1)->getBuyButton()->activate();
    ASSERT_TRUE(settle());
    // The id stands before usersn in this request, the other way round from the item, gem and
    // chest purchases.
    EXPECT_EQ(sent().back(), "/?ct=shop&ac=gift_buy&id=2&usersn=10001");
    EXPECT_EQ(observer.ids, std::vector<int>{2});
    EXPECT_TRUE(messageShown("购买成功，请在仓库查收"));
    // This reply carries both balances, and they replace the ones held here; no price is taken off
    // on top.
    EXPECT_EQ(g_iYuanBao, 380) << "the balance the server gives";
    EXPECT_EQ(g_iDaoBi, 1500);
    ASSERT_EQ(shop->cards().size(), 2u);
    // Gift 2 is gone, so gift 3 has moved from index 2 to index 1.
    EXPECT_EQ(shop->card(1)->m_id, 3);
    // One card to the right of the first: 18 + 230 = 248.
    EXPECT_EQ(shop->cards()[1]->getPosition(), Point(248, 193)) << "closed up at once";
    EXPECT_EQ(text(shop->getIngotLabel()), "380");
    // Must be read before the frame below. Labels are renewed one at a time, and after the reply
    // the ingot label came first, while the coin label still shows the old balance.
    EXPECT_EQ(text(shop->getCoinLabel()), "1000") << "one label a frame";
    frame();
    EXPECT_EQ(text(shop->getCoinLabel()), "1500");

    // Gift 1 without balances in the answer: the price comes off.
    shop->card(0)->getBuyButton()->activate();
    ASSERT_TRUE(settle());
    // Gift 1 costs 50, taken from the 380 that the last reply left.
    EXPECT_EQ(g_iYuanBao, 330);
    EXPECT_EQ(observer.ids, (std::vector<int>{2, 1}));
    ASSERT_EQ(shop->cards().size(), 1u);
    EXPECT_EQ(shop->cards()[0]->getPosition(), Point(18, 193));
    // The observer is a local object and the center knows it by its address, so it is removed
    // while it still exists.
    engine::NotificationCenter::getInstance()->removeObserver(&observer, VIPMerchandise::kPurchased);
}

TEST_F(ShopsBuyTest, AGiftBoughtBeforeAndALevelTheServerRefuses) {
    CVIPShop* shop = open<CVIPShop>();
    // The first purchase succeeds and brings the balance to 380, the value that must still stand
    // at the end.
    shop->card(1)->getBuyButton()->activate();
    ASSERT_TRUE(settle());
    shop->removeFromParentAndCleanup(true);
    myPopUpMenu::getInstance()->removeCover();
    // The server's list is the same as before, so the bought gift is on offer again and can be
    // pressed a second time.
    shop = open<CVIPShop>();
    shop->card(1)->getBuyButton()->activate();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(messageShown("已购买过此VIP礼包"));
    EXPECT_EQ(shop->cards().size(), 3u);
    // A gift already bought is answered with a message to the player and the card stays; it is not
    // logged as a failed request.
    EXPECT_FALSE(logged("in HttpPost::processError"));
    // Raised on the client alone: the shop's own level check now passes and the request goes out,
    // so the refusal comes from the server.
    g_iVIPLevel = 3;
    shop->card(2)->getBuyButton()->activate();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().back(), "/?ct=shop&ac=gift_buy&id=3&usersn=10001");
    EXPECT_TRUE(messageShown("VIP等级不足"));
    EXPECT_EQ(g_iYuanBao, 380);
}

TEST_F(ShopsBuyTest, AGiftBoughtOnALaterPageClosesUpThere) {
    // These rules replace those of "shops.json", so the purchase needs a rule of its own, which
    // addRules() puts beside the list.
    serveList("shop/gift_list", 54, 5, true);
    std::string error;
    ASSERT_TRUE(server().addRules(
        "[{\"match\":\"shop/gift_buy\",\"args\":{\"id\":\"*\"},\"reply\":{\"code\":\"200\",\"id\":\"55\"}}]", &error))
        << error;
    // A level high enough that the shop's own check does not stop the purchase.
    g_iVIPLevel = 9;
    CVIPShop* shop = open<CVIPShop>();
    drag(600, -40);
    run(0.5);
    ASSERT_EQ(shop->getPage(), 1);
    // The fifth gift is the only card on the second page.
    shop->card(4)->getBuyButton()->activate();
    ASSERT_TRUE(settle());
    ASSERT_EQ(shop->cards().size(), 4u);
    // Four cards fit on one page, so the shop has to go back to page 0 and drop the second dot.
    // The marker returns to the first dot at x 466, and the first card to its home at x 18.
    EXPECT_EQ(shop->getPage(), 0) << "the page is gone";
    EXPECT_EQ(shop->getLastPage(), 0);
    EXPECT_EQ(shop->dots().size(), 1u);
    EXPECT_EQ(shop->getPageMarker()->getPosition(), Point(466, 164));
    EXPECT_EQ(shop->cards()[0]->getPosition(), Point(18, 193));
}

TEST_F(ShopsBuyTest, TabsSwitchOnceTheFirstFrameHasPassed) {
    struct Case {
        void (ShopScreen::*tab)(engine::Ref*);
        const char* screen;
    };
    const Case cases[] = {{&ShopScreen::transToGoldShop, "GoldShop"},
                          {&ShopScreen::transToGiftShop, "CVIPShop"},
                          {&ShopScreen::transToEquipmentShopMenu, "CEquipmentShop"},
                          {&ShopScreen::transToConsumableShopMenu, "CConsumableShop"},
                          {&ShopScreen::transToGemShopMenu, "CGemShop"},
                          {&ShopScreen::transToHelpMenu, "CHelpMenu"}};
    // Each case builds a new scene, because a tab that works leaves the shop behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        engine::Scene* scene = engine::Scene::create();
        CConsumableShop* shop = CConsumableShop::create();
        scene->addChild(shop);
        engine::Director::getInstance()->replaceScene(scene);
        (shop->*c.tab)(nullptr);
        EXPECT_FALSE(shop->isReady());
        frame();
        ASSERT_EQ(runningScreen(), "CConsumableShop") << "ignored before the first frame";
        ASSERT_TRUE(shop->isReady());
        (shop->*c.tab)(nullptr);
        // The first accepted press clears the ready flag, which makes the shop ignore further
        // presses until the switch is done.
        EXPECT_FALSE(shop->isReady());
        (shop->*c.tab)(nullptr);  // a second press during the switch
        frame();
        EXPECT_EQ(runningScreen(), c.screen);
    }
    EXPECT_EQ(g_iCurrentMenu, 0) << "tabs record no tag";
}

TEST_F(ShopsBuyTest, TheLimitationsTabIsStillToComeAndTheOfferScreenStandsAlone) {
    CEquipmentShop* shop = open<CEquipmentShop>();
    shop->transToTimeLimitedShop(nullptr);
    EXPECT_TRUE(messageShown("敬请期待"));
    // Unlike the tabs that switch, this one leaves the shop ready, since the player stays on the
    // screen.
    EXPECT_TRUE(shop->isReady());
    myPopUpMenu::getInstance()->removeCover();

    const size_t before = sent().size();
    // The six offers are built without a reply from the server, so the number of requests stays as
    // it was.
    TimeLimitedShop* offers = open<TimeLimitedShop>();
    EXPECT_EQ(sent().size(), before) << "no request";
    ASSERT_EQ(offers->cards().size(), 6u);
    EXPECT_EQ(offers->getLastPage(), 1);
    EXPECT_EQ(offers->dots().size(), 2u);
    EXPECT_EQ(offers->card(5)->m_description, "限时道具，欲购从速");
    EXPECT_EQ(offers->card(5)->m_time, "1小时");
    // The sixth card is the second on page 1: 18 + 980 + 230 = 1228.
    EXPECT_EQ(offers->cards()[5]->getPosition(), Point(1228, 193));
    EXPECT_EQ(offers->getTip(), nullptr);
    // The tap falls at (129, 240) on the first card, low enough to meet what buys the offer,
    // without a pop-up in between.
    tap(offers->cards()[0]->getPosition() + Point(111, 47));
    EXPECT_TRUE(messageShown("购买成功，请在仓库查收"));
}

TEST(VIPMerchandiseText, ReplacesTheFirstOccurrencesOrAll) {
    // The last argument limits the replacements: -1 stands for no limit, 1 for the first
    // occurrence, and 0 leaves the text as it is.
    EXPECT_EQ(VIPMerchandise::m_replace("a#b#c", "#", "\n", -1), "a\nb\nc");
    EXPECT_EQ(VIPMerchandise::m_replace("a#b#c", "#", "\n", 1), "a\nb#c");
    EXPECT_EQ(VIPMerchandise::m_replace("a#b#c", "#", "\n", 0), "a#b#c");
    // The new text contains the pattern itself. The search has to go on behind what was put in;
    // starting over from the front would never end.
    EXPECT_EQ(VIPMerchandise::m_replace("a##", "#", "##", -1), "a####");
    // An empty pattern would match at every position, so the text comes back unchanged.
    EXPECT_EQ(VIPMerchandise::m_replace("abc", "", "x", -1), "abc");
}

}  // namespace
