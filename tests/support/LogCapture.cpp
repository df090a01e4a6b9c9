/*
 * Routes engine log lines into a list through a sink set on construction and replaced with null on
 * destruction, for substring searches.
 */
#include "tests/support/LogCapture.h"

#include "engine/base/Log.h"

namespace testsupport {

LogCapture::LogCapture() {
    engine::Log::setSink([this](const std::string& line) { m_lines.push_back(line); });
}

LogCapture::~LogCapture() { engine::Log::setSink(nullptr); }

bool LogCapture::contains(const std::string& text) const {
    for (const std::string& line : m_lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace testsupport
