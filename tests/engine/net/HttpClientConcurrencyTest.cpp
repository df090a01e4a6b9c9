// Transfers at once against the loopback server: the counters after every kind
// of failure, the queue's limits, requests sent from handlers and shutdowns
// with transfers under way. Proofs go by order and outcome, never by how
// fast a reply came.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/net/NetTestHelpers.h"
#include "tests/server/ScopedTestGameServer.h"

namespace {

using engine::HttpClient;
using nettest::Receiver;
using testserver::ScopedTestGameServer;

const char* const kSilent = R"({"default": {"never_answer": true}, "rules": []})";
const char* const kFine = R"({"default": "fine", "rules": []})";

class HttpClientConcurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MainThreadQueue::getInstance()->drain();
        HttpClient::getInstance()->setTimeoutForConnectMillis(5000);
        HttpClient::getInstance()->setTimeoutForReadMillis(HttpClient::kDefaultReadTimeoutMs);
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        engine::MainThreadQueue::getInstance()->drain();
    }

    static nettest::Seen fetch(const std::string& url, const std::string& tag) {
        auto* receiver = new Receiver();
        nettest::sendTo(receiver, url, tag);
        const bool arrived = nettest::drainUntil([&] { return !receiver->responses.empty(); });
        nettest::Seen seen = arrived ? receiver->responses.front() : nettest::Seen();
        EXPECT_TRUE(arrived) << url;
        receiver->release();
        return seen;
    }
};

