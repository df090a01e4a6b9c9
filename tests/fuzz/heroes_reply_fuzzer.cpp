// Replies that the hero upgrade, training draw and re-roll screens receive
// with their own handler. Each screen first gets a good hero list (and the
// upgrade screen its pool), then sends the request whose reply is fuzzed, so
// that the reply is matched to it: the level-up, the draw (and, after a good
// deal and the pick, its result), the wash (and, after a good proposal, the
// save). Input: byte 0 picks the screen and its reply (3 x 3), byte 1 holds
// flags (bit 0 fails the transfer, bit 1 wraps the rest as the "data" of a
// successful reply with the chosen id, bit 2 answers as no request of the
// screen); the rest is the body.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/castle/heroes/CHero_PowerUpMenu.h"
#include "game/castle/heroes/CHero_Training.h"
#include "game/castle/heroes/CPK_HeroUpgrade.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/OfflineTransport.h"

namespace {

// Serves both as the client's base address and as the prefix of the replies' URLs, so a reply can
// be matched to a request by its URL.
constexpr const char* kBase = "http://fuzz.invalid";
// Two heroes, 501 and 502. The request paths further down carry id=501, so the first entry has to
// keep that id.
constexpr const char* kHeroList =
    R"({"code":"200","id":"29","data":{"1":{"info":"501,7474,12,t,100,200,3000,50,60,5,104.5,7,8,9,10",)"
    R"("skill":"1,2"},"2":{"info":"502,7470,3,t,1,2,3,4,5,0,0,0,0,0,10","skill":"1"}}})";

// The caller owns the returned response and must release it. The request's creating reference is
// dropped here, which leaves the request to the response.
engine::HttpResponse* makeResponse(const std::string& url, const std::string& body, bool succeed) {
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setTag("td");
    auto* response = new engine::HttpResponse(request);
    request->release();
    response->setSucceed(succeed);
    response->setResponseCode(200);
    response->setResponseData(body);
    return response;
}

// Calls the screen's handler directly instead of going through the transport, so the reply has
// been handled when this returns. The path decides which request the reply claims to answer.
template <class Screen>
void deliver(Screen* screen, const std::string& path, const std::string& body, bool succeed = true) {
    engine::HttpResponse* response = makeResponse(std::string(kBase) + path, body, succeed);
    screen->onRequestCompleted(nullptr, response);
    response->release();
}

// Steps one frame so that the screen is running before a reply arrives. The returned pointer
// carries no reference for the caller; it is meant for use while the scene is up.
template <class Screen>
Screen* showScreen(Screen* screen) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->mainLoop(1.0 / 60.0);
    return screen;
}

