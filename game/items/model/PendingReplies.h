#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "game/core/server/HttpPost.h"

// What a screen chose when it sent a request, kept until its reply comes
// back, so that the reply is applied to that choice and not to whatever is
// selected when it arrives. Keyed by the request's URL; equal URLs are
// answered in the order they were sent.
template <class Context>
class PendingReplies {
public:
    // Sends the path with HttpPost and remembers the context when it went out.
    bool send(const std::string& path, engine::Ref* target, engine::SEL_HttpResponse selector, const char* tag,
              Context context) {
        if (path.empty()) return false;
        if (!HttpPost::getInstance()->send(path.c_str(), target, selector, tag)) return false;
        m_pending[HttpPost::getBaseUrl() + path].push_back(std::move(context));
        return true;
    }

    // The context of the request that this response answers; false when none
    // was remembered for it.
    bool take(engine::HttpResponse* response, Context& out) {
        if (!response || !response->getHttpRequest()) return false;
        auto found = m_pending.find(response->getHttpRequest()->getUrl());
        if (found == m_pending.end() || found->second.empty()) return false;
        out = std::move(found->second.front());
        found->second.pop_front();
        if (found->second.empty()) m_pending.erase(found);
        return true;
    }

    bool empty() const { return m_pending.empty(); }
    void clear() { m_pending.clear(); }

private:
    std::map<std::string, std::deque<Context>> m_pending;
};
