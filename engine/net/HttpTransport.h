#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {

// Carries out transfers for HttpClient on its worker thread. Swap in a
// scripted one to run the client without sockets.
//
// A transport either runs one transfer at a time (override perform() only) or
// several at once (override start(), run() and maxConcurrent() as well). The
// worker calls start(), run() and perform() from its thread alone; interrupt()
// may come from any thread.
class HttpTransport {
public:
    // Plain copy of a request, taken on the main thread when it is sent.
    struct Transfer {
        HttpRequest::Type method = HttpRequest::Type::GET;
        std::string url;
        std::string tag;
        std::vector<std::string> headers;
        std::vector<char> body;
        long connectTimeoutMs = 0;
        long readTimeoutMs = 0;
        // The transport may stop reading once more than this many bytes came
        // in; the client cuts the body and fails the response.
        size_t maxBodySize = 0;
    };

    struct Outcome {
        // False when no complete HTTP reply was received; then error says why.
        bool completed = false;
        long statusCode = 0;
        std::vector<char> body;
        std::string error;
    };

    // A transfer that ended, by the id it was started under.
    struct Finished {
        uint64_t id = 0;
        Outcome outcome;
    };

    virtual ~HttpTransport() = default;

    // Runs the transfer to its end. Should give up soon after `cancelled`
    // becomes true.
    virtual void perform(const Transfer& transfer, Outcome& outcome, const std::atomic<bool>& cancelled) = 0;

    // Called from another thread to cut a blocking wait short: once
    // `cancelled` is set, and when new work is waiting.
    virtual void interrupt() {}

    // How many started transfers the transport carries at once.
    virtual size_t maxConcurrent() const { return 1; }

    // Takes a transfer on; it ends in a later run().
    virtual void start(uint64_t id, const Transfer& transfer);

    // Moves the started transfers on, waiting at most waitMs for something to
    // happen, and appends those that ended to `finished`. Once `cancelled`
    // is set every started transfer ends soon, failed.
    virtual void run(int waitMs, const std::atomic<bool>& cancelled, std::vector<Finished>& finished);

private:
    std::deque<std::pair<uint64_t, Transfer>> m_started;
};

}  // namespace engine
