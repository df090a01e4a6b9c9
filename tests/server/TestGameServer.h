#pragma once

#include "tests/server/RecordedRequest.h"
#include "tests/server/Scenario.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace testserver {

// A game server on 127.0.0.1 for tests and for running the host against.
// Every GET is recorded and answered from the scenario; "/__quit" is not
// recorded, answers "bye" and raises the quit flag that the executable waits
// for. Connections are closed after each reply (no keep-alive), so stop()
// returns quickly; replies still waiting out a delay, a drip or forever are
// dropped unanswered.
// start() and stop() belong to the owner's thread; the scenario and record
// methods may be called from any thread while the server runs.
class TestGameServer {
public:
    TestGameServer();
    explicit TestGameServer(Scenario scenario);
    ~TestGameServer();
    TestGameServer(const TestGameServer&) = delete;
    TestGameServer& operator=(const TestGameServer&) = delete;

    // Listens on 127.0.0.1 (port 0: a free port) on a thread of its own.
    // Returns the port, or -1 when it cannot listen or already runs.
    int start(int port = 0);
    void stop();
    bool isRunning() const;
    // The port while running, 0 otherwise.
    int port() const { return m_port; }
    // "http://127.0.0.1:PORT", no trailing slash.
    std::string baseUrl() const;

    // The scenario can change while the server runs.
    void setScenario(Scenario scenario);
    void addRule(Scenario::Rule rule);
    void addRuleFirst(Scenario::Rule rule);
    bool addRules(const std::string& jsonText, std::string* error = nullptr);
    void setDefaultReply(ScenarioReply reply);

    std::vector<RecordedRequest> requests() const;
    size_t requestCount() const;
    void clearRequests();
    // Waits until at least `count` requests have been recorded.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;

    bool quitRequested() const { return m_quit; }

private:
    void handle(const httplib::Request& request, httplib::Response& response);
    // True when the server began to stop within the time.
    bool waitUnlessStopping(std::chrono::milliseconds time) const;
    static void dropConnection(const httplib::Request& request);
    // The socket of the request's connection, or -1.
    static int connectionSocket(const httplib::Request& request);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    Scenario m_scenario;
    std::vector<RecordedRequest> m_requests;
    bool m_stopping = false;

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_listenEnded{false};
    std::atomic<bool> m_quit{false};
    std::atomic<int> m_port{0};
};

}  // namespace testserver
