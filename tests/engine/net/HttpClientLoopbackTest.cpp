#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/net/NetTestHelpers.h"

namespace {

using engine::HttpClient;
using nettest::Receiver;

// A TCP listener on 127.0.0.1 that never answers: it either hangs up at
// once or holds every connection until it is stopped.
class MuteServer {
public:
    enum class Mode { HangUp, Hold };

    // Listens before the thread starts, so port() is valid and a client can connect as soon as the
    // constructor returns.
    explicit MuteServer(Mode mode) : m_mode(mode) {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname reads the choice back below.
        address.sin_port = 0;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 8);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }

    // The thread must be joined before the descriptors are closed, as run() still polls the
    // listener and appends to m_held. The join takes up to about 20 ms when idle, or a second when
    // HangUp waits for a request.
    ~MuteServer() {
        m_stop = true;
        m_thread.join();
        for (int fd : m_held) ::close(fd);
        ::close(m_listener);
    }

    int port() const { return m_port; }
    int accepted() const { return m_accepted.load(); }

private:
    void run() {
        while (!m_stop) {
            pollfd p{m_listener, POLLIN, 0};
            // A time-out (0) and an error (-1) both go round again, so m_stop is looked at least
            // every 20 ms while nobody connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd < 0) continue;
            // Counted before the hang-up, so a client that has seen its connection close also
            // finds itself in accepted().
            ++m_accepted;
            if (m_mode == Mode::HangUp) {
                char buffer[1024];
                pollfd c{fd, POLLIN, 0};
                // Takes the request off the socket first: closing with unread bytes can send a
                // reset instead of an orderly end.
                if (::poll(&c, 1, 1000) > 0) (void)::recv(fd, buffer, sizeof buffer, 0);
                ::close(fd);
            } else {
                // The open descriptor keeps the connection established but silent until the
                // destructor closes it.
                m_held.push_back(fd);
            }
        }
    }

    Mode m_mode;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    // Needs no lock: run() fills it, and the destructor reads it only after the join.
    std::vector<int> m_held;
    std::thread m_thread;
};

// Port on 127.0.0.1 with nobody listening.
int closedPort() {
    // Binding without listening reserves a free port, and closing gives it back, so a connection
    // made right afterwards is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

std::string lower(std::string text) {
    // std::tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The NUL is appended as a char because a literal would end there. Comparing whole strings then
// shows that the bytes after it, "tail", arrive too.
const std::string kOkBody = std::string("prefix^{\"code\":\"200\",\"id\":\"19\"}^") + '\0' + "tail";

class HttpClientLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MainThreadQueue::getInstance()->drain();
        server.Get("/ok",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content(kOkBody, "text/plain"); });
        server.Get("/bad", [](const httplib::Request&, httplib::Response& res) {
            res.status = 502;
            res.set_content("bad gateway", "text/plain");
        });
        server.Get("/big", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.get_param_value("n")), 'x'), "text/plain");
        });
        // Binding apart from listening makes the port known before the thread exists.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        listener = std::thread([this] { server.listen_after_bind(); });
        ASSERT_TRUE(nettest::waitFor([this] { return server.is_running(); }));
        HttpClient::getInstance()->setTimeoutForConnectMillis(2000);
        HttpClient::getInstance()->setTimeoutForReadMillis(4000);
    }

    void TearDown() override {
        // The client goes first, while its peer is still up; the drain then lets go of what it
        // left in the queue.
        HttpClient::destroyInstance();
        engine::MainThreadQueue::getInstance()->drain();
        server.stop();
        // stop() makes listen_after_bind return, so the join can end. The thread is not joinable
        // if SetUp gave up before starting it.
        if (listener.joinable()) listener.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // One request to a fresh receiver; the single response it got.
    nettest::Seen fetch(const std::string& fullUrl) {
        auto* receiver = new Receiver();
        nettest::sendTo(receiver, fullUrl, "probe");
        const bool arrived = nettest::drainUntil([&] { return !receiver->responses.empty(); });
        // Copied out because release() may delete the receiver. Without a reply the caller gets a
        // default Seen, and the failed expectation names the URL.
        nettest::Seen seen = arrived ? receiver->responses.front() : nettest::Seen();
        EXPECT_TRUE(arrived) << fullUrl;
        receiver->release();
        return seen;
    }

    httplib::Server server;
    std::thread listener;
    int port = 0;
};

