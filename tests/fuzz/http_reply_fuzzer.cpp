// Server replies as the engine's HTTP client hands them over: the envelope is
// cut out of the body (getResponseString) and handed to HttpPost::parseMsg
// with one of the scene ids current and every routed screen registered. The
// title screen, the city map, the stage menu, the hero lineup, the battle and
// the result screen are the real ones (the city map not on the running scene;
// the stage menu and the lineup made for each input, the lineup on the
// running scene with a lineup of five in the stage record, and tapped through
// its list, leader and slots after the reply; the result screen made for the
// input, after a won battle or, with byte 1 bit 4, a lost one). Input: byte 0
// picks the scene id, byte 1 bit 0 fails the transfer; the rest is the body.
// With byte 1 bit 1 set, byte 2 picks a row of the routing table and the rest
// is the "data" of a successful reply with that row's id, so every route is
// reached.
// One more choice of byte 0 hands the reply to the castle hub's own handler
// instead (byte 1 bit 2: tagged "GetData", else "checkUpgrade"; bit 3: the
// castle has already left the screen); with bit 1 the rest is the "data" of
// an info reply (id 6). The last choice hands it to the stage menu's
// sweep-token handler (with bit 1 the rest is the "data" of reply 36).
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
#include "game/core/records/JsonField.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/server/HttpPost.h"
#include "game/core/title/GameHomeLayer.h"
#include "platform/ProtectedStorage.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/MemoryProtectedStorage.h"
#include "tests/support/OfflineTransport.h"

namespace {

// The lineup the lineup screen draws: a leader, four slots and a hero whose
// Type has none.
const char kLineup[] =
    R"({"hero":[{"ID":7470,"Type":1,"atk":10,"s_ID_1":1,"s_ID_2":2},{"ID":7471,"Type":2,"HP":31000},)"
    R"({"ID":7472,"Type":3},{"ID":7473,"Type":4},{"ID":7474,"Type":5},{"ID":7475,"Type":0}]})";

const int kSceneIds[] = {DataModel::kSceneNone,   DataModel::kSceneCityMap,    DataModel::kSceneStageMenu,
                         DataModel::kSceneBattle, DataModel::kSceneHeroLineup, DataModel::kSceneTitle,
                         DataModel::kSceneResult};

testsupport::MemoryProtectedStorage g_storage;
SysMenu* g_cityMap;
StageMenu* g_stages;
CHeroSetingScene* g_lineup;
COverScene* g_result;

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
    Json::Value lineup;
    JsonField::parse(kLineup, kLineup + sizeof kLineup - 1, lineup);
    model->stageRecord.decode(lineup);
    engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    g_stages = StageMenu::create();
    g_stages->retain();
    g_lineup = CHeroSetingScene::create();
    g_lineup->retain();
    if (engine::Scene* running = director->getRunningScene()) running->addChild(g_lineup);
    model->setCityMap(g_cityMap);
    model->setStageMenu(g_stages);
    model->setHeroSeting(g_lineup);
    model->setSceneId(sceneId);
}

// Taps on the lineup once it is drawn: a list card to the leader, another to
// slot 1, slot 3 back to the list, and the save.
void tapLineup() {
    if (!g_lineup || !g_lineup->isDrawn() || !g_lineup->getParent()) return;
    engine::Director* director = engine::Director::getInstance();
    const engine::Point taps[] = {CHeroSetingScene::listPosition(0),
                                  CHeroSetingScene::leaderPosition(),
                                  CHeroSetingScene::listPosition(1),
                                  CHeroSetingScene::slotCentre(1),
                                  CHeroSetingScene::listPosition(1),
                                  CHeroSetingScene::listPosition(1),
                                  CHeroSetingScene::slotCentre(3),
                                  engine::Point(738, 448),
                                  engine::Point(920, 608)};
    for (const engine::Point& at : taps) director->injectTapAt(at);
    director->mainLoop(1.0 / 60.0);
}

void dropScreens() {
    for (engine::Node* screen : {static_cast<engine::Node*>(g_stages), static_cast<engine::Node*>(g_lineup)}) {
        if (!screen) continue;
        screen->removeFromParentAndCleanup(true);
        screen->release();
    }
    g_stages = nullptr;
    g_lineup = nullptr;
}

// A result screen of its own for each input (its banners and icons pile up
// otherwise), on the running scene, after the end of a battle.
void makeResult(bool won) {
    engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    g_result = COverScene::create();
    g_result->retain();
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(g_result);
    GAME_STATE_STRUCT values;
    values.startHealth = 20;
    values.castleHealth = 17;
    g_result->gameOverAward(won, values);
}

void dropResult() {
    if (!g_result) return;
    g_result->removeFromParentAndCleanup(true);
    g_result->release();
    g_result = nullptr;
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    textures->removeAllTextures();
    textures->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
}

constexpr size_t kSceneChoices = sizeof kSceneIds / sizeof kSceneIds[0];
constexpr size_t kCastleChoice = kSceneChoices;
constexpr size_t kSweepTokenChoice = kSceneChoices + 1;
constexpr size_t kChoices = kSceneChoices + 2;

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
    const bool castle = choice == kCastleChoice;
    const bool sweepToken = choice == kSweepTokenChoice;
    registerScreens(choice < kSceneChoices ? kSceneIds[choice] : DataModel::kSceneNone);
    // The screens' own requests went to the offline transport.
    fuzzsupport::deliverReplies();
    if (choice < kSceneChoices) {
        makeResult((data[1] & 16) == 0);
        // The request of the result went to the offline transport: its
        // failure is handed over first, and the scene id is the input's again.
        fuzzsupport::deliverReplies();
        DataModel::getModel()->setSceneId(kSceneIds[choice]);
    }

    std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    if ((data[1] & 2) != 0 && castle) {
        body = "fuzz^{\"code\":\"200\",\"id\":\"6\",\"data\":" + body + "}^";
    } else if ((data[1] & 2) != 0 && sweepToken) {
        body = "fuzz^{\"code\":\"200\",\"id\":\"36\",\"data\":" + body + "}^";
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
    } else if (sweepToken) {
        g_stages->onSweepTokenReply(nullptr, response);
    } else {
        client->parseMsg(HttpPost::getResponseString(response));
    }
    response->release();

    // Deliver any answer of a request the reply made, then drop the screens
    // (and the battle's picture loads, which hold it).
    fuzzsupport::deliverReplies();
    tapLineup();
    fuzzsupport::deliverReplies();
    engine::TextureCache::getInstance()->cancelAsyncLoads();
    dropScreens();
    engine::Director::getInstance()->reset();
    dropResult();
    DataModel::getModel()->reset();
    fuzzsupport::endOfInput();
    return 0;
}
