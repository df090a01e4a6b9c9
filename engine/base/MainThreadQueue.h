#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread from any thread (network completions, the
// platform's entry points). The director drains it once per frame, also
// while paused.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    static MainThreadQueue* getInstance();

    void post(Task task);
    // Runs the tasks posted before this call, in posting order; tasks posted
    // while running wait for the next drain.
    void drain();
    size_t pending() const;

private:
    MainThreadQueue() = default;
    mutable std::mutex m_mutex;
    std::vector<Task> m_tasks;
};

}  // namespace engine
