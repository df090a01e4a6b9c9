// Replies that the arena screens and the lord panel receive with their own
// handler: the fight (whose rounds are then played to the result), the
// opponent list, the formations (then a change of formation and drags), the
// lord panel. Input: byte 0 picks the screen (and, for the lord panel, the
// request's tag and reply id), byte 1 holds flags (bit 0 fails the transfer,
// bit 1 wraps the rest as the "data" of a successful reply with the
// screen's id, bit 2 gives the fighters one-frame animations, bit 3 presses
// skip during the replay, bit 4 takes the screen off before the reply); the
// rest is the body.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/castle/arena/CPKScene.h"
#include "game/castle/arena/CPKSelectMenu.h"
#include "game/castle/arena/CTacticsMenu.h"
#include "game/castle/lord/CPlayerMenu.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/OfflineTransport.h"

namespace {

const char* const kFighters[] = {"PangJuan",   "LianPo",  "WangJian", "JingKe", "LiMu",
                                 "LinXiangRu", "TianDan", "ZhaoShe",  "BaiQi",  "WuQi"};

void addFighterFrames() {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("frames.png");
    for (const char* name : kFighters)
        for (const char* action : {"_Stop", "_Attack", "_Run", "_Hurt"})
            for (const char* dir : {"_Left_", "_Right_", "_Up_", "_Down_"})
                engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                    engine::SpriteFrame::create(texture, engine::Rect(0, 0, 8, 8)),
                    std::string(name) + action + dir + "0.png");
}

template <class Screen>
Screen* showScreen(Screen* screen) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    engine::Director::getInstance()->runWithScene(scene);
    return screen;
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
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    // Every input starts without the pictures and names of the last one
    // (each hero kind of a reply names a picture of its own).
    RubbishBin::getInstance()->clearBin();
    engine::AudioEngine::getInstance()->reset();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::AnimationCache::getInstance()->removeAll();
    engine::TextureCache::getInstance()->removeAllTextures();
    const uint8_t flags = data[1];
    if (flags & 4) addFighterFrames();

    const int screen = data[0] % 4;
    const int variant = data[0] / 4;
    static const char* const kPanelTags[] = {"td", "count", "pk"};
    static const int kPanelIds[] = {CPlayerMenu::kInfoReplyId, CPlayerMenu::kAchievementReplyId,
                                    CPlayerMenu::kUpgradeReplyId};
    const int ids[] = {CPKScene::kReplyId, CPKSelectMenu::kReplyId, CTacticsMenu::kDataReplyId, kPanelIds[variant % 3]};
    std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    if (flags & 2)
        body = "fuzz^{\"code\":\"200\",\"id\":\"" + std::to_string(ids[screen]) + "\",\"data\":" + body + "}^";
    auto* request = new engine::HttpRequest();
    request->setTag(screen == 3 ? kPanelTags[(variant / 3) % 3] : "td");
    auto* response = new engine::HttpResponse(request);
    request->release();
    response->setSucceed((flags & 1) == 0);
    response->setResponseCode(200);
    response->setResponseData(body);

    engine::Layer* layer = nullptr;
    switch (screen) {
    case 0: layer = showScreen(CPKScene::create()); break;
    case 1: layer = showScreen(CPKSelectMenu::create()); break;
    case 2: layer = showScreen(CTacticsMenu::create()); break;
    default: layer = showScreen(CPlayerMenu::create()); break;
    }
    layer->retain();
    director->mainLoop(1.0 / 60.0);  // the request
    if (flags & 16) layer->removeFromParentAndCleanup(true);
    if (screen == 0) {
        auto* fight = static_cast<CPKScene*>(layer);
        fight->onRequestCompleted(nullptr, response);
        // The replay, to its result (rounds of 1.1 s at most, fewer with no
        // frames), or a skip half-way.
        for (int i = 0; i < 4000 && !fight->getResult(); ++i) {
            if ((flags & 8) && i == 20) fight->trans(nullptr);
            director->mainLoop(0.1);
        }
    } else if (screen == 1) {
        static_cast<CPKSelectMenu*>(layer)->onRequestCompleted(nullptr, response);
        director->mainLoop(1.0 / 60.0);
    } else if (screen == 2) {
        auto* tactics = static_cast<CTacticsMenu*>(layer);
        tactics->onRequestCompleted(nullptr, response);
        tactics->SelectTactics(tactics->getToggle(CTacticsMenu::kFirstTactics + variant % 5));
        // A drag from the first bench slot and one from the first cell.
        const engine::Point from[] = {CTacticsMenu::benchSlot(0), TaticField_Structure::cellCenter(0)};
        for (const engine::Point& start : from) {
            director->injectTouchBegin(0, start.x, start.y);
            director->mainLoop(0.2);
            director->injectTouchMove(0, start.x + 1, start.y + 1);
            const engine::Point to = TaticField_Structure::cellCenter(variant % 9);
            director->injectTouchMove(0, to.x, to.y);
            director->injectTouchEnd(0, to.x, to.y);
            director->mainLoop(1.0 / 60.0);
        }
    } else {
        static_cast<CPlayerMenu*>(layer)->onRequestCompleted(nullptr, response);
        director->mainLoop(1.0);
    }
    response->release();
    layer->release();

    fuzzsupport::deliverReplies();
    director->reset();
    fuzzsupport::endOfInput();
    return 0;
}
