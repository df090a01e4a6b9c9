/*
 * Ties a TestGameServer to a C++ scope: the constructor starts it and the destructor stops it. The
 * static loaders turn a file or a JSON text into the scenario to pass in, and report problems as
 * test failures instead of returning them.
 */
#include "tests/server/ScopedTestGameServer.h"

#include <gtest/gtest.h>

#include <utility>

namespace testserver {

ScopedTestGameServer::ScopedTestGameServer() : ScopedTestGameServer(Scenario()) {}

ScopedTestGameServer::ScopedTestGameServer(Scenario scenario) : m_server(std::move(scenario)) {
    // ADD_FAILURE is used because the ASSERT macros return from the function, which a constructor
    // does not allow. The test therefore carries on, with port() at 0.
    if (m_server.start() <= 0) {
        ADD_FAILURE() << "the loopback game server did not start";
    }
}

ScopedTestGameServer::~ScopedTestGameServer() { m_server.stop(); }

Scenario ScopedTestGameServer::fixture(const std::string& name) {
    Scenario scenario;
    std::string error;
    if (!Scenario::loadFile(std::string(AT_FIXTURES_DIR) + "/scenarios/" + name, scenario, &error)) {
        ADD_FAILURE() << error;
    }
    return scenario;
}

Scenario ScopedTestGameServer::fromJson(const std::string& text) {
    Scenario scenario;
    std::string error;
    if (!Scenario::parse(text, scenario, &error)) {
        ADD_FAILURE() << error;
    }
    return scenario;
}

}  // namespace testserver
