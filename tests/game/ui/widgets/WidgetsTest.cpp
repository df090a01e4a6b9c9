/*
 * Drives the small widgets through a live scene: pulsing and pressed buttons, buttons whose pulses
 * alternate, the turning loading picture and the loading cover. Buttons hang in a menu on the
 * fixture's scene and report presses to a counter, while run and frame move time on so that scales
 * and rotations can be sampled. The loading animation is a single shared instance, and the
 * direction in which menu buttons pulse is shared between them, so those tests avoid assuming a
 * fresh start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "game/ui/dialogs/CLoadingMenu.h"
#include "game/ui/widgets/CDDButtonMenu.h"
#include "game/ui/widgets/DDloadingAnim.h"
#include "game/ui/widgets/GUIButton.h"
#include "game/ui/widgets/GUISprite.h"
#include "tests/game/ui/UiFixture.h"
#include "tests/support/LogCapture.h"

using engine::Director;
using engine::Point;

namespace {

class Counter : public engine::Ref {
public:
    void press(engine::Ref*) { ++presses; }
    int presses = 0;
};

class WidgetsTest : public uitest::UiFixture {
protected:
    // A tip-style button at (200, 200) in a menu on the scene.
    GUIButton* addButton(const char* selectedFile = "Tips_click.png") {
        GUIButton* button = GUIButton::create("Tips.png", selectedFile, &m_counter, menu_selector(Counter::press));
        // ASSERT_NE can't be used in a function that returns a value, so this records the failure
        // and the next line leaves; callers assert on the result again.
        EXPECT_NE(button, nullptr);
        if (!button) return nullptr;
        button->setPosition(Point(200, 200));
        engine::Menu* menu = engine::Menu::create();
        menu->addChild(button);
        scene()->addChild(menu, 3);
        return button;
    }

    // Buttons get the address of this counter, so it belongs to the fixture and outlives the body
    // of each test.
    Counter m_counter;
};

TEST_F(WidgetsTest, PulseStartsOnceAndCanStartAgainAfterStop) {
    GUIButton* button = addButton();
    ASSERT_NE(button, nullptr);

    button->keepBigger();
    // The second call must not stack another action on the first, or the two would fight over the
    // scale.
    button->keepBigger();
    EXPECT_EQ(button->numberOfRunningActions(), 1u);
    frame();
    run(0.8);
    // The pulse peaks at 1.1 after 0.8 s and bottoms out at 0.9 after another 0.5 s, so a round
    // takes 1.3 s and the next peak falls at 2.1 s. The tolerances leave room for sampling between
    // frames.
    EXPECT_NEAR(button->getScale(), 1.1f, 0.02f);
    run(0.5);
    EXPECT_NEAR(button->getScale(), 0.9f, 0.02f);
    run(0.8);  // and round again
    EXPECT_NEAR(button->getScale(), 1.1f, 0.03f);

    button->stopBigger();
    EXPECT_FALSE(button->isBigger());
    // Stopping clears both the flag and the action; with either left over, the next keepBigger
    // could be taken for a repeat.
    EXPECT_EQ(button->numberOfRunningActions(), 0u);
    button->keepBigger();
    EXPECT_TRUE(button->isBigger());
    EXPECT_EQ(button->numberOfRunningActions(), 1u);
}

TEST_F(WidgetsTest, PressedShowsTheNormalPictureLarger) {
    GUIButton* button = addButton("Tips_click.png");
    ASSERT_NE(button, nullptr);
    // The button has no separate selected picture: a press scales the normal one, which therefore
    // has to stay visible below.
    EXPECT_EQ(button->getSelectedImage(), nullptr);
    EXPECT_EQ(button->getDisabledImage(), nullptr);
    // The selected picture was loaded all the same.
    EXPECT_NE(engine::TextureCache::getInstance()->textureForKey("Tips_click.png"), nullptr);

    Director* director = Director::getInstance();
    // Injected touches are in window pixels while the button is placed in design points, hence the
    // conversion.
    const Point pixels = director->convertToWindowPixels(Point(200, 200));
    director->injectTouchBegin(0, pixels.x, pixels.y);
    EXPECT_TRUE(button->isSelected());
    EXPECT_FLOAT_EQ(button->getScale(), GUIButton::kPressedScale);
    ASSERT_NE(button->getNormalImage(), nullptr);
    EXPECT_TRUE(button->getNormalImage()->isVisible());
    EXPECT_EQ(button->getNormalImage()->describeExtra(), "texture=Tips.png");

    director->injectTouchEnd(0, pixels.x, pixels.y);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(m_counter.presses, 1);
}

TEST_F(WidgetsTest, ButtonWithoutItsPictureIsNotMade) {
    // With the strict policy a picture that can't be found fails the load instead of getting a
    // placeholder, and create passes that on as null.
    engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
    // Has to be in place before the create calls, whose log lines are checked below.
    testsupport::LogCapture log;
    EXPECT_EQ(GUIButton::create("Tips.png", "Tips_click.png", &m_counter, menu_selector(Counter::press)), nullptr);
    EXPECT_TRUE(log.contains("initFromNormalSprite"));
    EXPECT_TRUE(log.contains("jni/../../Classes/UI/GUIButton"));
    EXPECT_EQ(GUISprite::spriteWithFile("bg.png"), nullptr);
    EXPECT_TRUE(log.contains("initWithFile"));
}

TEST_F(WidgetsTest, ButtonMenusShareOnePulseDirection) {
    engine::Menu* menu = engine::Menu::create();
    scene()->addChild(menu);
    engine::Node* images[2] = {};
    for (engine::Node*& image : images) {
        CDDButtonMenu* button =
            CDDButtonMenu::Create("a.png", "a_click.png", &m_counter, menu_selector(Counter::press));
        ASSERT_NE(button, nullptr);
        menu->addChild(button);
        image = button->getNormalImage();
        ASSERT_NE(image, nullptr);
        // The centred anchor makes the picture grow about its middle; at 32,32 it stays centred on
        // the 64-point button.
        EXPECT_EQ(image->getAnchorPoint(), Point(0.5f, 0.5f));
        EXPECT_EQ(image->getPosition(), Point(32, 32));  // middle of the 64-point placeholder
    }
    frame();
    // The second button took the direction the first one left: one grows
    // while the other stays, half a second each way.
    for (int half = 0; half < 3; ++half) {
        run(0.5);
        const float a = images[0]->getScale();
        const float b = images[1]->getScale();
        // Which button grows first depends on the direction earlier buttons left behind, so only
        // the larger and the smaller scale are compared, not a fixed button.
        EXPECT_NEAR(std::max(a, b), 1.2f, 0.03f) << half;
        EXPECT_NEAR(std::min(a, b), 1.0f, 0.03f) << half;
    }
}

TEST_F(WidgetsTest, LoadingAnimationGoesOnOnceAndTurns) {
    DDloadingAnim* anim = DDloadingAnim::getInstance();
    anim->addCover();
    // Adding the cover while it is already up leaves it in place, with the same parent and z
    // order.
    anim->addCover();
    EXPECT_EQ(anim->getParent(), scene());
    EXPECT_EQ(anim->getZOrder(), 50);
    EXPECT_EQ(anim->getPosition(), Point(240, 160));
    ASSERT_NE(anim->getPicture(), nullptr);
    const float start = anim->getPicture()->getRotation();
    run(1.0);
    // The picture turns about 75 degrees a second. The difference from the start is measured
    // because the shared instance may already have turned.
    EXPECT_NEAR(anim->getPicture()->getRotation() - start, 75.0f, 15.0f);

    anim->stopRotation();
    // Stopping the rotation also takes the animation off the scene.
    EXPECT_EQ(anim->getParent(), nullptr);
}

TEST_F(WidgetsTest, LoadingCoverShowsItsTextAndLeaves) {
    CLoadingMenu* cover = CLoadingMenu::create();
    ASSERT_NE(cover, nullptr);
    scene()->addChild(cover);
    ASSERT_NE(cover->getLabel(), nullptr);
    EXPECT_EQ(cover->getLabel()->getString(), "加载中...");
    EXPECT_EQ(cover->getLabel()->getPosition(), Point(240, 180));
    ASSERT_NE(cover->getPicture(), nullptr);
    // The cover does create its picture but keeps it hidden, so only the text shows.
    EXPECT_FALSE(cover->getPicture()->isVisible());
    cover->removeCover();
    EXPECT_EQ(cover->getParent(), nullptr);
}

}  // namespace
