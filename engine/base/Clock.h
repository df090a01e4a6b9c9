#pragma once

#include <cstdint>

namespace engine {

// The one clock every timer reads. Virtual by default: it moves only when
// advanced (by the director each frame, or by a test). The host switches it
// to real time.
class Clock {
public:
    enum class Mode { Virtual, Real };

    static void setMode(Mode mode);
    static Mode getMode();

    // Moves virtual time forward; ignored in real mode.
    static void advance(double seconds);
    // Seconds since the clock was reset.
    static double now();
    // Time of day in milliseconds since the epoch.
    static int64_t timeOfDayMillis();
    // Back to zero elapsed time, with the given time of day at zero.
    static void reset(int64_t epochMillis = kDefaultEpochMillis);

    static constexpr int64_t kDefaultEpochMillis = 1700000000000LL;
};

}  // namespace engine
