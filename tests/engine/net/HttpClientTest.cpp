/*
 * Checks how the HTTP client turns transfer outcomes into responses, what it copies at send, how
 * long it keeps a target alive and what a shutdown does, all without a network. Tests push replies
 * into a script shared with the transport, send requests, and drain the MainThreadQueue on their
 * own thread to get the results. The script also records the transfers it was given. The transport
 * must be installed before the first send, which the fixture does; the last test uses a plain
 * client instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/engine/net/NetTestHelpers.h"
#include "tests/engine/net/ScriptedTransport.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using nettest::Receiver;
using testsupport::ScriptedTransport;

class HttpClientScriptedTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MainThreadQueue::getInstance()->drain();
        // Shared so that a test can still read the script after destroyInstance() has ended the
        // client that owns the transport.
        script = std::make_shared<ScriptedTransport::Script>();
        HttpClient::getInstance()->setTransport(std::make_unique<ScriptedTransport>(script));
    }
    void TearDown() override {
        // Destroyed before the drain, because a shutdown can leave cancelled outcomes in the queue
        // whose targets are released only there.
        HttpClient::destroyInstance();
        engine::MainThreadQueue::getInstance()->drain();
    }

    std::shared_ptr<ScriptedTransport::Script> script;
};

TEST_F(HttpClientScriptedTest, OutcomesBecomeResponses) {
    HttpClient::getInstance()->setMaxResponseBodySize(8);
    struct Case {
        const char* name;
        ScriptedTransport::Reply reply;
        bool succeed;
        long code;
        std::string body;
        std::string error;
    };
    // A transfer that worked can still be a failed response: 404 and 302 do not succeed, 204 does.
    // With the cap at 8, "12345678" passes, while "123456789" fails and keeps its first 8 bytes.
    // An empty transport error becomes "transfer failed".
    const Case cases[] = {
        {"ok", {true, 200, "a^{}", "", false}, true, 200, "a^{}", ""},
        {"no content", {true, 204, "", "", false}, true, 204, "", ""},
        {"not found keeps body", {true, 404, "gone", "", false}, false, 404, "gone", "HTTP status 404"},
        {"redirect not followed", {true, 302, "", "", false}, false, 302, "", "HTTP status 302"},
        {"transport error", {false, 0, "", "Couldn't connect", false}, false, 0, "", "Couldn't connect"},
        {"transport error without text", {false, 0, "", "", false}, false, 0, "", "transfer failed"},
        {"body at cap", {true, 200, "12345678", "", false}, true, 200, "12345678", ""},
        {"body over cap",
         {true, 200, "123456789", "", false},
         false,
         200,
         "12345678",
         HttpClient::bodyTooLargeError(8)},
    };

    Receiver* receiver = new Receiver();
    for (const Case& c : cases) {
        // Replies are matched to requests by order alone, so each is pushed just before its own
        // send.
        script->push(c.reply);
        nettest::sendTo(receiver, "http://example.invalid/x", c.name);
    }
    const size_t count = sizeof cases / sizeof cases[0];
    // Must hold before the loop below indexes responses; one receiver collects every case.
    ASSERT_TRUE(nettest::drainUntil([&] { return receiver->responses.size() == count; }));
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        const nettest::Seen& seen = receiver->responses[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seen.tag, c.name);  // also shows completion order
        EXPECT_EQ(seen.succeed, c.succeed);
        EXPECT_EQ(seen.code, c.code);
        EXPECT_EQ(seen.body, c.body);
        EXPECT_EQ(seen.error, c.error);
    }
    receiver->release();
}

TEST_F(HttpClientScriptedTest, TransferIsACopyTakenAtSend) {
    HttpClient* client = HttpClient::getInstance();
    // This setter takes seconds and the next one milliseconds, so the transfer should show 3000
    // and 1500.
    client->setTimeoutForConnect(3);
    client->setTimeoutForReadMillis(1500);
    client->setMaxResponseBodySize(100);

    auto* request = new HttpRequest();
    request->setRequestType(HttpRequest::Type::POST);
    request->setUrl("http://example.invalid/post");
    request->setTag("GetData");
    request->setRequestData("a=1", 3);
    request->setHeaders({"X-Test: 1"});
    EXPECT_TRUE(client->send(request));
    // Changes after sending reach neither this transfer nor a second send.
    request->setUrl("http://example.invalid/changed");
    client->setTimeoutForConnect(9);
    // A request can be sent only once, and null is refused; both return false, which is why the
    // script sees a single transfer.
    EXPECT_FALSE(client->send(request));
    EXPECT_FALSE(client->send(nullptr));

    bool delivered = false;
    // Set after the send, yet still called: the callback is looked up on the request at delivery,
    // and nothing has been drained so far.
    request->setResponseCallback([&](engine::HttpResponse* response) {
        delivered = true;
        EXPECT_EQ(response->getHttpRequest(), request);
        EXPECT_STREQ(response->getTag(), "GetData");
    });
    ASSERT_TRUE(nettest::drainUntil([&] { return delivered; }));
    ASSERT_EQ(script->seenCount(), 1u);
    const auto& t = script->seen[0];
    EXPECT_EQ(t.method, HttpRequest::Type::POST);
    EXPECT_EQ(t.url, "http://example.invalid/post");
    EXPECT_EQ(t.tag, "GetData");
    EXPECT_EQ(std::string(t.body.begin(), t.body.end()), "a=1");
    EXPECT_EQ(t.headers, std::vector<std::string>{"X-Test: 1"});
    EXPECT_EQ(t.connectTimeoutMs, 3000);
    EXPECT_EQ(t.readTimeoutMs, 1500);
    EXPECT_EQ(t.maxBodySize, 100u);
    // The test's own reference is kept until here because the callback compares against this
    // pointer.
    request->release();
}

TEST_F(HttpClientScriptedTest, SelectorThenCallbackAndTargetReleasedAfterDelivery) {
    bool died = false;
    auto* receiver = new Receiver(&died);
    auto* request = new HttpRequest();
    request->setUrl("http://example.invalid/");
    request->setResponseCallback(receiver, httpresponse_selector(Receiver::onResponse));
    bool callbackRan = false;
    request->setResponseCallback([&](engine::HttpResponse*) {
        callbackRan = true;
        EXPECT_EQ(receiver->responses.size(), 1u);  // selector first
    });
    HttpClient::getInstance()->send(request);
    request->release();
    receiver->release();
    EXPECT_FALSE(died);  // held by the request

    // The target goes only after delivery, so once it has died the callback must have run as well.
    ASSERT_TRUE(nettest::drainUntil([&] { return died; }));
    EXPECT_TRUE(callbackRan);
}

TEST_F(HttpClientScriptedTest, TransfersInFlightCountUntilHandedToTheMainThread) {
    HttpClient* client = HttpClient::getInstance();
    EXPECT_EQ(client->transfersInFlight(), 0);
    ScriptedTransport::Reply hold;
    hold.holdUntilCancelled = true;
    // A default reply finishes at once, while the held one keeps its transfer in flight until the
    // fixture destroys the client.
    script->push(ScriptedTransport::Reply{});
    script->push(hold);
    bool firstDied = false, secondDied = false;
    for (auto [died, url] :
         {std::pair{&firstDied, "http://example.invalid/a"}, std::pair{&secondDied, "http://example.invalid/b"}}) {
        auto* receiver = new Receiver(died);
        nettest::sendTo(receiver, url);
        receiver->release();
    }
    // Not exactly 2, because the first transfer may already have finished.
    EXPECT_GE(client->transfersInFlight(), 1);
    // The first reply is queued for the main thread; the second is held.
    ASSERT_TRUE(nettest::waitFor([&] { return client->transfersInFlight() == 1; }));
    // Out of the in-flight count but not yet delivered: the queued outcome still keeps the
    // receiver alive until the drain.
    EXPECT_FALSE(firstDied);
    engine::MainThreadQueue::getInstance()->drain();
    EXPECT_TRUE(firstDied);
    EXPECT_EQ(client->transfersInFlight(), 1);
}

TEST_F(HttpClientScriptedTest, ShutdownCancelsTheTransferAndDropsUndelivered) {
    bool heldDied = false, queuedDied = false;
    ScriptedTransport::Reply hold;
    hold.holdUntilCancelled = true;
    script->push(hold);
    for (auto [died, url] :
         {std::pair{&heldDied, "http://example.invalid/slow"}, std::pair{&queuedDied, "http://example.invalid/next"}}) {
        auto* receiver = new Receiver(died);
        nettest::sendTo(receiver, url);
        receiver->release();  // the requests are now its only keepers
    }
    // Shutting down earlier could find the first request not yet started, and then no transfer
    // would be cancelled. The lock is needed because the transport sets the flag on another
    // thread.
    ASSERT_TRUE(nettest::waitFor([&] {
        std::lock_guard<std::mutex> lock(script->mutex);
        return script->holding;
    }));

    HttpClient::destroyInstance();
    EXPECT_GE(script->interrupts, 1);
    EXPECT_TRUE(queuedDied);  // never started: released at once
    EXPECT_FALSE(heldDied);   // its cancelled outcome waits in the queue
    engine::MainThreadQueue::getInstance()->drain();
    EXPECT_TRUE(heldDied);
    // Only /slow reached the transport; /next was dropped while it waited.
    EXPECT_EQ(script->seenCount(), 1u);
}

// A target that calls back into the client when its last request lets it go.
class CallsBackWhenReleased : public engine::Ref {
public:
    explicit CallsBackWhenReleased(bool* sent) : m_sent(sent) {}
    // Runs inside destroyInstance(), when the waiting request drops its target. Both calls back
    // into the client must therefore cope with a shutdown already in progress: the send has to be
    // refused and the nested destroy must return.
    ~CallsBackWhenReleased() override {
        auto* request = new HttpRequest();
        request->setUrl("http://example.invalid/bye");
        *m_sent = HttpClient::getInstance()->send(request);
        request->release();
        HttpClient::destroyInstance();
    }
    // Never reached, as the request is dropped undelivered; it gives the request a selector to
    // register, and with it a target to hold.
    void onResponse(engine::Node*, engine::HttpResponse*) {}

private:
    bool* m_sent;
};

// The shutdown released a waiting request's target while it went through
// its queue; a request sent from there started a worker that outlived the
// client (the process aborted).
TEST_F(HttpClientScriptedTest, ATargetReleasedByTheShutdownCannotSendOrShutDownAgain) {
    ScriptedTransport::Reply hold;
    hold.holdUntilCancelled = true;
    script->push(hold);
    bool heldDied = false;
    auto* held = new Receiver(&heldDied);
    nettest::sendTo(held, "http://example.invalid/slow");
    held->release();
    // Starts as true, so a false after the shutdown proves that the destructor ran and its send
    // was refused.
    bool sent = true;
    auto* target = new CallsBackWhenReleased(&sent);
    auto* request = new HttpRequest();
    request->setUrl("http://example.invalid/waiting");
    request->setResponseCallback(target, httpresponse_selector(CallsBackWhenReleased::onResponse));
    ASSERT_TRUE(HttpClient::getInstance()->send(request));
    request->release();
    // From here the waiting request is the target's only keeper, so dropping that request destroys
    // it.
    target->release();
    ASSERT_TRUE(nettest::waitFor([&] {
        std::lock_guard<std::mutex> lock(script->mutex);
        return script->holding;
    }));

    HttpClient::destroyInstance();
    EXPECT_FALSE(sent);
    engine::MainThreadQueue::getInstance()->drain();
    EXPECT_TRUE(heldDied);
    // Neither /waiting nor the /bye sent from the destructor got as far as the transport.
    EXPECT_EQ(script->seenCount(), 1u);
}

// Uses no fixture, so these are the values of an untouched client: time-outs in seconds and a body
// cap of 1 MiB. The second destroy finds no client and must simply return.
TEST(HttpClientLifecycleTest, DestroyWithoutAnySendAndDefaults) {
    HttpClient* client = HttpClient::getInstance();
    EXPECT_EQ(client->getTimeoutForConnect(), 30);
    EXPECT_EQ(client->getTimeoutForRead(), 60);
    EXPECT_EQ(client->getMaxResponseBodySize(), 1024u * 1024u);
    HttpClient::destroyInstance();
    HttpClient::destroyInstance();
}

}  // namespace
