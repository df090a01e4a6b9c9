#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {

// Carries out one transfer for HttpClient on its worker thread. Swap in a
// scripted one to run the client without sockets.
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

    virtual ~HttpTransport() = default;

    // Runs the transfer to its end. Should give up soon after `cancelled`
    // becomes true.
    virtual void perform(const Transfer& transfer, Outcome& outcome, const std::atomic<bool>& cancelled) = 0;

    // Called from another thread once `cancelled` is set, to cut a blocking
    // wait short.
    virtual void interrupt() {}
};

}  // namespace engine
