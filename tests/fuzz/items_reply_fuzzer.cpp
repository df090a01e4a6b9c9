// Server replies to the item screens: the equipment screen's hero list, bag,
// equip and unequip answers, and the sale, buy and use answers of the item
// pop-ups, each delivered to the handler of the request it answers (so the
// choice remembered with the request is there). The screen first gets a
// fixed hero list and bag. Choices from 8 on go to the combining, inlay,
// strengthening and storage screens, each after its own fixed lists; from
// 19 on to the shops' lists and the chest and VIP gift purchases.
// Input: byte 0 picks the request, byte 1 bit 0 fails the transfer; the rest
// is the body.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/server/HttpPost.h"
#include "game/items/equipment/CEquipmentInfomation.h"
#include "game/items/equipment/CEquipmentMenu.h"
#include "game/items/gems/CCombineMenu.h"
#include "game/items/gems/CEnchantMenu.h"
#include "game/items/gems/CMosaicMenu.h"
#include "game/items/model/widgets/CGemItem.h"
#include "game/items/model/widgets/CItem.h"
#include "game/items/model/widgets/CItemLabel.h"
#include "game/items/popups/CConsumableInformation.h"
#include "game/items/popups/CGemInformation.h"
#include "game/items/shops/CConsumableShop.h"
#include "game/items/shops/CEquipmentMerchandise.h"
#include "game/items/shops/CEquipmentShop.h"
#include "game/items/shops/CGemShop.h"
#include "game/items/shops/CVIPShop.h"
#include "game/items/shops/VIPMerchandise.h"
#include "game/items/storage/CStorageEquipment.h"
#include "game/items/storage/CStorageGem.h"
#include "game/items/storage/CStorageItem.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/OfflineTransport.h"

