/*
 * Drives the item, consumable and gem panels, the small item widgets and the clamped balance
 * helper, comparing what they show and send. Panels follow one order: create, createInfomation
 * with a mode that picks the button, then updateInfomation with the item to show. The tests press
 * buttons by calling activate or the handler directly, then look at labels, textures, warning
 * dialogs, notifications or the recorded requests. The ingot balance and the chest keys are
 * globals, so a test that depends on one sets it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"
#include "game/core/app/GameGlobals.h"
#include "game/items/equipment/CEquipmentInfomation.h"
#include "game/items/model/widgets/CConsumable.h"
#include "game/items/model/widgets/CGem.h"
#include "game/items/model/widgets/CGemItem.h"
#include "game/items/model/widgets/CItem.h"
#include "game/items/model/widgets/CItemLabel.h"
#include "game/items/popups/CConsumableInformation.h"
#include "game/items/popups/CGemInformation.h"
#include "game/items/popups/PopupSupport.h"
#include "game/items/shops/GoldShop.h"
#include "tests/game/items/ItemsFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Point;
using itemstest::ItemsTest;

// Adds helpers to the item fixture, whose database holds just a few gem and consumable rows.
// Several tests below rely on a certain row being absent.
class PopUpsTest : public ItemsTest {
protected:
    // Builds the panel and puts it on the scene, but leaves it without an item: a test that reads
    // labels calls fill or updateInfomation next.
    CEquipmentInfomation* equipmentPanel(int mode) {
        CEquipmentInfomation* panel = CEquipmentInfomation::create();
        panel->createInfomation(mode);
        m_scene->addChild(panel, 50);
        return panel;
    }
    // Fixes all but the quality and the sockets: type 1, first stat 150, second stat 30, price
    // 120, level 3, id 9101. The stats come before price and level here, unlike in the item
    // strings.
    static void fill(CEquipmentInfomation* panel, int quality, int s1k, int s1q, int s2k, int s2q, int s3k, int s3q) {
        panel->updateInfomation(nullptr, "玄铁剑", 1, quality, 0, 150, 30, 120, 3, s1k, s1q, s2k, s2q, s3k, s3q, 9101,
                                0);
    }
    // The texture cache key serves as the picture's file name. A missing sprite or texture gives
    // an empty string, so a comparison fails instead of crashing.
    static std::string textureOf(engine::Sprite* sprite) {
        return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : std::string();
    }
    // Runs a frame first, because a scene change takes effect between frames, then looks for the
    // shop among the direct children of the running scene.
    static bool goldShopRuns() {
        frame();
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running) return false;
        for (engine::Node* child : running->getChildren())
            if (dynamic_cast<GoldShop*>(child)) return true;
        return false;
    }
};

TEST_F(PopUpsTest, EquipmentPanelButtonByMode) {
    struct Row {
        int mode;
        const char* picture;  // null: no button
    };
    const Row rows[] = {{0, "ZhuangBei_button.png"},
                        {1, "MaiChu_button.png"},
                        {2, "GouMai_button.png"},
                        {3, "XieXia_button.png"},
                        {-1, nullptr},
                        {4, nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        CEquipmentInfomation* panel = equipmentPanel(row.mode);
        // Modes outside 0 to 3 still give a panel, just without a button, so there is nothing more
        // to check in these rows.
        if (!row.picture) {
            EXPECT_EQ(panel->getButton(), nullptr);
            continue;
        }
        ASSERT_NE(panel->getButton(), nullptr);
        EXPECT_EQ(textureOf(static_cast<engine::Sprite*>(panel->getButton()->getNormalImage())), row.picture);
        EXPECT_EQ(panel->getButton()->getPosition(), Point(0, -160));
        EXPECT_EQ(panel->getMenu()->getTouchPriority(), -129);
    }
}

TEST_F(PopUpsTest, PanelPlacementByTheGridTapped) {
    // A tap position and where the panels must end up for it. The equipment panel has its own
    // column because it is placed by other limits than the two small ones.
    struct Row {
        const char* grid;
        Point tap;
        Point equipment;  // CEquipmentInfomation
        Point small;      // consumable and gem panels
    };
    // For the equipment panel, an x of 850 moves 160 to the left, to 690, while 800 stays; a y of
    // 100 becomes 240 and 500 becomes 380, while 240 stays. For the small panels an x of 800, 850
    // or 900 becomes 700, and y becomes 195 except for the taps at 100, where it is 150.
    const Row rows[] = {
        {"equipment slot", Point(216, 262), Point(216, 262), Point(216, 195)},
        {"bag, right column", Point(850, 100), Point(690, 240), Point(700, 150)},
        {"bag, top row", Point(300, 500), Point(300, 380), Point(300, 195)},
        {"item bag far right", Point(900, 100), Point(740, 240), Point(700, 150)},
        {"middle", Point(300, 300), Point(300, 300), Point(300, 195)},
        {"edge values", Point(800, 240), Point(800, 240), Point(700, 195)},
    };
    // One panel of each sort serves all the rows, so a placement must follow from the tap alone
    // and not from where the panel stood before.
    CEquipmentInfomation* equipment = equipmentPanel(0);
    CConsumableInformation* consumable = CConsumableInformation::create();
    consumable->createInfomation(0);
    CGemInformation* gem = CGemInformation::create();
    gem->createInfomation(0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.grid);
        // setPosition takes the tap and stores the corrected place, so getPosition below need not
        // return what was passed in.
        equipment->setPosition(row.tap);
        consumable->setPosition(row.tap);
        gem->setPosition(row.tap);
        EXPECT_EQ(equipment->getPosition(), row.equipment);
        EXPECT_EQ(consumable->getPosition(), row.small);
        EXPECT_EQ(gem->getPosition(), row.small);
    }
}

TEST_F(PopUpsTest, EquipmentPanelSocketsAndColours) {
    CEquipmentInfomation* panel = equipmentPanel(0);
    // One filled socket of kind 16; the other two absent.
    fill(panel, 13, 16, 2, 0, 0, 0, 0);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getNameLabel()->getString(), "玄铁剑");
    // Quality 13 stands for this colour. The next fill passes a quality without one and relies on
    // this colour still being there.
    EXPECT_EQ(panel->getNameLabel()->getColor(), engine::Color3B(215, 65, 255));
    EXPECT_EQ(panel->getTypeLabel()->getString(), "武器");
    EXPECT_EQ(panel->getStatCaption(0)->getString(), "攻击");
    EXPECT_EQ(panel->getStatCaption(1)->getString(), "命中");
    EXPECT_EQ(panel->getStatValue(0)->getString(), "+150");
    EXPECT_EQ(panel->getPriceLabel()->getString(), "120刀币");
    EXPECT_EQ(panel->getLevelLabel()->getString(), "3");
    // The text joins the stat name of kind 16 with the bonus in its t_gem row of quality 2, which
    // is 25.
    EXPECT_EQ(panel->getSocketLabel(0)->getString(), "攻击+25");
    ASSERT_NE(panel->getSocketGem(0), nullptr);
    EXPECT_EQ(panel->getSocketGem(0)->m_value, 25);
    EXPECT_EQ(panel->getSocketPicture(0)->getPosition(), Point(-100, -44));
    // Kind 0 means that the item has no such socket: no picture and an empty label. That differs
    // from an empty socket, which has a kind but quality 0.
    EXPECT_EQ(panel->getSocketPicture(1), nullptr);
    EXPECT_EQ(panel->getSocketLabel(1)->getString(), "");
    EXPECT_EQ(panel->getSocketPicture(2), nullptr);

    // An empty socket of kind 31, a filled socket 3 with its blank after the
    // plus, and a quality without a colour keeping the last one.
    fill(panel, 20, 19, 1, 31, 0, 16, 1);
    EXPECT_EQ(panel->getNameLabel()->getColor(), engine::Color3B(215, 65, 255));
    EXPECT_EQ(panel->getSocketLabel(0)->getString(), "命中+8");
    // Kind 31 with quality 0 is a socket still to be filled, so the label names the sort of gem it
    // takes and the picture is the empty one of that kind.
    EXPECT_EQ(panel->getSocketLabel(1)->getString(), "可镶嵌暴击宝石");
    EXPECT_EQ(textureOf(panel->getSocketPicture(1)), "BaoShiKong_Cheng.png");
    EXPECT_EQ(panel->getSocketLabel(2)->getString(), "攻击+ 10");

    // Kinds the game does not know and rows the database lacks.
    testsupport::LogCapture log;
    fill(panel, 11, 99, 1, 16, 5, 0, 0);
    EXPECT_EQ(panel->getSocketPicture(0), nullptr);
    EXPECT_EQ(panel->getSocketLabel(0)->getString(), "");
    // The log counts sockets from 1, while the getters count from 0.
    EXPECT_TRUE(log.contains("socket 1 of unknown gem kind 99"));
    // Kind 16 is known but t_gem has no row of quality 5 for it, so the stat name is missing and
    // the bonus reads as 0.
    EXPECT_EQ(panel->getSocketLabel(1)->getString(), "+0");

    panel->clean();
    EXPECT_FALSE(panel->isVisible());
    // Hiding the panel is not enough: socket pictures left behind would still be there when the
    // next item is shown.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(panel->getSocketPicture(n), nullptr);
}

TEST_F(PopUpsTest, EquipmentPanelButtonsNotifyTheScreen) {
    // Counts the notifications that the equip and unequip buttons post. It derives from Ref
    // because the notification centre calls its observers through that type.
    struct Observer : engine::Ref {
        void equip(engine::Ref*) { ++equips; }
        void unequip(engine::Ref*) { ++unequips; }
        int equips = 0;
        int unequips = 0;
    } observer;
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(&observer, callfuncO_selector(Observer::equip), "EquipmentITEM");
    centre->addObserver(&observer, callfuncO_selector(Observer::unequip), "UnEquipmentITEM");
    // Mode 0 posts "EquipmentITEM" and mode 3 "UnEquipmentITEM". The counts of exactly one also
    // show that neither button sets off the other's notification.
    equipmentPanel(0)->getButton()->activate();
    equipmentPanel(3)->getButton()->activate();
    EXPECT_EQ(observer.equips, 1);
    EXPECT_EQ(observer.unequips, 1);
    // The observer is a local object, so it has to be taken off before it goes out of scope; a
    // later notification would otherwise call into a dead object.
    centre->removeAllObservers(&observer);
}

TEST_F(PopUpsTest, TooFewIngotsLeadToTheIngotShop) {
    CEquipmentInfomation* panel = equipmentPanel(2);
    // The last argument, 50, is the price in ingots, and the balance of 49 set below is one short
    // of it.
    panel->updateInfomation(nullptr, "宝甲", 2, 12, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 77, 50);
    g_iYuanBao = 49;
    panel->getButton()->activate();
    std::vector<DDWarningMenu*> warnings = warningsOn(panel);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0]->getLabel()->getString(), "元宝不足，请充值");
    EXPECT_EQ(warnings[0]->getZOrder(), 320);
    // Confirming the warning is what leads to the ingot shop; the dialog's handler is called
    // directly instead of tapping it.
    warnings[0]->transToLoginMenu(nullptr);
    EXPECT_TRUE(goldShopRuns());

    // The gem and consumable panels warn on the running scene.
    engine::Director::getInstance()->replaceScene(m_scene = engine::Scene::create());
    // The new scene starts running only with this frame, and the gem panel puts its warning on
    // whichever scene is running.
    frame();
    CGemInformation* gem = CGemInformation::create();
    gem->createInfomation(1);
    m_scene->addChild(gem);
    // Kind 16, quality 1, price 50: the balance is still 49 from above, so this purchase falls
    // short as well.
    gem->updateInfomation(3, 16, 1, 50);
    gem->getButton()->activate();
    ASSERT_EQ(warningsOn(m_scene).size(), 1u);
    warningsOn(m_scene)[0]->transToLoginMenu(nullptr);
    EXPECT_TRUE(goldShopRuns());
}

TEST_F(PopUpsTest, ConsumableButtonByModeAndType) {
    struct Row {
        // One mode and consumable type with the button expected. In mode 0 types 1 and 4 show the
        // use button and types 0, 5, 6 and 7 hide it; in mode 1 the buy button shows for types 6
        // and 0 too.
        int mode;
        int type;
        bool shown;
        const char* picture;
    };
    const Row rows[] = {{0, 4, true, "ShiYong_button.png"},  {0, 6, false, "ShiYong_button.png"},
                        {0, 5, false, "ShiYong_button.png"}, {0, 7, false, "ShiYong_button.png"},
                        {0, 0, false, "ShiYong_button.png"}, {0, 1, true, "ShiYong_button.png"},
                        {1, 6, true, "GouMai_button.png"},   {1, 0, true, "GouMai_button.png"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.mode) + "/" + std::to_string(row.type));
        CConsumableInformation* panel = CConsumableInformation::create();
        panel->createInfomation(row.mode);
        panel->updateInfomation(row.type, 7660, 3, "战令", "进入战斗", 10);
        // The button exists even where it is hidden, so its picture and position can be checked
        // for each row.
        ASSERT_NE(panel->getButton(), nullptr);
        EXPECT_EQ(panel->getButton()->isVisible(), row.shown);
        EXPECT_EQ(panel->getButton()->getPosition(), Point(126, 66));
        EXPECT_EQ(textureOf(static_cast<engine::Sprite*>(panel->getButton()->getNormalImage())), row.picture);
        EXPECT_TRUE(panel->getBackground()->isVisible());
        panel->clean();
        EXPECT_FALSE(panel->getButton()->isVisible());
        EXPECT_EQ(panel->getTitleLabel()->getString(), "");
    }
}

TEST_F(PopUpsTest, ChestWithoutItsKeySendsNothing) {
    auto transport = useRecordingTransport();
    CConsumableInformation* panel = CConsumableInformation::create();
    panel->createInfomation(0);
    m_scene->addChild(panel);
    panel->updateInfomation(2, 7653, 1, "银宝箱", "用银钥匙打开", 0);
    // Gold keys do not open a silver chest: three of them must still lead to the message asking
    // for a silver key.
    g_iGoldKey = 3;
    panel->useItem(nullptr);
    EXPECT_TRUE(messageShown("需要银钥匙"));
    EXPECT_FALSE(panel->getBackground()->isVisible());
    // Waiting for the queue to empty gives the check below its meaning; a request still on its way
    // would otherwise go unnoticed.
    ASSERT_TRUE(flush());
    EXPECT_TRUE(transport->seen().empty());

    // With the key the use goes out; the daily limit leaves the flag clear.
    myPopUpMenu::getInstance()->removeCover();
    g_iSilverKey = 1;
    // The answer has to be queued before the request goes out. The panel unpacks the part between
    // the td^ and ^ marks, which is what getResponse returns below.
    transport->push("td^{\"code\":\"452\",\"id\":\"36\"}^");
    panel->updateInfomation(2, 7653, 1, "银宝箱", "用银钥匙打开", 0);
    panel->useItem(nullptr);
    ASSERT_TRUE(flush());
    EXPECT_EQ(transport->seen(), std::vector<std::string>{"http://game.test/?ct=edit&ac=special&usersn=10001&id=7653"});
    EXPECT_TRUE(messageShown("当天使用次数已达上限"));
    // Code 452 is an answer but not a success, so the panel does not report the use as done.
    EXPECT_FALSE(panel->isDone());
    EXPECT_EQ(panel->getResponse(), "{\"code\":\"452\",\"id\":\"36\"}");
}

TEST_F(PopUpsTest, EqualIngotsBuyOneLessWarns) {
    auto transport = useRecordingTransport();
    CConsumableInformation* panel = CConsumableInformation::create();
    panel->createInfomation(1);
    m_scene->addChild(panel);
    // One less than the price of 10, which must warn; the second half sets exactly 10, which must
    // buy.
    g_iYuanBao = 9;
    panel->updateInfomation(1, 7660, 1, "战令", "进入战斗", 10);
    panel->purchaseItem(nullptr);
    EXPECT_EQ(warningsOn(m_scene).size(), 1u);
    ASSERT_TRUE(flush());
    EXPECT_TRUE(transport->seen().empty());

    g_iYuanBao = 10;
    transport->push("td^{\"code\":\"200\",\"id\":\"42\"}^");
    panel->purchaseItem(nullptr);
    // A refill before the answer does not change what is paid.
    panel->updateInfomation(1, 7661, 1, "竞技令", "", 99);
    ASSERT_TRUE(flush());
    // The id is that of the item shown when the button was pressed, 7660, not the 7661 filled in
    // afterwards.
    EXPECT_EQ(transport->seen(),
              std::vector<std::string>{"http://game.test/?ct=shop&ac=buy_special&usersn=10001&id=7660"});
    EXPECT_TRUE(panel->isDone());
    // 10 - 10 = 0. Had the refilled price been used, the balance would be 10 - 99 = -89.
    EXPECT_EQ(g_iYuanBao, 0);
}

TEST_F(PopUpsTest, GemPanelTexts) {
    CGemInformation* panel = CGemInformation::create();
    panel->createInfomation(0);
    panel->updateInfomation(1, 18, 1, 0);
    EXPECT_EQ(panel->getTitleLabel()->getString(), "黄玉");
    EXPECT_EQ(panel->getStatLabel()->getString(), "反击");
    // The bonus 3 comes from the t_gem row and the percent sign from the kind, 18; kind 16 below
    // shows 120 without one.
    EXPECT_EQ(panel->getValueLabel()->getString(), "+3%");
    EXPECT_EQ(panel->getButton(), nullptr);
    panel->updateInfomation(1, 16, 6, 0);
    EXPECT_EQ(panel->getValueLabel()->getString(), "+120");
    // A row the database lacks reads as empty; an unknown kind names no stat.
    panel->updateInfomation(1, 17, 1, 0);
    EXPECT_EQ(panel->getTitleLabel()->getString(), "");
    // Kind 17 is known, so the plus is written even though no bonus follows it. For the unknown
    // kind 77 the value stays empty altogether.
    EXPECT_EQ(panel->getValueLabel()->getString(), "+");
    panel->updateInfomation(1, 77, 1, 0);
    EXPECT_EQ(panel->getStatLabel()->getString(), "");
    EXPECT_EQ(panel->getValueLabel()->getString(), "");
}

TEST_F(PopUpsTest, Widgets) {
    CItem* plain = CItem::create(1, "icon_item1.png", "剑", 1, 11, "t", 0, 0, 120.9f, 1, 2, 0, 0, 0, 0, 0, 0);
    CItem* strong = CItem::create(2, "icon_item1.png", "剑", 1, 11, "t", 0, 1, 5.0f, 1, 2, 0, 0, 0, 0, 0, 0);
    // The price is cut to a whole number, not rounded: 120.9 gives 120.
    EXPECT_EQ(plain->m_price, 120);
    EXPECT_EQ(plain->m_pLevelLabel->getString(), "");
    EXPECT_EQ(strong->m_pLevelLabel->getString(), "+1");
    EXPECT_EQ(plain->getContentSize(), engine::Size(78, 78));
    // create hands over an object with one reference that belongs to the caller, which is why the
    // test releases both items itself.
    EXPECT_EQ(plain->getReferenceCount(), 1u);
    plain->release();
    strong->release();

    CItemLabel* nobody = CItemLabel::Create(3, 0, 1, "icon_item1.png", "甲", "0", 2, 12, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0);
    CItemLabel* worn = CItemLabel::Create(4, 2, 1, "icon_item1.png", "甲", "赵括", 2, 12, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0);
    // The owner "0" means that nobody wears the item, so no strip is made for a name.
    EXPECT_EQ(nobody->m_pOwnerStrip, nullptr);
    EXPECT_EQ(nobody->m_pLevelLabel->getString(), "");
    // A new label leaves level 0 blank, but updateLevel writes it out as "+0".
    nobody->updateLevel();
    EXPECT_EQ(nobody->m_pLevelLabel->getString(), "+0");
    ASSERT_NE(worn->m_pOwnerLabel, nullptr);
    EXPECT_EQ(worn->m_pOwnerLabel->getString(), "赵括");
    EXPECT_EQ(worn->m_pLevelLabel->getString(), "+2");
    worn->setPosition(Point(100, 100));
    // The touch area spreads around the position: a point 30 to the left and 30 below is inside,
    // one 50 to the right is not.
    EXPECT_TRUE(worn->touchItem(Point(70, 70)));
    EXPECT_FALSE(worn->touchItem(Point(150, 100)));
    nobody->release();
    worn->release();

    CGemItem* stack = CGemItem::create("icon_gem_161.png", 8, "红玉", 16, 1, 10, 4, true);
    EXPECT_EQ(stack->m_pCountLabel->getString(), "4");
    // Setting the count does not touch the label; updateGemSumLabel has to follow to show it.
    stack->m_count = 3;
    stack->updateGemSumLabel();
    EXPECT_EQ(stack->m_pCountLabel->getString(), "3");

    CConsumable* box = CConsumable::Create(2, 7653, 5);
    // Only the type, id and count style numbers are passed in; the name and description come from
    // the t_consumable row of that id.
    EXPECT_EQ(box->m_name, "银宝箱");
    EXPECT_EQ(box->m_description, "用银钥匙打开");
    EXPECT_EQ(textureOf(box->m_pIcon), "icon_consumalbe_7653.png");
    box->release();
    CConsumable* unknown = CConsumable::Create(2, 1234, 1);
    // An id without a row still gives a usable widget, with an empty name.
    EXPECT_EQ(unknown->m_name, "");
    unknown->release();
}

}  // namespace

namespace {

// Adds in a wider type than int: 2147483600 + 1000 does not fit an int and has to stop at its
// maximum instead of wrapping round. The same holds at the lower end. Zero is no limit, so 10 - 15
// gives -5.
TEST(PopupSupportTest, BalancesStayWithinRange) {
    int value = 2147483600;
    itempopup::addClamped(value, 1000);
    EXPECT_EQ(value, 2147483647);
    value = -2147483600;
    itempopup::addClamped(value, -2147483647LL);
    EXPECT_EQ(value, -2147483647 - 1);
    value = 10;
    itempopup::addClamped(value, -15);
    EXPECT_EQ(value, -5);
}

}  // namespace
