#pragma once

#include <chrono>
#include <map>
#include <string>

namespace testserver {

// Request arguments as decoded from the query, in arrival order per name.
using QueryArgs = std::multimap<std::string, std::string>;

// One request as the loopback server received it.
struct RecordedRequest {
    std::string method;
    std::string path;    // decoded, without the query
    std::string query;   // the query text as sent, without "?"
    std::string target;  // path and query as sent
    QueryArgs args;      // decoded arguments
    std::chrono::steady_clock::time_point received;

    bool has(const std::string& name) const;
    // The first value of the argument, empty when absent.
    std::string arg(const std::string& name) const;
};

}  // namespace testserver
