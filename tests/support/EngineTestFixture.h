#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/Geometry.h"

namespace engine {
class Scene;
}

// The fixture stack of the tests, each layer on the one before:
//   EngineTestFixture  engine singletons reset, virtual clock, frames, touches
//   UiTest             + input method, placeholder pictures, no network
//   StoresTest         + asset and writable folders of its own, files, databases
//   ServerTest         + player state, login state, scene registry, server
//                        client, protected storage in memory, flush()
// A feature's fixture derives from the layer it needs and adds only its own
// assets and helpers.
namespace testsupport {

// Puts the engine's singletons back to a known state: runs what is left in
// the MainThreadQueue, resets the Director (scene, scheduler, actions,
// delegates, observers, pool), the virtual Clock, and a 960x640 frame with
// the 960x640 design resolution.
void resetEngine();

// One frame of 1/60 s.
void frame();

// Frames until `done` holds or the real-time limit passes (network replies
// come from the HTTP client's worker thread).
template <class Done>
bool runUntil(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        frame();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Test base that resets the engine before and after each test.
class EngineTestFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs an empty scene and returns it.
    engine::Scene* runEmptyScene();
    // Frames of dt seconds.
    void runFrames(int count, double dt = 1.0 / 60.0);
    static void frame() { testsupport::frame(); }
    // Frames of 1/60 s for about this long.
    static void run(double seconds);
    template <class Done>
    static bool runUntil(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        return testsupport::runUntil(done, limit);
    }

    // Touches at design points (y up) through the director, as the platform
    // would send them.
    static void touchDown(int id, const engine::Point& at);
    static void touchMove(int id, const engine::Point& at);
    static void touchUp(int id, const engine::Point& at);
    // Phase "began", "moved" or anything else for the end.
    static void touch(const char* phase, const engine::Point& at, int id = 0);
    static void tap(const engine::Point& at);
    // The director's own tap.
    static void tapAt(const engine::Point& at);
    static void tapAt(float x, float y) { tapAt(engine::Point(x, y)); }
};

}  // namespace testsupport
