#pragma once

#include <gtest/gtest.h>

namespace engine {
class Scene;
}

namespace testsupport {

// Puts the engine's singletons back to a known state: runs what is left in
// the MainThreadQueue, resets the Director (scene, scheduler, actions,
// delegates, observers, pool), the virtual Clock, and a 960x640 frame with
// the 960x640 design resolution.
void resetEngine();

// Test base that resets the engine before and after each test.
class EngineTestFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs an empty scene and returns it.
    engine::Scene* runEmptyScene();
    // Frames of dt seconds.
    void runFrames(int count, double dt = 1.0 / 60.0);
};

}  // namespace testsupport
