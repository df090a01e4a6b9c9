#pragma once

#include "engine/net/HttpTransport.h"

typedef void CURLM;

namespace engine {

// The real transport: libcurl, plain HTTP and HTTPS only, redirects not
// followed, certificates checked.
class CurlTransport : public HttpTransport {
public:
    CurlTransport();
    ~CurlTransport() override;

    void perform(const Transfer& transfer, Outcome& outcome, const std::atomic<bool>& cancelled) override;
    void interrupt() override;

private:
    CURLM* m_multi = nullptr;
};

}  // namespace engine
