/*
 * Gives elapsed seconds and time of day from a manually advanced counter or from the system
 * clocks, depending on the mode. All calls share one state object built on first use.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {

struct ClockState {
    Clock::Mode mode = Clock::Mode::Virtual;
    double virtualSeconds = 0.0;
    int64_t epochMillis = Clock::kDefaultEpochMillis;
    std::chrono::steady_clock::time_point realStart = std::chrono::steady_clock::now();
};

ClockState& state() {
    static ClockState s;
    return s;
}

}  // namespace

void Clock::setMode(Mode mode) {
    // The virtual count is kept and carries on when that mode returns, while real elapsed time
    // restarts at zero.
    state().mode = mode;
    state().realStart = std::chrono::steady_clock::now();
}

Clock::Mode Clock::getMode() { return state().mode; }

void Clock::advance(double seconds) {
    // Negative and NaN steps are ignored, so advance cannot move time back.
    if (state().mode == Mode::Virtual && seconds > 0.0) {
        state().virtualSeconds += seconds;
    }
}

double Clock::now() {
    if (state().mode == Mode::Virtual) return state().virtualSeconds;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - state().realStart).count();
}

int64_t Clock::timeOfDayMillis() {
    if (state().mode == Mode::Virtual) {
        // The small addition stops rounding error from losing a millisecond: a product of
        // 15.9999999999 gives 16, not 15.
        return state().epochMillis + static_cast<int64_t>(std::floor(state().virtualSeconds * 1000.0 + 1e-6));
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Clock::reset(int64_t epochMillis) {
    state().virtualSeconds = 0.0;
    state().epochMillis = epochMillis;
    state().realStart = std::chrono::steady_clock::now();
}

}  // namespace engine
