// Server replies as the engine's HTTP client hands them over: the envelope is
// cut out of the body (getResponseString) and handed to HttpPost::parseMsg
// with one of the scene ids current and every routed screen registered. The
// title screen, the city map and the battle are the real ones (the city map
// not on the running scene); the screens not built yet stand in as readers of
// the envelope. Input: byte 0 picks the scene id, byte 1 bit 0 fails the
// transfer; the rest is the body. With byte 1 bit 1 set, byte 2 picks a row of
// the routing table and the rest is the "data" of a successful reply with that
// row's id, so every route is reached.
// One more choice of byte 0 hands the reply to the castle hub's own handler
// instead (byte 1 bit 2: tagged "GetData", else "checkUpgrade"; bit 3: the
// castle has already left the screen); with bit 1 the rest is the "data" of
// an info reply (id 6).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/battle/campaign/CHeroSetingScene.h"
#include "game/battle/campaign/StageMenu.h"
#include "game/battle/campaign/SysMenu.h"
#include "game/battle/result/COverScene.h"
#include "game/battle/scene/GameLayer.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/server/HttpPost.h"
#include "game/core/title/GameHomeLayer.h"
#include "platform/ProtectedStorage.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/MemoryProtectedStorage.h"
#include "tests/support/OfflineTransport.h"

namespace {

// Stand-ins for the routed screens not built yet: they read the reply again
// as the real handlers do.
void readAgain(const char* text) {
    Json::Value root;
    int code = 0;
    int id = 0;
    HttpPost::readEnvelope(text, root, code, id);
    HttpPost::dataObject(root);
}
struct Stages : StageMenu {
    void showRecv(const char* text) override { readAgain(text); }
};
struct Lineup : CHeroSetingScene {
    void showRecv(const char* text) override { readAgain(text); }
};
struct Result : COverScene {
    void showRevc(const char* text) override { readAgain(text); }
};

const int kSceneIds[] = {DataModel::kSceneNone,   DataModel::kSceneCityMap,    DataModel::kSceneStageMenu,
                         DataModel::kSceneBattle, DataModel::kSceneHeroLineup, DataModel::kSceneTitle,
                         DataModel::kSceneResult};

testsupport::MemoryProtectedStorage g_storage;
SysMenu* g_cityMap;
Stages* g_stages;
Lineup* g_lineup;
Result* g_result;

// A running scene for the dialogs of error codes; for the title's and the
// battle's ids it is that screen itself, which registers itself.
void registerScreens(int sceneId) {
    DataModel* model = DataModel::getModel();
    model->reset();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = nullptr;
    if (sceneId == DataModel::kSceneTitle) scene = GameHomeLayer::scene();
    if (sceneId == DataModel::kSceneBattle) scene = GameLayer::scene();
    director->runWithScene(scene ? scene : engine::Scene::create());
    model->setCityMap(g_cityMap);
    model->setStageMenu(g_stages);
    model->setHeroSeting(g_lineup);
    model->setOverScene(g_result);
    model->setSceneId(sceneId);
}

constexpr size_t kChoices = sizeof kSceneIds / sizeof kSceneIds[0] + 1;

// The castle's info reply handler, the castle running (or not any more).
void toCastle(uint8_t flags, engine::HttpResponse* response) {
    setGlobalText(g_szUserID, "10001");
    // Placeholder pictures, so that every button and animation exists.
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    textures->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(CMyCastle::scene());
    director->mainLoop(1.0 / 60.0);
    engine::Scene* scene = director->getRunningScene();
    CMyCastle* castle =
        scene && !scene->getChildren().empty() ? dynamic_cast<CMyCastle*>(scene->getChildren()[0]) : nullptr;
    if (castle) {
        castle->retain();
        if (flags & 8) castle->removeFromParentAndCleanup(true);
        castle->onRequestCompleted(nullptr, response);
        director->mainLoop(1.0 / 60.0);
        castle->release();
    }
    textures->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    platform::ProtectedStorage::set(&g_storage);
    HttpPost::setBaseUrl("http://fuzz.invalid");
    engine::HttpClient::getInstance()->setTransport(std::make_unique<testsupport::OfflineTransport>());
    // Screens live for the whole run (held by one reference each).
    g_cityMap = SysMenu::create();
    g_cityMap->retain();
    g_stages = new Stages();
    g_lineup = new Lineup();
    g_result = new Result();
    g_stages->init();
    g_lineup->init();
    g_result->init();
    fuzzsupport::endOfInput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    resetPlayerState();
    CConnectServer::sharedConnectServer()->resetLoginState();
    HttpPost* client = HttpPost::getInstance();
    client->resetSession();
    const size_t choice = data[0] % kChoices;
    const bool castle = choice == kChoices - 1;
    registerScreens(castle ? DataModel::kSceneNone : kSceneIds[choice]);

    std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    if ((data[1] & 2) != 0 && castle) {
        body = "fuzz^{\"code\":\"200\",\"id\":\"6\",\"data\":" + body + "}^";
    } else if ((data[1] & 2) != 0) {
        const std::vector<int> ids = client->routedReplyIds();
        if (!body.empty() && !ids.empty()) {
            const int id = ids[static_cast<uint8_t>(body[0]) % ids.size()];
            body = "fuzz^{\"code\":\"200\",\"id\":\"" + std::to_string(id) + "\",\"data\":" + body.substr(1) + "}^";
        }
    }

    auto* request = new engine::HttpRequest();
    request->setTag((data[1] & 4) ? "GetData" : "checkUpgrade");
    auto* response = new engine::HttpResponse(request);
    request->release();
    response->setSucceed((data[1] & 1) == 0);
    response->setResponseCode(200);
    response->setResponseData(body);

    HttpPost::getResponseTag(response);
    HttpPost::getResponseStatus(response);
    HttpPost::getResponseTxt(response);
    if (castle) {
        toCastle(data[1], response);
    } else {
        client->parseMsg(HttpPost::getResponseString(response));
    }
    response->release();

    // Deliver any answer of a request the reply made, then drop the screens
    // (and the battle's picture loads, which hold it).
    fuzzsupport::deliverReplies();
    engine::TextureCache::getInstance()->cancelAsyncLoads();
    engine::Director::getInstance()->reset();
    DataModel::getModel()->reset();
    fuzzsupport::endOfInput();
    return 0;
}
