// What a hostile loopback server showed of the HTTP client.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/engine/net/NetTestHelpers.h"
#include "tests/server/ScopedTestGameServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::HttpClient;
using nettest::Receiver;
using testserver::ScopedTestGameServer;

class HttpClientRegressionTest : public ::testing::Test {
protected:
    // The real read time-out: a hung transfer outlasts every test. Proofs go
    // by order (the healthy reply while the hung one still waits), not by
    // how fast a reply came, so a loaded machine does not break them.
    void SetUp() override {
        engine::MainThreadQueue::getInstance()->drain();
        HttpClient::getInstance()->setTimeoutForConnectMillis(5000);
        HttpClient::getInstance()->setTimeoutForReadMillis(HttpClient::kDefaultReadTimeoutMs);
    }
    void TearDown() override {
        const Clock::time_point start = Clock::now();
        HttpClient::destroyInstance();  // cuts every hung transfer short
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
        engine::MainThreadQueue::getInstance()->drain();
    }

    // The receiver's single response to a GET of url.
    static nettest::Seen fetch(const std::string& url) {
        auto* receiver = new Receiver();
        nettest::sendTo(receiver, url, "probe");
        const bool arrived = nettest::drainUntil([&] { return !receiver->responses.empty(); });
        nettest::Seen seen = arrived ? receiver->responses.front() : nettest::Seen();
        EXPECT_TRUE(arrived) << url;
        receiver->release();
        return seen;
    }
};

// One transfer at a time: a request the server never answered held every
// later one for the whole read time-out.
TEST_F(HttpClientRegressionTest, AHungRequestDoesNotDelayOneToAHealthyPath) {
    ScopedTestGameServer server(ScopedTestGameServer::fromJson(R"([
        {"match": "/placard.txt", "reply": {"never_answer": true}},
        {"match": "/?ac=getsn", "reply": {"code": "200", "id": "1", "sn": "7c41e09b"}}
    ])"));
    auto* hung = new Receiver();
    nettest::sendTo(hung, server.baseUrl() + "/placard.txt");
    ASSERT_TRUE(server->waitForRequests(1, nettest::kPatience));

    // Answered while the hung one waits out its minute.
    const nettest::Seen seen = fetch(server.baseUrl() + "/?ac=getsn");
    EXPECT_TRUE(seen.succeed) << seen.error;
    EXPECT_EQ(seen.body, "td^{\"code\":\"200\",\"id\":\"1\",\"sn\":\"7c41e09b\"}^");
    EXPECT_TRUE(hung->responses.empty());
    EXPECT_EQ(HttpClient::getInstance()->transfersInFlight(), 1);
    hung->release();
}

// Each transfer keeps its own time-out: a server that drips its reply is cut
// off at the read time-out it was sent with while the others go on.
TEST_F(HttpClientRegressionTest, SlowDripsEndAtTheirOwnTimeOut) {
    // The whole drip takes 10 s.
    ScopedTestGameServer server(ScopedTestGameServer::fromJson(R"([
        {"match": "/slow", "reply": {"body": ")" + std::string(200, 'x') +
                                                               R"(", "drip_ms": 50}},
        {"match": "/brief", "reply": {"body": "drip", "drip_ms": 20}},
        {"match": "/ok", "reply": "fine"}
    ])"));
    HttpClient* client = HttpClient::getInstance();
    const std::chrono::milliseconds slowTimeOut(3000);
    client->setTimeoutForReadMillis(slowTimeOut.count());
    auto* slow = new Receiver();
    const Clock::time_point start = Clock::now();
    nettest::sendTo(slow, server.baseUrl() + "/slow");
    client->setTimeoutForReadMillis(HttpClient::kDefaultReadTimeoutMs);
    ASSERT_TRUE(server->waitForRequests(1, nettest::kPatience));
    EXPECT_EQ(fetch(server.baseUrl() + "/brief").body, "drip");
    EXPECT_EQ(fetch(server.baseUrl() + "/ok").body, "fine");
    EXPECT_TRUE(slow->responses.empty());

    ASSERT_TRUE(nettest::drainUntil([&] { return !slow->responses.empty(); }));
    const Clock::duration took = Clock::now() - start;
    EXPECT_FALSE(slow->responses[0].succeed);
    EXPECT_NE(slow->responses[0].error.find("timed out"), std::string::npos) << slow->responses[0].error;
    EXPECT_GE(took, slowTimeOut - std::chrono::milliseconds(50));
    EXPECT_LT(took, std::chrono::seconds(10));  // a load slows the drip as well
    slow->release();
}