TEST_F(HttpClientConcurrencyTest, EveryKindOfFailureBringsTheCountBackToZero) {
    ScopedTestGameServer silent(ScopedTestGameServer::fromJson(kSilent));
    ScopedTestGameServer server(ScopedTestGameServer::fromJson(R"([
        {"match": "/close", "reply": {"no_answer": true}},
        {"match": "/big", "reply": "0123456789abcdef"},
        {"match": "/length", "reply": {"raw": "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 7\r\n\r\nhello"}},
        {"match": "/error", "reply": 500},
        {"match": "/ok", "reply": "fine"}
    ])"));
    std::string refusedUrl;
    {
        ScopedTestGameServer gone;
        refusedUrl = gone.baseUrl() + "/";
    }
    HttpClient* client = HttpClient::getInstance();
    client->setMaxResponseBodySize(8);
    client->setMaxTransfersPerHost(1);
    client->setMaxWaitingPerHost(1);

    // One slot and one place in the queue: the second is dropped by the third,
    // and the first and third time out in turn.
    auto* timedOut = new Receiver();
    client->setTimeoutForReadMillis(300);
    for (const char* tag : {"first", "second", "third"}) nettest::sendTo(timedOut, silent.baseUrl() + "/", tag);
    client->setTimeoutForReadMillis(HttpClient::kDefaultReadTimeoutMs);

    struct Case {
        std::string url;
        std::string error;  // empty: libcurl's own words
    };
    const Case cases[] = {
        {server.baseUrl() + "/close", ""},
        {server.baseUrl() + "/big", HttpClient::bodyTooLargeError(8)},
        {server.baseUrl() + "/length", "conflicting Content-Length: 5 and 7"},
        {server.baseUrl() + "/error", "HTTP status 500"},
        {refusedUrl, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const nettest::Seen seen = fetch(c.url, "case");
        EXPECT_FALSE(seen.succeed);
        if (c.error.empty()) {
            EXPECT_FALSE(seen.error.empty());
        } else {
            EXPECT_EQ(seen.error, c.error);
        }
    }

    ASSERT_TRUE(nettest::drainUntil([&] { return timedOut->responses.size() == 3; }));
    EXPECT_EQ(timedOut->responses[0].tag, "second");
    EXPECT_EQ(timedOut->responses[0].error, HttpClient::queueFullError(silent.baseUrl()));
    for (size_t i : {1, 2}) {
        EXPECT_NE(timedOut->responses[i].error.find("timed out"), std::string::npos) << timedOut->responses[i].error;
    }
    EXPECT_EQ(client->transfersInFlight(), 0);
    timedOut->release();

    // The worker is still sound.
    const nettest::Seen after = fetch(server.baseUrl() + "/ok", "after");
    EXPECT_TRUE(after.succeed) << after.error;
    EXPECT_EQ(client->transfersInFlight(), 0);
}

TEST_F(HttpClientConcurrencyTest, AWaitingRequestStartsWhenItsHostsTransferTimesOut) {
    ScopedTestGameServer server(ScopedTestGameServer::fromJson(R"([
        {"match": "/hang", "reply": {"never_answer": true}},
        {"match": "/ok", "reply": "fine"}
    ])"));
    HttpClient* client = HttpClient::getInstance();
    client->setMaxTransfersPerHost(1);
    auto* receiver = new Receiver();
    client->setTimeoutForReadMillis(300);
    nettest::sendTo(receiver, server.baseUrl() + "/hang", "hang");
    client->setTimeoutForReadMillis(HttpClient::kDefaultReadTimeoutMs);
    nettest::sendTo(receiver, server.baseUrl() + "/ok", "ok");

    ASSERT_TRUE(nettest::drainUntil([&] { return receiver->responses.size() == 2; }));
    EXPECT_EQ(receiver->responses[0].tag, "hang");
    EXPECT_FALSE(receiver->responses[0].succeed);
    EXPECT_EQ(receiver->responses[1].tag, "ok");
    EXPECT_TRUE(receiver->responses[1].succeed) << receiver->responses[1].error;
    EXPECT_EQ(client->transfersInFlight(), 0);
    receiver->release();
}

TEST_F(HttpClientConcurrencyTest, EightInAllLeaveAThirdHostWaitingUntilASlotFrees) {
    ScopedTestGameServer first(ScopedTestGameServer::fromJson(kSilent));
    ScopedTestGameServer second(ScopedTestGameServer::fromJson(kSilent));
    ScopedTestGameServer third(ScopedTestGameServer::fromJson(kFine));
    HttpClient* client = HttpClient::getInstance();
    ASSERT_EQ(client->getMaxTransfers(), 2 * client->getMaxTransfersPerHost());
    auto* receiver = new Receiver();
    // The first host's transfers give up after 3 s; the second's keep the default.
    for (int i = 0; i < client->getMaxTransfersPerHost(); ++i) {
        client->setTimeoutForReadMillis(3000);
        nettest::sendTo(receiver, first.baseUrl() + "/", "first");
        client->setTimeoutForReadMillis(HttpClient::kDefaultReadTimeoutMs);
        nettest::sendTo(receiver, second.baseUrl() + "/", "second");
    }
    // On a loaded machine the first host's 3 s may run out before its server
    // has seen every request: a time-out frees the slot all the same.
    const size_t perHost = size_t(client->getMaxTransfersPerHost());
    ASSERT_TRUE(nettest::drainUntil([&] { return first->requestCount() == perHost || !receiver->responses.empty(); }));
    ASSERT_TRUE(second->waitForRequests(perHost, nettest::kPatience));
    nettest::sendTo(receiver, third.baseUrl() + "/", "third");

    // While every slot is held the third host is not asked; only a time-out of
    // the first host's lets it go.
    nettest::drainUntil([&] { return !receiver->responses.empty(); }, std::chrono::milliseconds(300));
    if (receiver->responses.empty())
        EXPECT_EQ(third->requestCount(), 0u);
    else
        EXPECT_EQ(receiver->responses.front().tag, "first");

    // The first host's transfers time out and free their slots; the third
    // host's answer comes after the first of them (the rest may follow it).
    const auto thirdAnswered = [&] {
        for (const nettest::Seen& seen : receiver->responses)
            if (seen.tag == "third") return true;
        return false;
    };
    ASSERT_TRUE(nettest::drainUntil(thirdAnswered));
    EXPECT_EQ(receiver->responses.front().tag, "first");
    EXPECT_FALSE(receiver->responses.front().succeed);
    for (const nettest::Seen& seen : receiver->responses) {
        EXPECT_NE(seen.tag, "second");
        if (seen.tag == "third") {
            EXPECT_TRUE(seen.succeed) << seen.error;
        }
    }
    EXPECT_EQ(second->requestCount(), size_t(client->getMaxTransfersPerHost()));
    receiver->release();
}

// Sends its next request from the handler of the last.
class Chain : public engine::Ref {
public:
    Chain(std::string url, int length) : m_url(std::move(url)), m_left(length) {}

    void send() {
        auto* request = new engine::HttpRequest();
        request->setUrl(m_url);
        request->setResponseCallback(this, httpresponse_selector(Chain::onResponse));
        EXPECT_TRUE(HttpClient::getInstance()->send(request));
        request->release();
    }
    void onResponse(engine::Node*, engine::HttpResponse* response) {
        succeeded.push_back(response->isSucceed());
        if (--m_left > 0) send();
    }
    bool done() const { return m_left <= 0; }

    std::vector<bool> succeeded;

private:
    std::string m_url;
    int m_left;
};

TEST_F(HttpClientConcurrencyTest, RequestsSentFromReplyHandlersAreAnswered) {
    ScopedTestGameServer server(ScopedTestGameServer::fromJson(kFine));
    std::vector<Chain*> chains;
    for (int i = 0; i < 6; ++i) {
        chains.push_back(new Chain(server.baseUrl() + "/" + std::to_string(i), 10));
        chains.back()->send();
    }
    ASSERT_TRUE(nettest::drainUntil([&] {
        for (const Chain* chain : chains) {
            if (!chain->done()) return false;
        }
        return true;
    }));
    for (Chain* chain : chains) {
        EXPECT_EQ(chain->succeeded, std::vector<bool>(10, true));
        chain->release();
    }
    EXPECT_EQ(HttpClient::getInstance()->transfersInFlight(), 0);
    EXPECT_EQ(server->requestCount(), 60u);
}

// Whatever the worker is doing, the shutdown lets every request and target
// go and calls no handler after it.
TEST_F(HttpClientConcurrencyTest, ShutdownWithTransfersUnderWayLetsEveryRequestGo) {
    ScopedTestGameServer silent(ScopedTestGameServer::fromJson(kSilent));
    ScopedTestGameServer fine(ScopedTestGameServer::fromJson(kFine));
    constexpr int kRequests = 40;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        bool died[kRequests] = {};
        std::vector<Receiver*> receivers;
        for (int i = 0; i < kRequests; ++i) {
            receivers.push_back(new Receiver(&died[i]));
            receivers.back()->retain();  // kept to read after the shutdown
            nettest::sendTo(receivers.back(), (i % 3 ? silent.baseUrl() : fine.baseUrl()) + "/" + std::to_string(i));
            receivers.back()->release();
        }
        switch (round % 4) {
        case 0: break;  // at once, most not yet started
        case 1: std::this_thread::sleep_for(std::chrono::milliseconds(5 * round)); break;
        case 2: nettest::drainUntil([&] { return fine->requestCount() > size_t(round); }); break;
        case 3: {
            // From a handler, with a new client straight after it.
            bool handled = false;
            auto* request = new engine::HttpRequest();
            request->setUrl(fine.baseUrl() + "/last");
            request->setResponseCallback([&](engine::HttpResponse*) {
                handled = true;
                HttpClient::destroyInstance();
                auto* receiver = new Receiver();
                nettest::sendTo(receiver, fine.baseUrl() + "/again");
                receiver->release();
            });
            HttpClient::getInstance()->send(request);
            request->release();
            ASSERT_TRUE(nettest::drainUntil([&] { return handled; }));
            break;
        }
        }
        HttpClient::destroyInstance();
        std::vector<size_t> seen;
        for (Receiver* receiver : receivers) seen.push_back(receiver->responses.size());
        engine::MainThreadQueue::getInstance()->drain();
        for (int i = 0; i < kRequests; ++i) {
            EXPECT_EQ(receivers[i]->responses.size(), seen[i]) << i;
            receivers[i]->release();
            EXPECT_TRUE(died[i]) << i;
        }
        HttpClient::getInstance()->setTimeoutForReadMillis(HttpClient::kDefaultReadTimeoutMs);
    }
}

}  // namespace
