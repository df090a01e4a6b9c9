#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace nettest {

// Limits are generous: a loaded machine may take long, a sound client never
// comes near them.
constexpr std::chrono::milliseconds kPatience(30000);

// Drains the main-thread queue until `done` holds or the limit passes.
inline bool drainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        engine::MainThreadQueue::getInstance()->drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Waits without draining.
inline bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// What a handler saw of one response.
struct Seen {
    bool succeed = false;
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    unsigned targetRefs = 0;
    std::thread::id thread;
};

// Reply target that records its responses and its own death.
class Receiver : public engine::Ref {
public:
    explicit Receiver(bool* died = nullptr) : m_died(died) {}
    ~Receiver() override {
        if (m_died) *m_died = true;
    }

    void onResponse(engine::Node*, engine::HttpResponse* response) {
        Seen seen;
        seen.succeed = response->isSucceed();
        seen.code = response->getResponseCode();
        seen.body = response->getResponseDataString();
        seen.error = response->getErrorBuffer();
        seen.tag = response->getTag();
        seen.targetRefs = getReferenceCount();
        seen.thread = std::this_thread::get_id();
        responses.push_back(seen);
    }

    std::vector<Seen> responses;

private:
    bool* m_died;
};

// Sends a GET to the receiver and drops the local reference to the request.
inline void sendTo(Receiver* receiver, const std::string& url, const std::string& tag = "td") {
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setTag(tag);
    request->setResponseCallback(receiver, httpresponse_selector(Receiver::onResponse));
    engine::HttpClient::getInstance()->send(request);
    request->release();
}

}  // namespace nettest
