/*
 * One-at-a-time default for transports that only supply perform(): start() queues a copy of the
 * transfer, and a run() call takes the oldest one to its end, so results come out in start order.
 */
#include "engine/net/HttpTransport.h"

namespace engine {

void HttpTransport::start(uint64_t id, const Transfer& transfer) { m_started.emplace_back(id, transfer); }

void HttpTransport::run(int, const std::atomic<bool>& cancelled, std::vector<Finished>& finished) {
    if (m_started.empty()) return;
    std::pair<uint64_t, Transfer> next = std::move(m_started.front());
    m_started.pop_front();
    Finished done;
    done.id = next.first;
    // A transfer still queued at cancellation is not performed but still yields a Finished entry,
    // so its id gets reported.
    if (cancelled.load()) {
        done.outcome.error = "transfer cancelled";
    } else {
        perform(next.second, done.outcome, cancelled);
    }
    finished.push_back(std::move(done));
}

}  // namespace engine
