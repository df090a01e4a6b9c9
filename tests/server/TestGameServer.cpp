/*
 * Runs an HTTP server on a thread of its own and answers GET requests from a replaceable scenario
 * while keeping a record of them. handle() runs on the library's worker threads, so the scenario,
 * the record and the stopping flag are shared under m_mutex. One condition variable announces new
 * requests and the stop, which lets waiting tests and delayed replies wake early. Replies that
 * HTTP libraries do not normally allow, such as silence or raw bytes, are made by acting on the
 * connection's socket directly.
 */
#include "tests/server/TestGameServer.h"

#include <httplib.h>

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace testserver {

namespace {

const char* const kHost = "127.0.0.1";
const char* const kContentType = "text/plain; charset=utf-8";

// The port is stored in network byte order, hence ntohs. Other address families, such as Unix
// sockets, give -1 and so match no request's port.
int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    }
    return -1;
}

}  // namespace

TestGameServer::TestGameServer() = default;

TestGameServer::TestGameServer(Scenario scenario) : m_scenario(std::move(scenario)) {}

TestGameServer::~TestGameServer() { stop(); }

int TestGameServer::start(int port) {
    if (m_server) {
        return -1;
    }
    auto server = std::make_unique<httplib::Server>();
    // SO_REUSEADDR only: a port that another server holds must fail here.
    server->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    // One request per connection, so no worker sits waiting for a follow-up request when the
    // server is to stop.
    server->set_keep_alive_max_count(1);
    server->set_keep_alive_timeout(1);
    server->set_read_timeout(2, 0);
    server->set_write_timeout(2, 0);
    server->Get(".*",
                [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); });

    // Port 0 lets the system choose, and bind_to_any_port returns the choice; a fixed port is
    // reported back unchanged.
    int bound = -1;
    if (port == 0) {
        bound = server->bind_to_any_port(kHost);
    } else if (server->bind_to_port(kHost, port)) {
        bound = port;
    }
    if (bound <= 0) {
        return -1;
    }

    {
        // Cleared before the thread exists, so a server started again after stop() does not drop
        // its first delayed replies.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = false;
    }
    m_quit = false;
    m_listenEnded = false;
    // Must be set before the thread starts, because the thread's function reaches the server
    // through this member.
    m_server = std::move(server);
    m_thread = std::thread([this] {
        m_server->listen_after_bind();
        m_listenEnded = true;
    });
    // The socket listens already; stop() only works once the loop runs.
    while (!m_server->is_running() && !m_listenEnded) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!m_server->is_running()) {
        // The thread uses m_server, so it has to be joined before the server is destroyed.
        m_thread.join();
        m_server.reset();
        return -1;
    }
    m_port = bound;
    return bound;
}

// The order matters. Raising m_stopping and notifying first releases handlers held in a delay, a
// drip or an endless wait; the listen loop waits for its workers before it returns, so without
// this the join would hang on a reply that never ends. A second call finds no server and does
// nothing, which lets the destructor call it too.
void TestGameServer::stop() {
    if (!m_server) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_server->stop();
    m_thread.join();
    m_server.reset();
    m_port = 0;
}

bool TestGameServer::isRunning() const { return m_server && m_server->is_running(); }

std::string TestGameServer::baseUrl() const { return std::string("http://") + kHost + ":" + std::to_string(m_port); }

void TestGameServer::setScenario(Scenario scenario) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scenario = std::move(scenario);
}

void TestGameServer::addRule(Scenario::Rule rule) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scenario.addRule(std::move(rule));
}

void TestGameServer::addRuleFirst(Scenario::Rule rule) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scenario.addRuleFirst(std::move(rule));
}

bool TestGameServer::addRules(const std::string& jsonText, std::string* error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_scenario.addRules(jsonText, error);
}

void TestGameServer::setDefaultReply(ScenarioReply reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scenario.setDefaultReply(std::move(reply));
}

// Returns a copy, so the caller can go through it without the lock while new requests arrive.
std::vector<RecordedRequest> TestGameServer::requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

size_t TestGameServer::requestCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
}

void TestGameServer::clearRequests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
}

// Counts what is in the record now, so requests removed by clearRequests() no longer count. On
// timeout it returns whether the count has been reached by then.
bool TestGameServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

