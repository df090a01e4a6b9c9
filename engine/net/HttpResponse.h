#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpRequest;

// What came back for one HttpRequest; made on the main thread just before
// delivery. The body is kept as received (no terminating NUL).
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return m_request; }
    // Tag of the request; empty without a request.
    const char* getTag() const;

    // True only for a completed transfer with a 2xx status and a body within
    // the client's cap.
    bool isSucceed() const { return m_succeed; }
    void setSucceed(bool succeed) { m_succeed = succeed; }

    // HTTP status, 0 when none was received.
    long getResponseCode() const { return m_responseCode; }
    void setResponseCode(long code) { m_responseCode = code; }

    // Mutable so handlers can split the text in place.
    std::vector<char>* getResponseData() { return &m_data; }
    const std::vector<char>& getResponseData() const { return m_data; }
    size_t getResponseDataLength() const { return m_data.size(); }
    std::string getResponseDataString() const { return std::string(m_data.begin(), m_data.end()); }
    void setResponseData(std::vector<char> data) { m_data = std::move(data); }
    void setResponseData(const std::string& data) { m_data.assign(data.begin(), data.end()); }

    // Why the request failed; empty on success.
    const char* getErrorBuffer() const { return m_error.c_str(); }
    void setErrorBuffer(const std::string& error) { m_error = error; }

private:
    HttpRequest* m_request;
    bool m_succeed = false;
    long m_responseCode = 0;
    std::vector<char> m_data;
    std::string m_error;
};

}  // namespace engine
