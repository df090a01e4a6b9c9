#pragma once

#include <string>

// Writes a demo asset folder for the host: the databases with the tables and
// columns the game reads, the guide script, the map, stage file and sprite
// sheets of the first battle, and no other pictures (the host draws
// placeholders for the art that does not ship).
class DemoAssets {
public:
    static bool write(const std::string& folder, std::string& error);
};
