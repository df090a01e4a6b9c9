#pragma once

#include "tests/server/Scenario.h"
#include "tests/server/TestGameServer.h"

#include <string>

namespace testserver {

// A loopback game server that lives as long as a test or fixture: started on a
// free port when constructed, stopped when destroyed. Failures to load a
// scenario or to start are reported as GoogleTest failures.
//
//   testserver::ScopedTestGameServer server(testserver::ScopedTestGameServer::fixture("title.json"));
//   ... point the game at server.baseUrl() ...
//   ASSERT_TRUE(server->waitForRequests(1, std::chrono::seconds(5)));
class ScopedTestGameServer {
public:
    ScopedTestGameServer();
    explicit ScopedTestGameServer(Scenario scenario);
    ~ScopedTestGameServer();
    ScopedTestGameServer(const ScopedTestGameServer&) = delete;
    ScopedTestGameServer& operator=(const ScopedTestGameServer&) = delete;

    // A scenario file of tests/fixtures/scenarios.
    static Scenario fixture(const std::string& name);
    // A scenario given as JSON text.
    static Scenario fromJson(const std::string& text);

    TestGameServer& server() { return m_server; }
    TestGameServer* operator->() { return &m_server; }
    int port() const { return m_server.port(); }
    std::string baseUrl() const { return m_server.baseUrl(); }

private:
    TestGameServer m_server;
};

}  // namespace testserver
