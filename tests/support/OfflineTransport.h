#pragma once

#include "engine/net/HttpTransport.h"

namespace testsupport {

// Transport that fails every request at once, so screens a test opens send
// nothing outside the test.
class OfflineTransport : public engine::HttpTransport {
public:
    void perform(const Transfer&, Outcome& outcome, const std::atomic<bool>&) override {
        outcome.completed = false;
        outcome.error = "offline";
    }
};

}  // namespace testsupport
