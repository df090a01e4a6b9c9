/*
 * Drives the equipment, gem and item bags against a scripted server and checks what the player
 * sees: card cells, pages, pop-ups, reward lines and balances. A test sets up the replies, opens a
 * bag, lets the traffic settle, then drags or taps and reads back the screen nodes and the global
 * counters. After an action that asks the server, the tests call settle() and then frame() before
 * they look at the cards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "game/items/equipment/CEquipmentInfomation.h"
#include "game/items/model/widgets/CConsumable.h"
#include "game/items/model/widgets/CGemItem.h"
#include "game/items/model/widgets/CItem.h"
#include "game/items/popups/CConsumableInformation.h"
#include "game/items/popups/CGemInformation.h"
#include "game/items/storage/CStorageEquipment.h"
#include "game/items/storage/CStorageGem.h"
#include "game/items/storage/CStorageItem.h"
#include "game/items/storage/StorageCover_Equipment.h"
#include "tests/game/items/gems/GemsFixture.h"

namespace {

using engine::Point;

class StorageTest : public gemstest::GemsTest {
protected:
    // Adds a rule that answers the equipment request with the wanted number of pieces. For 2 the
    // data holds a sum of 2, member "1" starting with 9101 and member "2" starting with 9102.
    // Piece k has id 9100 + k, so the card at index i has id 9101 + i. With 0 there is a sum and
    // no members.
    void serve(int pieces) {
        useServer("storage.json");
        std::string rule =
            "{\"match\": \"info/equipment\", \"args\": {\"usersn\": \"10001\", \"id\": \"1\"},"
            " \"reply\": {\"code\": \"200\", \"id\": \"8\", \"data\": {\"sum\": " +
            std::to_string(pieces);
        for (int k = 1; k <= pieces; ++k)
            rule += ", \"" + std::to_string(k) + "\": \"" + std::to_string(9100 + k) + ",1,剑" + std::to_string(k) +
                    ",1,11,t,0,0,80,40,300,0,0,0,0,0,0\"";
        rule += "}}}";
        std::string error;
        // A failed ASSERT returns from serve() alone: the test is marked as failed, but openBag()
        // still goes on to open the bag.
        ASSERT_TRUE(server().addRules(rule, &error)) << error;
    }
    template <class Bag>
    Bag* openBag(int pieces = 0) {
        // The rules must be in place before the bag opens and asks for its contents.
        serve(pieces);
        Bag* bag = open<Bag>();
        EXPECT_TRUE(settle());
        return bag;
    }
    // Moves one finger sideways at y 400 in five equal steps. drag(600, -30) passes 594, 588, 582,
    // 576 and lifts at 570. The total travel is exactly by, which the 20 against 21 check needs.
    void drag(float from, float by) {
        touchDown(0, Point(from, 400));
        const int steps = 5;
        for (int i = 1; i <= steps; ++i) touchMove(0, Point(from + by * static_cast<float>(i) / steps, 400));
        touchUp(0, Point(from + by, 400));
    }
    // Collects the reward lines in child order. Only direct children at z-order 300 count, which
    // keeps the balance labels and other fixed texts out of the result.
    static std::vector<std::string> texts(engine::Node* screen) {
        std::vector<std::string> found;
        for (engine::Node* child : screen->getChildren())
            if (auto* label = dynamic_cast<engine::LabelTTF*>(child))
                if (child->getZOrder() == 300) found.push_back(label->getString());
        return found;
    }
};

TEST_F(StorageTest, EquipmentBagPagesAtZeroTwentyFourTwentyFiveAndSixty) {
    struct Case {
        int pieces;
        Point last;
    };
    // A page is 8 columns 98 apart by 3 rows 99 apart, and pages are 788 apart. Piece 24 ends page
    // 0 at 135 + 7 * 98 = 821. Piece 25 opens page 1 at 135 + 788 = 923. Piece 60 is the 12th on
    // page 2: column 3, middle row, x = 135 + 2 * 788 + 3 * 98 = 2005.
    const Case cases[] = {{24, Point(821, 282)}, {25, Point(923, 480)}, {60, Point(2005, 381)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        CStorageEquipment* bag = openBag<CStorageEquipment>(c.pieces);
        ASSERT_EQ(bag->cards().size(), static_cast<size_t>(c.pieces));
        EXPECT_EQ(bag->cards().front()->getPosition(), Point(135, 480));
        EXPECT_EQ(bag->cards().back()->getPosition(), c.last);
        bag->removeFromParentAndCleanup(true);
        // Drops the server with this count's rule, as the next openBag() sets up another one.
        m_server.reset();
    }
    // An empty bag: three pages all the same, every drag of the empty bag as any other.
    CStorageEquipment* bag = openBag<CStorageEquipment>(0);
    EXPECT_TRUE(bag->cards().empty());
    EXPECT_EQ(bag->getCover()->getPosition(), Point(1670, 243));
    drag(600, -30);
    EXPECT_EQ(bag->getPage(), 1);
    // The page number changes on release, while the cover needs time to slide one page width, from
    // 1670 to 882.
    run(0.5);
    EXPECT_EQ(bag->getCover()->getPosition(), Point(882, 243));
    drag(600, -30);
    drag(600, -30);
    EXPECT_EQ(bag->getPage(), 2) << "three pages, whatever the number of cards";
    drag(300, 20);
    EXPECT_EQ(bag->getPage(), 2) << "exactly 20 snaps back";
    drag(300, 21);
    EXPECT_EQ(bag->getPage(), 1);
    EXPECT_EQ(bag->getPageMarker()->getPosition(), Point(479, 209));
}

TEST_F(StorageTest, ACountBeyondTheMembersSentReadsOnlyWhatIsThere) {
    useServer("storage.json");
    std::string error;
    // The sum promises 99, but member 2 is absent and member 4 is a number, not a string. Neither
    // makes a card.
    ASSERT_TRUE(server().addRules(R"({"match": "info/equipment", "args": {"usersn": "10001", "id": "1"},
        "reply": {"code": "200", "id": "8", "data": {"sum": 99, "1": "9101,1,a,1,11,t,0,0,80,40,300,0,0,0,0,0,0",
        "3": "9103,1,c,1,11,t,0,0,80,40,300,0,0,0,0,0,0", "4": 7}}})",
                                  &error))
        << error;
    CStorageEquipment* bag = open<CStorageEquipment>();
    ASSERT_TRUE(settle());
    ASSERT_EQ(bag->cards().size(), 2u);
    EXPECT_EQ(static_cast<CItem*>(bag->cards()[1])->m_id, 9103);
    // The second card takes the second cell, 135 + 98 = 233: the absent member leaves no hole.
    EXPECT_EQ(bag->cards()[1]->getPosition(), Point(233, 480));
}

TEST_F(StorageTest, SellingClosesTheGapOnTheShownPage) {
    CStorageEquipment* bag = openBag<CStorageEquipment>(30);
    drag(600, -40);
    run(0.5);
    ASSERT_EQ(bag->getPage(), 1);
    // Index 25 is the second card of page 1, with id 9101 + 25 = 9126.
    engine::Node* card = bag->cards()[25];
    tap(card->getPosition());
    CEquipmentInfomation* popUp = bag->getPopUp();
    ASSERT_TRUE(popUp->getBackground()->isVisible());
    EXPECT_EQ(popUp->getItemId(), 9126);
    EXPECT_EQ(bag->getHighlight()->getPosition(), card->getPosition());
    popUp->doConfirm();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().back(), "/?ct=shop&ac=sale_eq&usersn=10001&id=9126");
    frame();
    ASSERT_EQ(bag->cards().size(), 29u);
    // The later cards move down one index, so 9127 takes index 25 along with its cell.
    EXPECT_EQ(static_cast<CItem*>(bag->cards()[25])->m_id, 9127);
    EXPECT_EQ(bag->cards()[25]->getPosition(), Point(234, 480)) << "in the sold piece's cell at once";
    EXPECT_EQ(bag->cards()[24]->getPosition(), Point(136, 480));
    EXPECT_EQ(bag->getPage(), 1);
    EXPECT_EQ(g_iDaoBi, 1080);
    EXPECT_EQ(text(bag->getCoinLabel()), "1080");
    // With nothing selected the highlight is parked at (0, 960) and its index is -1.
    EXPECT_EQ(bag->getHighlight()->getPosition(), Point(0, 960));
    EXPECT_EQ(bag->getHighlighted(), -1);
}

TEST_F(StorageTest, GemBagDescribesATappedStack) {
    CStorageGem* bag = openBag<CStorageGem>();
    ASSERT_EQ(bag->cards().size(), 3u);
    EXPECT_EQ(bag->cards()[2]->getPosition(), Point(293, 441));
    engine::Node* card = bag->cards()[2];
    // The tap lands inside the card, offset from its position, where the equipment test taps the
    // position itself.
    tap(card->getPosition() + Point(38, 39));
    EXPECT_EQ(text(bag->getPopUp()->getValueLabel()), "+3%");
    EXPECT_EQ(bag->getSelected(), 2);
    EXPECT_EQ(bag->getPopUp()->getPosition(), Point(393, 195)) << "clamped";
    EXPECT_EQ(text(bag->getIngotLabel()), "50");
    EXPECT_EQ(text(bag->getPrestigeLabel()), "7");
}

TEST_F(StorageTest, OpeningAChestUsesItsKey) {
    CStorageItem* bag = openBag<CStorageItem>();
    ASSERT_EQ(bag->cards().size(), 5u);
    EXPECT_EQ(g_iSilverKey, 1);
    tap(bag->cardOf(7653)->getPosition() + Point(38, 39));
    CConsumableInformation* popUp = bag->getPopUp();
    EXPECT_EQ(popUp->getItemId(), 7653);
    EXPECT_EQ(text(popUp->getTitleLabel()), "银宝箱");
    popUp->getButton()->activate();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent().back(), "/?ct=edit&ac=special&usersn=10001&id=7653");
    frame();
    EXPECT_EQ(texts(bag), (std::vector<std::string>{"获得2颗1级攻击宝石", "获得20元宝", "获得300刀币"}));
    // The balances include the 20 and 300 named in the reward lines.
    EXPECT_EQ(g_iYuanBao, 70);
    EXPECT_EQ(g_iDaoBi, 1300);
    EXPECT_EQ(text(bag->getIngotLabel()), "70");
    EXPECT_EQ(bag->cardOf(7653), nullptr);
    EXPECT_EQ(bag->cardOf(7657), nullptr) << "the last silver key is gone";
    EXPECT_EQ(g_iSilverKey, 0);
    // The chest and the key were both the last of their stacks, so five cards become three and
    // 7660 moves up to the first cell.
    ASSERT_EQ(bag->cards().size(), 3u);
    EXPECT_EQ(static_cast<CConsumable*>(bag->cards()[0])->m_id, 7660);
    EXPECT_EQ(bag->cards()[0]->getPosition(), Point(97, 441));
    EXPECT_FALSE(popUp->isDone());
    run(1.6);
    EXPECT_TRUE(texts(bag).empty());
}

TEST_F(StorageTest, AGiftPackAddsToStacksAndMakesNewOnes) {
    CStorageItem* bag = openBag<CStorageItem>();
    tap(bag->cardOf(7700)->getPosition() + Point(38, 39));
    bag->getPopUp()->getButton()->activate();
    ASSERT_TRUE(settle());
    frame();
    EXPECT_EQ(texts(bag), (std::vector<std::string>{"获得1个合成符", "获得3个", "获得5点行动值"}));
    // 7662 was already in the bag and its stack grows, while 7663 was not and gets a card of its
    // own.
    EXPECT_EQ(bag->cardOf(7662)->m_count, 5);
    ASSERT_NE(bag->cardOf(7663), nullptr);
    EXPECT_EQ(bag->cardOf(7663)->m_count, 1);
    // The sixth cell: 97 + 5 * 98 = 587.
    EXPECT_EQ(bag->cards().back()->getPosition(), Point(587, 441)) << "the next free cell";
    EXPECT_EQ(bag->cardOf(7700)->m_count, 1);
    EXPECT_EQ(bag->cardOf(7700)->m_pCountLabel->getString(), "1");
}

TEST_F(StorageTest, ADailyLimitChangesNothing) {
    CStorageItem* bag = openBag<CStorageItem>();
    tap(bag->cardOf(7660)->getPosition() + Point(38, 39));
    bag->getPopUp()->getButton()->activate();
    ASSERT_TRUE(settle());
    frame();
    EXPECT_TRUE(messageShown("当天使用次数已达上限"));
    // The refused use keeps the stack at 2 and shows a message in place of reward lines.
    EXPECT_EQ(bag->cardOf(7660)->m_count, 2);
    EXPECT_TRUE(texts(bag).empty());
}

}  // namespace
