#pragma once

#include "engine/base/Geometry.h"
#include "tests/support/UiTest.h"

namespace uitest {

// The stack's UI layer with placeholders of 100x50, so that widgets can be
// built from any file name and their sizes told apart; no running scene.
class UiTestFixture : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        setPlaceholderSize(100, 50);
    }
};

}  // namespace uitest