// Advances in steps of a tenth of a second rather than one long frame, so timed actions pass
// through their intermediate states: run(0.5) makes five frames.
void run(double seconds) {
    for (double t = 0; t < seconds; t += 0.1) engine::Director::getInstance()->mainLoop(0.1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    engine::Clock::setMode(engine::Clock::Mode::Virtual);
    HttpPost::setBaseUrl(kBase);
    engine::HttpClient::getInstance()->setTransport(std::make_unique<testsupport::OfflineTransport>());
    engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The two selector bytes are required; the body after them may be empty.
    if (size < 2) return 0;
    // The reset comes before the assignments below, so each input starts from the same player
    // values.
    resetPlayerState();
    setGlobalText(g_szUserID, "10001");
    g_iPlayerLevel = 12;
    g_iShengWang = 1000;
    g_iYuanBao = 1000;
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    RubbishBin::getInstance()->clearBin();
    engine::AudioEngine::getInstance()->reset();
    engine::TextureCache::getInstance()->removeAllTextures();

    // Nine combinations, three replies for each screen. Byte 14 gives 14 % 9 = 5, so screen 1, and
    // 14 % 3 = 2, so reply 2, whose id below is 31.
    const int screen = (data[0] % 9) / 3;
    const int reply = data[0] % 3;
    const uint8_t flags = data[1];
    // Rows are screens and columns are replies. Column 0 is the hero list, which has id 29 on all
    // three screens.
    static const int kIds[3][3] = {{29, 25, 26}, {29, 30, 31}, {29, 27, 28}};
    std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    // The body is inserted without escaping, so it is read as JSON and may also break the
    // envelope. Without this bit the input has to supply the whole envelope itself.
    if (flags & 2)
        body = "fuzz^{\"code\":\"200\",\"id\":\"" + std::to_string(kIds[screen][reply]) + "\",\"data\":" + body + "}^";
    const bool succeed = (flags & 1) == 0;
    const std::string list = std::string("td^") + kHeroList + "^";
    // The list request is the default and stays in use for reply 0. The branches below replace it
    // for the other replies, unless bit 2 asks for a path that matches none of them.
    std::string path = flags & 4 ? "/elsewhere" : "/?ct=info&ac=intensify&usersn=10001";

    if (screen == 0) {
        CPK_HeroUpgrade* upgrade = showScreen(CPK_HeroUpgrade::create());
        // Reply 0 is the list itself, so nothing is delivered ahead of it and the fuzzed body
        // meets a screen without heroes.
        if (reply > 0) {
            deliver(upgrade, "/", list);
            deliver(upgrade, "/", R"(td^{"code":"200","id":"25","data":{"exp":900,"max_exp":1000}}^)");
        }
        if (reply == 1) path = flags & 4 ? path : "/?ct=info&ac=experience&usersn=10001";
        if (reply == 2) {
            // Comes after the list and the pool of 900 out of 1000, so the screen has a hero and
            // experience to work with when the level-up is asked for.
            upgrade->upgrade();
            if (!(flags & 4)) path = "/?ct=edit&ac=upgrade&usersn=10001&id=501";
        }
        deliver(upgrade, path, body, succeed);
        run(2.0);
    } else if (screen == 1) {
        CHero_Training* training = showScreen(CHero_Training::create());
        if (reply > 0) deliver(training, "/", list);
        if (reply == 1) {
            // Called before the fuzzed reply so that the draw is already under way when its answer
            // comes.
            training->Reshuffle();
            if (!(flags & 4)) path = "/?ct=info&ac=intensify_hero&usersn=10001&id=501&type=1";
        }
        if (reply == 2) {
            training->Reshuffle();
            // A good deal of three cards, each with different fields, goes in first, because the
            // result can only follow a pick from dealt cards.
            deliver(training, "/?ct=info&ac=intensify_hero&usersn=10001&id=501&type=1",
                    R"(td^{"code":"200","id":"30","data":{"1":{"ID":"11","Type":"16"},"2":{"ID":"13",)"
                    R"("Item":"1,2,x,1,1,t,0,0,0,0,0,0,0,0,0,0,0"},"3":{"ID":"4"}}}^)");
            run(3.6);
            const engine::Point back = CHero_Training::cardSlot(0);
            // The pick is made with an injected touch at the first card slot, so it takes the
            // director's touch path instead of a direct call.
            director->injectTouchBegin(0, back.x, back.y);
            director->injectTouchEnd(0, back.x, back.y);
            if (!(flags & 4)) path = "/?ct=info&ac=intensify_ok&usersn=10001&id=501";
        }
        deliver(training, path, body, succeed);
        // Long enough to play on after the reply, so that what the handler started is run as well.
        run(4.0);
    } else {
        CHero_PowerUpMenu* reroll = showScreen(CHero_PowerUpMenu::create());
        if (reply > 0) deliver(reroll, "/", list);
        // Replies 1 and 2 both need a wash request: the first fuzzes its answer, the second gets a
        // good answer and goes on to the save.
        if (reply >= 1) reroll->powerUp();
        if (reply == 1 && !(flags & 4)) path = "/?ct=edit&ac=wash&usersn=10001&id=501&type=2";
        if (reply == 2) {
            deliver(reroll, "/?ct=edit&ac=wash&usersn=10001&id=501&type=2",
                    R"(td^{"code":"200","id":"27","data":"1,2,3,4,5,106.5"}^)");
            // Frames run between the proposal and its confirmation, as they would on a live
            // screen.
            run(0.5);
            reroll->confirm();
            if (!(flags & 4)) path = "/?ct=edit&ac=wash_new&usersn=10001&id=501";
        }
        deliver(reroll, path, body, succeed);
        run(0.5);
    }

    // Answers are delivered while the screen is still on the running scene. The pool is drained
    // last so that it also covers what the director's reset autoreleases.
    fuzzsupport::deliverReplies();
    director->reset();
    fuzzsupport::endOfInput();
    return 0;
}
