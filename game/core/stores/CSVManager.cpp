/*
 * Opens comma-separated files through one shared manager; each call gives the caller its own
 * reader.
 */
#include "game/core/stores/CSVManager.h"

CSVManager* CSVManager::getInstance() {
    static CSVManager manager;
    return &manager;
}

std::unique_ptr<CSVParse> CSVManager::openCSV(const std::string& path) {
    auto parse = std::make_unique<CSVParse>(",");
    parse->openFile(path);
    return parse;
}
