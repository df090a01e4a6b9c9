// Replies that the arena screens receive with their own handler: the fight
// (whose rounds are then played to the result), the opponent list. Input:
// byte 0 picks the screen, byte 1 holds flags (bit 0 fails the transfer,
// bit 1 wraps the rest as the "data" of a successful reply with the
// screen's id, bit 2 gives the fighters one-frame animations, bit 3 presses
// skip during the replay, bit 4 takes the screen off before the reply); the
// rest is the body.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/castle/arena/CPKScene.h"
#include "game/castle/arena/CPKSelectMenu.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/server/HttpPost.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/OfflineTransport.h"

namespace {

const char* const kFighters[] = {"PangJuan", "LianPo",  "WangJian", "JingKe", "LiMu",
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
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::AnimationCache::getInstance()->removeAll();
    const uint8_t flags = data[1];
    if (flags & 4) addFighterFrames();

    const int screen = data[0] % 2;
    const int id = screen == 0 ? CPKScene::kReplyId : CPKSelectMenu::kReplyId;
    std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    if (flags & 2) body = "fuzz^{\"code\":\"200\",\"id\":\"" + std::to_string(id) + "\",\"data\":" + body + "}^";
    auto* response = new engine::HttpResponse(nullptr);
    response->setSucceed((flags & 1) == 0);
    response->setResponseCode(200);
    response->setResponseData(body);

    engine::Layer* layer = nullptr;
    if (screen == 0) {
        layer = showScreen(CPKScene::create());
    } else {
        layer = showScreen(CPKSelectMenu::create());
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
    } else {
        static_cast<CPKSelectMenu*>(layer)->onRequestCompleted(nullptr, response);
        director->mainLoop(1.0 / 60.0);
    }
    response->release();
    layer->release();

    fuzzsupport::deliverReplies();
    director->reset();
    fuzzsupport::endOfInput();
    return 0;
}
