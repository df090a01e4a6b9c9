#pragma once

namespace engine {

// Points-to-pixels factor shared by textures and the director (1.0 for the
// full-size art, 0.5 for the half-scale art).
class ContentScale {
public:
    static float get();
    static void set(float scale);
};

}  // namespace engine
