/*
 * Drives the equipment screen through taps, drags and pop-up buttons, and checks the requests it
 * sends and the state it shows afterwards. A typical test starts a scripted server, opens the
 * screen, waits until the hero list and then the bag have arrived, selects a piece and lets the
 * reply redraw slots, bag and stat labels. Globals such as the player level, the connection flag
 * and the coin count are set before the code that reads them runs. Where raw replies or request
 * tags matter, a recording transport with queued replies takes the server's place. Stat comparison
 * is also tested on its own, without a screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/castle/heroes/CHero.h"
#include "game/castle/heroes/CHero_Training.h"
#include "game/castle/heroes/CPK_HeroUpgrade.h"
#include "game/castle/heroes/Hero_ExpUpView.h"
#include "game/castle/hub/BasicUILayout.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/stores/CmySQLite.h"
#include "game/items/equipment/CEquipmentInfomation.h"
#include "game/items/equipment/CEquipmentMenu.h"
#include "game/items/equipment/CHeroInfomation.h"
#include "game/items/model/ItemDatabase.h"
#include "game/items/model/ItemString.h"
#include "game/items/model/widgets/CItem.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "tests/game/items/ItemsFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Point;
using itemstest::ItemsTest;

// Shared helpers for the tests below. Pieces are looked up by id and not by bag index, because
// equipping and unequipping reorder the bag.
class EquipmentMenuTest : public ItemsTest {
protected:
    // The screen on the running scene, once hero list and bag have arrived.
    CEquipmentMenu* open() {
        CEquipmentMenu* menu = CEquipmentMenu::create();
        EXPECT_NE(menu, nullptr);
        m_scene->addChild(menu);
        // An ASSERT macro needs a function returning void, so this stays an EXPECT: after a
        // timeout the menu is still returned and the test carries on with a screen that has no
        // data.
        EXPECT_TRUE(runUntil([&] { return menu->hasData(); })) << "hero list and bag";
        return menu;
    }
    // Gives -1 for a piece that is not in the bag, which the tests also use to prove that a piece
    // has left it.
    static int bagIndex(CEquipmentMenu* menu, int id) {
        for (size_t j = 0; j < menu->bag().size(); ++j)
            if (menu->bag()[j]->m_id == id) return static_cast<int>(j);
        return -1;
    }
    // Taps the place where the piece stands at that moment, so it keeps working after the bag has
    // been laid out again. A failed ASSERT here leaves this helper, not the calling test.
    static void tapBag(CEquipmentMenu* menu, int id) {
        const int j = bagIndex(menu, id);
        ASSERT_GE(j, 0) << id;
        menu->tapAt(menu->bag()[static_cast<size_t>(j)]->getPosition());
    }
    static std::string stat(CEquipmentMenu* menu, int label) { return menu->getStatLabel(label)->getString(); }
    static const char kUser[];
};

const char EquipmentMenuTest::kUser[] = "usersn=10001";

TEST_F(EquipmentMenuTest, LoadsHeroesSlotsAndBag) {
    useServer();
    CEquipmentMenu* menu = open();
    ASSERT_TRUE(settle());
    // The order matters: the hero list is asked for first and the bag second. The queued replies
    // in the transport tests rely on the same order.
    EXPECT_EQ(sent(),
              (std::vector<std::string>{"/?ct=info&ac=hero&usersn=10001", "/?ct=info&ac=equipment&usersn=10001&id=1"}));
    ASSERT_EQ(menu->heroes().size(), 2u);
    EXPECT_EQ(menu->getSelectedHero(), 0);
    EXPECT_EQ(menu->getNameLabel()->getString(), "蔺相如");
    EXPECT_EQ(menu->getTypeLabel()->getString(), "谋士");
    EXPECT_EQ(menu->getLevelLabel()->getString(), "LV 12");
    EXPECT_EQ(stat(menu, CEquipmentMenu::kHealth), "1000");
    EXPECT_EQ(stat(menu, CEquipmentMenu::kCounter), "10");
    EXPECT_EQ(menu->getDerivedLabel(0)->getString(), "+80");
    EXPECT_EQ(menu->getDerivedLabel(1)->getString(), "+27.4%");
    EXPECT_EQ(menu->getDerivedLabel(2)->getString(), "+10.7%");
    EXPECT_EQ(menu->heroes()[1]->m_pHero->m_pIcon->getPosition(), Point(216, 512));
    ASSERT_NE(menu->slotItem(0), nullptr);
    EXPECT_EQ(menu->slotItem(0)->m_id, 9001);
    EXPECT_EQ(menu->slotItem(0)->getPosition(), Point(125, 343));
    // The first hero wears just the sword in slot 0, so the other four slots must stay empty.
    // Later tests use slot 1 as their empty slot.
    for (int s = 1; s < 5; ++s) EXPECT_EQ(menu->slotItem(s), nullptr) << s;
    // Worn pieces' pictures go with the screen like the bag's.
    const std::vector<std::string>& registered = RubbishBin::getInstance()->getTextureNames();
    for (const char* picture : {"icon_item11.png", "icon_item12.png"})
        EXPECT_NE(std::find(registered.begin(), registered.end(), picture), registered.end()) << picture;
    ASSERT_EQ(menu->bag().size(), 3u);
    EXPECT_EQ(menu->bag()[0]->getPosition(), Point(517, 308));
    EXPECT_EQ(menu->bag()[2]->getPosition(), Point(685, 308));
    // Columns are 84 apart, rows 94 and pages 464, with five columns and two rows to a page. Index
    // 7 is row 1, column 2: 517 + 2 * 84 = 685 and 308 - 94 = 214.
    EXPECT_EQ(CEquipmentMenu::bagHome(7), Point(685, 214));
    // Index 13 is the fourth piece of the second page: 517 + 464 + 3 * 84 = 1233, in the top row.
    // Later pages lie to the right of the first, outside the 960 wide frame, until a drag brings
    // them in.
    EXPECT_EQ(CEquipmentMenu::bagHome(13), Point(1233, 308));
    ASSERT_NE(menu->getTabRow(), nullptr);
    for (auto tab : {HeroTabRow::kUpgrade, HeroTabRow::kExperience, HeroTabRow::kTraining})
        EXPECT_NE(menu->getTabRow()->getButton(tab), nullptr);
    EXPECT_EQ(menu->getTabRow()->getButton(HeroTabRow::kEquipment), nullptr);
    ASSERT_NE(menu->getStrip(), nullptr);
    EXPECT_EQ(menu->getStrip()->getParent(), menu);
}

TEST_F(EquipmentMenuTest, EquipIntoAnOccupiedSlotAndRedrawFromTheReply) {
    useServer();
    CEquipmentMenu* menu = open();
    // Selecting a bag piece switches the stat labels from the hero's own values to the signed
    // change the piece would bring.
    tapBag(menu, 9101);
    EXPECT_TRUE(menu->getEquipPopUp()->isVisible());
    EXPECT_EQ(menu->getEquipPopUp()->getItemId(), 9101);
    EXPECT_EQ(menu->getEquipPopUp()->getPosition(), Point(216, 262));
    // Against the worn sword: 150 - 100 + 25 (its gem) - 10 (the worn gem).
    EXPECT_EQ(stat(menu, CEquipmentMenu::kAttack), "+65");
    EXPECT_EQ(menu->getStatLabel(CEquipmentMenu::kAttack)->getColor(), engine::Color3B(10, 240, 10));
    EXPECT_EQ(stat(menu, CEquipmentMenu::kHit), "+10");
    // A stat the swap leaves alone shows a bare 0, while a gain carries a plus sign.
    EXPECT_EQ(stat(menu, CEquipmentMenu::kHealth), "0");

    menu->getEquipPopUp()->getButton()->activate();
    // Checked before the reply is awaited: the pop-up closes on the press, whereas slots and bag
    // change with the answer.
    EXPECT_FALSE(menu->getEquipPopUp()->isVisible());
    ASSERT_TRUE(settle());
    // The request names both sides of the swap, the worn piece as oldid and the bag piece as
    // newid. An empty side is sent as 0, as the next test shows.
    EXPECT_EQ(sent().back(), "/?ct=edit&ac=zb&usersn=10001&id=501&oldid=9001&newid=9101");
    ASSERT_NE(menu->slotItem(0), nullptr);
    EXPECT_EQ(menu->slotItem(0)->m_id, 9101);
    EXPECT_EQ(menu->heroes()[0]->slot(0)->id, 9101);
    EXPECT_EQ(bagIndex(menu, 9101), -1);
    EXPECT_GE(bagIndex(menu, 9001), 0);
    // A swap keeps the count: 9101 leaves the bag and 9001 comes back into it.
    EXPECT_EQ(menu->bag().size(), 3u);
    EXPECT_EQ(menu->getSelectedBag(), -1);
    // With nothing selected the highlight is parked at y 960, above the 640 high frame.
    EXPECT_EQ(menu->getBagHighlight()->getPosition(), Point(0, 960));
    // With the selection gone the label holds the hero's own attack again, now as a plain number
    // in white and no longer as a green difference.
    EXPECT_EQ(stat(menu, CEquipmentMenu::kAttack), "165");
    EXPECT_EQ(menu->getStatLabel(CEquipmentMenu::kAttack)->getColor(), engine::Color3B(255, 255, 255));
    // The bag is laid out again without a gap.
    for (size_t j = 0; j < menu->bag().size(); ++j)
        EXPECT_EQ(menu->bag()[j]->getPosition(), CEquipmentMenu::bagHome(static_cast<int>(j)));
}

TEST_F(EquipmentMenuTest, EquipIntoAnEmptySlotAndUnequip) {
    useServer();
    CEquipmentMenu* menu = open();
    tapBag(menu, 9102);
    // Nothing worn in the armour slot: the full stats are gains.
    EXPECT_EQ(stat(menu, CEquipmentMenu::kDefence), "+40");
    EXPECT_EQ(stat(menu, CEquipmentMenu::kHealth), "+300");
    EXPECT_EQ(stat(menu, CEquipmentMenu::kAttack), "0");
    // Calls the button's handler directly; its sender argument may be null here.
    menu->getEquipPopUp()->equipItem(nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().back(), "/?ct=edit&ac=zb&usersn=10001&id=501&oldid=0&newid=9102");
    ASSERT_NE(menu->slotItem(1), nullptr);
    EXPECT_EQ(menu->slotItem(1)->m_id, 9102);
    EXPECT_EQ(menu->bag().size(), 2u);
    // The hero's 1000 health plus the 300 promised by the comparison above.
    EXPECT_EQ(stat(menu, CEquipmentMenu::kHealth), "1300");

    // Tapping the worn sword opens the unequip pop-up; taking it off puts a
    // copy at the end of the bag.
    menu->tapAt(Point(125, 343));
    // The two pop-ups exclude each other: touching a worn piece must not leave the equip one open.
    EXPECT_TRUE(menu->getUnequipPopUp()->isVisible());
    EXPECT_FALSE(menu->getEquipPopUp()->isVisible());
    EXPECT_EQ(menu->getTouchedSlot(), 0);
    menu->getUnequipPopUp()->getButton()->activate();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().back(), "/?ct=edit&ac=zb&usersn=10001&id=501&oldid=9001&newid=0");
    EXPECT_EQ(menu->slotItem(0), nullptr);
    EXPECT_EQ(menu->heroes()[0]->slot(0), nullptr);
    ASSERT_EQ(menu->bag().size(), 3u);
    EXPECT_EQ(menu->bag().back()->m_id, 9001);
    // The bag was down to two pieces, so the returned sword takes index 2, right behind them.
    EXPECT_EQ(menu->bag().back()->getPosition(), CEquipmentMenu::bagHome(2));
    EXPECT_EQ(stat(menu, CEquipmentMenu::kAttack), "0");
}

TEST_F(EquipmentMenuTest, AReplyAppliesToTheHeroChosenWhenItWasSent) {
    useServer();
    CEquipmentMenu* menu = open();
    ASSERT_TRUE(settle());
    // The rule goes in front of the scenario's own rules so that it answers this one swap. Its 300
    // ms delay keeps the reply open long enough for the player to change heroes.
    server().addRuleFirst([] {
        testserver::Scenario::Rule rule;
        std::string error;
        Json::Value value;
        Json::Reader().parse(R"({"match": "edit/zb", "args": {"id": "501", "oldid": "9001", "newid": "9101"},
            "reply": {"delay_ms": 300, "envelope": {"code": "200", "id": "9",
                      "data": {"info": "501,7474,12,谋士,165,80,1000,80,50,20,10"}}}})",
                             value);
        EXPECT_TRUE(testserver::Scenario::ruleFromJson(value, rule, &error)) << error;
        return rule;
    }());
    tapBag(menu, 9101);
    menu->getEquipPopUp()->equipItem(nullptr);
    // The player turns to the second hero before the answer comes.
    menu->tapAt(menu->heroes()[1]->m_pHero->m_pIcon->getPosition());
    ASSERT_EQ(menu->getSelectedHero(), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().back(), "/?ct=edit&ac=zb&usersn=10001&id=501&oldid=9001&newid=9101");
    // Hero 501 wears the sword and got the new stats; hero 502 is untouched.
    EXPECT_EQ(menu->heroes()[0]->slot(0)->id, 9101);
    // The fifth value of the reply's info text is the attack, so hero 501 must end up with 165
    // although another hero is on screen.
    EXPECT_EQ(menu->heroes()[0]->m_pHero->m_iAttack, 165);
    EXPECT_EQ(menu->heroes()[1]->slot(0), nullptr);
    EXPECT_EQ(menu->heroes()[1]->m_pHero->m_iAttack, 90);
    // The slots on screen belong to hero 502, who wears nothing there. Drawing the sword here
    // would mean the reply had been applied to the hero now selected.
    EXPECT_EQ(menu->slotItem(0), nullptr);
    EXPECT_EQ(stat(menu, CEquipmentMenu::kAttack), "90");
    // The bag is common to both heroes, so it follows the swap whichever of them is shown.
    EXPECT_GE(bagIndex(menu, 9001), 0);
    EXPECT_EQ(bagIndex(menu, 9101), -1);
}

TEST_F(EquipmentMenuTest, ServerErrorsChangeNothing) {
    useServer();
    CEquipmentMenu* menu = open();
    tapBag(menu, 9103);
    menu->getEquipPopUp()->equipItem(nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().back(), "/?ct=edit&ac=zb&usersn=10001&id=501&oldid=0&newid=9103");
    // Slot and bag are touched on success alone: after the refusal the piece is still in the bag,
    // slot 2 is still empty, and the one sign of the failure is a single warning.
    EXPECT_EQ(menu->slotItem(2), nullptr);
    EXPECT_EQ(menu->bag().size(), 3u);
    EXPECT_EQ(warningsOn(scene()).size(), 1u);
}

TEST_F(EquipmentMenuTest, FullBagRefusesUnequipping) {
    useServer();
    CEquipmentMenu* menu = open();
    ASSERT_TRUE(settle());
    // 59 pieces still take one more; 60 do not.
    for (int k = 0; k < 2; ++k) {
        // Counted before the screen is reopened, so the reopening itself accounts for two more
        // requests, the hero list and the bag.
        const size_t before = sent().size();
        const bool full = k == 1;
        Json::Value data(Json::objectValue);
        const int sum = full ? 60 : 59;
        // The reply states the count and then lists the pieces under the keys 1 to sum, with ids
        // from 20001 upwards so that none clashes with the worn sword 9001.
        data["sum"] = sum;
        for (int i = 1; i <= sum; ++i)
            data[std::to_string(i)] = std::to_string(20000 + i) + ",2,布衣,2,11,t,0,0,1,1,1,0,0,0,0,0,0";
        Json::Value root(Json::objectValue);
        root["code"] = "200";
        root["id"] = "8";
        root["data"] = data;
        // Placed in front, the second round's rule of 60 pieces also wins over the 59 piece rule
        // left from the first round.
        server().addRuleFirst([&] {
            testserver::Scenario::Rule rule;
            std::string error;
            Json::Value value(Json::objectValue);
            value["match"] = "info/equipment";
            value["reply"] = root;
            EXPECT_TRUE(testserver::Scenario::ruleFromJson(value, rule, &error)) << error;
            return rule;
        }());
        // The bag is requested when a screen opens, so the old screen has to go and a new one must
        // load the changed reply.
        menu->removeFromParentAndCleanup(true);
        menu = open();
        ASSERT_TRUE(settle());
        ASSERT_EQ(menu->bag().size(), static_cast<size_t>(sum));
        menu->tapAt(Point(125, 343));
        ASSERT_TRUE(menu->getUnequipPopUp()->isVisible());
        // Moves the sword away from its slot, as a drag would, so that the check below can prove a
        // refusal puts it back at its home position.
        menu->slotItem(0)->setPosition(Point(400, 400));
        menu->getUnequipPopUp()->unEquipmentItem(nullptr);
        ASSERT_TRUE(settle());
        const std::vector<std::string> paths = sent();
        if (full) {
            EXPECT_TRUE(messageShown("背包已满，请先清理背包"));
            EXPECT_EQ(paths.size(), before + 2) << "only the hero list and bag";
            EXPECT_EQ(menu->slotItem(0)->getPosition(), Point(125, 343));
        } else {
            EXPECT_EQ(paths.back(), "/?ct=edit&ac=zb&usersn=10001&id=501&oldid=9001&newid=0");
            EXPECT_EQ(menu->bag().size(), 60u);
        }
        EXPECT_FALSE(menu->getUnequipPopUp()->isVisible());
    }
}

TEST_F(EquipmentMenuTest, NoHeroNoEquipping) {
    useServer();
    server().addRuleFirst([] {
        testserver::Scenario::Rule rule;
        std::string error;
        Json::Value value;
        // An empty data object is a valid answer with no heroes in it. The bag is still requested
        // and filled afterwards.
        Json::Reader().parse(R"({"match": "info/hero", "reply": {"code": "200", "id": "7", "data": {}}})", value);
        EXPECT_TRUE(testserver::Scenario::ruleFromJson(value, rule, &error)) << error;
        return rule;
    }());
    testsupport::LogCapture log;
    CEquipmentMenu* menu = open();
    EXPECT_EQ(menu->getSelectedHero(), -1);
    ASSERT_EQ(menu->bag().size(), 3u);
    tapBag(menu, 9101);
    menu->getEquipPopUp()->equipItem(nullptr);
    ASSERT_TRUE(settle());
    // These are the two loading requests. Without a hero there is no id to send, so the attempt
    // ends in a log line.
    EXPECT_EQ(sent().size(), 2u);
    EXPECT_TRUE(log.contains("no hero selected, nothing equipped"));
}

TEST_F(EquipmentMenuTest, OfflineNothingIsRequested) {
    // Must be cleared before the screen is created. The shared open helper cannot be used here,
    // since it waits for data that never comes.
    g_bConnectSuccesfull = false;
    useServer();
    CEquipmentMenu* menu = CEquipmentMenu::create();
    m_scene->addChild(menu);
    run(0.2);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(menu->hasData());
}

TEST_F(EquipmentMenuTest, SellFromTheStoragePanel) {
    useServer();
    g_iDaoBi = 100;
    CEquipmentInfomation* panel = CEquipmentInfomation::create();
    panel->createInfomation(CEquipmentInfomation::kModeSell);
    m_scene->addChild(panel, 50);
    panel->updateInfomation(nullptr, "皮甲", 2, 11, 0, 40, 300, 80, 0, 0, 0, 0, 0, 0, 0, 9102, 0);
    panel->getButton()->activate();
    myPopUpMenu* box = myPopUpMenu::getInstance();
    EXPECT_EQ(box->getKind(), myPopUpMenu::kKindSellEquipment);
    EXPECT_EQ(box->getTarget(), panel);
    EXPECT_TRUE(messageShown("确定售出皮甲"));
    // The panel is hidden but not removed while the question is open: it is the box's target and
    // later records the sale.
    EXPECT_FALSE(panel->isVisible());
    // No request goes out before this confirmation; pressing the panel's button just raises the
    // question.
    box->confirm(nullptr);
    ASSERT_TRUE(runUntil([&] { return panel->isSold(); }));
    EXPECT_EQ(sent(), std::vector<std::string>{"/?ct=shop&ac=sale_eq&usersn=10001&id=9102"});
    // The 100 coins from the start plus 80, the amount also handed to the panel above.
    EXPECT_EQ(g_iDaoBi, 180);
}

TEST_F(EquipmentMenuTest, StatComparisonAgainstEmptyAndFilledSlots) {
    // A piece's text holds two numbers per gem but not the stat the gem gives, so the comparison
    // is handed the open item database.
    sqlite3* db = nullptr;
    ASSERT_TRUE(itemdb::open(&db));
    // One comparison: two pieces in bag text form and the change expected for each stat, in the
    // order given beside the array.
    struct Case {
        const char* what;
        const char* piece;
        const char* worn;                     // null: the slot is empty
        int expected[itemkinds::kStatCount];  // attack, defence, counter, hit, health, dodge, critical
    };
    // The piece type decides which stats the tenth and eleventh fields feed, and three gem pairs
    // follow them. In the weapon row attack is 150 - 100, plus 25 for gem 16,2, minus 10 for the
    // worn gem 16,1, which makes 65; hit is 30 - 20 = 10. In the row without a slot, type 9 drops
    // the 5 and 6, yet gem 16,1 still adds its 10. Pairs such as 16,0 and 99,3 add nothing.
    const Case cases[] = {
        {"book into an empty slot", "1,1,n,4,11,t,0,0,0,30,40,0,0,0,0,0,0", nullptr, {0, 40, 0, 0, 0, 30, 0}},
        {"weapon over a weapon",
         "1,1,n,1,11,t,0,0,0,150,30,16,2,0,0,0,0",
         "2,1,n,1,11,t,0,0,0,100,20,16,1,0,0,0,0",
         {65, 0, 0, 10, 0, 0, 0}},
        {"a gem of another stat", "1,1,n,3,11,t,0,0,0,10,10,31,1,18,1,0,0", nullptr, {0, 0, 3, 0, 10, 10, 5}},
        {"a weaker piece loses",
         "1,1,n,2,11,t,0,0,0,10,100,0,0,0,0,0,0",
         "2,1,n,2,11,t,0,0,0,40,300,19,1,0,0,0,0",
         {0, -30, 0, -8, -200, 0, 0}},
        {"empty and unknown sockets add nothing",
         "1,1,n,5,11,t,0,0,0,5,6,16,0,99,3,0,0",
         nullptr,
         {6, 0, 0, 5, 0, 0, 0}},
        {"a type without a slot", "1,1,n,9,11,t,0,0,0,5,6,16,1,0,0,0,0", nullptr, {10, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemFields fields;
        ItemString::parse(c.piece, ItemString::Form::Bag, fields);
        CItem* piece = CItem::create(fields);
        CItem* worn = nullptr;
        if (c.worn) {
            // The same fields object is filled a second time, so the first piece has to be created
            // before this parse.
            ItemString::parse(c.worn, ItemString::Form::Bag, fields);
            worn = CItem::create(fields);
        }
        int out[itemkinds::kStatCount];
        CEquipmentMenu::statDifferences(*piece, worn, db, out);
        // Checking all stats, zeros included, catches a value that lands in the wrong place.
        for (int i = 0; i < itemkinds::kStatCount; ++i) EXPECT_EQ(out[i], c.expected[i]) << i;
        piece->release();
        if (worn) worn->release();
    }
    itemdb::close(&db);
}

TEST_F(EquipmentMenuTest, BagPagesAndTabs) {
    useServer();
    // Set before opening, because the tab row is built with the screen. At this level just the
    // level-up tab is offered.
    g_iPlayerLevel = 3;
    CEquipmentMenu* menu = open();
    EXPECT_NE(menu->getTabRow()->getButton(HeroTabRow::kUpgrade), nullptr);
    EXPECT_EQ(menu->getTabRow()->getButton(HeroTabRow::kExperience), nullptr);
    EXPECT_EQ(menu->getTabRow()->getButton(HeroTabRow::kTraining), nullptr);

    engine::Director* director = engine::Director::getInstance();
    // Sends the distance in two equal moves and lifts the finger where the second one ended. The
    // 0.3 s run lets the slide finish, so positions can be compared right after a drag.
    auto drag = [&](float dx) {
        // Design and pixel frames are both 960x640; y counts down in pixels.
        director->injectTouchBegin(1, 700, 640 - 300);
        director->injectTouchMove(1, 700 + dx / 2, 640 - 300);
        director->injectTouchMove(1, 700 + dx, 640 - 300);
        director->injectTouchEnd(1, 700 + dx, 640 - 300);
        run(0.3);
    };
    drag(-20);  // two steps of 10: no drag at all
    EXPECT_EQ(menu->getPage(), 0);
    drag(-22);  // two steps of 11 sum to 22: the next page
    EXPECT_EQ(menu->getPage(), 1);
    // Turning one page shifts the pieces left by a page width of 464.
    EXPECT_EQ(menu->bag()[0]->getPosition(), Point(517 - 464, 308));
    drag(-40);
    drag(-40);
    drag(-40);
    drag(-40);
    // Four more turns from page 1 reach page 5, the last: 60 places at ten to a page make pages 0
    // to 5. The number of pages does not depend on how few pieces the bag holds.
    EXPECT_EQ(menu->getPage(), 5);
    drag(-40);
    EXPECT_EQ(menu->getPage(), 5);
    drag(40);
    EXPECT_EQ(menu->getPage(), 4);

    // The level-up tab leaves after half a second for its stand-in.
    menu->getTabRow()->press(HeroTabRow::kUpgrade);
    run(0.6);
    engine::Scene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<CPK_HeroUpgrade*>(running->getChildren()[0]), nullptr);
}

TEST_F(EquipmentMenuTest, ASnapBackIsQuickerThanAPageTurn) {
    useServer();
    CEquipmentMenu* menu = open();
    engine::Director* director = engine::Director::getInstance();
    // Unlike the drag in the test before, this one does not wait, so the frames counted below
    // start at the moment of release.
    auto drag = [&](float dx) {
        director->injectTouchBegin(1, 700, 640 - 300);
        director->injectTouchMove(1, 700 + dx / 2, 640 - 300);
        director->injectTouchMove(1, 700 + dx, 640 - 300);
        director->injectTouchEnd(1, 700 + dx, 640 - 300);
    };
    // No page before the first: the bag snaps back within 0.2 s.
    drag(30);
    EXPECT_EQ(menu->getPage(), 0);
    // Reckoned at 60 frames a second, 13 frames are about 0.217 s: past the 0.2 s of a snap back
    // but short of the 0.25 s of a page turn.
    runFrames(13);
    EXPECT_EQ(menu->bag()[0]->getPosition(), Point(517, 308));
    // A page turn takes 0.25 s.
    drag(-30);
    // The page number changes on release, while the pieces are still sliding towards it.
    EXPECT_EQ(menu->getPage(), 1);
    runFrames(13);
    EXPECT_NE(menu->bag()[0]->getPosition(), Point(517 - 464, 308));
    // With these, 16 frames have passed, about 0.267 s, so the page turn is complete.
    runFrames(3);
    EXPECT_EQ(menu->bag()[0]->getPosition(), Point(517 - 464, 308));
}

}  // namespace

namespace {

TEST_F(EquipmentMenuTest, TutorialFlagsAfterTheBagAndTheFirstEquip) {
    useServer();
    // A reference into the tutorial's shared map, so writes here are seen by the screen and its
    // changes are seen here.
    std::map<int, int>& flags = DDGameTutorial::getIntance()->m_mapTutorial;
    // Above level 3 the "click a general" step is simply marked done, and
    // with it the "select an item" step.
    flags[DDGameTutorial::kClickJiangling] = DDGameTutorial::kFlagPending;
    flags[DDGameTutorial::kSelectItem] = DDGameTutorial::kFlagPending;
    CEquipmentMenu* menu = open();
    EXPECT_EQ(flags[DDGameTutorial::kClickJiangling], DDGameTutorial::kFlagDone);
    EXPECT_EQ(flags[DDGameTutorial::kSelectItem], DDGameTutorial::kFlagDone);

    // At level 3 with the upgrade step pending nothing is marked; the first
    // equip marks the "click a general" step.
    menu->removeFromParentAndCleanup(true);
    g_iPlayerLevel = 3;
    flags[DDGameTutorial::kHeroUpgrade] = DDGameTutorial::kFlagPending;
    flags[DDGameTutorial::kClickJiangling] = DDGameTutorial::kFlagPending;
    flags[DDGameTutorial::kSelectItem] = DDGameTutorial::kFlagPending;
    menu = open();
    EXPECT_EQ(flags[DDGameTutorial::kClickJiangling], DDGameTutorial::kFlagPending);
    EXPECT_EQ(flags[DDGameTutorial::kSelectItem], DDGameTutorial::kFlagPending);
    tapBag(menu, 9102);
    menu->getEquipPopUp()->equipItem(nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(flags[DDGameTutorial::kClickJiangling], DDGameTutorial::kFlagDone);
}

}  // namespace

namespace {

TEST_F(EquipmentMenuTest, AnAnswerAfterTheScreenLeftIsDropped) {
    useServer();
    CEquipmentMenu* menu = open();
    ASSERT_TRUE(settle());
    server().addRuleFirst([] {
        testserver::Scenario::Rule rule;
        std::string error;
        Json::Value value;
        // A delay of 900 ms makes sure the answer is still on its way when the screen has been
        // replaced.
        Json::Reader().parse(R"({"match": "edit/zb", "reply": {"delay_ms": 900, "envelope": {"code": "200", "id": "9",
                                 "data": {"info": "501,7474,12,谋士,165,80,1000,80,50,20,10"}}}})",
                             value);
        EXPECT_TRUE(testserver::Scenario::ruleFromJson(value, rule, &error)) << error;
        return rule;
    }());
    tapBag(menu, 9101);
    menu->getEquipPopUp()->equipItem(nullptr);
    menu->getTabRow()->press(HeroTabRow::kTraining);
    // The training tab switches without the half second wait of the level-up tab, so one frame is
    // enough.
    frame();
    // Waits for the late answer as well; it must find no screen to act on and leave the new one as
    // it is.
    ASSERT_TRUE(settle());
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<CHero_Training*>(running->getChildren()[0]), nullptr);

    // The level-up tab waits half a second and takes the screen apart first.
    CEquipmentMenu* again = CEquipmentMenu::create();
    running->addChild(again);
    ASSERT_TRUE(runUntil([&] { return again->hasData(); }));
    tapBag(again, 9101);
    again->getEquipPopUp()->equipItem(nullptr);
    again->transtMenu(101);
    // Runs past the half second wait but ends before the 900 ms answer is due, so the switch again
    // comes first.
    run(0.6);
    EXPECT_EQ(again->getChildrenCount(), 0u);
    ASSERT_TRUE(settle());
    // Asked for anew, since the pointer fetched before the switch need not be the scene running
    // now.
    running = engine::Director::getInstance()->getRunningScene();
    EXPECT_NE(dynamic_cast<CPK_HeroUpgrade*>(running->getChildren()[0]), nullptr);
}

}  // namespace

namespace {

TEST_F(EquipmentMenuTest, UnequipGoesOutWithItsOwnTag) {
    // Tags do not show in the request address, so this test uses a transport that records them
    // next to it.
    auto transport = useRecordingTransport();
    // A worn piece's text has 18 fields and a bag piece's 17, which puts the worn stats 100 and 20
    // one place later than the 40 and 300 of the bag piece below.
    transport->push(
        R"(td^{"code":"200","id":"7","data":{"1":{"info":"501,7474,12,x,100,80,1000,70,50,20,10","equipment":{"1":"9001,11,a,1,11,t,0,0,2,60,100,20,16,1,0,0,0,0"}}}}^)");
    transport->push(R"(td^{"code":"200","id":"8","data":{"sum":1,"1":"9102,21,c,2,11,t,0,0,80,40,300,0,0,0,0,0,0"}}^)");
    CEquipmentMenu* menu = CEquipmentMenu::create();
    m_scene->addChild(menu);
    ASSERT_TRUE(runUntil([&] { return menu->hasData(); }));
    tapBag(menu, 9102);
    menu->getEquipPopUp()->equipItem(nullptr);
    // Replies are queued for the two loading requests alone, so the test waits for the edits to go
    // out and not for an answer to them.
    ASSERT_TRUE(flush());
    menu->tapAt(Point(125, 343));
    menu->getUnequipPopUp()->unEquipmentItem(nullptr);
    ASSERT_TRUE(flush());
    EXPECT_EQ(transport->seen(), (std::vector<std::string>{
                                     "http://game.test/?ct=info&ac=hero&usersn=10001",
                                     "http://game.test/?ct=info&ac=equipment&usersn=10001&id=1",
                                     "http://game.test/?ct=edit&ac=zb&usersn=10001&id=501&oldid=0&newid=9102",
                                     "http://game.test/?ct=edit&ac=zb&usersn=10001&id=501&oldid=9001&newid=0",
                                 }));
    // The tags match the addresses above one for one: equipping shares the tag of the loading
    // requests, while unequipping is sent as del though its address has the same form.
    EXPECT_EQ(transport->seenTags(), (std::vector<std::string>{"td", "td", "td", "del"}));
}

}  // namespace

namespace {

TEST_F(EquipmentMenuTest, TheBagTakesOnlyTheMembersPresentAndAtMostSixty) {
    // One bag reply: the stated count, the numbered members really present, and the ids that
    // should end up in the bag. A member's number doubles as its piece id.
    struct Row {
        const char* what;
        const char* sum;  // JSON value; null: no "sum"
        std::vector<int> members;
        std::vector<int> expected;  // ids, in bag order
    };
    std::vector<int> sixtyOne;
    for (int k = 1; k <= 61; ++k) sixtyOne.push_back(k);
    // The count limits which keys are looked at, and the bag's 60 places limit the count. With 3
    // stated and members 1 and 3, key 2 is skipped and the bag holds 1, 3. A count sent as the
    // text "2" works like the number, so member 3 is left out. A negative or absent count gives an
    // empty bag even when members are there.
    const Row rows[] = {
        {"more pieces than the bag holds", "61", sixtyOne, std::vector<int>(sixtyOne.begin(), sixtyOne.end() - 1)},
        {"a count beyond the members", "5", {1, 2, 3}, {1, 2, 3}},
        {"a member missing in between", "3", {1, 3}, {1, 3}},
        {"a count as text", "\"2\"", {1, 2, 3}, {1, 2}},
        {"a negative count", "-4", {1, 2}, {}},
        {"no count", nullptr, {1, 2}, {}},
    };
    auto transport = useRecordingTransport();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string bag = R"(td^{"code":"200","id":"8","data":{)";
        if (row.sum) bag += std::string("\"sum\":") + row.sum + ",";
        for (int k : row.members)
            bag += "\"" + std::to_string(k) + "\":\"" + std::to_string(k) + ",2,布衣,2,11,t,0,0,1,1,1,0,0,0,0,0,0\",";
        // Every entry added ends in a comma; the last comma is turned into the brace that closes
        // data. This needs at least one entry, which all rows have. The next line closes the
        // envelope and the frame.
        bag.back() = '}';
        bag += "}^";
        // The transport is shared by all rows and hands out replies in order, so each round must
        // queue exactly what one opening uses: the hero list, empty here, and then the bag.
        transport->push(R"(td^{"code":"200","id":"7","data":{}}^)");
        transport->push(bag);
        CEquipmentMenu* menu = CEquipmentMenu::create();
        m_scene->addChild(menu);
        // True once both replies are in, even if they brought nothing, so the rows with an empty
        // bag pass this point too.
        ASSERT_TRUE(runUntil([&] { return menu->hasData(); }));
        std::vector<int> ids;
        for (size_t j = 0; j < menu->bag().size(); ++j) {
            ids.push_back(menu->bag()[j]->m_id);
            // Positions follow the index in the bag and not the member number, so a missing member
            // leaves no hole in the layout.
            EXPECT_EQ(menu->bag()[j]->getPosition(), CEquipmentMenu::bagHome(static_cast<int>(j))) << j;
        }
        EXPECT_EQ(ids, row.expected);
        menu->removeFromParentAndCleanup(true);
    }
}

}  // namespace