namespace {

// One hero, 501, with item 9001 as equipment entry "1" and a bare "0" as entry "2". The equip and
// unequip paths below repeat 501 and 9001, so change them together.
const char kHeroList[] =
    "td^{\"code\":\"200\",\"id\":\"7\",\"data\":{\"1\":{\"info\":\"501,7474,12,x,100,80,1000,70,50,20,10\","
    "\"equipment\":{\"1\":\"9001,11,a,1,11,t,0,0,2,60,100,20,16,1,0,0,0,0\",\"2\":\"0\"}}}}^";
// Two items, in step with "sum". Item 9101 is the newid of the equip answer and 9102 the id in the
// sale and purchase answers. These strings have 17 comma-separated fields, where the equipment
// string in the hero list has 18.
const char kBag[] =
    "td^{\"code\":\"200\",\"id\":\"8\",\"data\":{\"sum\":2,\"1\":\"9101,12,b,1,13,t,0,3,120,150,30,16,2,19,0,0,0\","
    "\"2\":\"9102,21,c,2,11,t,0,0,80,40,300,0,0,0,0,0,0\"}}^";

// Builds a finished exchange without sending anything. The response code is 200 even for a failed
// transfer, so the succeed flag alone marks the failure. The request's creating reference is given
// up once the response has been built around it; the caller must release the returned response.
engine::HttpResponse* answer(const std::string& path, const std::string& body, bool succeed, const char* tag) {
    auto* request = new engine::HttpRequest();
    request->setUrl(HttpPost::getBaseUrl() + path);
    request->setTag(tag);
    auto* response = new engine::HttpResponse(request);
    request->release();
    response->setSucceed(succeed);
    response->setResponseCode(200);
    response->setResponseData(body);
    return response;
}

// Calls the handler directly, with a null sender, and drops the response as soon as it returns.
// Target is deduced from both the object and the member pointer, and the two must agree: a handler
// declared in a base class needs the object cast to that base, as the storage and shop screens do
// below.
template <class Target>
void deliver(Target* target, void (Target::*handler)(engine::Node*, engine::HttpResponse*), const std::string& path,
             const std::string& body, bool succeed = true, const char* tag = "td") {
    engine::HttpResponse* response = answer(path, body, succeed, tag);
    (target->*handler)(nullptr, response);
    response->release();
}

// The first entry's id, 301, comes back as bid in the combining answer and as bid1 in the inlay
// answer.
const char kGems[] =
    "td^{\"code\":\"200\",\"id\":\"15\",\"data\":{\"1\":{\"1\":\"301,16,1,5\",\"2\":\"302,16,2,1\"},"
    "\"2\":{\"1\":\"7663,2,10\"},\"3\":{\"1\":95,\"2\":80}}}^";
// Item 9201 is the zid in both the inlay and the removal answers of the inlay screen.
const char kPieces[] =
    "td^{\"code\":\"200\",\"id\":\"8\",\"data\":{\"sum\":2,\"1\":\"9201,11,a,1,12,t,0,2,100,50,20,16,0,16,1,19,0,0\","
    "\"2\":\"9202,12,b,2,11,t,0,0,80,40,300,17,1,0,0,0,0,c\"}}^";
// The single item's id, 9301, is repeated in the path of the strengthening answer.
const char kStrengthen[] =
    "td^{\"code\":\"200\",\"id\":\"10\",\"data\":{\"sum\":1,\"1\":\"9301,11,a,0,2,10,100,50,20,60,80,12,1\"}}^";
// Entry 7653 with type 3 is the one used from the storage screen; the same type, id and number are
// passed to its pop-up by hand.
const char kSpecial[] =
    "td^{\"code\":\"200\",\"id\":\"35\",\"data\":{\"1\":{\"type\":3,\"shopid\":7653,\"num\":1},"
    "\"2\":{\"type\":4,\"shopid\":7657,\"num\":1}}}^";

// The gem, inlay, strengthening and storage screens: choice 8 on.
void gemScreens(engine::Scene* scene, int choice, const std::string& body, bool succeed, uint8_t flags) {
    const char* const gems = "/?ct=info&ac=bs&usersn=10001";
    switch (choice) {
    case 8:
    case 9: {
        CCombineMenu* menu = CCombineMenu::create();
        scene->addChild(menu);
        menu->GetData(0);
        // Choice 8 feeds the input in as the gem list itself. Choice 9 loads the fixed list first,
        // so that the input can answer a combination that was set up properly.
        if (choice == 8) {
            deliver(menu, &CCombineMenu::onRequestCompleted, gems, body, succeed);
            break;
        }
        deliver(menu, &CCombineMenu::onRequestCompleted, gems, kGems);
        // Three gems of the first stack, and the charm when asked for.
        if (!menu->stacks().empty()) {
            // The touch point is derived from the stack's position, not fixed: a stack at (100,
            // 200) is touched at (138, 239). The vector holds a pointer to this local touch, so
            // both calls see the same object.
            engine::Touch touch(0, engine::Point(0, 0), menu->stacks()[0]->getPosition() + engine::Point(38, 39));
            std::vector<engine::Touch*> touches{&touch};
            menu->ccTouchesBegan(touches);
            menu->ccTouchesEnded(touches);
        }
        menu->combine_Gem(nullptr);
        deliver(menu, &CCombineMenu::onRequestCompleted, "/?ct=edit&ac=up_bs&usersn=10001&bid=301&protect=0", body,
                succeed);
        // Works out the rate again from whatever state the answer left behind, including after a
        // failed transfer.
        menu->updateSucecsfulRate();
        break;
    }
    case 10:
    case 11:
    case 12:
    case 13: {
        CMosaicMenu* menu = CMosaicMenu::create();
        scene->addChild(menu);
        menu->GetData(0);
        const char* const pieces = "/?ct=info&ac=equipment&usersn=10001&=1";
        // Only one of the two lists comes from the input: choice 10 replaces the pieces and choice
        // 11 the gems, while the other list is the fixed one and always succeeds. Choices 12 and
        // 13 get both fixed lists and keep the input for the answer to an action.
        deliver(menu, &CMosaicMenu::onRequestCompleted, pieces, choice == 10 ? body : std::string(kPieces),
                choice == 10 ? succeed : true);
        deliver(menu, &CMosaicMenu::onRequestCompleted, gems, choice == 11 ? body : std::string(kGems),
                choice == 11 ? succeed : true);
        // Both lists are tested first because the first stack is indexed below, and indexing an
        // empty list is undefined.
        if (choice == 12 && !menu->stacks().empty() && !menu->pieces().empty()) {
            menu->update_MosaicWindow(CMosaicMenu::kSocketPoints[0]);
            engine::Touch touch(0, engine::Point(0, 0), menu->stacks()[0]->getPosition() + engine::Point(38, 39));
            std::vector<engine::Touch*> touches{&touch};
            menu->ccTouchesBegan(touches);
            menu->ccTouchesEnded(touches);
            menu->Mosaic_Item(nullptr);
            deliver(menu, &CMosaicMenu::onRequestCompleted,
                    "/?ct=edit&ac=zb_bs&usersn=10001&zid=9201&bid1=301&bid2=0&bid3=0", body, succeed);
        }
        if (choice == 13 && !menu->pieces().empty()) {
            // Socket points count from 0 but the path counts from 1, so point 1 here goes with
            // which=2 in the answer below.
            menu->update_MosaicWindow(CMosaicMenu::kSocketPoints[1]);
            menu->update_MosaicWindow(CMosaicMenu::kSocketPoints[1]);
            menu->doConfirm();
            myPopUpMenu::getInstance()->removeCover();
            deliver(menu, &CMosaicMenu::onRequestCompleted, "/?ct=edit&ac=zb_unbs&usersn=10001&zid=9201&which=2", body,
                    succeed);
        }
        // Runs for all four choices, also when a guard above skipped the action because a list was
        // empty.
        menu->updateItem();
        break;
    }
    case 14:
    case 15: {
        CEnchantMenu* menu = CEnchantMenu::create();
        scene->addChild(menu);
        menu->GetData(0);
        const char* const list = "/?ct=info&ac=strengthen&usersn=10001";
        // Choice 14 uses the input as the list of items; choice 15 loads the fixed list and uses
        // the input as the answer to an upgrade.
        if (choice == 14) {
            deliver(menu, &CEnchantMenu::onRequestCompleted, list, body, succeed);
            break;
        }
        deliver(menu, &CEnchantMenu::onRequestCompleted, list, kStrengthen);
        menu->upgrade(nullptr);
        // The scheduled half of the upgrade is called by hand, so the answer can be delivered at
        // once without running the scheduler.
        menu->doUpgradeSchedule(0);
        deliver(menu, &CEnchantMenu::onRequestCompleted, "/?ct=edit&ac=strengthen&usersn=10001&id=9301", body, succeed);
        menu->updateItem();
        break;
    }
    case 16: {
        CStorageEquipment* bag = CStorageEquipment::create();
        scene->addChild(bag);
        bag->GetData(0);
        deliver(static_cast<StorageScreen*>(bag), &StorageScreen::onRequestCompleted,
                "/?ct=info&ac=equipment&usersn=10001&id=1", body, succeed);
        // Runs one frame of the bag by hand, so that the state the reply left is also worked
        // through by its per-frame code.
        bag->step(0);
        break;
    }
    case 17: {
        CStorageGem* bag = CStorageGem::create();
        scene->addChild(bag);
        bag->GetData(0);
        deliver(static_cast<StorageScreen*>(bag), &StorageScreen::onRequestCompleted, gems, body, succeed);
        break;
    }
    // Reached with choice 18 only, as the caller passes 8 to 18 here.
    default: {
        CStorageItem* bag = CStorageItem::create();
        scene->addChild(bag);
        bag->GetData(0);
        const char* const list = "/?ct=info&ac=special&usersn=10001";
        // Bit 1 of the second byte chooses what the input stands for: clear makes it the item
        // list, set makes it the answer to using an item. Bit 0 still decides success on its own,
        // so 2 is a use that succeeds and 3 one that fails.
        if ((flags & 2) == 0) {
            deliver(static_cast<StorageScreen*>(bag), &StorageScreen::onRequestCompleted, list, body, succeed);
            break;
        }
        // The answer to a use, read by the bag on its next frame.
        deliver(static_cast<StorageScreen*>(bag), &StorageScreen::onRequestCompleted, list, kSpecial);
        g_iSilverKey = 1;
        // The bag's own pop-up has to be used, not a new panel, because the bag picks up the
        // outcome in the step call below.
        CConsumableInformation* panel = bag->getPopUp();
        panel->updateInfomation(3, 7653, 1, "t", "d", 0);
        panel->useItem(nullptr);
        deliver(panel, &CConsumableInformation::onRequestCompleted, "/?ct=edit&ac=special&usersn=10001&id=7653", body,
                succeed);
        bag->step(0);
        break;
    }
    }
}

// Here "data" is an array, unlike the numbered objects of the item lists above. The second gift
// has no title or description, and it is the one choice 24 buys, so the purchase also runs on a
// card with missing fields.
const char kGifts[] =
    "td^{\"code\":\"200\",\"id\":\"54\",\"data\":[{\"id\":\"1\",\"title\":\"g\",\"price\":\"5\","
    "\"description\":\"a#b\"},{\"id\":\"2\",\"price\":\"9\"}]}^";
// A single chest, so the only card is number 0; its id is repeated in the purchase path of choice
// 23.
const char kChests[] = "td^{\"code\":\"200\",\"id\":\"48\",\"data\":[{\"id\":\"7652\",\"price\":\"5\"}]}^";

// A shop's list reply (19 to 22), or a purchase from a card of a fixed list:
// a chest (23) or a VIP gift (24), the gift's shop hearing the notification.
void shopReply(engine::Scene* scene, int choice, const std::string& body, bool succeed) {
    g_iVIPLevel = 5;
    switch (choice) {
    case 19:
    case 20:
    case 21: {
        // The casts are needed because the three shops are different classes: a conditional
        // expression cannot find a common pointer type for them by itself.
        ShopScreen* shop = choice == 19   ? static_cast<ShopScreen*>(CConsumableShop::create())
                           : choice == 20 ? static_cast<ShopScreen*>(CGemShop::create())
                                          : static_cast<ShopScreen*>(CEquipmentShop::create());
        scene->addChild(shop);
        shop->GetData(0);
        const char* path = choice == 19   ? "/?ct=shop&ac=special"
                           : choice == 20 ? "/?ct=shop&ac=stone"
                                          : "/?ct=shop&ac=box_list";
        deliver(shop, &ShopScreen::onRequestCompleted, path, body, succeed);
        // A tap on the first card, then a drag over the cards.
        if (!shop->cards().empty()) {
            // Worked out from the first card, so it follows the layout: a card at (50, 80) is
            // tapped at (60, 90), and the drag that follows ends at (30, 90).
            const engine::Point at = shop->cards().front()->getPosition() + engine::Point(10, 10);
            engine::Touch touch(0, at, at);
            shop->ccTouchesBegan({&touch});
            shop->ccTouchesEnded({&touch});
            // The touch is moved before the drag begins, so the began, moved and ended calls all
            // see the same touch with its shift of 30 to the left already in place.
            touch.moveTo(at, at - engine::Point(30, 0));
            shop->ccTouchesBegan({&touch});
            shop->ccTouchesMoved({&touch});
            shop->ccTouchesEnded({&touch});
        }
        break;
    }
    case 22: {
        CVIPShop* shop = CVIPShop::create();
        scene->addChild(shop);
        shop->GetData(0);
        deliver(static_cast<ShopScreen*>(shop), &ShopScreen::onRequestCompleted, "/?ct=shop&ac=gift_list&usersn=10001",
                body, succeed);
        break;
    }
    case 23: {
        CEquipmentShop* shop = CEquipmentShop::create();
        scene->addChild(shop);
        shop->GetData(0);
        deliver(static_cast<ShopScreen*>(shop), &ShopScreen::onRequestCompleted, "/?ct=shop&ac=box_list", kChests);
        // The card is tested because the list may yield none; the purchase and its answer are then
        // skipped. purchaseItem must come before the answer, which belongs to the request it
        // makes.
        if (CEquipmentMerchandise* card = shop->card(0)) {
            card->purchaseItem(nullptr);
            deliver(card, &CEquipmentMerchandise::onRequestCompleted, "/?ct=shop&ac=buy_special&usersn=10001&id=7652",
                    body, succeed);
        }
        break;
    }
    case 24: {
        CVIPShop* shop = CVIPShop::create();
        scene->addChild(shop);
        shop->GetData(0);
        deliver(static_cast<ShopScreen*>(shop), &ShopScreen::onRequestCompleted, "/?ct=shop&ac=gift_list&usersn=10001",
                kGifts);
        // Card 1 is the second gift of the fixed list, the one with id 2 that the path names.
        if (VIPMerchandise* card = shop->card(1)) {
            card->purchaseItem(nullptr);
            deliver(card, &VIPMerchandise::onRequestCompleted, "/?ct=shop&ac=gift_buy&id=2&usersn=10001", body,
                    succeed);
        }
        break;
    }
    default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    // answer() puts this base in front of every path, so the delivered requests carry the same
    // prefix as those the screens build from it. The transport is replaced before the first input,
    // so no screen sends anything through the default one.
    HttpPost::setBaseUrl("http://fuzz.invalid");
    engine::HttpClient::getInstance()->setTransport(std::make_unique<testsupport::OfflineTransport>());
    sqlite3* db = nullptr;
    const std::string path = fuzzsupport::assetDir() + "Data_m.db";
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        // Errors are ignored on purpose of the call's null arguments, and sqlite3_exec stops at
        // the first failing statement: if t_gem already exists, the rows are not inserted a second
        // time. Both rows share ID 16 and differ in Quality, so a gem is found by the pair, not by
        // ID alone. t_consumable stays empty.
        sqlite3_exec(db,
                     "create table t_gem(ID integer, Name text, Icon text, Description text, Quality integer,"
                     " Caption text, Bonus text, Remark text);"
                     "insert into t_gem values(16, 'a', 'b', 'c', 1, '攻击', '10', '');"
                     "insert into t_gem values(16, 'a', 'b', 'c', 2, '攻击', '25', '');"
                     "create table t_consumable(ID integer, Name text, Description text);",
                     nullptr, nullptr, nullptr);
    }
    // Stands outside the test because SQLite can hand back a handle even when opening fails, and
    // that handle must be closed too; closing a null one does nothing.
    sqlite3_close(db);
    fuzzsupport::endOfInput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two control bytes are required; an input of exactly two bytes is valid and delivers an empty
    // body.
    if (size < 2) return 0;
    // The reset has to come before the assignments below, or it could undo them. The user id set
    // here matches the usersn value in the paths.
    resetPlayerState();
    setGlobalText(g_szUserID, "10001");
    g_bConnectSuccesfull = true;
    g_iPlayerLevel = 12;
    g_iYuanBao = 1000;
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);

