#pragma once

#include <ostream>

struct HostOptions;

// Starts the game library in the host: protected storage in the writable
// folder, placeholder pictures for the art that does not ship, the server
// address, then the application's launch.
class HostGame {
public:
    static bool start(const HostOptions& options, std::ostream& out);
    // The player state a login fills.
    static void printPlayerState(std::ostream& out);
};