// The queue had no bound: requests to a server that never answers piled up,
// and a request sent after them waited for every one's time-out.
TEST_F(HttpClientRegressionTest, HundredRequestsToASilentServerLeaveALaterOneItsOwnRoundTrip) {
    ScopedTestGameServer silent(ScopedTestGameServer::fromJson(R"({"default": {"never_answer": true}, "rules": []})"));
    ScopedTestGameServer healthy(ScopedTestGameServer::fromJson(R"([{"match": "info/get", "reply": "answered"}])"));
    HttpClient* client = HttpClient::getInstance();

    auto* piled = new Receiver();
    for (int i = 0; i < 100; ++i) {
        nettest::sendTo(piled, silent.baseUrl() + "/?ct=info&ac=get&n=" + std::to_string(i));
    }
    ASSERT_TRUE(silent->waitForRequests(size_t(client->getMaxTransfersPerHost()), nettest::kPatience));

    // Answered while every one of the hundred still waits or was dropped.
    const nettest::Seen seen = fetch(healthy.baseUrl() + "/?ct=info&ac=get");
    EXPECT_TRUE(seen.succeed) << seen.error;
    EXPECT_EQ(seen.body, "answered");

    // Only the host's own slots are taken; past its bounded backlog the
    // oldest requests failed at once, and the newest still wait.
    EXPECT_EQ(silent->requestCount(), size_t(client->getMaxTransfersPerHost()));
    const size_t dropped = 100 - client->getMaxTransfersPerHost() - client->getMaxWaitingPerHost();
    EXPECT_EQ(piled->responses.size(), dropped);
    for (const nettest::Seen& failed : piled->responses) {
        EXPECT_FALSE(failed.succeed);
        EXPECT_EQ(failed.error, HttpClient::queueFullError(silent.baseUrl()));
    }
    EXPECT_EQ(client->transfersInFlight(), 100 - int(piled->responses.size()));
    piled->release();
}

// A length that overflows was read to the end of the connection and two
// different lengths were taken: both returned ok and the body was applied.
TEST_F(HttpClientRegressionTest, MalformedContentLengthFails) {
    struct Case {
        const char* name;
        std::string headers;
        bool taken;
        std::string error;  // when not taken; libcurl refuses some forms in words of its own
    };
    const std::string overflow = "99999999999999999999999";
    const Case cases[] = {
        {"overflow", "Content-Length: " + overflow + "\r\nConnection: close\r\n", false,
         "malformed Content-Length: \"" + overflow + "\""},
        {"one past the largest", "Content-Length: 9223372036854775808\r\n", false,
         "malformed Content-Length: \"9223372036854775808\""},
        {"two lengths", "Content-Length: 5\r\nContent-Length: 7\r\n", false, "conflicting Content-Length: 5 and 7"},
        {"a list of two", "Content-Length: 5, 7\r\n", false, "conflicting Content-Length: 5 and 7"},
        {"signed", "Content-Length: +5\r\n", false, "malformed Content-Length: \"+5\""},
        {"trailing text", "Content-Length: 5abc\r\n", false, "malformed Content-Length: \"5abc\""},
        {"hexadecimal", "Content-Length: 0x5\r\n", false, "malformed Content-Length: \"0x5\""},
        {"two numbers", "Content-Length: 5 5\r\n", false, "malformed Content-Length: \"5 5\""},
        {"empty list item", "Content-Length: 5,\r\n", false, "malformed Content-Length: \"5,\""},
        {"negative", "Content-Length: -5\r\n", false, ""},
        {"empty", "Content-Length: \r\n", false, ""},
        // Sound forms are still taken.
        {"plain", "Content-Length: 5\r\n", true, ""},
        {"padded, leading zeros", "content-length:   005\t\r\n", true, ""},
        {"the same twice", "Content-Length: 5\r\nContent-Length: 5\r\n", true, ""},
        {"a list of equal ones", "Content-Length: 5, 5\r\n", true, ""},
        {"no length, closed", "Connection: close\r\n", true, ""},
    };
    testserver::Scenario scenario;
    for (const Case& c : cases) {
        const std::string raw = "HTTP/1.1 200 OK\r\n" + c.headers + "\r\nhello";
        scenario.addRule(testserver::Scenario::rule(std::string("/") + "?ac=" + std::to_string(&c - cases),
                                                    {testserver::ScenarioReply::raw(raw)}));
    }
    // The interim reply's own length is not the final one's.
    scenario.addRule(testserver::Scenario::rule(
        "/?ac=interim", {testserver::ScenarioReply::raw("HTTP/1.1 103 Early Hints\r\nContent-Length: 9\r\n\r\n"
                                                        "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello")}));
    // A body shorter than its length failed before and still does.
    scenario.addRule(testserver::Scenario::rule(
        "/?ac=short", {testserver::ScenarioReply::raw("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhello")}));
    ScopedTestGameServer server(std::move(scenario));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const nettest::Seen seen = fetch(server.baseUrl() + "/?ac=" + std::to_string(&c - cases));
        EXPECT_EQ(seen.succeed, c.taken);
        if (c.taken) {
            EXPECT_EQ(seen.body, "hello");
        } else if (!c.error.empty()) {
            EXPECT_EQ(seen.error, c.error);
        } else {
            EXPECT_NE(seen.error.find("Content-Length"), std::string::npos) << seen.error;
        }
    }
    const nettest::Seen interim = fetch(server.baseUrl() + "/?ac=interim");
    EXPECT_TRUE(interim.succeed) << interim.error;
    EXPECT_EQ(interim.body, "hello");
    EXPECT_FALSE(fetch(server.baseUrl() + "/?ac=short").succeed);
}

}  // namespace