    const std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    // A clear bit means success, so a second byte of 0 succeeds and 1 fails. Bit 1 is left for
    // choices 6 and 18, which pick a mode with it.
    const bool succeed = (data[1] & 1) == 0;
    const char* const hero = "/?ct=info&ac=hero&usersn=10001";
    const char* const bag = "/?ct=info&ac=equipment&usersn=10001&id=1";

    // The equipment screen is created for every choice, but from choice 8 on it gets no list
    // delivered here and merely shares the scene with the screen under test.
    CEquipmentMenu* menu = CEquipmentMenu::create();
    scene->addChild(menu);
    menu->GetData(0);
    // Folds the byte into 0 to 24, so byte 30 acts as choice 5. The range tests below depend on
    // this limit; a new choice needs both a larger divisor and a branch of its own.
    const int choice = data[0] % 25;
    if (choice >= 19) {
        shopReply(scene, choice, body, succeed);
    } else if (choice >= 8) {
        gemScreens(scene, choice, body, succeed, data[1]);
    } else if (choice == 0) {
        deliver(menu, &CEquipmentMenu::onRequestCompleted, hero, body, succeed);
    } else {
        deliver(menu, &CEquipmentMenu::onRequestCompleted, hero, kHeroList);
    }
    // The bag comes after the hero list. Choice 1 takes it from the input, choices 2 to 7 get the
    // fixed one, and choice 0 gets none, since its input was already spent on the hero list.
    if (choice == 1) {
        deliver(menu, &CEquipmentMenu::onRequestCompleted, bag, body, succeed);
    } else if (choice != 0 && choice < 8) {
        deliver(menu, &CEquipmentMenu::onRequestCompleted, bag, kBag);
    }

