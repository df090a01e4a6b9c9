#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/HttpTransport.h"
#include "engine/scene/Scene.h"
#include "game/battle/campaign/CHeroSetingScene.h"
#include "game/battle/campaign/StageMenu.h"
#include "game/battle/campaign/SysMenu.h"
#include "game/battle/result/COverScene.h"
#include "game/battle/scene/GameLayer.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/server/HttpPost.h"
#include "game/core/title/GameHomeLayer.h"
#include "platform/ProtectedStorage.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MemoryProtectedStorage.h"

namespace servertest {

// Transport that records every URL and answers from a queue (404 with an
// empty body once the queue is empty).
class RecordingTransport : public engine::HttpTransport {
public:
    // URLs with this prefix are answered at once and not recorded.
    static constexpr const char* kSentinel = "sentinel:";

    struct Reply {
        bool completed = true;
        long status = 200;
        std::string body;
    };
    struct State {
        std::mutex mutex;
        std::vector<std::string> urls;
        std::vector<std::string> tags;
        std::deque<Reply> replies;

        void push(const std::string& body, long status = 200) {
            std::lock_guard<std::mutex> lock(mutex);
            replies.push_back(Reply{true, status, body});
        }
        std::vector<std::string> seen() {
            std::lock_guard<std::mutex> lock(mutex);
            return urls;
        }
        std::vector<std::string> seenTags() {
            std::lock_guard<std::mutex> lock(mutex);
            return tags;
        }
        void clear() {
            std::lock_guard<std::mutex> lock(mutex);
            urls.clear();
            tags.clear();
        }
    };

    explicit RecordingTransport(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    void perform(const Transfer& transfer, Outcome& outcome, const std::atomic<bool>&) override {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (transfer.url.rfind(kSentinel, 0) == 0) {
            outcome.completed = true;
            outcome.statusCode = 200;
            return;
        }
        m_state->urls.push_back(transfer.url);
        m_state->tags.push_back(transfer.tag);
        Reply reply{true, 404, ""};
        if (!m_state->replies.empty()) {
            reply = m_state->replies.front();
            m_state->replies.pop_front();
        }
        outcome.completed = reply.completed;
        outcome.statusCode = reply.status;
        outcome.body.assign(reply.body.begin(), reply.body.end());
    }

private:
    std::shared_ptr<State> m_state;
};

// Drives frames until `done` holds or the real-time limit passes (network
// replies arrive from the client's worker thread).
template <class Done>
bool runFramesUntil(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        engine::Director::getInstance()->mainLoop(1.0 / 60.0);
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Screens that record the replies routed to them.
struct RecordingTitle : GameHomeLayer {
    std::vector<std::string> texts;
    std::function<void()> onReply;
    void showRecv(const char* text) override {
        texts.push_back(text ? text : "");
        if (onReply) onReply();
    }
};
struct RecordingCityMap : SysMenu {
    std::vector<std::string> texts;
    void showRecv(const char* text) override { texts.push_back(text ? text : ""); }
};
struct RecordingStageMenu : StageMenu {
    std::vector<std::string> texts;
    void showRecv(const char* text) override { texts.push_back(text ? text : ""); }
};
struct RecordingBattle : GameLayer {
    std::vector<std::string> texts;
    std::function<void()> onReply;
    void showRecv(const char* text) override {
        texts.push_back(text ? text : "");
        if (onReply) onReply();
    }
};
struct RecordingLineup : CHeroSetingScene {
    std::vector<std::string> texts;
    void showRecv(const char* text) override { texts.push_back(text ? text : ""); }
};
struct RecordingResult : COverScene {
    std::vector<std::string> texts;
    void showRevc(const char* text) override { texts.push_back(text ? text : ""); }
};

// Fresh process state for every test: player globals, login state, scene
// registry, a scripted HTTP client, protected storage in memory and an empty
// running scene for dialogs.
class ServerClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetPlayerState();
        DataModel::getModel()->reset();
        CConnectServer::sharedConnectServer()->resetLoginState();
        HttpPost::getInstance()->resetSession();
        HttpPost::setBaseUrl("http://game.test");
        platform::ProtectedStorage::set(&storage);

        engine::HttpClient::destroyInstance();
        transport = std::make_shared<RecordingTransport::State>();
        engine::HttpClient::getInstance()->setTransport(std::make_unique<RecordingTransport>(transport));

        engine::Director* director = engine::Director::getInstance();
        director->reset();
        scene = engine::Scene::create();
        director->runWithScene(scene);
    }

    void TearDown() override {
        engine::HttpClient::destroyInstance();
        engine::MainThreadQueue::getInstance()->drain();
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance()->drain();
        platform::ProtectedStorage::set(nullptr);
        HttpPost::setBaseUrl(nullptr);
        HttpPost::getInstance()->resetSession();
        DataModel::getModel()->reset();
        CConnectServer::sharedConnectServer()->resetLoginState();
        resetPlayerState();
    }

    // Delivers every reply of the requests sent so far: the client works
    // through its requests in order, so once a request sent now has been
    // answered, all earlier ones have been too.
    bool flush() {
        auto done = std::make_shared<bool>(false);
        auto* request = new engine::HttpRequest();
        request->setUrl(std::string(RecordingTransport::kSentinel) + "flush");
        request->setResponseCallback([done](engine::HttpResponse*) { *done = true; });
        const bool sent = engine::HttpClient::getInstance()->send(request);
        request->release();
        return sent && runFramesUntil([&] { return *done; });
    }

    std::vector<std::string> sentPaths() {
        std::vector<std::string> paths;
        for (const std::string& url : transport->seen())
            paths.push_back(url.substr(std::string("http://game.test").size()));
        return paths;
    }

    // Dialogs the server client put on the running scene.
    size_t warningDialogs() const {
        size_t count = 0;
        for (engine::Node* child : scene->getChildren()) count += child->getTag() == 550 ? 1 : 0;
        return count;
    }

    testsupport::MemoryProtectedStorage storage;
    std::shared_ptr<RecordingTransport::State> transport;
    engine::Scene* scene = nullptr;
};

}  // namespace servertest
