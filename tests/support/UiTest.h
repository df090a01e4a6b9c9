#pragma once

#include "tests/support/EngineTestFixture.h"

namespace testsupport {

// Engine reset plus the input method reset, empty picture caches with
// missing pictures as placeholders (no art ships with the tests), and an
// HTTP client that fails every request at once, so screens that send
// requests keep them in the process. runScene() puts a running scene up for
// the fixtures that want one.
class UiTest : public EngineTestFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Placeholders of this size from now on (64x64 at the start).
    static void setPlaceholderSize(int width, int height);
    // Runs an empty scene, one frame, and keeps it in m_scene.
    engine::Scene* runScene();
    // Starts over on a window of this many pixels with an empty scene.
    void useFrame(float width, float height);
    // The running scene.
    static engine::Scene* scene();

    engine::Scene* m_scene = nullptr;
};

}  // namespace testsupport
