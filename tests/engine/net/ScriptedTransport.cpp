/*
 * Answers a transfer with the next reply the test has queued, or with an empty completed 200 once
 * the queue is dry, one mutex guarding the script that test and client share.
 */
#include "tests/engine/net/ScriptedTransport.h"

#include <chrono>

namespace testsupport {

void ScriptedTransport::Script::push(Reply reply) {
    std::lock_guard<std::mutex> lock(mutex);
    replies.push_back(std::move(reply));
}

size_t ScriptedTransport::Script::seenCount() {
    std::lock_guard<std::mutex> lock(mutex);
    return seen.size();
}

void ScriptedTransport::perform(const Transfer& transfer, Outcome& outcome, const std::atomic<bool>& cancelled) {
    std::unique_lock<std::mutex> lock(m_script->mutex);
    m_script->seen.push_back(transfer);
    Reply reply;
    if (!m_script->replies.empty()) {
        reply = std::move(m_script->replies.front());
        m_script->replies.pop_front();
    }
    if (reply.holdUntilCancelled) {
        // wait_for gives up the mutex while it sleeps, so push, seenCount and interrupt can still
        // get in. The 20 ms limit makes the loop reread the flag even if no notify arrives.
        m_script->holding = true;
        m_script->changed.notify_all();
        while (!cancelled.load()) m_script->changed.wait_for(lock, std::chrono::milliseconds(20));
        m_script->holding = false;
        outcome.completed = false;
        outcome.error = "cancelled";
        return;
    }
    outcome.completed = reply.completed;
    outcome.statusCode = reply.status;
    outcome.body.assign(reply.body.begin(), reply.body.end());
    outcome.error = reply.error;
}

void ScriptedTransport::interrupt() {
    std::lock_guard<std::mutex> lock(m_script->mutex);
    ++m_script->interrupts;
    m_script->changed.notify_all();
}

}  // namespace testsupport
