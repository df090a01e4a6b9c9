#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace testsupport {

// Transport that answers from a script instead of a socket. The script is
// shared so a test can still read and extend it after handing the transport
// to the client.
class ScriptedTransport : public engine::HttpTransport {
public:
    struct Reply {
        bool completed = true;
        long status = 200;
        std::string body;
        std::string error;
        // Blocks the worker until the client cancels the transfer.
        bool holdUntilCancelled = false;
    };

    struct Script {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<Reply> replies;
        std::vector<Transfer> seen;
        int interrupts = 0;
        bool holding = false;

        void push(Reply reply);
        size_t seenCount();
    };

    explicit ScriptedTransport(std::shared_ptr<Script> script) : m_script(std::move(script)) {}

    void perform(const Transfer& transfer, Outcome& outcome, const std::atomic<bool>& cancelled) override;
    void interrupt() override;

private:
    std::shared_ptr<Script> m_script;
};

}  // namespace testsupport
