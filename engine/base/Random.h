#pragma once

#include <cstdint>

namespace engine {

// The game's one source of random numbers, standing in for libc random().
class Random {
public:
    static constexpr long kMax = 0x7fffffffL;

    static void seed(uint32_t seed);
    // Uniform in [0, kMax], like random().
    static long next();
    // Uniform in [0, 1).
    static double nextDouble();
};

}  // namespace engine
