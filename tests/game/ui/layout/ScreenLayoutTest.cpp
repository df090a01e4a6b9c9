/*
 * Checks how the layout helpers tell small screens apart and place design coordinates. One test
 * compares the window in pixels with the frame, including the halving each of them triggers; the
 * other converts points of the 960x640 design. Both set up the director first, because the
 * helpers' answers follow its current sizes.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "game/ui/layout/ScreenLayout.h"
#include "tests/game/ui/UiFixture.h"

using engine::Point;

namespace {

class ScreenLayoutTest : public uitest::UiFixture {
protected:
    // A frame set up as the application does it: the half-size art (content
    // scale 0.5) at 320 pixels and below.
    void useAppFrame(float width, float height) {
        useFrame(width, height);
        engine::Director* director = engine::Director::getInstance();
        // The window stays 960x640 points for any frame, so its size in pixels depends on the
        // content scale alone: 640 * 0.5 = 320 high for small frames, else 640.
        director->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ExactFit);
        director->setContentScaleFactor(height > 320.0f ? 1.0f : 0.5f);
    }
};

TEST_F(ScreenLayoutTest, WindowInPixelsAndFrameAreTwoTests) {
    struct Case {
        float width, height;
        bool smallWindowInPixels, smallFrame;
    };
    // Below 320 the window in pixels is still 320 high, the frame is not.
    for (const Case& c : {Case{480, 320, true, true}, Case{481, 321, false, false}, Case{960, 640, false, false},
                          Case{360, 240, true, false}}) {
        SCOPED_TRACE(c.height);
        useAppFrame(c.width, c.height);
        EXPECT_EQ(ScreenLayout::isSmallWindowInPixels(), c.smallWindowInPixels);
        EXPECT_EQ(ScreenLayout::isSmallFrame(), c.smallFrame);

        engine::Node* byPixels = engine::Node::create();
        engine::Node* byFrame = engine::Node::create();
        byPixels->setScale(2.0f);
        byFrame->setScale(2.0f);
        // Null entries are skipped. Starting at scale 2 shows that the helper multiplies by a
        // half: 2 becomes 1, not 0.5.
        ScreenLayout::halveOnSmallWindowInPixels({byPixels, nullptr});
        ScreenLayout::halveOnSmallFrame({nullptr, byFrame});
        EXPECT_FLOAT_EQ(byPixels->getScale(), c.smallWindowInPixels ? 1.0f : 2.0f);
        EXPECT_FLOAT_EQ(byFrame->getScale(), c.smallFrame ? 1.0f : 2.0f);
    }
}

TEST_F(ScreenLayoutTest, DesignPointsFollowTheWindowInPoints) {
    engine::Director* director = engine::Director::getInstance();
    for (float frameHeight : {320.0f, 640.0f}) {
        SCOPED_TRACE(frameHeight);
        useAppFrame(frameHeight * 1.5f, frameHeight);
        EXPECT_EQ(ScreenLayout::designPoint(480, 300), Point(480, 300));
        EXPECT_EQ(ScreenLayout::designPoint(0, 640), Point(0, 640));
        EXPECT_EQ(ScreenLayout::windowMiddle(), Point(480, 320));
    }
    // A window of other points scales the design numbers with it.
    director->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::ExactFit);
    // Each axis scales by window over design: 480 * 480 / 960 = 240 and 300 * 320 / 640 = 150.
    EXPECT_EQ(ScreenLayout::designPoint(480, 300), Point(240, 150));
    EXPECT_EQ(ScreenLayout::designPoint(960, 640), Point(480, 320));
    EXPECT_EQ(ScreenLayout::windowMiddle(), Point(240, 160));
}

}  // namespace