    switch (choice) {
    case 2:
        // Only the tap depends on the bag having an item; the equip call and its answer follow
        // either way, so equipping with nothing selected is covered too.
        if (!menu->bag().empty()) menu->tapAt(menu->bag()[0]->getPosition());
        menu->onEquipItem(nullptr);
        deliver(menu, &CEquipmentMenu::onRequestCompleted, "/?ct=edit&ac=zb&usersn=10001&id=501&oldid=9001&newid=9101",
                body, succeed);
        break;
    case 3:
        menu->tapAt(CEquipmentMenu::slotCentre(0));
        menu->onUnEquipItem(nullptr);
        // This answer carries the tag "del" where the others use the default "td", and its newid
        // is 0 because no item takes the place of 9001.
        deliver(menu, &CEquipmentMenu::onRequestCompleted, "/?ct=edit&ac=zb&usersn=10001&id=501&oldid=9001&newid=0",
                body, succeed, "del");
        break;
    case 4:
    case 5: {
        CEquipmentInfomation* panel = CEquipmentInfomation::create();
        panel->createInfomation(choice == 4 ? CEquipmentInfomation::kModeSell : CEquipmentInfomation::kModeBuy);
        scene->addChild(panel);
        panel->updateInfomation(nullptr, "n", 1, 11, 0, 1, 2, 3, 0, 16, 1, 17, 0, 0, 0, 9102, 5);
        if (choice == 4) {
            // The sale goes straight to its confirmed step, without a tap in a dialog; the
            // purchase in the other branch starts from its button handler.
            panel->doConfirm();
            deliver(panel, &CEquipmentInfomation::onRequestCompleted, "/?ct=shop&ac=sale_eq&usersn=10001&id=9102", body,
                    succeed);
        } else {
            panel->purchaseItem(nullptr);
            deliver(panel, &CEquipmentInfomation::onRequestCompleted, "/?ct=shop&ac=buy_eq&usersn=10001&id=9102", body,
                    succeed);
        }
        break;
    }
    case 6: {
        CConsumableInformation* panel = CConsumableInformation::create();
        // Read from bit 1, apart from the success bit: a second byte of 2 buys and 0 uses, and
        // adding 1 makes either one fail. The mode, the call and the path below must all follow
        // this one flag.
        const bool buy = (data[1] & 2) != 0;
        panel->createInfomation(buy ? CConsumableInformation::kModeBuy : CConsumableInformation::kModeUse);
        scene->addChild(panel);
        panel->updateInfomation(1, 7660, 2, "t", "d", 10);
        if (buy) {
            panel->purchaseItem(nullptr);
        } else {
            panel->useItem(nullptr);
        }
        deliver(panel, &CConsumableInformation::onRequestCompleted,
                buy ? "/?ct=shop&ac=buy_special&usersn=10001&id=7660" : "/?ct=edit&ac=special&usersn=10001&id=7660",
                body, succeed);
        break;
    }
    case 7: {
        CGemInformation* panel = CGemInformation::create();
        panel->createInfomation(CGemInformation::kModeBuy);
        scene->addChild(panel);
        // The first argument, 3, is the id that the purchase path repeats.
        panel->updateInfomation(3, 16, 1, 10);
        panel->PurchaseItem(nullptr);
        deliver(panel, &CGemInformation::onRequestCompleted, "/?ct=shop&ac=buy_stone&usersn=10001&id=3", body, succeed);
        break;
    }
    default: break;
    }

    // The offline answers of the requests sent, then the screens go.
    fuzzsupport::deliverReplies();
    // Comes after the replies, so that they arrive while the screens that sent the requests are
    // still in the scene.
    director->reset();
    // Icons named by the replies would pile up in the cache; the screen's own
    // pictures are worth keeping between inputs.
    static unsigned inputs = 0;
    if (++inputs % 256 == 0) engine::TextureCache::getInstance()->removeAllTextures();
    // The two guide singletons outlive the scene, so they are destroyed separately; otherwise
    // their state would carry over into the next input.
    DDGameTutorial::destroyInstance();
    DDGameGuide::destroyInstance();
    fuzzsupport::endOfInput();
    return 0;
}
