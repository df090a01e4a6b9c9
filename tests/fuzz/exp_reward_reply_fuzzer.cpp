// Replies of the timed-experience tab and of the first-recharge gift, handed
// to their own handlers. Input: byte 0 picks the screen (bit 0: 0 the tab,
// 1 the gift over a castle) and the reply id (the tab: 57 + (byte 0 / 2) % 3);
// byte 1 holds flags: bit 0 fails the transfer, bit 1 wraps the rest as the
// "data" of a successful reply, bit 2 gives the tab a first reply with three
// running slots before this one, bit 3 takes the screen off before the reply,
// bit 4 then presses every slot, the speed-up and its confirm and lets the
// countdowns run. The rest is the body.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/castle/heroes/Hero_AcceleratePopUpMenu.h"
#include "game/castle/heroes/Hero_ExpUpItem.h"
#include "game/castle/heroes/Hero_ExpUpView.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/rewards/FirstRechargeReward_Scene.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/OfflineTransport.h"

namespace {

engine::HttpResponse* makeResponse(const std::string& body, bool failed) {
    auto* request = new engine::HttpRequest();
    request->setTag("td");
    request->setUrl("http://fuzz.invalid/?ct=bring&ac=br&usersn=10001&type=1");
    auto* response = new engine::HttpResponse(request);
    request->release();
    response->setSucceed(!failed);
    response->setResponseCode(200);
    response->setResponseData(body);
    return response;
}

void tab(uint8_t flags, const std::string& body) {
    engine::Director* director = engine::Director::getInstance();
    Hero_ExpUpView* view = Hero_ExpUpView::create();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(view);
    director->runWithScene(scene);
    view->retain();
    director->mainLoop(1.0 / 60.0);  // the info request
    if (flags & 4) {
        engine::HttpResponse* first = makeResponse(
            "td^{\"code\":\"200\",\"id\":\"57\",\"data\":{\"1\":[1,1,1,3],\"2\":[1,1,1,90],\"3\":[1,1,1,2],"
            "\"4\":2,\"5\":[1,2]}}^",
            false);
        view->onRequestCompleted(nullptr, first);
        first->release();
    }
    if (flags & 8) view->removeFromParentAndCleanup(true);
    engine::HttpResponse* response = makeResponse(body, flags & 1);
    view->onRequestCompleted(nullptr, response);
    response->release();
    if (flags & 16) {
        for (int k = 1; k <= Hero_ExpUpItem::kSlotCount; ++k)
            if (Hero_ExpUpItem* slot = view->getSlot(k))
                if (slot->getButton()) slot->getButton()->activate();
        view->Accelerate(nullptr);
        Hero_AcceleratePopUpMenu::getInstance()->confirm(nullptr);
        for (int i = 0; i < 5; ++i) director->mainLoop(1.0);
    }
    Hero_AcceleratePopUpMenu::getInstance()->removeCover();
    view->release();
}

void gift(uint8_t flags, const std::string& body) {
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(CMyCastle::scene());
    director->mainLoop(1.0 / 60.0);
    engine::Scene* scene = director->getRunningScene();
    CMyCastle* castle =
        scene && !scene->getChildren().empty() ? dynamic_cast<CMyCastle*>(scene->getChildren()[0]) : nullptr;
    if (!castle) return;
    g_iPayReward = FirstRechargeReward_Scene::kPaid;
    FirstRechargeReward_Scene* popUp = FirstRechargeReward_Scene::create();
    popUp->retain();
    castle->addChild(popUp, CMyCastle::kPopUpZ);
    if (flags & 8) popUp->closeLayer(nullptr);
    engine::HttpResponse* response = makeResponse(body, flags & 1);
    popUp->onRequestCompleted(nullptr, response);
    response->release();
    director->mainLoop(1.0 / 60.0);
    popUp->release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    engine::Clock::setMode(engine::Clock::Mode::Virtual);
    HttpPost::setBaseUrl("http://fuzz.invalid");
    engine::HttpClient::getInstance()->setTransport(std::make_unique<testsupport::OfflineTransport>());
    engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    resetPlayerState();
    setGlobalText(g_szUserID, "10001");
    g_iPlayerLevel = 5;
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    RubbishBin::getInstance()->clearBin();
    const uint8_t flags = data[1];
    const bool giftScreen = data[0] & 1;
    const int id =
        giftScreen ? FirstRechargeReward_Scene::kClaimReplyId : Hero_ExpUpView::kFirstReplyId + (data[0] / 2) % 3;
    std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    if (flags & 2) body = "fuzz^{\"code\":\"200\",\"id\":\"" + std::to_string(id) + "\",\"data\":" + body + "}^";
    if (giftScreen) {
        gift(flags, body);
    } else {
        tab(flags, body);
    }
    myPopUpMenu::getInstance()->removeCover();
    fuzzsupport::deliverReplies();
    director->reset();
    fuzzsupport::endOfInput();
    return 0;
}
