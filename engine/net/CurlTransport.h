#pragma once

#include <map>
#include <memory>

#include "engine/net/HttpTransport.h"

typedef void CURLM;
typedef void CURL;

namespace engine {

// The real transport: libcurl's multi interface, several transfers at once
// on the caller's thread, plain HTTP and HTTPS only, redirects not followed,
// certificates checked. A reply whose Content-Length is malformed or given
// twice with different values fails.
class CurlTransport : public HttpTransport {
public:
    CurlTransport();
    ~CurlTransport() override;

    // One transfer alone, on a multi handle of its own.
    void perform(const Transfer& transfer, Outcome& outcome, const std::atomic<bool>& cancelled) override;
    void interrupt() override;

    size_t maxConcurrent() const override { return 64; }
    void start(uint64_t id, const Transfer& transfer) override;
    void run(int waitMs, const std::atomic<bool>& cancelled, std::vector<Finished>& finished) override;

private:
    struct Active;

    void finish(CURL* easy, int code, bool cancelled, std::vector<Finished>& finished);

    CURLM* m_multi = nullptr;
    std::map<CURL*, std::unique_ptr<Active>> m_active;
    // Transfers that libcurl refused; run() reports them.
    std::vector<std::unique_ptr<Active>> m_failedToStart;
};

}  // namespace engine
