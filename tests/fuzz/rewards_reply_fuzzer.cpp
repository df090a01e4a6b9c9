// Server replies to the ingot top-up and the reward pop-ups: the package list
// (then a purchase of its first card), the sign-in board, a day's claim, the
// test build's added day, the level reward list and a milestone's collection.
// Input: byte 0 picks the reply, byte 1 bit 0 fails the transfer; the rest is
// the body.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/server/HttpPost.h"
#include "game/items/rewards/LoginReward_Scene.h"
#include "game/items/rewards/PlayerLvReward_Cell.h"
#include "game/items/rewards/PlayerLvReward_Scene.h"
#include "game/items/rewards/PlayerLvReward_Table.h"
#include "game/items/rewards/RewardItem.h"
#include "game/items/rewards/myTableView.h"
#include "game/items/shops/CGoldMerchandise.h"
#include "game/items/shops/GoldShop.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/OfflineTransport.h"

namespace {

// Plays server replies into the gold shop, the sign-in board and the level reward list. Each input
// starts from the same player state, puts one of these screens on a fresh scene, calls its GetData
// or setData, and then passes a reply to the screen's own handler through deliver. To reach a
// claim made from a cell, a fixed first reply fills the list and the input's body answers the
// claim instead. Waiting replies are delivered before the director is reset.
template <class Target>
void deliver(Target* target, void (Target::*handler)(engine::Node*, engine::HttpResponse*), const std::string& path,
             const std::string& body, bool succeed = true) {
    auto* request = new engine::HttpRequest();
    request->setUrl(HttpPost::getBaseUrl() + path);
    request->setTag("td");
    auto* response = new engine::HttpResponse(request);
    request->release();
    response->setSucceed(succeed);
    response->setResponseCode(200);
    response->setResponseData(body);
    (target->*handler)(nullptr, response);
    response->release();
}

// The two entries differ in type and state, so the board meets both kinds in one reply. The claim
// path further down uses id=1, the id of the first entry.
const char kBoard[] =
    "td^{\"code\":\"200\",\"id\":\"44\",\"data\":[{\"id\":1,\"date\":1,\"type\":1,\"num\":5,\"state\":0},"
    "{\"id\":2,\"date\":2,\"type\":2,\"num\":1,\"state\":1}]}^";
// Level 5 matches lv=5 in the claim path further down. The description holds a full-width comma,
// which takes several bytes in UTF-8.
const char kLevels[] =
    "td^{\"code\":\"200\",\"id\":\"46\",\"data\":[{\"level\":5,\"DaoBi\":10,\"YuanBao\":2,\"state\":0,"
    "\"rewardItems\":[{\"type\":3,\"amount\":1,\"Description\":\"a，b\"}]}]}^";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    HttpPost::setBaseUrl("http://fuzz.invalid");
    engine::HttpClient::getInstance()->setTransport(std::make_unique<testsupport::OfflineTransport>());
    fuzzsupport::endOfInput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two header bytes are required; an input of exactly two is still run, with an empty body.
    if (size < 2) return 0;
    // These globals outlive an input, so they are set back to the same start each time; otherwise
    // a result could depend on the inputs run before it.
    resetPlayerState();
    setGlobalText(g_szUserID, "10001");
    g_iYuanBao = 100;
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);

    const std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    // An odd second byte fails the transfer: 1 gives false, 2 gives true. The response code stays
    // 200 either way, because deliver sets it regardless.
    const bool succeed = (data[1] & 1) == 0;
    // The remainder picks the screen: 0 the shop, 1 to 3 the board, 4 and 5 the level list. A
    // first byte of 9 gives 3, so the board.
    switch (data[0] % 6) {
    case 0: {
        GoldShop* shop = GoldShop::create();
        scene->addChild(shop);
        shop->GetData(0);
        // The cast makes both arguments name ShopScreen; deliver deduces one Target from the pair
        // and would not compile with two different classes.
        deliver(static_cast<ShopScreen*>(shop), &ShopScreen::onRequestCompleted, "/?ct=pay&ac=get_common&usersn=10001",
                body, succeed);
        if (CGoldMerchandise* card = shop->card(0)) card->purchaseItem(nullptr);
        shop->step(0);
        break;
    }
    case 1:
    case 2:
    case 3: {
        LoginReward_Scene* board = LoginReward_Scene::create();
        scene->addChild(board);
        board->setData(0);
        // Kind 1 alone shows the input's body to the board. Kinds 2 and 3 fill it from kBoard, so
        // they reach their later step whatever the body holds.
        const std::string first = data[0] % 6 == 1 ? body : std::string(kBoard);
        deliver(board, &LoginReward_Scene::onRequestCompleted, "/?ct=reward&usersn=10001", first, succeed);
        // The failure flag covers the first reply too, so the list may be empty here, and front()
        // on an empty list is undefined.
        if (data[0] % 6 == 2 && !board->cells().empty()) {
            RewardItem* day = board->cells().front();
            day->collectReward(nullptr);
            deliver(day, &RewardItem::onRequestCompleted, "/?ct=reward&ac=sign&usersn=10001&id=1", body, succeed);
        }
        if (data[0] % 6 == 3) board->addLoginDays(nullptr);
        board->closeLayer(nullptr);
        break;
    }
    default: {
        PlayerLvReward_Scene* list = PlayerLvReward_Scene::create();
        scene->addChild(list);
        list->setData(0);
        const std::string first = data[0] % 6 == 4 ? body : std::string(kLevels);
        deliver(list, &PlayerLvReward_Scene::onRequestCompleted, "/?ct=reward&ac=lvlist&usersn=10001", first, succeed);
        if (data[0] % 6 == 5 && list->getTable()) {
            // The cast gives null for a missing row as well as for another cell type, and the
            // claim is then skipped.
            if (auto* row = dynamic_cast<PlayerLvReward_Cell*>(list->getTable()->getTableView()->cellAtIndex(0))) {
                row->collectReward(nullptr);
                row->highlight();
                row->unHighlight();
                deliver(row, &PlayerLvReward_Cell::onRequestCompleted, "/?ct=reward&ac=receive&usersn=10001&lv=5", body,
                        succeed);
            }
        }
        list->closeLayer(nullptr);
        break;
    }
    }
    // This comes before the reset, while the screen built for this input has not yet been cleared
    // by the director.
    fuzzsupport::deliverReplies();
    myPopUpMenu::getInstance()->removeCover();
    // Nothing of this input outlives it: its scene, actions and texts go now.
    director->reset();
    fuzzsupport::endOfInput();
    return 0;
}
