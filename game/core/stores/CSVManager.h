#pragma once

#include <memory>
#include <string>

#include "game/core/stores/CSVParse.h"

// Hands out readers for comma-separated files.
class CSVManager {
public:
    static CSVManager* getInstance();

    // A new reader with the separator "," that has read the file at path
    // (no rows when it could not be read).
    std::unique_ptr<CSVParse> openCSV(const std::string& path);

private:
    CSVManager() = default;
};
