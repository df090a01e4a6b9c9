#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style log line through the engine's log sink.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Log {
public:
    using Sink = std::function<void(const std::string& line)>;

    // Replaces the sink (standard error by default); an empty sink restores it.
    static void setSink(Sink sink);
    static void write(const std::string& line);
};

}  // namespace engine
