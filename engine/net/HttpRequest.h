#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;
class HttpResponse;
class HttpClient;

// Reply handler on an engine object. The sender is always null.
using SEL_HttpResponse = void (Ref::*)(Node* sender, HttpResponse* response);
#define httpresponse_selector(_SELECTOR) static_cast<engine::SEL_HttpResponse>(&_SELECTOR)

// One request for HttpClient. Set it up on the main thread before sending;
// the client copies what it needs when it is sent, so later changes have no
// effect on a transfer under way.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };
    using Callback = std::function<void(HttpResponse* response)>;

    HttpRequest() = default;
    ~HttpRequest() override;

    void setRequestType(Type type) { m_type = type; }
    Type getRequestType() const { return m_type; }

    void setUrl(const std::string& url) { m_url = url; }
    const char* getUrl() const { return m_url.c_str(); }

    void setTag(const std::string& tag) { m_tag = tag; }
    const char* getTag() const { return m_tag.c_str(); }

    // Body of a POST.
    void setRequestData(const char* data, size_t length);
    const std::vector<char>& getRequestData() const { return m_data; }

    // Extra header lines ("Name: value").
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }

    // The target is retained until the response has been delivered to it
    // (or until the request dies unsent). A null target or selector clears it.
    void setResponseCallback(Ref* target, SEL_HttpResponse selector);
    Ref* getTarget() const { return m_target; }
    SEL_HttpResponse getSelector() const { return m_selector; }

    // Called after the selector, if both are set.
    void setResponseCallback(Callback callback) { m_callback = std::move(callback); }
    const Callback& getCallback() const { return m_callback; }

private:
    friend class HttpClient;
    void deliver(HttpResponse* response);
    void releaseTarget();

    Type m_type = Type::GET;
    std::string m_url;
    std::string m_tag;
    std::vector<char> m_data;
    std::vector<std::string> m_headers;
    Ref* m_target = nullptr;
    SEL_HttpResponse m_selector = nullptr;
    Callback m_callback;
    bool m_sent = false;
};

}  // namespace engine
