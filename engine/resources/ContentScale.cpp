/*
 * Holds one scale factor for the whole program; zero, negative and NaN values are ignored.
 */
#include "engine/resources/ContentScale.h"

namespace engine {
namespace {
float g_contentScale = 1.0f;
}

float ContentScale::get() { return g_contentScale; }

void ContentScale::set(float scale) {
    if (scale > 0.0f) g_contentScale = scale;
}

}  // namespace engine
