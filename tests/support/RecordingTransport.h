/*
 * Stands in for the network: a request takes the next scripted reply and leaves its URL and tag
 * behind for the test to check. Script and record live in a State held by shared pointer, so a
 * test keeps its handle while the client owns the transport. One mutex guards them, as transfers
 * and the test may touch them from different threads.
 */
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace testsupport {

// Transport that records every URL and answers from a queue (404 with an
// empty body once the queue is empty).
class RecordingTransport : public engine::HttpTransport {
public:
    // URLs with this prefix are answered at once and not recorded.
    static constexpr const char* kSentinel = "sentinel:";

    struct Reply {
        bool completed = true;
        long status = 200;
        std::string body;
    };
    struct State {
        std::mutex mutex;
        std::vector<std::string> urls;
        std::vector<std::string> tags;
        std::deque<Reply> replies;

        void push(const std::string& body, long status = 200) {
            std::lock_guard<std::mutex> lock(mutex);
            replies.push_back(Reply{true, status, body});
        }
        // Returns a copy, so the caller can read it after the lock is released.
        std::vector<std::string> seen() {
            std::lock_guard<std::mutex> lock(mutex);
            return urls;
        }
        std::vector<std::string> seenTags() {
            std::lock_guard<std::mutex> lock(mutex);
            return tags;
        }
        // Forgets only the record; replies still queued stay and answer later requests.
        void clear() {
            std::lock_guard<std::mutex> lock(mutex);
            urls.clear();
            tags.clear();
        }
    };

    explicit RecordingTransport(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    void perform(const Transfer& transfer, Outcome& outcome, const std::atomic<bool>&) override {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Returning here leaves the queued replies to other requests.
        if (transfer.url.rfind(kSentinel, 0) == 0) {
            outcome.completed = true;
            outcome.statusCode = 200;
            return;
        }
        m_state->urls.push_back(transfer.url);
        m_state->tags.push_back(transfer.tag);
        Reply reply{true, 404, ""};
        if (!m_state->replies.empty()) {
            reply = m_state->replies.front();
            m_state->replies.pop_front();
        }
        outcome.completed = reply.completed;
        outcome.statusCode = reply.status;
        outcome.body.assign(reply.body.begin(), reply.body.end());
    }

private:
    std::shared_ptr<State> m_state;
};

}  // namespace testsupport