// Holds the lock only to pick the answer and store the record, so a slow reply does not block
// other requests or the scenario setters.
void TestGameServer::handle(const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/__quit") {
        // Only raises a flag. Calling stop() from here would deadlock, since it joins the listen
        // thread, which in turn waits for this worker.
        m_quit = true;
        m_changed.notify_all();
        response.set_content("bye\n", kContentType);
        return;
    }

    RecordedRequest record;
    record.method = request.method;
    record.path = request.path;
    record.target = request.target;
    const size_t question = request.target.find('?');
    if (question != std::string::npos) {
        // For the target "/a?x=1&y=2" this keeps "x=1&y=2", undecoded; the decoded pairs go into
        // args.
        record.query = request.target.substr(question + 1);
    }
    record.args = request.params;
    record.received = std::chrono::steady_clock::now();

    ScenarioReply reply;
    std::string prefix;
    {
        // Choosing the answer and recording the request form one locked step, so the record has
        // the order in which the scenario was asked. answer() must come before the move, as it
        // reads the record's path and args.
        std::lock_guard<std::mutex> lock(m_mutex);
        reply = m_scenario.answer(record.path, record.args);
        prefix = m_scenario.prefix();
        m_requests.push_back(std::move(record));
    }
    // Sent before any delay, so waitForRequests() can return while the reply is still pending.
    m_changed.notify_all();

    if (reply.delayMs() > 0 && waitUnlessStopping(std::chrono::milliseconds(reply.delayMs()))) {
        dropConnection(request);
        return;
    }
    switch (reply.kind()) {
    case ScenarioReply::Kind::NoAnswer: dropConnection(request); return;
    case ScenarioReply::Kind::NeverAnswer:
        // A true result means the server is stopping; the hour is only the length of one wait, and
        // the loop repeats it.
        while (!waitUnlessStopping(std::chrono::hours(1))) {}
        dropConnection(request);
        return;
    case ScenarioReply::Kind::Raw: {
        const int fd = connectionSocket(request);
        if (fd >= 0) {
            const std::string bytes = reply.body(prefix);
            size_t sent = 0;
            while (sent < bytes.size()) {
                // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
                // client that has gone away into an error return instead of a SIGPIPE that could
                // end the process.
                const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                sent += size_t(n);
            }
            // Shut down, not closed: the library still owns the descriptor and closes it itself.
            // Closing it here could make that later close hit an unrelated, reused descriptor.
            shutdown(fd, SHUT_RDWR);
        }
        return;
    }
    default: break;
    }
    response.status = reply.status();
    if (reply.dripMs() > 0) {
        // The provider runs after handle() has returned, so the body is shared with the lambda
        // instead of being a local it refers to.
        auto body = std::make_shared<std::string>(reply.body(prefix));
        const auto gap = std::chrono::milliseconds(reply.dripMs());
        // The full length is announced up front, then each call waits and writes one byte at the
        // given offset. The wait comes before the first byte too, so 5 bytes with a gap of 50 ms
        // take about 250 ms. Returning false on a stop breaks the transfer off.
        response.set_content_provider(body->size(), kContentType,
                                      [this, body, gap](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (waitUnlessStopping(gap)) {
                                              return false;
                                          }
                                          return sink.write(body->data() + offset, 1);
                                      });
        return;
    }
    response.set_content(reply.body(prefix), kContentType);
}

// The condition variable is also notified for every recorded request; the predicate keeps those
// wake-ups from cutting the wait short.
bool TestGameServer::waitUnlessStopping(std::chrono::milliseconds time) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, time, [this] { return m_stopping; });
}

// The server library offers no way to leave a request unanswered or to
// write a response of its own, so the connection's socket is found by its
// two ports and shut down; the library then fails to write the reply and
// closes the socket itself.
void TestGameServer::dropConnection(const httplib::Request& request) {
    const int fd = connectionSocket(request);
    if (fd >= 0) {
        shutdown(fd, SHUT_RDWR);
    }
}

// Looks through the process's open descriptors in /proc/self/fd, which ties it to Linux. The
// caller gets a borrowed descriptor and must not close it.
int TestGameServer::connectionSocket(const httplib::Request& request) {
    DIR* fds = opendir("/proc/self/fd");
    if (!fds) {
        return -1;
    }
    int found = -1;
    while (dirent* entry = readdir(fds)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are not numbers, and the descriptor that opendir itself holds.
        if (end == entry->d_name || *end != '\0' || fd == dirfd(fds)) {
            continue;
        }
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localSize = sizeof(local);
        socklen_t peerSize = sizeof(peer);
        // Both ports are needed. When the client lives in the same process, its socket has the
        // same pair reversed: with the server on 8080 and the client on 50000, only the server's
        // end has local 8080 and peer 50000. The listening socket shares the local port but has no
        // peer, so getpeername rejects it; descriptors that are not sockets already fail
        // getsockname.
        if (getsockname(int(fd), reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
            portOf(local) != request.local_port ||
            getpeername(int(fd), reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 ||
            portOf(peer) != request.remote_port) {
            continue;
        }
        found = int(fd);
        break;
    }
    closedir(fds);
    return found;
}

}  // namespace testserver
