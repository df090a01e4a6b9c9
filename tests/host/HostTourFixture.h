// Shared set-up of the host tours: the demo assets in a fresh folder, the
// loopback server on the demo scenario, and the host runner started on the
// castle of the demo's level-5 lord.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/server/ScopedTestGameServer.h"

class HostTourTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The castle of the demo's level-5 lord (m_userSn), then the script; the runner's output.
    std::string play(const std::string& text);

    // Whether the game asked the server for this target.
    bool asked(const std::string& target);
    // The scenes the runner printed, in order, without their "scene: " mark.
    static std::vector<std::string> scenes(const std::string& out);
    // The text between two marks of the output.
    static std::string between(const std::string& out, const std::string& from, const std::string& to);

    testserver::ScopedTestGameServer server{testserver::ScopedTestGameServer::fixture("demo.json")};
    std::string m_root;
    std::string m_userSn = "20005";

private:
    std::string m_savedRoot;
    std::vector<std::string> m_savedSearchPaths;
};
