#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/support/OfflineTransport.h"
#include "tests/support/UiTest.h"

namespace uitest {

// The stack's UI layer with a running scene on a 960x640 window (useFrame
// for another window).
class UiFixture : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        runScene();
    }
};

}  // namespace uitest
