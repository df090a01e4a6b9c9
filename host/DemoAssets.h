#pragma once

#include <string>

// Writes a demo asset folder for the host: the databases with the tables and
// columns the game reads, the guide script, and no pictures (the host draws
// placeholders for the art that does not ship).
class DemoAssets {
public:
    static bool write(const std::string& folder, std::string& error);
};
