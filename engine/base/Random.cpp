/*
 * Draws numbers from one shared generator, whose fixed first seed repeats the same sequence each
 * run unless seed() is called.
 */
#include "engine/base/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& generator() {
    static std::mt19937 g(1u);
    return g;
}

}  // namespace

void Random::seed(uint32_t s) { generator().seed(s); }

long Random::next() { return static_cast<long>(generator()() & 0x7fffffffu); }

// Dividing by 2^31 keeps the largest draw, 2^31 - 1, below 1.
double Random::nextDouble() { return static_cast<double>(next()) / (static_cast<double>(kMax) + 1.0); }

}  // namespace engine
