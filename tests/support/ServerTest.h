#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/server/HttpPost.h"
#include "platform/ProtectedStorage.h"
#include "tests/support/MemoryProtectedStorage.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/StoresTest.h"

namespace testsupport {

// StoresTest plus fresh process state of the game: player globals, login
// state, scene registry, the server client's session and the base URL
// "http://game.test", protected storage in memory. The HTTP client stays
// offline; a fixture that talks to a server puts its transport or base URL in.
class ServerTest : public StoresTest {
protected:
    static constexpr const char* kBaseUrl = "http://game.test";

    void SetUp() override {
        StoresTest::SetUp();
        resetGameState();
        HttpPost::setBaseUrl(kBaseUrl);
        platform::ProtectedStorage::set(&storage);
    }

    void TearDown() override {
        engine::HttpClient::destroyInstance();
        engine::MainThreadQueue::getInstance()->drain();
        resetEngine();
        platform::ProtectedStorage::set(nullptr);
        HttpPost::setBaseUrl(nullptr);
        resetGameState();
        StoresTest::TearDown();
    }

    static void resetGameState() {
        resetPlayerState();
        DataModel::getModel()->reset();
        CConnectServer::sharedConnectServer()->resetLoginState();
        HttpPost::getInstance()->resetSession();
    }

    // A client that answers from a script (RecordingTransport); the state
    // holds the URLs sent and the replies to come.
    std::shared_ptr<RecordingTransport::State> useRecordingTransport() {
        engine::HttpClient::destroyInstance();
        auto state = std::make_shared<RecordingTransport::State>();
        engine::HttpClient::getInstance()->setTransport(std::make_unique<RecordingTransport>(state));
        m_flushUrl = std::string(RecordingTransport::kSentinel) + "flush";
        return state;
    }
    // A client that talks to a real server (the loopback game server); flush
    // asks it for this URL.
    void useNetwork(const std::string& flushUrl) {
        engine::HttpClient::destroyInstance();
        m_flushUrl = flushUrl;
    }

    // Delivers every reply of the requests sent so far: transfers may run at
    // once and end in any order, so this waits for a request sent now and
    // for nothing to be left in flight, then runs one frame.
    bool flush() {
        auto done = std::make_shared<bool>(false);
        auto* request = new engine::HttpRequest();
        request->setUrl(m_flushUrl);
        request->setResponseCallback([done](engine::HttpResponse*) { *done = true; });
        engine::HttpClient* client = engine::HttpClient::getInstance();
        const bool sent = client->send(request);
        request->release();
        if (!sent) return false;
        // Replies are handed over without running frames, so the virtual
        // clock stands still however long the network takes.
        engine::MainThreadQueue* queue = engine::MainThreadQueue::getInstance();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            queue->drain();
            if (*done && client->transfersInFlight() == 0) break;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        frame();
        return true;
    }

    MemoryProtectedStorage storage;

private:
    std::string m_flushUrl = std::string(RecordingTransport::kSentinel) + "flush";
};

}  // namespace testsupport
