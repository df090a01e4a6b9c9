// The notice board's text ("/placard.txt", plain text from the server) laid
// out by the board's label. Input: the body.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Scene.h"
#include "game/castle/notice/CBillboard.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/OfflineTransport.h"

// Hands the input to a billboard as the body of a successful 200 reply, then runs one frame of a
// sixtieth of a second. The offline transport is installed once at start-up and stays for later
// inputs. The director is reset before and after each input, so no scene carries over to the next
// one.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::init();
    engine::HttpClient::getInstance()->setTransport(std::make_unique<testsupport::OfflineTransport>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    if (CBillboard* board = CBillboard::create()) {
        scene->addChild(board);
        auto* response = new engine::HttpResponse(nullptr);
        response->setSucceed(true);
        response->setResponseCode(200);
        response->setResponseData(std::string(reinterpret_cast<const char*>(data), size));
        // The handler is called directly, with no sender and a response built without a request.
        // One response object serves both calls, so it is released after the second.
        board->onRequestCompleted(nullptr, response);
        board->onRequestCompleted(nullptr, response);  // a second answer replaces the text
        response->release();
        director->mainLoop(1.0 / 60.0);
    }
    fuzzsupport::deliverReplies();
    director->reset();
    fuzzsupport::endOfInput();
    return 0;
}
