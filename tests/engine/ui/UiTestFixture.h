#pragma once

#include "engine/base/Geometry.h"
#include "tests/support/EngineTestFixture.h"

namespace uitest {

// Engine reset plus the input method, and missing pictures as placeholders
// of a known size, so that widgets can be built from any file name.
class UiTestFixture : public testsupport::EngineTestFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Touches at design points (y up) through the director, as the platform
    // would send them.
    static void touchDown(int id, const engine::Point& at);
    static void touchMove(int id, const engine::Point& at);
    static void touchUp(int id, const engine::Point& at);
    static void tap(const engine::Point& at);
};

}  // namespace uitest