TEST_F(HttpClientLoopbackTest, StatusDecidesSuccess) {
    struct Case {
        const char* path;
        bool succeed;
        long code;
        std::string body;
        std::string error;
    };
    // No handler is registered for /missing, so httplib answers 404 itself. The 502 row shows that
    // a failing status still delivers its body.
    const Case cases[] = {
        {"/ok", true, 200, kOkBody, ""},
        {"/missing", false, 404, "", "HTTP status 404"},
        {"/bad", false, 502, "bad gateway", "HTTP status 502"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        nettest::Seen seen = fetch(url(c.path));
        EXPECT_EQ(seen.succeed, c.succeed);
        EXPECT_EQ(seen.code, c.code);
        EXPECT_EQ(seen.body, c.body);
        EXPECT_EQ(seen.error, c.error);
        EXPECT_EQ(seen.tag, "probe");
    }
}

TEST_F(HttpClientLoopbackTest, NoReplyIsAFailureWithCurlsText) {
    MuteServer hangUp(MuteServer::Mode::HangUp);
    nettest::Seen closed = fetch("http://127.0.0.1:" + std::to_string(hangUp.port()) + "/");
    EXPECT_FALSE(closed.succeed);
    EXPECT_EQ(closed.code, 0);
    EXPECT_FALSE(closed.error.empty());
    // Exactly one connection: the client did not try again after the hang-up.
    EXPECT_EQ(hangUp.accepted(), 1);

    nettest::Seen refused = fetch("http://127.0.0.1:" + std::to_string(closedPort()) + "/");
    EXPECT_FALSE(refused.succeed);
    EXPECT_EQ(refused.code, 0);
    EXPECT_FALSE(refused.error.empty());
}

TEST_F(HttpClientLoopbackTest, SilentServerTimesOut) {
    MuteServer silent(MuteServer::Mode::Hold);
    // Replaces the fixture's 4000 ms, so the silent connection fails after about 300 ms.
    HttpClient::getInstance()->setTimeoutForReadMillis(300);
    nettest::Seen seen = fetch("http://127.0.0.1:" + std::to_string(silent.port()) + "/");
    EXPECT_FALSE(seen.succeed);
    EXPECT_NE(lower(seen.error).find("timed out"), std::string::npos) << seen.error;
}

TEST_F(HttpClientLoopbackTest, BodyOverTheCapIsCutAndFails) {
    // The cap is inclusive: 1000 bytes pass whole, while 300000 are cut to the first 1000 and
    // fail, still with code 200.
    HttpClient::getInstance()->setMaxResponseBodySize(1000);
    nettest::Seen atCap = fetch(url("/big?n=1000"));
    EXPECT_TRUE(atCap.succeed) << atCap.error;
    EXPECT_EQ(atCap.body.size(), 1000u);

    nettest::Seen over = fetch(url("/big?n=300000"));
    EXPECT_FALSE(over.succeed);
    EXPECT_EQ(over.code, 200);
    EXPECT_EQ(over.body, std::string(1000, 'x'));
    EXPECT_EQ(over.error, HttpClient::bodyTooLargeError(1000));
}

TEST_F(HttpClientLoopbackTest, DeliveredOnlyByTheDrainingThread) {
    auto* receiver = new Receiver();
    nettest::sendTo(receiver, url("/ok"));
    // Waits for the outcome to be queued without draining, so the receiver must still be empty on
    // the next line.
    ASSERT_TRUE(nettest::waitFor([] { return engine::MainThreadQueue::getInstance()->pending() > 0; }));
    EXPECT_TRUE(receiver->responses.empty());

    engine::MainThreadQueue::getInstance()->drain();
    ASSERT_EQ(receiver->responses.size(), 1u);
    EXPECT_EQ(receiver->responses[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(receiver->responses[0].succeed);
    receiver->release();
}

TEST_F(HttpClientLoopbackTest, TargetLivesUntilDeliveryAndIsReleasedAfter) {
    bool died = false;
    auto* receiver = new Receiver(&died);
    auto* request = new engine::HttpRequest();
    request->setUrl(url("/ok"));
    request->setResponseCallback(receiver, httpresponse_selector(Receiver::onResponse));
    unsigned refsInHandler = 0;
    size_t handled = 0;
    request->setResponseCallback([&](engine::HttpResponse*) {
        // Stored in locals, since the receiver is gone by the time they are checked. One response
        // already handled means the selector ran before this callback.
        refsInHandler = receiver->getReferenceCount();
        handled = receiver->responses.size();
    });
    HttpClient::getInstance()->send(request);
    request->release();
    receiver->release();
    EXPECT_FALSE(died);
    // Two references once the request holds it, one after the release above: the request's own.
    EXPECT_EQ(receiver->getReferenceCount(), 1u);

    ASSERT_TRUE(nettest::drainUntil([&] { return died; }));
    EXPECT_EQ(handled, 1u);
    EXPECT_EQ(refsInHandler, 1u);
}

TEST_F(HttpClientLoopbackTest, ShutdownDuringASlowTransferDoesNotHang) {
    MuteServer silent(MuteServer::Mode::Hold);
    // With a 60 s read time-out, ending within 5 s can only come from the shutdown cutting the
    // transfer off.
    HttpClient::getInstance()->setTimeoutForReadMillis(60000);
    bool died = false;
    auto* receiver = new Receiver(&died);
    nettest::sendTo(receiver, "http://127.0.0.1:" + std::to_string(silent.port()) + "/");
    receiver->release();
    // The accepted connection proves the transfer is under way, not merely waiting to start.
    ASSERT_TRUE(nettest::waitFor([&] { return silent.accepted() == 1; }));

    const auto start = std::chrono::steady_clock::now();
    HttpClient::destroyInstance();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    engine::MainThreadQueue::getInstance()->drain();
    EXPECT_TRUE(died);  // released without its handler running
}

}  // namespace
